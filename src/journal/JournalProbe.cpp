/*
 * Tries what a journal write depends on, the key, the folders and opening the month's file,
 * without writing a record; the opened file is let go at once.
 */
#include "journal/JournalProbe.h"

#include <sodium.h>

#include "journal/Journal.h"
#include "journal/JournalTime.h"
#include "journal/KeyFile.h"
#include "platform/AppendFile.h"
#include "platform/FileIo.h"
#include "platform/Utf8Path.h"

namespace kalvent {

bool JournalWritable(const std::filesystem::path& folder, const std::filesystem::path& keyFile,
                     std::chrono::system_clock::time_point now, std::string& why) {
    HashKey key;
    const bool keyUsable = LoadOrCreateKey(keyFile, key, &why);
    // Wiped before the outcome is looked at, so that both ways out are covered.
    sodium_memzero(key.data(), key.size());
    if (!keyUsable)
        return false;
    MakeFolder(folder.parent_path());
    MakeFolder(folder);
    const std::filesystem::path file = JournalFile(folder, FormatJournalTime(now).month);
    if (!OpenAppendFile(file)) {
        why = "cannot write " + PathToUtf8(file);
        return false;
    }
    return true;
}

}  // namespace kalvent
