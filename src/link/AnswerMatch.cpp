/*
 * Sorts a received datagram by comparing its header with that of the request in flight: address
 * first, then command, block and payload length, so that only an answer to this very request can
 * count as incomplete.
 */
#include "link/AnswerMatch.h"

namespace kalvent {

namespace {

// A code missing from the command table counts as storing nothing.
bool StoresNothing(std::uint8_t code) {
    const CommandInfo* c = FindCommand(code);
    return c == nullptr || c->answerPayload == 0;
}

bool IsBlockCommand(const CommandInfo& c) {
    return c.kind == CommandKind::BlockRead || c.kind == CommandKind::BlockWrite;
}

}  // namespace

AnswerMatch MatchAnswer(const RequestHeader& request, std::span<const std::uint8_t> datagram) {
    if (!HasHead(datagram) || datagram.size() < static_cast<std::size_t>(frame::kAnswerPayloadOffset))
        return AnswerMatch::Foreign;
    const RequestHeader answer = ReadRequestHeader(datagram);
    if (answer.address != request.address)
        return AnswerMatch::Foreign;

    const CommandInfo* sent = FindCommand(request.command);
    if (answer.command != request.command) {
        // Only a request that stores nothing itself may be answered under another code, and only
        // under one whose payload would not be stored either.
        const bool poll = sent == nullptr || sent->kind == CommandKind::Poll;
        return poll && StoresNothing(answer.command) ? AnswerMatch::Answer : AnswerMatch::Foreign;
    }
    // An unknown command that is echoed has no known payload length, so any length passes.
    if (sent == nullptr)
        return AnswerMatch::Answer;
    if (IsBlockCommand(*sent) && answer.block != request.block)
        return AnswerMatch::Foreign;
    // Cannot wrap below zero, as shorter datagrams were turned away at the top. A longer payload
    // than needed is accepted.
    const std::size_t payload = datagram.size() - static_cast<std::size_t>(frame::kAnswerPayloadOffset);
    if (payload < static_cast<std::size_t>(sent->answerPayload))
        return AnswerMatch::Incomplete;
    return AnswerMatch::Answer;
}

}  // namespace kalvent
