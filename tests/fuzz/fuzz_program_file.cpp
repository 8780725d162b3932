// Program files come from disks, mail and service laptops: the decoder must take any 60800 bytes,
// and a decoded image must survive every step operation and encode to a file that decodes to the
// same image.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plant/Context.h"
#include "programs/ProgramImages.h"

namespace {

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
    // Short inputs are spread over a whole file so that the fuzzer reaches the names and slots.
    std::vector<std::uint8_t> file(kProgramFileSize, '0');
    if (size == 0)
        return 0;
    for (std::size_t k = 0; k < file.size() && k < size * 64; ++k)
        file[k] = data[k % size];
    if (size >= kProgramFileSize)
        file.assign(data, data + kProgramFileSize);

    static ProgramImages images(Ctx());
    if (!images.toka4700.DecodeFile(file) || !images.toka2700.DecodeFile(file))
        std::abort();
    std::vector<std::uint8_t> once = images.toka4700.EncodeFile();
    if (!images.toka4700Klima.DecodeFile(once) || images.toka4700Klima.EncodeFile() != once)
        std::abort();
    std::vector<std::uint8_t> small = images.toka2700.EncodeFile();
    images.toka2700.DecodeFile(small);
    if (images.toka2700.EncodeFile() != small)
        std::abort();

    // Step operations on whatever the file claims.
    Toka4700Image& image = images.toka4700;
    std::uint8_t p = data[0] % 100;
    std::uint8_t s = size > 1 ? data[1] : 1;
    image.currentProgram = p;
    image.currentStep = s;
    image.LoadStep();
    image.StoreStep();
    image.currentStep = s;
    image.InsertStep();
    image.currentStep = s;
    image.DeleteStep();
    image.ClearProgram();
    image.ExportToInstallation(p % 24);
    images.toka4700Klima.ImportFromInstallation(p % 24);
    images.toka2700.currentProgram = p;
    images.toka2700.currentStep = s;
    images.toka2700.LoadStep();
    images.toka2700.StoreStep();
    images.toka2700.ExportToInstallation(p % 24);
    images.toka2700.ImportFromInstallation(p % 24);
    return 0;
}
