// kalventctl texts: the built-in texts as a language file, the template for a translation.
#include <cstdio>
#include <filesystem>
#include <span>

#include "cli/Commands.h"
#include "platform/FileIo.h"
#include "texts/LanguageFileWriter.h"

namespace kalvent::cli {

namespace {

namespace fs = std::filesystem;

int Usage(const std::string& problem) {
    std::fprintf(stderr, "kalventctl texts: %s\nUsage:\n%s", problem.c_str(), TextsUsage().c_str());
    return 2;
}

int Export(const std::vector<std::string>& args) {
    std::string file;
    LanguageFileEncoding encoding = LanguageFileEncoding::Utf16;
    bool force = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--encoding" || a.rfind("--encoding=", 0) == 0) {
            std::string value;
            if (a == "--encoding") {
                if (k + 1 >= args.size())
                    return Usage("--encoding needs a value");
                value = args[++k];
            } else {
                value = a.substr(11);
            }
            if (value == "utf16") {
                encoding = LanguageFileEncoding::Utf16;
            } else if (value == "latin1") {
                encoding = LanguageFileEncoding::Latin1;
            } else {
                return Usage("--encoding takes utf16 or latin1");
            }
        } else if (a == "--force") {
            force = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage("only one file can be written");
        }
    }
    if (file.empty())
        return Usage("which file?");

    const fs::path path(file);
    std::error_code ec;
    // A language file may hold a translator's work: it is replaced only when asked for.
    if (fs::exists(path, ec) && !force) {
        std::fprintf(stderr, "kalventctl: %s exists; --force replaces it\n", path.string().c_str());
        return 1;
    }
    const CText builtIn;
    std::vector<std::byte> bytes;
    std::string error;
    if (!MakeLanguageFile(builtIn, encoding, bytes, error)) {
        std::fprintf(stderr, "kalventctl: cannot write the texts as a language file: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFileDurably(path, std::span<const std::byte>(bytes), &error)) {
        std::fprintf(stderr, "kalventctl: cannot write %s: %s\n", path.string().c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

std::string TextsUsage() {
    return "  texts export FILE [--encoding utf16|latin1] [--force]\n"
           "                          write the built-in texts as a complete language file (UTF-16 or\n"
           "                          ISO 8859-1; default utf16), the template for a translation; an\n"
           "                          existing FILE is replaced only with --force\n";
}

int TextsCommand(const std::vector<std::string>& args) {
    if (args.empty())
        return Usage("missing subcommand");
    if (args[0] == "--help" || args[0] == "-h") {
        std::printf("Usage:\n%s", TextsUsage().c_str());
        return 0;
    }
    if (args[0] == "export")
        return Export({args.begin() + 1, args.end()});
    return Usage("unknown subcommand " + args[0]);
}

}  // namespace kalvent::cli
