// A step row is typed by the operator and comes back from list cells: ParseRow must take any text
// in any cell without writing outside the current program.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/TextCodec.h"
#include "plant/Context.h"
#include "programs/ProgramImages.h"

namespace {

// Turns one fuzz input into a step row and has three program images parse it for the same program
// number. The images are static, so what earlier inputs stored stays and later rows meet programs
// that are already filled. For toka4700 the encoded file is compared slot by slot before and after
// the parse, and a changed slot that the program does not own aborts the run.
class SilentOperator final : public kalvent::Operator {
  public:
    void ShowMessage(std::u16string_view, std::u16string_view, kalvent::MessageIcon) override {}
    bool AskYesNo(std::u16string_view, std::u16string_view) override { return false; }
};

kalvent::Context& Ctx() {
    static SilentOperator op;
    static kalvent::SystemClock clock;
    static kalvent::Context ctx(kalvent::RuntimeSettings{"/nonexistent/kalvent-fuzz", "/nonexistent/lab",
                                                         "127.0.48", "127.0.0.1", 20000},
                                op, clock);
    return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvent;
    // Two control bytes and at least one byte of text are needed; data + 2 and size - 2 below rely
    // on it.
    if (size < 3)
        return 0;
    // Byte 0: program, byte 1: unit and installation type, then the cells separated by tabs.
    int program = 1 + data[0] % 99;
    TemperatureUnit unit = (data[1] & 1) ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius;
    // Gives 16 to 23, so type % 8 and type - 16 are the same index 0 to 7. Example: 0x0B means
    // Fahrenheit, then (0x0B >> 1) & 7 = 5, type 21, index 5.
    int type = 16 + ((data[1] >> 1) & 7);
    std::u16string text = FromLatin1(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    StepRow row;
    std::size_t cell = 0;
    for (char16_t c : text) {
        if (c == u'\t') {
            // Counts up before comparing, so row[cell] stays in range; text after the last cell is
            // dropped.
            if (++cell == row.size())
                break;
        } else {
            row[cell] += c;
        }
    }

    static ProgramImages images(Ctx());
    Context& ctx = Ctx();
    std::vector<std::uint8_t> before = images.toka4700.EncodeFile();
    images.toka4700.currentProgram = static_cast<std::uint8_t>(program);
    images.toka4700.ParseRow(row, StepTexts::Toka4700(ctx.texts, type % 8), unit);
    images.toka4700Klima.currentProgram = static_cast<std::uint8_t>(program);
    images.toka4700Klima.ParseRow(row, StepTexts::Klima(ctx.texts, type % 8), unit);
    images.toka2700.currentProgram = static_cast<std::uint8_t>(program);
    images.toka2700.ParseRow(row, StepTexts::Toka2700(ctx.texts, type - 16), unit, type);

    // Only the current program's slots may change.
    std::vector<std::uint8_t> after = images.toka4700.EncodeFile();
    for (int slot = 0; slot < kLargeSlots; ++slot) {
        std::size_t at = kLargeSlotsOffset + static_cast<std::size_t>(slot) * 24;
        bool changed =
            !std::equal(before.begin() + static_cast<long>(at), before.begin() + static_cast<long>(at + 24),
                        after.begin() + static_cast<long>(at));
        // The owner is read after the parse, so a slot the row has just taken for this program
        // passes.
        if (changed && images.toka4700.stepSlots[static_cast<std::size_t>(slot)].owner != program)
            std::abort();
    }
    return 0;
}
