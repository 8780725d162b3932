// The programs' own parsing conventions, the same on every system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLine.h"

namespace kalvent {
namespace {

// A path that starts with a slash is an argument, not an option (the parser's Windows style,
// "/name", is off), at the top and on a subcommand alike.
TEST(CommandLineParse, PathStartingWithASlashIsAnArgument) {
    CLI::App app;
    std::string top, file;
    app.add_option("TOP", top);
    CLI::App* show = app.add_subcommand("show");
    show->add_option("FILE", file)->required();
    std::string error;
    ASSERT_TRUE(ParseArguments(app, {"/data/a", "show", "/Kalvent/LOGS/E1_x.XLS"}, error)) << error;
    EXPECT_EQ(top, "/data/a");
    EXPECT_EQ(file, "/Kalvent/LOGS/E1_x.XLS");
}

}  // namespace
}  // namespace kalvent
