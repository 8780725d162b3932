#pragma once

#include <cstdint>
#include <span>

#include "link/Frame.h"

namespace kalvent {

enum class AnswerMatch {
    Answer,      // the answer to the request in flight, whole: store it
    Foreign,     // not an answer to this request: drop it and keep waiting
    Incomplete,  // answers this request but its payload is cut short: drop it, ask again later
};

// Decides whether a datagram from the channel's peer answers the request that is in flight.
//
// A datagram is the answer only when its head is right, its status header is whole, it echoes the
// controller address of the request, and it carries the request's command (for block commands in
// either direction also the request's block). A status poll may be answered under any code for
// which nothing is stored. Behind the gateway several controllers share one peer, and a late answer
// of one would otherwise be stored as the status or the data of another; a late answer to an
// earlier block of a transfer would be stored under the block now asked for.
//
// An answer to the right request whose payload is shorter than its command needs stores nothing:
// a cut block or parameter answer is asked again, as a lost one is.
AnswerMatch MatchAnswer(const RequestHeader& request, std::span<const std::uint8_t> datagram);

}  // namespace kalvent
