/*
 * Checks that kitchen programs survive a download to a controller and an upload back, with no real
 * link. A fake controller keeps block writes in byte buffers and serves them to block reads. The
 * fixture plays the channel: it builds a request, parses the answer, clears the pending command,
 * steps the sequencer and polls the transfer until it stops running. The sequencer, the request
 * builder and the transfer share one context, through its link control fields and the record of
 * the installation. The tests then compare encoded images, program stores, block sequences,
 * journal records and the state left after an end, an abort or a refusal.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "core/ControllerProtocol.h"
#include "link/BuildRequest.h"
#include "link/Frame.h"
#include "link/ParseAnswer.h"
#include "link/StepTransfer.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "platform/Utf8Path.h"
#include "programs/ProgramImages.h"
#include "programs/ProgramTransfer.h"
#include "support/JournalRecords.h"
#include "support/TestContext.h"
#include "texts/MainTexts.h"

namespace kalvent {
namespace {

using namespace frame;

// A controller's program memory behind byte buffers: takes block writes, answers block reads
// with what it holds (names 25 bytes each, as on the wire).
class MemoryController {
  public:
    explicit MemoryController(std::uint8_t variant) { status.controllerVariant = variant; }

    StatusRecord status;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> requests;  // block commands received

    // Builds an answer from the status, with the command and block of the request echoed in it. A
    // command that is unknown or is no block transfer gets just this status part and isn't added
    // to requests, so the block counts in the tests leave idle polling out.
    std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request) {
        RequestHeader h = ReadRequestHeader(request);
        // Sized to the payload offset, so that data appended for a block read starts exactly where
        // the payload belongs.
        std::vector<std::uint8_t> answer(kAnswerPayloadOffset, 0);
        // The echo goes into a copy; status itself keeps what the test has set.
        StatusRecord s = status;
        s.answerCommand = h.command;
        s.answerBlock = h.block;
        answer[0] = kHead0;
        answer[1] = kHead1;
        EncodeStatus(s, answer);
        const CommandInfo* info = FindCommand(h.command);
        if (info == nullptr ||
            (info->kind != CommandKind::BlockWrite && info->kind != CommandKind::BlockRead))
            return answer;
        requests.emplace_back(h.command, h.block);
        AreaLayout layout = LayoutOf(info->area);
        auto& mem = memory_[info->area];
        // The first access creates the area filled with zeros. Later calls resize to the same size
        // and leave the contents alone, so a read returns what was written before.
        mem.resize(static_cast<std::size_t>(layout.wireBlockSize * layout.blockCount));
        // Nothing checks the block number here: it must be below blockCount, or the iterator
        // leaves the buffer.
        auto at = mem.begin() + static_cast<long>(h.block) * layout.wireBlockSize;
        if (info->kind == CommandKind::BlockWrite) {
            std::copy_n(request.begin() + kRequestPayloadOffset, layout.wireBlockSize, at);
        } else {
            answer.insert(answer.end(), at, at + layout.wireBlockSize);
        }
        return answer;
    }

  private:
    std::map<ProgramArea, std::vector<std::uint8_t>> memory_;
};

// Reads a file byte for byte; binary mode keeps line ends from being translated on Windows. A file
// that can't be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Transfer : public ::testing::Test {
  protected:
    // Zero-based index, as the records and the transfer count installations. Program stores and
    // journal records count from one, hence kI + 1, here 5, in the checks.
    static constexpr int kI = 4;
    // Members are initialised in the order of declaration: ctx and images refer into tc, and
    // transfer is built from both, so tc has to stay first.
    test::TestContext tc;
    Context& ctx = *tc.ctx;
    ProgramImages& images = tc.Programs();
    ProgramTransfer transfer{ctx, images};

    void SetUp() override { std::filesystem::create_directories(ctx.paths.Root()); }

    // The channel's loop in miniature: request, answer, store, clear the one-shot command, step
    // the sequencer; the monitor polls after every exchange. Returns the exchanges it took.
    int Run(MemoryController& controller, int limit = 2000) { return Run(transfer, controller, limit); }
    // Expects a job already started for kI. The limit ends the loop even if the job never
    // finishes, so callers check Running() afterwards; a low limit stops a transfer halfway on
    // purpose.
    int Run(ProgramTransfer& job, MemoryController& controller, int limit = 2000) {
        // Stored before the first request is built, so that the record already shows the
        // controller's variant and mode.
        ctx.Record(kI).status.Store(controller.status);
        int exchanges = 0;
        std::vector<std::uint8_t> frame(kBufferSize);
        while (job.Running() && exchanges < limit) {
            BuildRequest(ctx, kI, frame);
            auto answer = controller.Answer(frame);
            ParseAnswer(ctx, kI, answer);
            ctx.Record(kI).pendingCommand = 0;
            // Steps only while the sequencer is assigned to this installation; at rest the field
            // holds -1.
            if (ctx.linkControl.transferInstallation.load() == kI)
                StepTransfer(ctx, kI);
            ++exchanges;
            job.Poll();
        }
        return exchanges;
    }

    // Makes up to 11 random edits in each program from 1 on, about a third of them deletions. The
    // same seed gives the same image on every run.
    void Scramble(LargeProgramImage& image, unsigned seed) {
        std::mt19937 rng(seed);
        for (int p = 1; p < kPrograms; ++p) {
            image.currentProgram = static_cast<std::uint8_t>(p);
            int steps = static_cast<int>(rng() % 12);
            for (int k = 0; k < steps; ++k) {
                // StepCount is read anew for each edit because inserting and deleting may change
                // it. It must not be zero, as it is the divisor.
                image.currentStep = static_cast<std::uint8_t>(1 + rng() % image.StepCount(p));
                // Inside braces the values are evaluated from left to right, so the rng calls have
                // a fixed order. As function arguments they would not, and the image could differ
                // between compilers.
                image.stepBuffer = StepSlot::FromBytes(std::array<std::uint8_t, 12>{
                    0, static_cast<std::uint8_t>(rng() % 16), static_cast<std::uint8_t>(rng() % 60),
                    static_cast<std::uint8_t>(rng() % 100), static_cast<std::uint8_t>(rng()),
                    static_cast<std::uint8_t>(rng()), 50, 7, static_cast<std::uint8_t>(rng()), 1, 0, 0}
                                                           .data());
                if (rng() % 3 == 0) {
                    image.DeleteStep();
                } else {
                    image.InsertStep();
                }
            }
            // The last letter varies with the program: 1 gets B, 25 gets Z, 26 gets A. The umlaut
            // takes a character outside ASCII through the encoding.
            image.names.Set(p, u"Programm \u00C4 " + std::u16string(1, static_cast<char16_t>(u'A' + p % 26)));
        }
        // A value in a reserved field, so that the comparison of whole files also notices if such
        // a field gets lost on the way.
        image.directory[0].reserved1 = 0x1234;
    }
};

// A controller variant and the number of blocks expected for one complete transfer in either
// direction.
struct VariantCase {
    std::uint8_t variant;
    int blocks;
};
class LargeRoundTrip : public Transfer, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(LargeRoundTrip, DownloadThenUploadReproducesTheFile) {
    MemoryController controller(GetParam().variant);
    Scramble(images.toka4700, 7);
    const std::vector<std::uint8_t> file = images.toka4700.EncodeFile();

    ASSERT_TRUE(transfer.StartDownload(kI, TransferOrigin::Toka4700));
    Run(controller);
    ASSERT_FALSE(transfer.Running());
    EXPECT_EQ(ToUtf8(transfer.StatusLine()), ToUtf8(ctx.texts.Get(MainText::DownloadDone)));
    ASSERT_EQ(static_cast<int>(controller.requests.size()), GetParam().blocks);
    EXPECT_EQ(ProgramTransfer::TotalBlocks(GetParam().variant), GetParam().blocks);
    // Areas in order, blocks ascending within each.
    std::vector<std::pair<std::uint8_t, int>> groups;
    // Folds the requests into pairs of command and block count. The counter is both the block
    // number expected next and the total: for 0x21 it starts at 0 and stands at 10 after block 9.
    // A command that came back later would open a second group and fail the comparison below.
    for (std::size_t k = 0; k < controller.requests.size(); ++k) {
        auto [cmd, block] = controller.requests[k];
        if (groups.empty() || groups.back().first != cmd) {
            EXPECT_EQ(block, 0);
            groups.emplace_back(cmd, 0);
        }
        EXPECT_EQ(block, groups.back().second++);
    }
    // 10 + 81 + 405 makes the 496 blocks of variant 1; the 20 blocks of 0x27 bring variants 2 and
    // 6 to 516.
    std::vector<std::pair<std::uint8_t, int>> expected{{0x21, 10}, {0x22, 81}, {0x23, 405}};
    if (GetParam().blocks == 516)
        expected.emplace_back(0x27, 20);
    EXPECT_EQ(groups, expected);
    // The installation's program store holds what the controller got.
    std::string store = ReadAll(ctx.paths.ProgramStore(kI + 1, false));
    EXPECT_TRUE(store == std::string(file.begin(), file.end()));
    // The global fields are back at rest.
    EXPECT_EQ(ctx.linkControl.transferInstallation.load(), -1);
    EXPECT_EQ(ctx.linkControl.transferDirection.load(), TransferDirection::None);
    EXPECT_EQ(ctx.linkControl.blocksShown.load(), 0);

    controller.requests.clear();
    // Uploads into the other large image, not the one downloaded from, so equal files can't come
    // from data that simply stayed in place.
    ASSERT_TRUE(transfer.StartUpload(kI, TransferOrigin::Toka4700Klima));
    Run(controller);
    ASSERT_FALSE(transfer.Running());
    EXPECT_EQ(static_cast<int>(controller.requests.size()), GetParam().blocks);
    EXPECT_EQ(controller.requests.front().first, 0x24);
    EXPECT_TRUE(images.toka4700Klima.EncodeFile() == file);
}

INSTANTIATE_TEST_SUITE_P(Variants, LargeRoundTrip,
                         ::testing::Values(VariantCase{2, 516}, VariantCase{6, 516}, VariantCase{1, 496}));

TEST_F(Transfer, Toka2700RoundTripTakes94Blocks) {
    MemoryController controller(5);
    images.toka2700.InitialiseWithDefaults(17);
    images.toka2700.currentProgram = 33;
    images.toka2700.currentStep = 5;
    images.toka2700.stepBuffer = SmallStep{0x47, 12, 1, 90, 72, 3, 0x66, 0x9A};
    // StoreStep takes no arguments: program, step and buffer have to be set before it.
    images.toka2700.StoreStep();
    images.toka2700.names.Set(33, u"Wiener");
    const auto file = images.toka2700.EncodeFile();
    ASSERT_TRUE(transfer.StartDownload(kI, TransferOrigin::Toka2700));
    Run(controller);
    EXPECT_EQ(controller.requests.size(), 94u);
    EXPECT_TRUE(ReadAll(ctx.paths.ProgramStore(kI + 1, true)) == std::string(file.begin(), file.end()));

    // Different defaults replace the downloaded contents, so the match below has to come from the
    // controller's memory.
    images.toka2700.InitialiseWithDefaults(16);
    images.toka2700.names.Set(33, u"Wiener");  // names stay on the PC
    images.toka2700.currentProgram = 50;
    ASSERT_TRUE(transfer.StartUpload(kI, TransferOrigin::Toka2700));
    Run(controller);
    EXPECT_TRUE(images.toka2700.EncodeFile() == file);
    // The upload moves the selection from 50 back to the first program.
    EXPECT_EQ(images.toka2700.currentProgram, 1);
}

// The desktop's transfers leave a record of file, installation, blocks and outcome.
TEST_F(Transfer, JournalledTransfersRecordTheirEnd) {
    CreateFolderTree(ctx.paths);
    StartJournal(ctx);
    ctx.linkControl.userLevel = 4;
    // The third argument turns journalling on; the fixture's own transfer is built without it and
    // serves as the counterpart at the end.
    ProgramTransfer journalled(ctx, images, true);
    MemoryController controller(5);
    images.toka2700.InitialiseWithDefaults(17);
    ASSERT_TRUE(journalled.StartDownload(kI, TransferOrigin::Toka2700));
    Run(journalled, controller);
    ASSERT_TRUE(journalled.StartUpload(kI, TransferOrigin::Toka2700));
    journalled.Abort();
    controller.status.operatingMode = mode::kAutomatic;
    // The start judges the mode by the stored record, and Run isn't called again here, so the new
    // status has to be stored by hand.
    ctx.Record(kI).status.Store(controller.status);
    EXPECT_FALSE(journalled.StartDownload(kI, TransferOrigin::Toka2700));

    const auto downloads = test::RecordsOf(ctx, "program download");
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[0].installation, kI + 1);
    EXPECT_EQ(downloads[0].level, "4");
    EXPECT_EQ(test::Detail(downloads[0], "file"), PathToUtf8(ctx.paths.ProgramStore(kI + 1, true)));
    EXPECT_EQ(test::Detail(downloads[0], "blocks"), "94");
    EXPECT_EQ(test::Detail(downloads[0], "outcome"), "complete");
    // rfind with position 0 matches only at the start, so the text may go on after "refused".
    EXPECT_EQ(test::Detail(downloads[1], "outcome").rfind("refused", 0), 0u);
    const auto uploads = test::RecordsOf(ctx, "program upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(test::Detail(uploads[0], "outcome"), "aborted");
    EXPECT_EQ(test::Detail(uploads[0], "image"), "Toka 2700");
    // The command line's transfers keep their own records.
    EXPECT_EQ(transfer.Running(), false);
    // Uses the next installation because the record of kI still shows automatic mode, which would
    // refuse the download.
    ASSERT_TRUE(transfer.StartDownload(kI + 1, TransferOrigin::Toka2700));
    transfer.Abort();
    EXPECT_EQ(test::RecordsOf(ctx, "program download").size(), 2u);
}

TEST_F(Transfer, DownloadRefusedInProgramEntryOrAutomatic) {
    for (std::uint8_t m : {mode::kProgramInput, mode::kAutomatic}) {
        StatusRecord s;
        s.operatingMode = m;
        ctx.Record(kI).status.Store(s);
        // A marker in the export area: a start that exported before checking the mode would
        // overwrite it.
        ctx.Record(kI).program4700.programHeaders[0] = 0xEE;
        EXPECT_FALSE(transfer.StartDownload(kI, TransferOrigin::Toka4700));
        EXPECT_EQ(ctx.linkControl.transferInstallation.load(), -1);
        EXPECT_EQ(ctx.Record(kI).program4700.programHeaders[0], 0xEE);  // nothing exported
    }
    auto messages = tc.op.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, ToUtf8(ctx.texts.Get(MainText::ProgramEntryOrAutomatic)));
    // Uploads are allowed in any mode.
    EXPECT_TRUE(transfer.StartUpload(kI, TransferOrigin::Toka4700));
}

TEST_F(Transfer, AbortDuringUploadChangesNothingAndTheNextStartsAtTheBeginning) {
    MemoryController controller(2);
    ASSERT_TRUE(transfer.StartDownload(kI, TransferOrigin::Toka4700));
    Run(controller);

    // Changes the image after the download, so it differs from the controller's memory and an
    // import by mistake would show.
    Scramble(images.toka4700, 3);
    const auto image = images.toka4700.EncodeFile();
    const std::string store = ReadAll(ctx.paths.ProgramStore(kI + 1, false));
    controller.requests.clear();
    ASSERT_TRUE(transfer.StartUpload(kI, TransferOrigin::Toka4700));
    // With areas of 10, 81 and 405 blocks, 200 exchanges get past the first 91 and stop within the
    // third area.
    Run(controller, 200);  // into phase 2
    EXPECT_EQ(transfer.Phase(), TransferPhase::StepSlots);
    EXPECT_GT(transfer.BlocksShown(), 0);
    transfer.Abort();
    EXPECT_EQ(ToUtf8(transfer.StatusLine()), ToUtf8(ctx.texts.Get(MainText::TransferAborted)));
    EXPECT_FALSE(transfer.Running());
    EXPECT_EQ(ctx.linkControl.transferInstallation.load(), -1);
    // The channel goes on polling; nothing is imported or written.
    std::vector<std::uint8_t> frame(kBufferSize);
    for (int k = 0; k < 5; ++k) {
        BuildRequest(ctx, kI, frame);
        ParseAnswer(ctx, kI, controller.Answer(frame));
        ctx.Record(kI).pendingCommand = 0;
        EXPECT_FALSE(transfer.Poll());
    }
    EXPECT_TRUE(images.toka4700.EncodeFile() == image);
    EXPECT_TRUE(ReadAll(ctx.paths.ProgramStore(kI + 1, false)) == store);

    controller.requests.clear();
    ASSERT_TRUE(transfer.StartUpload(kI, TransferOrigin::Toka4700));
    Run(controller);
    ASSERT_FALSE(controller.requests.empty());
    EXPECT_EQ(controller.requests.front(), (std::pair<std::uint8_t, std::uint16_t>{0x24, 0}));
    // The full count shows that the 200 exchanges before the abort aren't credited to the new
    // upload.
    EXPECT_EQ(controller.requests.size(), 516u);
}

TEST_F(Transfer, KlimaDownloadWritesTheLargeProgramStore) {
    MemoryController controller(1);
    images.toka4700Klima.names.Set(5, u"Salami");
    ASSERT_TRUE(transfer.StartDownload(6, TransferOrigin::Toka4700Klima));
    ctx.Record(6).status.Store(controller.status);
    std::vector<std::uint8_t> frame(kBufferSize);
    // Written out because Run is tied to kI. There is no limit here: the loop ends only when the
    // transfer does.
    while (transfer.Running()) {
        BuildRequest(ctx, 6, frame);
        ParseAnswer(ctx, 6, controller.Answer(frame));
        ctx.Record(6).pendingCommand = 0;
        StepTransfer(ctx, 6);
        transfer.Poll();
    }
    auto file = images.toka4700Klima.EncodeFile();
    // The literal name pins the numbering: index 6 belongs to store 7.
    EXPECT_TRUE(ReadAll(ctx.paths.Root() / "PROGRAM7.PRG") == std::string(file.begin(), file.end()));
}

}  // namespace
}  // namespace kalvent

namespace kalvent {
namespace {

TEST_F(Transfer, UploadWithoutNamesTakesThemFromTheProgramStore) {
    MemoryController controller(1);
    // No store yet: the names come back as fresh ones, not as empty strings.
    ASSERT_TRUE(transfer.StartUpload(kI, TransferOrigin::Toka4700));
    Run(controller);
    EXPECT_EQ(images.toka4700.names.Get(17), u"***                      ");

    // The name is set in the Klima image and reaches the disk from there, so the other image can
    // only get it from the store.
    images.toka4700Klima.names.Set(17, u"R\u00E4ucherlachs");
    ASSERT_TRUE(images.toka4700Klima.WriteProgramFile(ctx.paths.ProgramStore(kI + 1, false)));
    ASSERT_TRUE(transfer.StartUpload(kI, TransferOrigin::Toka4700));
    Run(controller);
    EXPECT_EQ(images.toka4700.names.Get(17), u"R\u00E4ucherlachs");
}

}  // namespace
}  // namespace kalvent
