/*
 * Turns optional texts into a complete RuntimeSettings, or into a message about the first bad one.
 * CheckRuntimeSettings fills a local copy with given values or defaults, checks it field by field
 * and assigns it to the output only at the end, so a failure leaves the caller's settings
 * untouched. ParseOctets serves both the three-part network prefix and, through IsDottedQuad, the
 * full address. The environment is reached only through the EnvLookup passed in.
 */
#include "platform/RuntimeSettings.h"

#include <charconv>
#include <cstdlib>

#include "platform/Utf8Path.h"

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
    // With HOME unset or empty the folder lands below the current directory, for example
    // "./Kalvent".
    return PathFromUtf8(home && !home->empty() ? *home : std::string(".")) / leaf;
#endif
}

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
        // Copied, because a later change to the environment may invalidate the pointer from
        // getenv.
        return std::string(value);
    };
}

bool CheckRuntimeSettings(const RuntimeValues& given, const EnvLookup& env, RuntimeSettings& out,
                          std::string& error, const RuntimeDefaults& defaults) {
    // The index k follows the order fixed for RuntimeValues: 0 is the data root, 5 the local port
    // base.
    auto text = [&](std::size_t k) -> const std::string* { return given[k] ? &given[k]->text : nullptr; };
    auto source = [&](std::size_t k, const char* option) {
        return given[k] ? given[k]->source : std::string(option);
    };
    RuntimeSettings s;
    s.dataRoot = text(0) ? PathFromUtf8(*text(0)) : HomeDefault(env, "Kalvent");
    s.labRoot = text(1) ? PathFromUtf8(*text(1)) : HomeDefault(env, "TOSMAN");
    s.network = text(2) ? *text(2) : defaults.network;
    s.bindAddress = text(3) ? *text(3) : std::string("0.0.0.0");
    // A value that was given but is empty does not fall back to the default; it is refused.
    if (text(0) && text(0)->empty()) {
        error = source(0, "--data-root") + ": the data root must not be empty";
        return false;
    }
    if (text(1) && text(1)->empty()) {
        error = source(1, "--lab-root") + ": the laboratory folder must not be empty";
        return false;
    }
    if (!ParseOctets(s.network, 3)) {
        error = source(2, "--network") + ": '" + s.network +
                "' is not a network prefix of three octets such as 192.168.48";
        return false;
    }
    if (!IsDottedQuad(s.bindAddress)) {
        error = source(3, "--bind") + ": '" + s.bindAddress + "' is not an IPv4 address such as 127.0.0.1";
        return false;
    }
    // 25 consecutive ports (24 direct channels and the gateway) must fit below 65536.
    auto portBase = [&](std::size_t k, const char* option, int& value) {
        const std::string* port = text(k);
        if (port == nullptr)
            return true;
        auto [ptr, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
        // The pointer check refuses trailing characters, as in "65000x". The highest base is 65535
        // - 24 = 65511, so that the gateway, 24 above it, still gets 65535.
        if (port->empty() || ec != std::errc() || ptr != port->data() + port->size() || value < 1 ||
            value > 65535 - 24) {
            error = source(k, option) + ": '" + *port + "' is not a port number between 1 and 65511";
            return false;
        }
        return true;
    };
    if (!portBase(4, "--port-base", s.portBase))
        return false;
    // Left out, this stays 0 and LocalPort uses portBase; a 0 given explicitly is refused, since
    // the check starts at 1.
    if (!portBase(5, "--local-port-base", s.localPortBase))
        return false;
    out = s;
    return true;
}

}  // namespace kalvent
