/*
 * Makes the records of a protocol's seal and checks a protocol against them. Each line of the
 * protocol has one record whose hash continues from the record before, and a close record marks
 * how many lines were sealed at that point. Checking reads both inputs side by side in chunks: a
 * seal record is taken, the matching line is hashed, and the first mismatch ends the check. Files
 * and in-memory texts go through the same CheckSealStream.
 */
#include "journal/ProtocolSeal.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "journal/KeyFile.h"
#include "platform/InputFile.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

std::string Record(char kind, std::size_t n, const ChainHash& hash) {
    char head[12];
    std::snprintf(head, sizeof head, "%c %08zu ", kind, n);
    return head + HexText(hash) + "\n";
}

std::string Number(std::size_t n) {
    return std::to_string(n);
}

}  // namespace

fs::path SealPath(const fs::path& protocol) {
    // Appends to the whole name and keeps the extension: report.txt gives report.txt.seal.
    return fs::path(protocol).concat(".seal");
}

ChainHash SealChainStart(const HashKey& key, std::string_view protocolName) {
    // The prefix keeps this chain apart from one started for the bare name, and the name itself
    // means that a renamed protocol no longer fits its seal.
    return ChainStart(key, "seal " + std::string(protocolName));
}

std::string SealLineRecord(const HashKey& key, const ChainHash& previous, std::size_t n,
                           std::string_view line, ChainHash& hash) {
    // The number is hashed along with the text, so equal lines at different places get different
    // links. The caller passes hash on as previous for the next record. Verify rebuilds the same
    // bytes piece by piece, so a change here must be made there too.
    hash = KeyedHash(key, previous, "line " + Number(n) + "\n" + std::string(line));
    return Record('L', n, hash);
}

std::string SealCloseRecord(const HashKey& key, const ChainHash& previous, std::size_t n, ChainHash& hash) {
    // The word "close" sets this hash apart from a line's, so the kind letter cannot be swapped
    // without a mismatch.
    hash = KeyedHash(key, previous, "close " + Number(n));
    return Record('C', n, hash);
}

namespace {

// A record's kind ('L' or 'C'), number and claimed hash; false when it is not a record at all.
bool ParseRecord(std::string_view rec, char& kind, std::size_t& n, ChainHash& claimed) {
    // Fixed places: digits at 2 to 9, the hash at 11 to 74, the line end at 75. The caller must
    // pass a whole record, since these are read unchecked. When the result is false, n is
    // meaningless.
    bool numeric = rec[1] == ' ' && rec[10] == ' ' && rec[75] == '\n';
    n = 0;
    for (std::size_t k = 2; numeric && k < 10; ++k) {
        numeric = rec[k] >= '0' && rec[k] <= '9';
        n = n * 10 + static_cast<std::size_t>(rec[k] - '0');
    }
    kind = rec[0];
    return numeric && (kind == 'L' || kind == 'C') && ParseHex(rec.substr(11, 64), claimed);
}

SealCheck Verify(const HashKey& key, std::string_view protocolName, ChunkedInput& text, ChunkedInput& seal) {
    SealCheck check;
    // Starts out as changed, so every early return reports that; only the end of the function sets
    // intact.
    check.state = SealState::Changed;
    auto changed = [&](std::size_t line, std::string problem) {
        check.line = line;
        check.problem = std::move(problem);
        return check;
    };
    ChainHash previous = SealChainStart(key, protocolName);
    std::array<char, kSealRecordSize> buffer;
    for (std::size_t r = 1;; ++r) {
        const std::size_t got = seal.Take(buffer.data(), buffer.size());
        if (got == 0)
            break;
        const std::size_t next = check.lines + 1;
        if (got < kSealRecordSize) {
            // The tip stays at the last whole record, which did verify. With three whole records
            // of 76 bytes and 20 bytes more, the message says 248 bytes and record 4.
            check.tip = previous;
            return changed(next, "the seal has " + Number((r - 1) * kSealRecordSize + got) +
                                     " bytes, not whole records of " + Number(kSealRecordSize) + ": record " +
                                     Number(r) + " is cut short");
        }
        const std::string_view rec(buffer.data(), buffer.size());
        char kind = 0;
        std::size_t n = 0;
        ChainHash claimed;
        if (!ParseRecord(rec, kind, n, claimed))
            return changed(next, "seal record " + Number(r) + " is damaged");
        if (kind == 'C') {
            // A close must name exactly the number of lines sealed so far; it uses up no line of
            // the protocol.
            if (n != check.lines)
                return changed(next, "seal record " + Number(r) + " closes the protocol after " + Number(n) +
                                         " lines, but " + Number(check.lines) + " lines are sealed");
            ChainHash expected;
            SealCloseRecord(key, previous, n, expected);
            if (expected != claimed)
                return changed(next, "seal record " + Number(r) + " (close) does not match its hash");
            check.closed = true;
            check.closes.push_back({n, claimed});
        } else {
            if (n != next)
                return changed(next, "seal record " + Number(r) + " is for line " + Number(n) +
                                         ", expected line " + Number(next));
            KeyedHashStream hash(key, previous);
            hash.Add("line " + Number(n) + "\n");
            // The line is hashed as it is read, so its length does not matter. Zero bytes means
            // that the protocol has ended while the seal still has a record for it.
            const std::size_t bytes = text.TakeLine([&hash](std::string_view piece) { hash.Add(piece); });
            if (bytes == 0)
                return changed(next,
                               "line " + Number(next) + " is missing (sealed, but the file ends before it)");
            if (hash.Final() != claimed)
                return changed(next, "line " + Number(next) + " differs from the line sealed");
            check.lines = next;
            check.sealedBytes += bytes;
            // Sealing may go on after a close; the protocol then counts as open until the next
            // close record.
            check.closed = false;
        }
        // The claimed hash has just been found equal to the computed one, so it can carry the
        // chain on.
        previous = claimed;
    }
    check.tip = previous;
    if (!text.AtEnd()) {
        const std::size_t extra = check.lines + 1;
        // LastByte has to be the last byte of the whole protocol, so the rest is read first. The
        // tail flag is set only for an open protocol that ends with a line end; the state is
        // changed in either case.
        text.SkipToEnd();
        check.unsealedTail = !check.closed && text.LastByte() == '\n';
        return changed(extra, check.closed
                                  ? "line " + Number(extra) + " was added after the protocol was closed"
                                  : "line " + Number(extra) + " not sealed");
    }
    check.state = SealState::Intact;
    check.problem = check.closed ? "intact, closed after " + Number(check.lines) + " lines"
                                 : "intact, " + Number(check.lines) + " lines, not closed";
    return check;
}

ChunkedInput::Read FromText(std::string_view text) {
    // The lambda keeps its own view and shortens it with each call: 10 bytes read in fours give 4,
    // 4, 2 and then 0 for the end. The text itself must outlive the reader.
    return [text](char* buffer, std::size_t size, std::size_t& got) mutable {
        got = std::min(size, text.size());
        std::copy_n(text.data(), got, buffer);
        text.remove_prefix(got);
        return true;
    };
}

}  // namespace

SealCheck CheckSealStream(const HashKey& key, std::string_view protocolName, ChunkedInput::Read protocol,
                          ChunkedInput::Read seal) {
    ChunkedInput text(std::move(protocol), kSealReadChunkBytes);
    ChunkedInput records(std::move(seal), kSealReadChunkBytes);
    SealCheck check = Verify(key, protocolName, text, records);
    // A file that could not be read to its end proves nothing either way.
    if (text.Failed() || records.Failed()) {
        // Drops whatever Verify found, since a failed read can look like a missing line or a short
        // seal.
        check = SealCheck{};
        // CheckSealFile tells by the leading "seal" which path to add, so keep the start of these
        // texts.
        check.problem = text.Failed() ? "protocol unreadable" : "seal unreadable";
    }
    return check;
}

SealCheck CheckSeal(const HashKey& key, std::string_view protocolName, std::string_view protocol,
                    std::string_view seal) {
    return CheckSealStream(key, protocolName, FromText(protocol), FromText(seal));
}

SealCheck CheckSealFile(const fs::path& protocol, const fs::path& keyFile) {
    SealCheck check;
    InputFile seal;
    // The seal is opened before the key is loaded, so a protocol without a seal is reported as
    // such even when there is no key.
    const ReadStatus sealStatus = seal.Open(SealPath(protocol));
    if (sealStatus != ReadStatus::Ok) {
        check.sealMissing = sealStatus == ReadStatus::Missing;
        check.problem = sealStatus == ReadStatus::Missing
                            ? "no seal: " + PathToUtf8(SealPath(protocol))
                            : "seal unreadable: " + PathToUtf8(SealPath(protocol));
        return check;
    }
    HashKey key;
    const KeyStatus keyStatus = LoadKey(keyFile, key);
    if (keyStatus != KeyStatus::Ok) {
        check.problem = KeyStatusText(keyStatus) + (": " + PathToUtf8(keyFile));
        return check;
    }
    InputFile text;
    if (text.Open(protocol) != ReadStatus::Ok) {
        sodium_memzero(key.data(), key.size());
        check.problem = "protocol unreadable: " + PathToUtf8(protocol);
        return check;
    }
    // The chain is bound to the file name alone, so moving the protocol and its seal to another
    // folder does not break it.
    check = CheckSealStream(key, PathToUtf8(protocol.filename()), ChunkedInput::From(text),
                            ChunkedInput::From(seal));
    sodium_memzero(key.data(), key.size());
    // Not sealed here only when a read failed on the way: name the file.
    if (check.state == SealState::NotSealed)
        check.problem += ": " + PathToUtf8(check.problem.starts_with("seal") ? SealPath(protocol) : protocol);
    return check;
}

}  // namespace kalvent
