#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kalvent {

// The settings that replace the fixed paths and addresses of a plant PC. Each has a command-line
// option, an environment variable and a default; the option wins over the variable.
struct RuntimeSettings {
    std::filesystem::path dataRoot;  // --data-root / KALVENT_DATA_ROOT
    std::filesystem::path labRoot;   // --lab-root / KALVENT_LAB_ROOT
    std::string network;             // --network / KALVENT_NETWORK: first three octets, "A.B.C"
    std::string bindAddress;         // --bind / KALVENT_BIND: local address of the channel sockets
    int portBase = 65000;            // --port-base / KALVENT_PORT_BASE: UDP port of slot 0
    // --local-port-base / KALVENT_LOCAL_PORT_BASE: the PC side's port of slot 0; 0 (the default)
    // means portBase. The controllers answer to whatever port asked, so the PC may use other ports
    // than theirs.
    int localPortBase = 0;

    // "<network>.<lastOctet>"
    std::string Address(int lastOctet) const;
    // The ports of the controller at <network>.<lastOctet> (101 and up, the gateway 125): its own,
    // and the one the PC sends from and receives on.
    int ControllerPort(int lastOctet) const { return portBase + (lastOctet - kFirstControllerOctet); }
    int LocalPort(int lastOctet) const {
        return (localPortBase > 0 ? localPortBase : portBase) + (lastOctet - kFirstControllerOctet);
    }

    static constexpr int kFirstControllerOctet = 101;
};

// Environment lookup; returns nullopt for an unset variable. Injected so tests need not touch
// the process environment.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
EnvLookup ProcessEnvironment();

struct RuntimeDefaults {
    std::string network = "192.168.48";
};

// The runtime options as given, each with where it came from (the option's or the variable's
// name, for messages), in the order data root, lab root, network, bind, port base, local port base.
inline constexpr std::size_t kRuntimeOptionCount = 6;
struct RuntimeValue {
    std::string text;
    std::string source;
};
using RuntimeValues = std::array<std::optional<RuntimeValue>, kRuntimeOptionCount>;

// Checks the given values and fills in the defaults; false with a message that names the source
// of the first bad value. `env` gives HOME for the default folders.
bool CheckRuntimeSettings(const RuntimeValues& given, const EnvLookup& env, RuntimeSettings& out,
                          std::string& error, const RuntimeDefaults& defaults = {});

bool IsDottedQuad(const std::string& text);

}  // namespace kalvent
