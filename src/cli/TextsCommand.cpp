// kalventctl texts: the built-in texts as a language file, the template for a translation.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "platform/FileIo.h"
#include "platform/Utf8Path.h"
#include "texts/LanguageFileWriter.h"

namespace kalvent::cli {

namespace {

namespace fs = std::filesystem;

// Filled by the command-line parser and read when the command runs; the initial values hold for
// options left out.
struct ExportOptions {
    std::string file;
    LanguageFileEncoding encoding = LanguageFileEncoding::Utf16;
    bool force = false;
};

int Export(const ExportOptions& o) {
    const std::string& file = o.file;
    const LanguageFileEncoding encoding = o.encoding;
    const bool force = o.force;
    const fs::path path = PathFromUtf8(file);
    // With an error code exists() does not throw: a path that cannot be examined counts as absent,
    // and the export goes on to the write, which reports its own failure.
    std::error_code ec;
    // A language file may hold a translator's work: it is replaced only when asked for.
    if (fs::exists(path, ec) && !force) {
        Err("kalventctl: %s exists; --force replaces it\n", path);
        return 1;
    }
    const TextStore builtIn;
    std::vector<std::byte> bytes;
    std::string error;
    // The file is made whole in memory before the disk is touched, so when this step fails an
    // existing file stays as it was, even with --force.
    if (!MakeLanguageFile(builtIn, encoding, bytes, error)) {
        Err("kalventctl: cannot write the texts as a language file: %s\n", error);
        return 1;
    }
    if (!WriteFileDurably(path, std::span<const std::byte>(bytes), &error)) {
        Err("kalventctl: cannot write %s: %s\n", path, error);
        return 1;
    }
    return 0;
}

}  // namespace

Command AddTextsCommand(CLI::App& app) {
    CLI::App* texts = app.add_subcommand("texts", "the program's texts")->require_subcommand(1);
    // The parser writes into these fields and the returned callback reads them after this function
    // has ended, so they cannot be locals; the callback's copy of the pointer keeps them alive.
    auto o = std::make_shared<ExportOptions>();
    CLI::App* exportTexts = texts->add_subcommand(
        "export", "write the built-in texts as a complete language file, the template for a translation");
    exportTexts->add_option("FILE", o->file, "language file to write")->required();
    exportTexts
        ->add_option("--encoding", o->encoding,
                     "utf16 (with byte-order mark) or latin1 (ISO 8859-1); default utf16")
        ->transform(Choices({{"utf16", static_cast<int>(LanguageFileEncoding::Utf16)},
                             {"latin1", static_cast<int>(LanguageFileEncoding::Latin1)}}));
    exportTexts->add_flag("--force", o->force, "replace an existing file");
    return {texts, [o](const RuntimeSettings&) { return Export(*o); }};
}

}  // namespace kalvent::cli
