#pragma once

#include <memory>

#include "plant/Context.h"

namespace kalvent::cli {

// A command that changes something of the plant (a file of its data root, a controller, its
// database) makes the change only when it can journal it. Begin() comes before anything is
// changed and refuses when the journal cannot be written now (no usable key, a journal file that
// cannot be opened); End() waits until the command's records (its Note() calls) are written and
// turns success into failure when one was not, so that a change without its record never ends
// with exit code 0.
class JournalledChange {
  public:
    explicit JournalledChange(Context& ctx);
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
    std::shared_ptr<Fault> fault_;
};

}  // namespace kalvent::cli
