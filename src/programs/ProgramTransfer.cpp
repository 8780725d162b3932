#include "programs/ProgramTransfer.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/ControllerProtocol.h"
#include "core/TextCodec.h"
#include "plant/Context.h"
#include "plant/JournalSetup.h"
#include "platform/FileIo.h"
#include "platform/Utf8Path.h"
#include "programs/ProgramImages.h"
#include "texts/ButtonTexts.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"

namespace kalvent {

namespace {}  // namespace

int ProgramTransfer::TotalBlocks(int controllerVariant) {
    return TransferBlocks(controllerVariant);
}

TransferPhase ProgramTransfer::Phase() const {
    return ctx_.linkControl.transferPhase.load();
}
int ProgramTransfer::BlocksShown() const {
    return ctx_.linkControl.blocksShown.load();
}

bool ProgramTransfer::StartDownload(int installation, TransferOrigin origin) {
    if (running_ || ctx_.linkControl.transferInstallation.load() >= 0)
        return false;
    std::uint8_t mode = ctx_.Record(installation).status.Load().operatingMode;
    if (ProgramDownloadRefused(mode)) {
        ctx_.op.ShowMessage(ctx_.texts.Get(SystemText::RefusalCaption),
                            ctx_.texts.Get(MainText::ProgramEntryOrAutomatic), MessageIcon::None);
        origin_ = origin;
        NoteEnd(installation, TransferDirection::Download,
                "refused: program entry or automatic operation active");
        return false;
    }
    // The record's areas are filled before the channel can see the transfer armed, so that no
    // block goes out from a half-copied area.
    ProgramImages& images = images_;
    switch (origin) {
        case TransferOrigin::Toka4700:
            images.toka4700.ExportToInstallation(installation);
            break;
        case TransferOrigin::Toka4700Klima:
            images.toka4700Klima.ExportToInstallation(installation);
            break;
        case TransferOrigin::Toka2700:
            images.toka2700.ExportToInstallation(installation);
            break;
    }
    statusLine_ = ctx_.texts.Get(MainText::DownloadTo);
    return Arm(installation, origin, TransferDirection::Download);
}

void ProgramTransfer::PrepareNamesForUpload(int installation) {
    // A controller without program names (variants other than 2 and 6) sends none, and the upload
    // takes the names from the record's name area. Fill that area with the names of what the
    // controller holds, as the installation program store recorded them at the last download,
    // so that an upload never turns the names into empty or stale ones.
    if (KeepsProgramNames(ctx_.Record(installation).status.Load().controllerVariant))
        return;
    auto& area = ctx_.Record(installation).program4700.programNames;
    std::vector<std::byte> store;
    bool haveStore = ReadFilePrefix(ctx_.paths.ProgramStore(installation + 1, false), kProgramFileSize + 1,
                                    store) == ReadStatus::Ok &&
                     store.size() == kProgramFileSize;
    std::lock_guard lock(ctx_.blockLock);
    constexpr auto kChars = static_cast<std::size_t>(kNameChars);
    if (haveStore) {
        for (std::size_t p = 0; p < static_cast<std::size_t>(kPrograms); ++p) {
            for (std::size_t c = 0; c < kChars; ++c) {
                area[p * (kChars + 1) + c] =
                    static_cast<std::uint8_t>(store[kProgramNamesOffset + p * kChars + c]);
            }
            area[p * (kChars + 1) + kChars] = 0;
        }
    } else if (std::all_of(area.begin(), area.end(), [](std::uint8_t b) { return b == 0; })) {
        ProgramNames fresh;
        for (int p = 0; p < kPrograms; ++p)
            fresh.ToBytes(p, area.data() + (kChars + 1) * static_cast<std::size_t>(p));
    }
}

bool ProgramTransfer::StartUpload(int installation, TransferOrigin origin) {
    if (running_ || ctx_.linkControl.transferInstallation.load() >= 0)
        return false;
    if (origin != TransferOrigin::Toka2700)
        PrepareNamesForUpload(installation);
    statusLine_ = ctx_.texts.Get(MainText::UploadFrom);
    return Arm(installation, origin, TransferDirection::Upload);
}

bool ProgramTransfer::Arm(int installation, TransferOrigin origin, TransferDirection direction) {
    LinkControl& g = ctx_.linkControl;
    installation_ = installation;
    direction_ = direction;
    origin_ = origin;
    g.transferOrigin = origin;
    g.transferDone = 0;
    g.transferActive = 0;
    g.blocksShown = 0;
    g.nextBlock = 0;
    g.transferPhase = TransferPhase::Headers;
    g.transferDirection = direction;
    // Last: the channel starts the sequence as soon as it sees its installation named.
    g.transferInstallation = static_cast<std::int8_t>(installation);
    running_ = true;
    return true;
}

bool ProgramTransfer::Poll() {
    if (!running_ || ctx_.linkControl.transferDone.load() == 0)
        return false;
    ProgramImages& images = images_;
    if (direction_ == TransferDirection::Download) {
        statusLine_ = ctx_.texts.Get(MainText::DownloadDone);
        // What the controller now holds; the batch recorder reads program names from it. A
        // failed write is reported by the image, the transfer itself is complete.
        bool toka2700 = origin_ == TransferOrigin::Toka2700;
        auto store = ctx_.paths.ProgramStore(installation_ + 1, toka2700);
        if (toka2700) {
            images.toka2700.WriteProgramFile(store);
        } else if (origin_ == TransferOrigin::Toka4700Klima) {
            images.toka4700Klima.WriteProgramFile(store);
        } else {
            images.toka4700.WriteProgramFile(store);
        }
        NoteEnd(installation_, TransferDirection::Download, "complete");
    } else {
        statusLine_ = ctx_.texts.Get(MainText::UploadDone);
        switch (origin_) {
            case TransferOrigin::Toka4700:
                images.toka4700.ImportFromInstallation(installation_);
                break;
            case TransferOrigin::Toka4700Klima:
                images.toka4700Klima.ImportFromInstallation(installation_);
                break;
            case TransferOrigin::Toka2700:
                images.toka2700.ImportFromInstallation(installation_);
                images.toka2700.currentProgram = 1;
                images.toka2700.currentStep = 1;
                break;
        }
        NoteEnd(installation_, TransferDirection::Upload, "complete");
    }
    Reset();
    return true;
}

void ProgramTransfer::Abort() {
    if (running_) {
        statusLine_ = ctx_.texts.Get(MainText::TransferAborted);
        NoteEnd(installation_, direction_, "aborted");
    }
    Reset();
}

void ProgramTransfer::NoteEnd(int installation, TransferDirection direction, const char* outcome) {
    if (!journalled_)
        return;
    const bool complete = std::string_view(outcome) == "complete";
    const int variant = ctx_.Record(installation).status.Load().controllerVariant;
    JournalEvent e(direction == TransferDirection::Upload ? "program upload" : "program download",
                   installation + 1, UserLevel(ctx_));
    // A download writes what the controller now holds to the installation's program store; an
    // upload goes into the editor's image of the model, written only when the operator saves it.
    if (direction == TransferDirection::Upload)
        e.Set("image", ToUtf8(ctx_.texts.Get(SheetButtonText(static_cast<int>(origin_)))));
    else
        e.Set("file",
              PathToUtf8(ctx_.paths.ProgramStore(installation + 1, origin_ == TransferOrigin::Toka2700)));
    e.Set("blocks", complete ? TotalBlocks(variant) : 0);
    if (!complete && running_)
        e.Set("phase", static_cast<int>(Phase())).Set("phase block", BlocksShown());
    Note(ctx_, std::move(e.Set("outcome", outcome)));
}

void ProgramTransfer::Reset() {
    LinkControl& g = ctx_.linkControl;
    g.transferInstallation = -1;
    g.transferDirection = TransferDirection::None;
    g.blocksShown = 0;
    g.transferDone = 0;
    running_ = false;
}

}  // namespace kalvent
