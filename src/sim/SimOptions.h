#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "sim/SimPlant.h"

namespace kalvent {

// The command line of tokasim.
struct SimOptions {
    SimConfig plant;
    std::optional<int> controlPort;  // UDP text port on 127.0.0.1
    bool readStdin = true;           // command lines from standard input as well
    std::string writeTable;          // SysParameter.dat to write for the plant, then exit
};

// tokasim's options on a parser. The parser checks forms and ranges; Finish() then reads the
// plant description and the --controller lines and checks the plant as a whole (a description
// error names the file and line).
class SimCommandLine {
  public:
    explicit SimCommandLine(CLI::App& app);
    bool Finish(SimOptions& out, std::string& error) const;

  private:
    SimOptions options_;
    std::string plantFile_;
    std::vector<std::string> controllers_;
};

// The whole parse for tests: false with the parser's or the plant's message.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

}  // namespace kalvent
