#include "plant/JournalSetup.h"

#include "core/TextCodec.h"
#include "journal/KeyFile.h"
#include "platform/Utf8Path.h"
#include "texts/ErrorTexts.h"
#include "texts/MainTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

std::filesystem::path JournalFolder(const DataPaths& paths) {
    return paths.Logs() / "JOURNAL";
}

void StartJournal(Context& ctx) {
    Journal::Options options;
    // Run on the journal's thread; the operator's implementations accept calls from any thread.
    // A warning, not an error: the protocols are the record and go on being written, and the
    // journal keeps trying; the operator hears once that it fails and once that it works again.
    options.onFault = [&ctx](const std::filesystem::path& path) {
        ctx.op.ShowMessage(ctx.texts.Get(MainText::WarningCaption),
                           FormatText(ctx.texts.Get(MainText::JournalUnwritable), PathText(path)),
                           MessageIcon::Warning);
    };
    options.onRestored = [&ctx](const std::filesystem::path&) {
        ctx.op.ShowMessage(ctx.texts.Get(MainText::InfoCaption), ctx.texts.Get(MainText::JournalWritten),
                           MessageIcon::Information);
    };
    ctx.journal =
        std::make_unique<Journal>(JournalFolder(ctx.paths), KeyFilePath(ctx.paths.Cfg()), std::move(options));
    // A key that others may know is not used (nothing new is journaled or sealed); the write
    // error alone would not say why, nor how to put it right.
    std::string refusal;
    if (CheckKeyFile(KeyFilePath(ctx.paths.Cfg()), &refusal) == KeyStatus::Refused)
        ctx.op.ShowMessage(ctx.texts.Get(ErrorText::ErrorCaption), FromUtf8(refusal), MessageIcon::Error);
}

void Note(Context& ctx, JournalEvent event) {
    if (ctx.journal)
        ctx.journal->Record(std::move(event));
}

int ProtocolInstallation(const std::filesystem::path& protocol) {
    const std::string name = PathToUtf8(protocol.filename());
    int n = 0;
    std::size_t k = 1;
    if (name.empty() || name[0] != 'E')
        return 0;
    while (k < name.size() && k < 3 && name[k] >= '0' && name[k] <= '9')
        n = n * 10 + (name[k++] - '0');
    return k > 1 && k < name.size() && name[k] == '_' && n >= 1 && n <= kInstallations ? n : 0;
}

std::string UserLevel(const Context& ctx) {
    return std::to_string(ctx.linkControl.userLevel.load());
}

}  // namespace kalvent
