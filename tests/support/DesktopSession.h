#pragma once

// Linux only: an X server and a D-Bus session of a test's own.

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/DescendantProcesses.h"

namespace kalvent::test {

// What a screen reader on a Linux desktop has: an X display (Xvfb, which picks a free display
// number itself) and a D-Bus session bus, from which the accessibility bus is started when the
// first program asks for it. The environment of this process points at both, so every program
// started from here on uses them. The bus daemon runs in the foreground, so the process started
// is the bus; the services it starts are ended with it (see DescendantProcesses.h): create the
// session before, and so end it after, every other process of the test.
class DesktopSession {
  public:
    // The tools that are not installed, by the Debian package that brings them; empty when all
    // are there.
    static std::vector<std::string> MissingTools() {
        std::vector<std::string> missing;
        if (OnPath("Xvfb").empty())
            missing.push_back("xvfb (Xvfb)");
        if (OnPath("dbus-daemon").empty())
            missing.push_back("dbus-daemon");
        if (!std::filesystem::exists("/usr/share/dbus-1/services/org.a11y.Bus.service"))
            missing.push_back("at-spi2-core (the accessibility bus)");
        return missing;
    }

    // The program's full path when it is on PATH, else empty.
    static std::string OnPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path != nullptr ? path : "");
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
        }
        return {};
    }

    explicit DesktopSession(const std::filesystem::path& dir) : dir_(dir), runtime_(dir / "run") {}
    ~DesktopSession() {
        // The bus first: the services it started end with it; the display last.
        for (auto* program : {&bus_, &display_}) {
            if (*program != nullptr) {
                (*program)->Signal(SIGTERM);
                (*program)->Wait(kEndWait);
                program->reset();
            }
        }
        EndDescendants();
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts both and waits until each is ready; false with the reason when one is not.
    bool Start(std::string& error, std::chrono::seconds timeout = std::chrono::seconds(30)) {
        AdoptOrphans();
        // The accessibility bus puts its socket below the runtime folder: one of this test's own.
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        // A desktop session the test runs in may name its own accessibility bus: not this one.
        ::unsetenv("AT_SPI_BUS_ADDRESS");

        display_ = std::make_unique<ChildProcess>(
            OnPath("Xvfb"),
            std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
            dir_);
        std::string number;
        if (!WaitUntil([&] { return FirstLine(*display_, number) || !display_->Running(); }, timeout) ||
            number.empty()) {
            error = "Xvfb did not report its display: " + display_->Stderr();
            return false;
        }
        displayName_ = ":" + number;
        ::setenv("DISPLAY", displayName_.c_str(), 1);

        bus_ = std::make_unique<ChildProcess>(
            OnPath("dbus-daemon"),
            std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--print-address=1"}, dir_);
        std::string address;
        if (!WaitUntil([&] { return FirstLine(*bus_, address) || !bus_->Running(); }, timeout) ||
            address.empty()) {
            error = "the session bus did not report its address: " + bus_->Stderr();
            return false;
        }
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        return true;
    }

    const std::string& Display() const { return displayName_; }

  private:
    static constexpr std::chrono::seconds kEndWait{3};

    // The first whole line the program wrote to its standard output.
    static bool FirstLine(const ChildProcess& program, std::string& line) {
        const std::string out = program.Stdout();
        const std::size_t end = out.find('\n');
        if (end == std::string::npos)
            return false;
        line = out.substr(0, end);
        return true;
    }

    std::filesystem::path dir_;
    std::filesystem::path runtime_;
    std::unique_ptr<ChildProcess> display_;
    std::unique_ptr<ChildProcess> bus_;
    std::string displayName_;
};

}  // namespace kalvent::test
