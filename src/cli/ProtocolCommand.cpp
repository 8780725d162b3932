#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "core/TextCodec.h"
#include "platform/DataPaths.h"
#include "protocols/ProtocolView.h"

namespace kalvent::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kMinGrid = 1;
constexpr int kMaxGrid = 20;

int Usage(const char* problem) {
    std::fprintf(stderr, "kalventctl protocol: %s\nUsage:\n%s", problem, ProtocolUsage().c_str());
    return 2;
}

// A bare protocol name (E3_121226_101500.XLS) that is not in the working folder is looked up in
// the installation's protocol folder below the data root.
fs::path ResolveProtocol(const std::string& arg, const RuntimeSettings& settings) {
    fs::path path(arg);
    std::error_code ec;
    if (fs::exists(path, ec) || path.has_parent_path() || arg.size() < 3 ||
        (arg[0] != 'E' && arg[0] != 'e')) {
        return path;
    }
    std::size_t k = 1;
    int n = 0;
    while (k < arg.size() && k < 3 && arg[k] >= '0' && arg[k] <= '9')
        n = n * 10 + (arg[k++] - '0');
    if (k == 1 || k >= arg.size() || arg[k] != '_' || n < 1 || n > 24)
        return path;
    return DataPaths(settings.dataRoot, settings.labRoot).ProtocolFolder(n) / path;
}

// Terminal output: ISO 8859-1 to UTF-8; control bytes of a damaged line are shown as '?' so they
// cannot drive the terminal.
std::string ForTerminal(const std::string& line) {
    std::string safe = line;
    for (char& c : safe) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\t') || b == 0x7F)
            c = '?';
    }
    return ToUtf8(FromLatin1(safe));
}

int Show(const std::vector<std::string>& args, const RuntimeSettings& settings) {
    std::string file;
    ProtocolViewOptions options;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--fahrenheit") {
            options.fahrenheit = true;
        } else if (a == "--grid" || a.rfind("--grid=", 0) == 0) {
            std::string value;
            if (a == "--grid") {
                if (k + 1 >= args.size())
                    return Usage("--grid needs a value");
                value = args[++k];
            } else {
                value = a.substr(7);
            }
            if (value.empty() || value.size() > 2 ||
                value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) < kMinGrid ||
                std::stoi(value) > kMaxGrid) {
                return Usage("--grid takes a number of minutes from 1 to 20");
            }
            options.grid = std::stoi(value);
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return Usage(("unknown option " + a).c_str());
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage("only one protocol file can be shown");
        }
    }
    if (file.empty())
        return Usage("which protocol file?");

    const fs::path path = ResolveProtocol(file, settings);
    // Printed as it is chosen: a protocol of any size is shown with the memory of a few lines.
    const bool read = ListProtocolFile(
        path, options, [](const std::string& line) { std::printf("%s\n", ForTerminal(line).c_str()); });
    if (!read) {
        std::fflush(stdout);
        std::fprintf(stderr, "kalventctl: cannot read protocol %s\n", path.string().c_str());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::string ProtocolUsage() {
    return "  protocol show FILE [--grid G] [--fahrenheit]\n"
           "                          print a batch protocol as the protocol page shows it: the head,\n"
           "                          the data lines of a G-minute grid (1..20, default 5) and the\n"
           "                          last line; FILE may be a bare name from <data-root>/LOGS/E<n>\n";
}

int ProtocolCommand(const std::vector<std::string>& args, const RuntimeSettings& settings) {
    if (args.empty())
        return Usage("missing subcommand");
    if (args[0] == "--help" || args[0] == "-h") {
        std::printf("Usage:\n%s", ProtocolUsage().c_str());
        return 0;
    }
    if (args[0] == "show")
        return Show({args.begin() + 1, args.end()}, settings);
    return Usage(("unknown subcommand " + args[0]).c_str());
}

}  // namespace kalvent::cli
