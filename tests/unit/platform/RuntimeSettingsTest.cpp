/*
 * Checks how the runtime settings are put together from command-line options, environment
 * variables and defaults. A test hands an argument vector and a made-up environment to one helper,
 * which parses the options, gives back the arguments it did not take and resolves the rest into a
 * RuntimeSettings. Options win over variables, and variables over defaults. A bad value must fail
 * with a message that names the option or variable it came from.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/CommandLine.h"

namespace kalvent {
namespace {

// The lookup keeps its own copy of the map, so it stays valid after the temporary map in the call
// is gone. A name that is absent gives nullopt, which differs from a variable set to an empty
// text.
EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end())
            return std::nullopt;
        return it->second;
    };
}

// The runtime options on a parser that lets every other argument through, as a program's own
// options would be; `args` keeps those.
bool ParseRuntimeSettings(std::vector<std::string>& args, const EnvLookup& env, RuntimeSettings& out,
                          std::string& error) {
    CLI::App app;
    // Without this CLI11 reports an unknown argument such as --headless as an error and the parse
    // would fail.
    app.allow_extras();
    // The options have to be bound to the parser before the parse, and they hold the parsed values
    // that Resolve reads afterwards.
    RuntimeOptions options(app);
    if (!ParseArguments(app, args, error))
        return false;
    // Replaced after a successful parse, and before Resolve, so the leftovers are handed back even
    // when a value is then refused.
    args = app.remaining();
    return options.Resolve(env, out, error);
}

TEST(RuntimeSettings, DefaultsFollowHome) {
    std::vector<std::string> args{"--headless"};
    RuntimeSettings s;
    std::string error;
    ASSERT_TRUE(ParseRuntimeSettings(args, Env({{"HOME", "/home/op"}}), s, error));
#ifdef _WIN32
    // The plant PCs' fixed folders, whatever the environment.
    EXPECT_EQ(s.dataRoot, std::filesystem::path("C:\\Kalvent"));
    EXPECT_EQ(s.labRoot, std::filesystem::path("C:\\TOSMAN"));
#else
    EXPECT_EQ(s.dataRoot, std::filesystem::path("/home/op/Kalvent"));
    EXPECT_EQ(s.labRoot, std::filesystem::path("/home/op/TOSMAN"));
#endif
    EXPECT_EQ(s.network, "192.168.48");
    EXPECT_EQ(s.bindAddress, "0.0.0.0");
    EXPECT_EQ(s.portBase, 65000);
    EXPECT_EQ(args, std::vector<std::string>{"--headless"});
    // The network is the first three parts of an address; the number given becomes the fourth.
    EXPECT_EQ(s.Address(125), "192.168.48.125");
}

TEST(RuntimeSettings, OptionWinsOverEnvironment) {
    // Mixes both spellings of an option, value after a space and value after "=", with a bare
    // argument between them that must survive as the one leftover.
    std::vector<std::string> args{"--network", "127.0.48", "x", "--port-base=21000", "--data-root=/d"};
    RuntimeSettings s;
    std::string error;
    ASSERT_TRUE(ParseRuntimeSettings(
        args, Env({{"KALVENT_NETWORK", "10.0.0"}, {"KALVENT_BIND", "127.0.0.1"}, {"KALVENT_PORT_BASE", "5"}}),
        s, error))
        << error;
    EXPECT_EQ(s.network, "127.0.48");
    EXPECT_EQ(s.bindAddress, "127.0.0.1");
    EXPECT_EQ(s.portBase, 21000);
    EXPECT_EQ(s.dataRoot, std::filesystem::path("/d"));
    EXPECT_EQ(args, std::vector<std::string>{"x"});
}

// The PC's ports follow the controllers' unless given; the gateway (125) is the 25th port of each.
TEST(RuntimeSettings, LocalPortsFollowThePortBaseUnlessGiven) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int controllerPort125;
        int localPort101;
        int localPort125;
    };
    // A port is the base plus the number minus 101: with base 21000, number 125 gives 21000 + 24 =
    // 21024. In the last row no port base is given, so the controllers stay on 65000 + 24 = 65024
    // while the local option 42000 beats the variable's 43000.
    const Case cases[] = {
        {{"--port-base=21000"}, {}, 21024, 21000, 21024},
        {{}, {{"KALVENT_PORT_BASE", "21000"}}, 21024, 21000, 21024},
        {{"--port-base=21000", "--local-port-base", "42000"}, {}, 21024, 42000, 42024},
        {{"--port-base=21000"}, {{"KALVENT_LOCAL_PORT_BASE", "42000"}}, 21024, 42000, 42024},
        {{"--local-port-base=42000"}, {{"KALVENT_LOCAL_PORT_BASE", "43000"}}, 65024, 42000, 42024},
    };
    for (const auto& c : cases) {
        // A copy, because the helper overwrites its argument vector and the table is const.
        std::vector<std::string> args = c.args;
        RuntimeSettings s;
        std::string error;
        ASSERT_TRUE(ParseRuntimeSettings(args, Env(c.env), s, error)) << error;
        EXPECT_EQ(s.ControllerPort(125), c.controllerPort125);
        EXPECT_EQ(s.LocalPort(101), c.localPort101);
        EXPECT_EQ(s.LocalPort(125), c.localPort125);
    }
}

// Arguments are UTF-8; a folder name with letters beyond ASCII reaches the path unchanged (on
// Windows a plain char string would be read in the ANSI code page).
TEST(RuntimeSettings, NonAsciiFolderNamesStayAsGiven) {
    std::vector<std::string> args{"--data-root=Räucherei/Küche", "--lab-root", "Straße"};
    RuntimeSettings s;
    std::string error;
    ASSERT_TRUE(ParseRuntimeSettings(args, Env({}), s, error)) << error;
    // Paths compare part by part, so the slash typed in the argument equals whatever separator the
    // platform puts between the joined names.
    EXPECT_EQ(s.dataRoot, std::filesystem::path(u8"Räucherei") / u8"Küche");
    EXPECT_EQ(s.labRoot, std::filesystem::path(u8"Straße"));
}

struct BadCase {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string named;  // what the message must name
    // GoogleTest finds this by argument-dependent lookup and prints the arguments and variables of
    // a failing case; without it the parameter would show as raw bytes.
    friend void PrintTo(const BadCase& c, std::ostream* os) {
        for (const auto& a : c.args)
            *os << a << ' ';
        for (const auto& [k, v] : c.env)
            *os << k << '=' << v << ' ';
    }
};

class RuntimeSettingsBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(RuntimeSettingsBad, ErrorNamesTheOption) {
    auto c = GetParam();
    RuntimeSettings s;
    std::string error;
    EXPECT_FALSE(ParseRuntimeSettings(c.args, Env(c.env), s, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
}

// A network needs three parts of at most 255, a bind address four numeric parts. A port base must
// leave room above it: with 65512, number 125 would land on 65512 + 24 = 65536, one past the last
// port. When the value came from the environment, the message names the variable instead of the
// option.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSettingsBad,
    ::testing::Values(BadCase{{"--network", "192.168"}, {}, "--network"},
                      BadCase{{"--network=192.168.300"}, {}, "--network"},
                      BadCase{{"--network=1.2.3.4"}, {}, "--network"},
                      BadCase{{"--bind", "localhost"}, {}, "--bind"},
                      BadCase{{}, {{"KALVENT_BIND", "1.2.3"}}, "KALVENT_BIND"},
                      BadCase{{"--port-base", "65520"}, {}, "--port-base"},
                      BadCase{{"--port-base", "12x"}, {}, "--port-base"},
                      BadCase{{}, {{"KALVENT_PORT_BASE", "0"}}, "KALVENT_PORT_BASE"},
                      BadCase{{"--local-port-base=65512"}, {}, "--local-port-base"},
                      BadCase{{}, {{"KALVENT_LOCAL_PORT_BASE", "-1"}}, "KALVENT_LOCAL_PORT_BASE"},
                      BadCase{{"--data-root"}, {}, "--data-root"},
                      BadCase{{"--data-root="}, {}, "--data-root"}));

}  // namespace
}  // namespace kalvent
