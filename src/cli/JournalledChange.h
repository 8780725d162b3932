#pragma once

#include <memory>

#include "plant/Context.h"
#include "platform/InstanceLock.h"

namespace kalvent::cli {

// A command that changes something of the plant (a file of its data root, a controller, its
// database) makes the change only when it can journal it. Begin() comes before anything is
// changed and refuses when the journal cannot be written now (no usable key, a journal file that
// cannot be opened); End() waits until the command's records (its Note() calls) are written and
// turns success into failure when one was not, so that a change without its record never ends
// with exit code 0.
//
// The journal has one writer per data root: two processes appending to one month file would each
// chain to their own last record and break the chain for good. So Begin() also takes the data
// root's instance lock (the one kalvent2 holds while it runs) for as long as the change lasts,
// unless the command holds it already.
class JournalledChange {
  public:
    enum class Lock { Take, HeldByCommand };
    explicit JournalledChange(Context& ctx, Lock lock = Lock::Take);
    ~JournalledChange();
    JournalledChange(const JournalledChange&) = delete;
    JournalledChange& operator=(const JournalledChange&) = delete;

    // Starts the command's journal. False, with the reason on stderr, when it cannot be written:
    // the command then changes nothing and ends with exit code 1.
    bool Begin();
    // The command's exit code, or 1 with the reason on stderr when a record was not written.
    int End(int code);

  private:
    struct Fault;
    Context& ctx_;
    Lock lockMode_;
    std::unique_ptr<InstanceLock> lock_;
    std::shared_ptr<Fault> fault_;
};

}  // namespace kalvent::cli
