#include "journal/ProtocolSeal.h"

#include <sodium.h>

#include <cstdio>
#include <vector>

#include "journal/KeyFile.h"
#include "platform/FileIo.h"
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
    return fs::path(protocol).concat(".seal");
}

ChainHash SealChainStart(const HashKey& key, std::string_view protocolName) {
    return ChainStart(key, "seal " + std::string(protocolName));
}

std::string SealLineRecord(const HashKey& key, const ChainHash& previous, std::size_t n,
                           std::string_view line, ChainHash& hash) {
    hash = KeyedHash(key, previous, "line " + Number(n) + "\n" + std::string(line));
    return Record('L', n, hash);
}

std::string SealCloseRecord(const HashKey& key, const ChainHash& previous, std::size_t n, ChainHash& hash) {
    hash = KeyedHash(key, previous, "close " + Number(n));
    return Record('C', n, hash);
}

SealCheck CheckSeal(const HashKey& key, std::string_view protocolName, std::string_view protocol,
                    std::string_view seal) {
    SealCheck check;
    check.state = SealState::Changed;
    auto changed = [&](std::size_t line, std::string problem) {
        check.line = line;
        check.problem = std::move(problem);
        return check;
    };
    std::vector<std::string_view> lines;
    for (std::string_view rest = protocol; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::size_t take = end == std::string_view::npos ? rest.size() : end + 1;
        lines.push_back(rest.substr(0, take));
        rest.remove_prefix(take);
    }

    ChainHash previous = SealChainStart(key, protocolName);
    const std::size_t records = seal.size() / kSealRecordSize;
    for (std::size_t r = 0; r < records; ++r) {
        const std::string_view rec = seal.substr(r * kSealRecordSize, kSealRecordSize);
        const std::size_t next = check.lines + 1;
        ChainHash claimed;
        std::size_t n = 0;
        bool numeric = rec[1] == ' ' && rec[10] == ' ' && rec[75] == '\n';
        for (std::size_t k = 2; numeric && k < 10; ++k) {
            numeric = rec[k] >= '0' && rec[k] <= '9';
            n = n * 10 + static_cast<std::size_t>(rec[k] - '0');
        }
        if (!numeric || (rec[0] != 'L' && rec[0] != 'C') || !ParseHex(rec.substr(11, 64), claimed))
            return changed(next, "seal record " + Number(r + 1) + " is damaged");
        ChainHash expected;
        if (rec[0] == 'C') {
            if (n != check.lines)
                return changed(next, "seal record " + Number(r + 1) + " closes the protocol after " +
                                         Number(n) + " lines, but " + Number(check.lines) +
                                         " lines are sealed");
            SealCloseRecord(key, previous, n, expected);
            if (expected != claimed)
                return changed(next, "seal record " + Number(r + 1) + " (close) does not match its hash");
            check.closed = true;
        } else {
            if (n != next)
                return changed(next, "seal record " + Number(r + 1) + " is for line " + Number(n) +
                                         ", expected line " + Number(next));
            if (next > lines.size())
                return changed(next,
                               "line " + Number(next) + " is missing (sealed, but the file ends before it)");
            SealLineRecord(key, previous, n, lines[next - 1], expected);
            if (expected != claimed)
                return changed(next, "line " + Number(next) + " differs from the line sealed");
            check.lines = next;
            check.closed = false;
        }
        previous = claimed;
    }
    check.tip = previous;
    if (seal.size() % kSealRecordSize != 0)
        return changed(check.lines + 1, "the seal has " + Number(seal.size()) +
                                            " bytes, not whole records of " + Number(kSealRecordSize) +
                                            ": record " + Number(records + 1) + " is cut short");
    if (lines.size() > check.lines) {
        const std::size_t extra = check.lines + 1;
        check.unsealedTail = !check.closed && lines.back().ends_with('\n');
        return changed(extra, check.closed
                                  ? "line " + Number(extra) + " was added after the protocol was closed"
                                  : "line " + Number(extra) + " not sealed");
    }
    check.state = SealState::Intact;
    check.problem = check.closed ? "intact, closed after " + Number(check.lines) + " lines"
                                 : "intact, " + Number(check.lines) + " lines, not closed";
    return check;
}

SealCheck CheckSealFile(const fs::path& protocol, const fs::path& keyFile) {
    SealCheck check;
    std::vector<std::byte> seal;
    const ReadStatus sealStatus = ReadFilePrefix(SealPath(protocol), kMaxProtocolBytes, seal);
    if (sealStatus != ReadStatus::Ok) {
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
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(protocol, kMaxProtocolBytes, bytes) != ReadStatus::Ok) {
        sodium_memzero(key.data(), key.size());
        check.problem = "protocol unreadable: " + PathToUtf8(protocol);
        return check;
    }
    check = CheckSeal(key, PathToUtf8(protocol.filename()),
                      {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                      {reinterpret_cast<const char*>(seal.data()), seal.size()});
    sodium_memzero(key.data(), key.size());
    return check;
}

}  // namespace kalvent
