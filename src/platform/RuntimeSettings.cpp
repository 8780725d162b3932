#include "platform/RuntimeSettings.h"

#include <charconv>
#include <cstdlib>

namespace kalvent {

namespace {

bool ParseOctets(const std::string& text, int count) {
    int parsed = 0;
    std::size_t pos = 0;
    while (parsed < count) {
        std::size_t end = text.find('.', pos);
        if (parsed == count - 1) {
            if (end != std::string::npos)
                return false;
            end = text.size();
        } else if (end == std::string::npos) {
            return false;
        }
        std::string part = text.substr(pos, end - pos);
        if (part.empty() || part.size() > 3)
            return false;
        int value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || ptr != part.data() + part.size() || value > 255)
            return false;
        ++parsed;
        pos = end + 1;
    }
    return true;
}

std::filesystem::path HomeDefault(const EnvLookup& env, const char* leaf) {
#ifdef _WIN32
    (void)env;
    return std::filesystem::path("C:\\") / leaf;
#else
    auto home = env("HOME");
    return std::filesystem::path(home && !home->empty() ? *home : std::string(".")) / leaf;
#endif
}

struct Option {
    const char* name;
    const char* variable;
};
constexpr Option kDataRoot{"--data-root", "KALVENT_DATA_ROOT"};
constexpr Option kLabRoot{"--lab-root", "KALVENT_LAB_ROOT"};
constexpr Option kNetwork{"--network", "KALVENT_NETWORK"};
constexpr Option kBind{"--bind", "KALVENT_BIND"};
constexpr Option kPortBase{"--port-base", "KALVENT_PORT_BASE"};
constexpr Option kOptions[] = {kDataRoot, kLabRoot, kNetwork, kBind, kPortBase};

}  // namespace

std::string RuntimeSettings::Address(int lastOctet) const {
    return network + "." + std::to_string(lastOctet);
}

bool IsDottedQuad(const std::string& text) {
    return ParseOctets(text, 4);
}

EnvLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    };
}

bool ParseRuntimeSettings(std::vector<std::string>& args, const EnvLookup& env, RuntimeSettings& out,
                          std::string& error, const RuntimeDefaults& defaults) {
    // name -> (value, where it came from, for the error message)
    std::optional<std::string> values[std::size(kOptions)];
    std::string sources[std::size(kOptions)];
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
        if (auto v = env(kOptions[k].variable)) {
            values[k] = *v;
            sources[k] = kOptions[k].variable;
        }
    }
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool matched = false;
        for (std::size_t k = 0; k < std::size(kOptions); ++k) {
            std::string name = kOptions[k].name;
            if (arg == name) {
                if (i + 1 >= args.size()) {
                    error = name + " needs a value";
                    return false;
                }
                values[k] = args[++i];
            } else if (arg.rfind(name + "=", 0) == 0) {
                values[k] = arg.substr(name.size() + 1);
            } else {
                continue;
            }
            sources[k] = name;
            matched = true;
            break;
        }
        if (!matched)
            rest.push_back(arg);
    }

    RuntimeSettings s;
    s.dataRoot = values[0] ? std::filesystem::path(*values[0]) : HomeDefault(env, "Kalvent");
    s.labRoot = values[1] ? std::filesystem::path(*values[1]) : HomeDefault(env, "TOSMAN");
    s.network = values[2].value_or(defaults.network);
    s.bindAddress = values[3].value_or("0.0.0.0");
    if (values[0] && values[0]->empty()) {
        error = sources[0] + ": the data root must not be empty";
        return false;
    }
    if (values[1] && values[1]->empty()) {
        error = sources[1] + ": the laboratory folder must not be empty";
        return false;
    }
    if (!ParseOctets(s.network, 3)) {
        error = (sources[2].empty() ? std::string("--network") : sources[2]) + ": '" + s.network +
                "' is not a network prefix of three octets such as 192.168.48";
        return false;
    }
    if (!IsDottedQuad(s.bindAddress)) {
        error = sources[3] + ": '" + s.bindAddress + "' is not an IPv4 address such as 127.0.0.1";
        return false;
    }
    if (values[4]) {
        const std::string& text = *values[4];
        int port = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
        // 25 consecutive ports (24 direct channels and the gateway) must fit below 65536.
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || port < 1 ||
            port > 65535 - 24) {
            error = sources[4] + ": '" + text + "' is not a port number between 1 and 65511";
            return false;
        }
        s.portBase = port;
    }
    out = s;
    args = rest;
    return true;
}

std::string RuntimeOptionsHelp() {
    return "  --data-root DIR   data folder (KALVENT_DATA_ROOT; default $HOME/Kalvent)\n"
           "  --lab-root DIR    laboratory program folder (KALVENT_LAB_ROOT; default $HOME/TOSMAN)\n"
           "  --network A.B.C   controller network prefix (KALVENT_NETWORK; default 192.168.48)\n"
           "  --bind ADDR       local address of the channel sockets (KALVENT_BIND; default 0.0.0.0)\n"
           "  --port-base N     UDP port of installation 1 (KALVENT_PORT_BASE; default 65000)\n";
}

}  // namespace kalvent
