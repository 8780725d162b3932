#pragma once

#include <cstdint>
#include <span>

#include "link/LinkEvents.h"
#include "plant/Context.h"

namespace kalvent {

enum class AnswerResult {
    Rejected,    // wrong head or shorter than the status header: nothing stored
    Stored,      // status header and (if the command has one) payload stored
    HeaderOnly,  // status stored; payload missing, too short or its block outside the area
};

// Stores an answer frame of installation i: the status header always, then the payload that the
// answer's command selects into the record's images and, for parameter answers, into the PC-side
// sets of the context. Runs in the channel thread that serves the installation; `events` may be
// null. `answer` is exactly the received bytes.
//
// Deliberately stricter than the classic parser, which read missing bytes as zeros: an answer too
// short for its payload keeps the PC's images and sets, and a block number outside the area is
// not stored.
AnswerResult ParseAnswer(Context& ctx, int installation, std::span<const std::uint8_t> answer,
                         LinkEvents* events = nullptr);

// The parameter part of an answer: the payload of a parameter read or write command goes into
// the installation's parameter image and its PC-side set (under the block lock), then the views
// are told. False, with nothing stored, for another command or a payload too short for it.
bool StoreParameterAnswer(Context& ctx, int installation, std::uint8_t command,
                          std::span<const std::uint8_t> payload, LinkEvents* events);

}  // namespace kalvent
