#pragma once

#include <string>

#include "core/LinkControl.h"

namespace kalvent {

class Context;
struct ProgramImages;

// Which editor image a transfer serves (the transfer fields' `transferOrigin`): the model's.
using TransferOrigin = ModelFamily;

// Start, watch, completion and abort of a whole-memory program transfer between one editor image
// and one controller. The blocks themselves are moved by the channel of the installation through
// the link's sequencer (StepTransfer) and the installation record's program areas; this class
// arms the transfer fields, and after the sequence reports done it finishes the work.
//
// Used from one thread (the transfer dialog's or the command line's); the channel thread only
// sees the atomic transfer fields of LinkControl and the record. Poll() stands in for the monitor
// thread: call it every 20 ms or so; the completion steps then run in the caller's thread.
class ProgramTransfer {
  public:
    // journalled: the end of every transfer (complete, aborted or refused) goes into the plant's
    // journal with the operator's level; the command line keeps records of its own instead.
    ProgramTransfer(Context& ctx, ProgramImages& images, bool journalled = false)
        : ctx_(ctx), images_(images), journalled_(journalled) {}

    // Copies the origin image into the installation record and arms the download. Refused with
    // "Programmeingabe oder Automatik aktiv!" while the controller is in program entry or
    // automatic operation (ProgramDownloadRefused); also refused (without a message) while
    // another transfer runs. True when started.
    bool StartDownload(int installation, TransferOrigin origin);
    bool StartUpload(int installation, TransferOrigin origin);

    // Completes the transfer when the sequence has answered its last block: a download writes the
    // origin image to the installation's program store (PROGRAM<n>.PRG / .PG1), an upload imports
    // the record into the origin image. True on the call that completed it.
    bool Poll();

    // "Abbruch": the sequence stops at the next answer; nothing is written or imported.
    void Abort();

    bool Running() const { return running_; }
    // Of the transfer running or last run; None before the first.
    TransferDirection Direction() const { return direction_; }
    // Status line of the dialog: start, completion or abort text.
    const std::u16string& StatusLine() const { return statusLine_; }
    TransferPhase Phase() const;
    int BlocksShown() const;
    // Blocks a complete transfer takes for the installation's controller variant: 94, 496 or 516.
    static int TotalBlocks(int controllerVariant);

  private:
    bool Arm(int installation, TransferOrigin origin, TransferDirection direction);
    void Reset();
    void PrepareNamesForUpload(int installation);
    void NoteEnd(int installation, TransferDirection direction, const char* outcome);

    Context& ctx_;
    ProgramImages& images_;
    const bool journalled_;
    bool running_ = false;
    int installation_ = -1;
    TransferDirection direction_ = TransferDirection::None;
    TransferOrigin origin_ = TransferOrigin::Toka4700;
    std::u16string statusLine_;
};

}  // namespace kalvent
