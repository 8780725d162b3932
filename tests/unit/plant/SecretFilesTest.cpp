// The files that hold a secret: the journal key, the pass codes, the database password.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/PassCodes.h"
#include "journal/KeyFile.h"
#include "plant/DatabasePassword.h"
#include "support/FileBytes.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeyBytes = 32;
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

// One secret: where it lives, what a good file holds, and what the program makes of the file
// (the problem it reports; empty when it uses the file).
struct Secret {
    const char* name;
    fs::path (*path)(const fs::path& cfg);
    std::string (*content)();
    std::string (*use)(const fs::path& file);
};

const Secret kSecrets[] = {
    {"JournalKey", [](const fs::path& cfg) { return KeyFilePath(cfg); },
     [] { return std::string(kKeyBytes, 'k'); },
     [](const fs::path& file) {
         HashKey key{};
         std::string error;
         return LoadOrCreateKey(file, key, &error) ? std::string() : error + "<refused>";
     }},
    {"PassCodes", [](const fs::path& cfg) { return cfg / "PassCodes.dat"; },
     [] { return PassCodes::Factory().Serialise(); },
     [](const fs::path& file) {
         std::string problem;
         LoadPassCodes(file, &problem);
         return problem;
     }},
    {"DatabasePassword", [](const fs::path& cfg) { return DatabasePasswordFile(cfg); },
     [] { return std::string("s3cret\n"); },
     [](const fs::path& file) {
         std::optional<std::string> password;
         std::string error;
         return ReadDatabasePassword(file, password, error) ? std::string() : error + "<refused>";
     }},
};

// What may stand at a secret's name in place of an owner-only file of the program's user.
struct Fault {
    const char* name;
    void (*plant)(const fs::path& file, const fs::path& elsewhere);
    const char* said;  // part of the message
    bool needsOtherUser;
};

void Place(const fs::path& file, const std::string& content, fs::perms perms) {
    test::WriteFileBytes(file, content);
    fs::permissions(file, perms, fs::perm_options::replace);
}

const Fault kFaults[] = {
    {"GroupMayRead",
     [](const fs::path& f, const fs::path&) {
         fs::permissions(f, fs::perms::group_read, fs::perm_options::add);
     },
     "other users", false},
    {"OthersMayRead",
     [](const fs::path& f, const fs::path&) {
         fs::permissions(f, fs::perms::others_read, fs::perm_options::add);
     },
     "other users", false},
    {"OthersMayWrite",
     [](const fs::path& f, const fs::path&) {
         fs::permissions(f, fs::perms::others_write, fs::perm_options::add);
     },
     "other users", false},
    // Whoever placed the link chooses what the program takes for its secret.
    {"LinkToAnOwnerOnlyFile",
     [](const fs::path& f, const fs::path& elsewhere) {
         fs::rename(f, elsewhere);
         fs::create_symlink(elsewhere, f);
     },
     "symbolic link", false},
    {"OfAnotherUser",
     [](const fs::path& f, const fs::path&) {
         ASSERT_EQ(::chown(f.c_str(), test::kOtherUserId, test::kOtherUserId), 0);
     },
     "another user", true},
};

class SecretFiles : public ::testing::TestWithParam<std::tuple<Secret, Fault>> {
  protected:
    SecretFiles() { fs::create_directories(cfg); }
    test::TempDir dir;
    fs::path cfg = dir.Path() / "CFG";
};

// A secret that others may know or choose is refused with a message that names the file and
// the reason, and is left as it is: never made owner-only in silence, never replaced.
TEST_P(SecretFiles, ThatOthersMayKnowOrChooseAreRefusedAndLeftAsTheyAre) {
    const auto& [secret, fault] = GetParam();
    if (fault.needsOtherUser)
        KALVENT_NEEDS_OTHER_USER();
    const fs::path file = secret.path(cfg);
    const fs::path elsewhere = dir.Path() / "elsewhere";
    Place(file, secret.content(), kOwnerOnly);
    ASSERT_EQ(secret.use(file), "") << "an owner-only file of ours is used";
    fault.plant(file, elsewhere);
    const auto before = fs::symlink_status(file);
    const fs::path real = fs::is_symlink(before) ? elsewhere : file;
    const auto realBefore = fs::status(real).permissions();

    const std::string problem = secret.use(file);
    EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find(fault.said), std::string::npos) << problem;
    EXPECT_EQ(problem.find(secret.content().substr(0, 6)), std::string::npos) << "the secret is never shown";
    EXPECT_EQ(fs::symlink_status(file).type(), before.type());
    EXPECT_EQ(fs::status(real).permissions(), realBefore);
    EXPECT_EQ(test::ReadFileBytes(real), secret.content());
}

INSTANTIATE_TEST_SUITE_P(Table, SecretFiles,
                         ::testing::Combine(::testing::ValuesIn(kSecrets), ::testing::ValuesIn(kFaults)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

// An older version left the key readable by everyone: the message says how to put it right.
TEST(SecretFilesTest, AKeyOthersMayReadSaysHowToPutItRight) {
    test::TempDir dir;
    const fs::path file = KeyFilePath(dir.Path());
    Place(file, std::string(kKeyBytes, 'k'), kOwnerOnly | fs::perms::group_read | fs::perms::others_read);
    HashKey key{};
    std::string error;
    EXPECT_FALSE(LoadOrCreateKey(file, key, &error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
    EXPECT_NE(error.find("move it away"), std::string::npos) << error;
}

// The files the program makes itself are owner-only, and so is the folder they are made in.
TEST(SecretFilesTest, MadeOwnerOnlyInAnOwnerOnlyFolder) {
    test::TempDir dir;
    const fs::path cfg = dir.Path() / "CFG";
    HashKey key{};
    std::string error;
    ASSERT_TRUE(LoadOrCreateKey(KeyFilePath(cfg), key, &error)) << error;
    std::string problem;
    LoadPassCodes(cfg / "PassCodes.dat", &problem);
    ASSERT_EQ(problem, "");
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(cfg).permissions() & others, fs::perms::none);
    for (const fs::path& file : {KeyFilePath(cfg), cfg / "PassCodes.dat"})
        EXPECT_EQ(fs::status(file).permissions() & others, fs::perms::none) << file;
    EXPECT_EQ(std::distance(fs::directory_iterator(cfg), fs::directory_iterator()), 2) << "no temporary left";
}

}  // namespace
}  // namespace kalvent
#endif
