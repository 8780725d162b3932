/*
 * Brackets a command's change between two calls: the first takes the lock if asked, probes the
 * journal and opens it in the context, the second flushes it and settles the exit code. The
 * journal reports a fault through a callback into a mutex-guarded record, which the flush loop
 * reads so that it can stop before its deadline.
 */
#include "cli/JournalledChange.h"

#include <chrono>
#include <mutex>
#include <string>

#include "cli/TerminalText.h"
#include "journal/JournalProbe.h"
#include "journal/KeyFile.h"
#include "plant/JournalSetup.h"

namespace kalvent::cli {

namespace {

// A record goes out within milliseconds; a journal that has not taken it by then is stuck.
constexpr std::chrono::seconds kWriteWait{10};
// Length of one Flush attempt in End(); between attempts the loop looks for a fault.
constexpr std::chrono::milliseconds kWritePoll{50};

}  // namespace

// Told on the journal's thread, read on the command's.
struct JournalledChange::Fault {
    std::mutex mutex;
    bool happened = false;
    std::string path;
};

JournalledChange::JournalledChange(Context& ctx, Lock lock)
    : ctx_(ctx), lockMode_(lock), fault_(std::make_shared<Fault>()) {}

// The body runs before the members are destroyed, so the journal is closed while lock_ is still
// held.
JournalledChange::~JournalledChange() {
    ctx_.journal.reset();
}

bool JournalledChange::Begin() {
    if (lockMode_ == Lock::Take) {
        std::string error;
        lock_ = InstanceLock::Acquire(ctx_.settings.dataRoot, error);
        if (!lock_) {
            Err("kalventctl: nothing changed: %s\n",
                error.empty()
                    ? std::string("kalvent2 or another kalventctl works on this data root; stop it first")
                    : error);
            return false;
        }
    }
    const std::filesystem::path folder = JournalFolder(ctx_.paths);
    const std::filesystem::path keyFile = KeyFilePath(ctx_.paths.Cfg());
    std::string why;
    if (!JournalWritable(folder, keyFile, std::chrono::system_clock::now(), why)) {
        Err("kalventctl: nothing changed: the journal cannot be written (%s)\n", why);
        return false;
    }
    Journal::Options options;
    // The callback holds its own share of the record, so a late report does not touch a destroyed
    // object.
    options.onFault = [fault = fault_](const std::filesystem::path& path) {
        std::lock_guard lock(fault->mutex);
        fault->happened = true;
        fault->path = PathToUtf8(path);
    };
    ctx_.journal = std::make_unique<Journal>(folder, keyFile, std::move(options));
    return true;
}

int JournalledChange::End(int code) {
    if (!ctx_.journal)
        return code;
    const auto deadline = std::chrono::steady_clock::now() + kWriteWait;
    bool written = false;
    std::string path;
    // The deadline is looked at after a failed flush, so records written at the last moment still
    // count as written.
    while (!(written = ctx_.journal->Flush(kWritePoll))) {
        std::lock_guard lock(fault_->mutex);
        if (fault_->happened || std::chrono::steady_clock::now() > deadline) {
            path = fault_->path;
            break;
        }
    }
    ctx_.journal.reset();
    if (written)
        return code;
    Err("kalventctl: the change was made, but its journal record could not be written (%s)\n",
        path.empty() ? std::string("no answer from the journal") : path);
    return 1;
}

}  // namespace kalvent::cli
