#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/DataPaths.h"
#include "support/ChildProcess.h"
#include "support/LoopbackClient.h"

namespace kalvent::test {

// kalvent2 --headless on the data root given, polling controllers at 127.0.48.x from portBase.
inline std::vector<std::string> HeadlessEngineArgs(const DataPaths& paths, int portBase) {
    return {"--headless",
            "--data-root",
            paths.Root().string(),
            "--lab-root",
            paths.LabRoot().string(),
            "--network",
            "127.0.48",
            "--bind",
            "127.0.0.1",
            "--port-base",
            std::to_string(portBase)};
}

// The programs as an operator starts them: tokasim on a plant description and kalvent2
// --headless on a data root whose installation table tokasim wrote. Ports: the controllers from
// `base`, tokasim's control port base + 60, the test's client base + 61. Both processes are ended
// by their process id (ChildProcess).
struct HeadlessSimProcesses {
    DataPaths paths;
    std::filesystem::path plant;
    const int base;
    const int control;
    std::unique_ptr<ChildProcess> sim;
    std::unique_ptr<ChildProcess> engine;
    LoopbackClient client;

    HeadlessSimProcesses(const std::filesystem::path& dir, const std::string& description, int portBase)
        : paths(dir / "Kalvent", dir / "TOSMAN"),
          plant(dir / "plant.txt"),
          base(portBase),
          control(portBase + 60),
          client(portBase + 61),
          dir_(dir) {
        std::ofstream(plant) << description;
    }

    // tokasim writes the installation table that matches its plant; its exit code.
    int WriteTable(std::string& errors) {
        ChildProcess writer(TOKASIM_BIN,
                            {"--plant", plant.string(), "--write-table", paths.SysParameterFile().string()},
                            dir_);
        const int code = writer.Wait(std::chrono::seconds(5));
        errors = writer.Stderr();
        return code;
    }

    // engineArgs: further options of kalvent2.
    void Start(const std::string& timeScale, const std::vector<std::string>& engineArgs = {}) {
        sim = std::make_unique<ChildProcess>(
            TOKASIM_BIN,
            std::vector<std::string>{"--plant", plant.string(), "--port-base", std::to_string(base),
                                     "--time-scale", timeScale, "--control", std::to_string(control),
                                     "--no-stdin"},
            dir_);
        std::vector<std::string> args = HeadlessEngineArgs(paths, base);
        args.insert(args.end(), engineArgs.begin(), engineArgs.end());
        engine = std::make_unique<ChildProcess>(KALVENT2_BIN, args, dir_);
    }

    // One command over tokasim's control port; empty when no reply came.
    std::string Control(const std::string& line) {
        client.Send(std::vector<std::uint8_t>(line.begin(), line.end()), "127.0.0.1", control);
        auto reply = client.Receive(1000);
        return reply ? std::string(reply->bytes.begin(), reply->bytes.end()) : std::string();
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace kalvent::test
