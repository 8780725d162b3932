// Feeds arbitrary bytes to the language file reader: it must neither crash nor read out of bounds,
// whatever the file holds, and every text must stay formattable without fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/Operator.h"
#include "texts/MainTexts.h"
#include "texts/TextFormat.h"
#include "texts/TextStore.h"

namespace {

class NullOperator final : public kalvent::Operator {
  public:
    void ShowMessage(std::u16string_view, std::u16string_view, kalvent::MessageIcon) override {}
    bool AskYesNo(std::u16string_view, std::u16string_view) override { return false; }
};

// One scratch file per fuzzing process, removed when the process ends.
struct ScratchFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kalvent-fuzz-language-" + std::to_string(::getpid()) + ".txt");
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

const std::filesystem::path& FuzzFile() {
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(FuzzFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    NullOperator op;
    kalvent::TextStore texts;
    texts.Load(FuzzFile(), op);
    // The formats that later modules apply with real arguments.
    (void)kalvent::FormatText(texts.Get(kalvent::MainText::NumberBetween), 0, 250);
    (void)kalvent::FormatText(texts.Get(kalvent::MainText::DecimalBetween), -32.0, 32.0);
    (void)kalvent::FormatText(texts.Get(kalvent::MainText::ProtocolPageLine), u"\n", 5, u"\n", 1, 2);
    return 0;
}
