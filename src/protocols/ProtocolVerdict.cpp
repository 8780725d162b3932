/*
 * Decides whether a protocol file is still what the recorder closed, by holding its seal against
 * the journal. ReadJournalCloses gathers the close records by file name, VerifyProtocolFile adds
 * the seal check and the open-protocol mark, and JudgeProtocol turns these into one verdict with a
 * text. JudgeProtocol reads no files itself, so the outcome depends on its three arguments alone.
 * The journal can turn an intact or missing seal into Changed, but it does not make a bad seal
 * good.
 */
#include "protocols/ProtocolVerdict.h"

#include <algorithm>

#include "journal/JournalFiles.h"
#include "journal/JsonLine.h"
#include "journal/KeyFile.h"
#include "journal/SealedProtocol.h"
#include "plant/JournalSetup.h"
#include "platform/Utf8Path.h"
#include "protocols/OpenProtocolMarks.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// The last part of a path as the recorder wrote it, whichever the separator of its system.
std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The limit of 18 digits keeps the value within unsigned long long, so stoull cannot throw. On
// false, out is left as it was.
bool Count(const std::string& text, std::size_t& out) {
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoull(text);
    return true;
}

std::string Number(std::size_t n) {
    return std::to_string(n);
}

// The seal's close that matches the journal's, or null.
const SealClose* Matching(const SealCheck& seal, const JournalClose& close) {
    for (const SealClose& c : seal.closes) {
        // A journal close without a hash matches on the line count alone.
        if (c.lines == close.lines && (!close.hasHash || c.hash == close.hash))
            return &c;
    }
    return nullptr;
}

ProtocolVerdict Changed(std::size_t line, std::string text) {
    return {ProtocolVerdictState::Changed, false, line, std::move(text)};
}

}  // namespace

// A journal file that cannot be read is skipped, and its closes are then absent from the result
// without any sign to the caller.
JournalCloses ReadJournalCloses(const fs::path& journalFolder) {
    JournalCloses closes;
    for (const fs::path& file : JournalFiles(journalFolder)) {
        std::string text;
        if (!ReadJournalFile(file, text))
            continue;
        std::string_view rest = text;
        // Counts every line of the file, passed over or not, so that "record 14" in a message is
        // the 14th line of that file.
        for (std::size_t record = 1; !rest.empty(); ++record) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            // Moves on before any of the continues below, as the loop would otherwise stay on the
            // same line for ever. A last line without a line end uses up the rest.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            // Most records are of other events: passed over before they are parsed.
            JsonFields fields;
            if (line.find(kProtocolClosedEvent) == std::string_view::npos || !ParseJsonLine(line, fields))
                continue;
            const std::string* event = FindField(fields, "event");
            const std::string* path = FindField(fields, kClosedFileField);
            const std::string* lines = FindField(fields, kClosedLinesField);
            JournalClose close;
            if (!event || *event != kProtocolClosedEvent || !path || !lines || !Count(*lines, close.lines))
                continue;
            const std::string* seal = FindField(fields, kClosedSealField);
            // A record without the seal field counts as not sealed, and JudgeProtocol then leaves
            // it out.
            close.sealed = seal && *seal == kClosedSealed;
            const std::string* hash = FindField(fields, kClosedSealHashField);
            close.hasHash = hash && ParseHex(*hash, close.hash);
            close.where = PathToUtf8(file.filename()) + " record " + Number(record);
            closes[std::string(FileNameOf(*path))].push_back(std::move(close));
        }
    }
    return closes;
}

// The order of the checks matters: a seal that is itself changed or missing is settled first, then
// the journal's closes, and only then whether the end of the file is accounted for.
ProtocolVerdict JudgeProtocol(const SealCheck& seal, const std::vector<JournalClose>& closes,
                              bool stillWritten) {
    // Closes the recorder could not seal whole (a seal it could not write) say nothing of the seal.
    std::vector<const JournalClose*> sealed;
    // The pointers refer to the caller's closes, which outlive them here.
    for (const JournalClose& c : closes) {
        if (c.sealed)
            sealed.push_back(&c);
    }
    switch (seal.state) {
        case SealState::Changed:
            return Changed(seal.line, seal.problem);
        case SealState::NotSealed:
            if (seal.sealMissing && !sealed.empty()) {
                // The last entry is the newest close, so the message names the latest line count
                // known.
                const JournalClose& c = *sealed.back();
                return Changed(0, "the seal is missing, but the journal (" + c.where +
                                      ") records the protocol closed and sealed after " + Number(c.lines) +
                                      " lines");
            }
            return {ProtocolVerdictState::NotSealed, false, 0, seal.problem};
        case SealState::Intact:
            break;
    }
    for (const JournalClose* c : sealed) {
        if (Matching(seal, *c))
            continue;
        if (c->lines > seal.lines) {
            return Changed(seal.lines + 1,
                           "the journal (" + c->where + ") records the protocol closed after " +
                               Number(c->lines) + " lines, the file holds " + Number(seal.lines) +
                               " sealed lines: line " + Number(seal.lines + 1) + " on is missing");
        }
        return Changed(c->lines + 1, "the journal (" + c->where + ") records the protocol closed after " +
                                         Number(c->lines) + " lines, the seal has no matching close there");
    }
    if (seal.closed)
        return {ProtocolVerdictState::Intact, true, 0, seal.problem};
    if (stillWritten)
        return {ProtocolVerdictState::Intact, false, 0, seal.problem + " (still being written)"};
    // The seal verifies but shows no final close, so the verdict points at the first line after
    // the verified ones.
    return {ProtocolVerdictState::Unfinished, false, seal.lines + 1,
            "not closed, though no longer being written: " + Number(seal.lines) +
                " lines verify, lines after them may have been cut off with their seal records"};
}

ProtocolVerdict VerifyProtocolFile(const fs::path& protocol, const DataPaths& paths,
                                   const JournalCloses& closes) {
    SealCheck seal = CheckSealFile(protocol, KeyFilePath(paths.Cfg()));
    // The recorder seals a line right after writing it: a protocol being written may be caught in
    // between, with its newest line not yet sealed. A second look tells that from a changed file.
    if (seal.state == SealState::Changed && !seal.closed)
        seal = CheckSealFile(protocol, KeyFilePath(paths.Cfg()));
    const std::string name = PathToUtf8(protocol.filename());
    bool stillWritten = false;
    // An installation number of 0 skips the marks, and the protocol counts as no longer written.
    // Marks are indexed from 0, so installation 1 is looked up as 0.
    if (const int installation = ProtocolInstallation(protocol); installation != 0) {
        OpenProtocolMarks marks(paths.OpenProtocolsFile());
        marks.Load();
        stillWritten = marks.Name(installation - 1) == name;
    }
    const auto found = closes.find(name);
    // A name the journal does not know gives an empty list, and the seal and the mark decide
    // alone.
    return JudgeProtocol(seal, found == closes.end() ? std::vector<JournalClose>{} : found->second,
                         stillWritten);
}

// Reads the whole journal on each call. For a list of protocols, read the closes once and use the
// other overload.
ProtocolVerdict VerifyProtocolFile(const fs::path& protocol, const DataPaths& paths) {
    return VerifyProtocolFile(protocol, paths, ReadJournalCloses(JournalFolder(paths)));
}

}  // namespace kalvent
