// The password file of the network database server.
#include <gtest/gtest.h>

#include <fstream>

#include "plant/DatabasePassword.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text, fs::perms perms) {
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // permissions change. Binary mode keeps "\r\n" as written.
    std::ofstream(file, std::ios::binary) << text;
    // Replacing the permissions removes whatever bits the process's umask had left, so the test
    // does not depend on it.
    fs::permissions(file, perms, fs::perm_options::replace);
}

TEST(DatabasePasswordTest, MissingFileMeansTheServersOwnAuthentication) {
    test::TempDir dir;
    // The old value shows that a missing file clears the password and still counts as success.
    std::optional<std::string> password = "stale";
    std::string error;
    EXPECT_TRUE(ReadDatabasePassword(DatabasePasswordFile(dir.Path()), password, error)) << error;
    EXPECT_FALSE(password);
}

TEST(DatabasePasswordTest, TheFirstLineOfAnOwnerOnlyFileIsThePassword) {
    test::TempDir dir;
    const fs::path file = DatabasePasswordFile(dir.Path());
    // The line end is not part of the password, whether "\r\n", "\n" or absent.
    struct Case {
        std::string text;
        std::string password;
    } cases[] = {{"s3cr'et;--\r\nsecond line\r\n", "s3cr'et;--"}, {"plain", "plain"}, {"\n", ""}};
    for (const Case& c : cases) {
        Write(file, c.text, fs::perms::owner_read | fs::perms::owner_write);
        std::optional<std::string> password;
        std::string error;
        ASSERT_TRUE(ReadDatabasePassword(file, password, error)) << error;
        // Tells an empty password, which the file "\n" gives, from no password at all.
        EXPECT_EQ(password.value_or("<none>"), c.password);
    }
}

#ifndef _WIN32
TEST(DatabasePasswordTest, AFileOthersMayReadIsRefusedWithoutShowingIt) {
    test::TempDir dir;
    const fs::path file = DatabasePasswordFile(dir.Path());
    // Either bit alone is enough for a refusal.
    for (fs::perms readable : {fs::perms::group_read, fs::perms::others_read}) {
        Write(file, "topsecret\n", fs::perms::owner_read | readable);
        std::optional<std::string> password;
        std::string error;
        EXPECT_FALSE(ReadDatabasePassword(file, password, error));
        EXPECT_FALSE(password);
        EXPECT_NE(error.find("other users"), std::string::npos) << error;
        EXPECT_NE(error.find("Datenbank-Passwort.txt"), std::string::npos) << error;
        // The error names the file and the reason but must not repeat its content.
        EXPECT_EQ(error.find("topsecret"), std::string::npos) << error;
    }
}
#endif

}  // namespace
}  // namespace kalvent
