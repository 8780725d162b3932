/*
 * Checks how MatchAnswer sorts a received datagram against the request in flight: taken as its
 * answer, foreign to it, or fitting but too short. Datagram() builds a frame whose status header
 * repeats a chosen command, address and block, and the first test runs a table of sent and
 * answered headers through it. The second test damages the frame itself. The tests share no state,
 * and no channel or transport takes part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/AnswerMatch.h"

namespace kalvent {
namespace {

// The head bytes are written after EncodeStatus, so a wrong head0 stays in the frame whatever the
// encoding puts there. The payload stays zero, since only its length matters to the match.
std::vector<std::uint8_t> Datagram(RequestHeader h, std::size_t payload, std::uint8_t head0 = frame::kHead0) {
    std::vector<std::uint8_t> f(frame::kAnswerPayloadOffset + payload, 0);
    StatusRecord s;
    s.answerCommand = h.command;
    s.answerAddress = h.address;
    s.answerBlock = h.block;
    EncodeStatus(s, f);
    f[0] = head0;
    f[1] = frame::kHead1;
    return f;
}

struct Case {
    const char* what;
    RequestHeader sent;
    RequestHeader answered;
    // Bytes behind the answer header; 0 is a datagram that carries the status alone.
    std::size_t payload;
    AnswerMatch expected;
};

// A poll takes a write code or the unknown 0x99 from its own address, whatever the block, but no
// read code. A block read must repeat command, address and block, and a parameter read only
// command and address. Length counts after the header fits: step slots need 60 bytes, so 59 are
// Incomplete and 200 are an Answer.
TEST(AnswerMatch, OnlyTheAnswerToTheRequestInFlightIsTaken) {
    const RequestHeader poll{cmd::kStatusPoll, 250, 0};
    const RequestHeader slots{cmd::kReadStepSlots4700, 101, 17};
    const RequestHeader names{cmd::kWriteNames4700, 101, 3};
    const RequestHeader relay{cmd::kReadRelay2700, 233, 0};
    const Case cases[] = {
        {"poll answered", poll, poll, 0, AnswerMatch::Answer},
        {"poll answered under a code that stores nothing", poll, {0x99, 250, 0}, 0, AnswerMatch::Answer},
        {"poll answered as a block write", poll, {cmd::kWriteHeaders4700, 250, 4}, 0, AnswerMatch::Answer},
        {"poll answered by another controller behind the gateway",
         poll,
         {0, 249, 0},
         0,
         AnswerMatch::Foreign},
        {"poll answered with a block read payload",
         poll,
         {cmd::kReadHeaders4700, 250, 0},
         80,
         AnswerMatch::Foreign},
        {"poll answered with a parameter set", poll, {cmd::kReadRelay4700, 250, 0}, 82, AnswerMatch::Foreign},
        {"block read answered", slots, slots, 60, AnswerMatch::Answer},
        {"block read answered with more than needed", slots, slots, 200, AnswerMatch::Answer},
        {"block read cut short", slots, slots, 59, AnswerMatch::Incomplete},
        {"block read without payload", slots, slots, 0, AnswerMatch::Incomplete},
        {"answer to the previous block", slots, {cmd::kReadStepSlots4700, 101, 16}, 60, AnswerMatch::Foreign},
        {"answer of the previous area", slots, {cmd::kReadStepOrder4700, 101, 17}, 60, AnswerMatch::Foreign},
        {"status only instead of the block", slots, {0, 101, 17}, 0, AnswerMatch::Foreign},
        {"block read answered by another address",
         slots,
         {cmd::kReadStepSlots4700, 102, 17},
         60,
         AnswerMatch::Foreign},
        {"block write answered", names, names, 0, AnswerMatch::Answer},
        {"block write answered for another block",
         names,
         {cmd::kWriteNames4700, 101, 2},
         0,
         AnswerMatch::Foreign},
        {"parameter read answered", relay, relay, 22, AnswerMatch::Answer},
        {"parameter read, block field is not looked at",
         relay,
         {cmd::kReadRelay2700, 233, 9},
         22,
         AnswerMatch::Answer},
        {"parameter read cut short", relay, relay, 21, AnswerMatch::Incomplete},
        {"parameter read answered as the 4700 read",
         relay,
         {cmd::kReadRelay4700, 233, 0},
         82,
         AnswerMatch::Foreign},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchAnswer(c.sent, Datagram(c.answered, c.payload)), c.expected) << c.what;
    }
}

// Incomplete is kept for a fitting header with too little payload. A wrong head byte, a header one
// byte short and an empty datagram are Foreign.
TEST(AnswerMatch, DamagedDatagramsAreNoAnswers) {
    const RequestHeader poll{cmd::kStatusPoll, 101, 0};
    EXPECT_EQ(MatchAnswer(poll, Datagram(poll, 0, 0x31)), AnswerMatch::Foreign);
    auto shortHeader = Datagram(poll, 0);
    shortHeader.resize(frame::kAnswerPayloadOffset - 1);
    EXPECT_EQ(MatchAnswer(poll, shortHeader), AnswerMatch::Foreign);
    EXPECT_EQ(MatchAnswer(poll, {}), AnswerMatch::Foreign);
}

}  // namespace
}  // namespace kalvent
