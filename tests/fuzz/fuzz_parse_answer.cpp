// Arbitrary datagrams against an arbitrary request in flight, through the channel's answer check
// into the answer parser: neither may crash; a datagram taken as the answer must echo the request
// (address, command or a poll's store-nothing code, block of block commands) and carry its whole
// payload; and the parser must write nothing outside the record of the installation it serves and
// that installation's share of the parameter blocks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/StderrOperator.h"
#include "link/AnswerMatch.h"
#include "link/Frame.h"
#include "link/ParameterLayout.h"
#include "link/ParseAnswer.h"

namespace {

using namespace kalvent;

Context& TheContext() {
    static StderrOperator op;
    static SystemClock clock;
    static Context ctx(
        RuntimeSettings{"/nonexistent/Kalvent", "/nonexistent/TOSMAN", "127.0.48", "127.0.0.1", 20000}, op,
        clock);
    return ctx;
}

template <typename T>
bool AllZero(const T& a) {
    static const std::vector<std::uint8_t> zeros(32768, 0);
    return std::memcmp(a.data(), zeros.data(), a.size()) == 0;
}

bool RecordUntouched(const InstallationRecord& r) {
    return AllZero(r.program4700.programHeaders) && AllZero(r.program4700.stepOrder) &&
           AllZero(r.program4700.stepSlots) && AllZero(r.program4700.programNames) &&
           AllZero(r.program2700.programHeaders) && AllZero(r.program2700.steps) &&
           AllZero(r.parameters.installation4700) && AllZero(r.parameters.calibration4700) &&
           AllZero(r.parameters.relay4700) && AllZero(r.parameters.installation2700) &&
           AllZero(r.parameters.calibration2700) && AllZero(r.parameters.relay2700) &&
           r.status.Load().answerCommand == 0 && r.status.Load().productNumber == 0;
}

bool Owned(std::size_t at, std::size_t from, std::size_t size) {
    return at >= from && at < from + size;
}

void CheckMatch(const RequestHeader& request, const std::vector<std::uint8_t>& answer) {
    if (MatchAnswer(request, answer) != AnswerMatch::Answer)
        return;
    const RequestHeader echoed = ReadRequestHeader(answer);
    if (!HasHead(answer) || answer.size() < static_cast<std::size_t>(frame::kAnswerPayloadOffset) ||
        echoed.address != request.address) {
        std::abort();
    }
    const CommandInfo* sent = FindCommand(request.command);
    if (echoed.command != request.command) {
        const CommandInfo* got = FindCommand(echoed.command);
        if ((sent != nullptr && sent->kind != CommandKind::Poll) ||
            (got != nullptr && got->answerPayload != 0))
            std::abort();
        return;
    }
    if (sent == nullptr)
        return;
    if ((sent->kind == CommandKind::BlockRead || sent->kind == CommandKind::BlockWrite) &&
        echoed.block != request.block) {
        std::abort();
    }
    if (answer.size() - frame::kAnswerPayloadOffset < static_cast<std::size_t>(sent->answerPayload))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    Context& ctx = TheContext();
    // Installations 1 and 22 are the fuzzed ones; their neighbours must stay zero.
    const int i = (data[0] & 1) ? 1 : 22;
    // The request in flight: command, address and block; the rest is the datagram received.
    const RequestHeader request{data[1], data[2], static_cast<std::uint16_t>(data[3] | (data[4] << 8))};
    std::vector<std::uint8_t> answer(data + 5, data + std::min<std::size_t>(size, frame::kBufferSize + 5));
    CheckMatch(request, answer);
    // The parser itself is fed every datagram, matched or not: it must hold on its own.
    ParseAnswer(ctx, i, answer);

    for (int n : {0, 2, 21, 23}) {
        if (!RecordUntouched(ctx.Record(n)))
            std::abort();
    }
    for (std::size_t k = 0; k < ctx.parameterBlock.size(); ++k) {
        if (ctx.parameterBlock[k] == 0)
            continue;
        bool mine = false;
        for (int n : {1, 22}) {
            mine = mine || Owned(k, InstallationSetAt(n), kInstallationSetSize) ||
                   Owned(k, CalibrationSetAt(n), kCalibrationSetSize);
        }
        if (!mine)
            std::abort();
    }
    for (std::size_t k = 0; k < ctx.relayParameterBlock.size(); ++k) {
        if (ctx.relayParameterBlock[k] != 0 && !Owned(k, RelaySetAt(1), kRelaySetSize) &&
            !Owned(k, RelaySetAt(22), kRelaySetSize)) {
            std::abort();
        }
    }
    return 0;
}
