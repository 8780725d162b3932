#pragma once

#include <functional>

#include <array>

#include "link/LinkShared.h"

namespace kalvent {

// The time the link gives a silent controller before it gives up on it: every try waits out the
// receive time-out between two pauses, and the channel tries retries + 1 times.
long long RetryCycleMs(const LinkTiming& timing);

// Judges, once per supervisor second, which installations stopped answering. An installation is
// stale when no answer was accepted for longer than its retry cycle; the gateway serves its
// installations in turn, so each of them is given the cycle once for every installation behind
// it. A stale installation turns live with its next accepted answer (see LinkFreshness). Every
// change is journaled: "link lost" and "link restored", with the time of the last answer.
//
// Installations are watched from the first second the link runs (link state 2); one that never
// answers is stale one cycle later, "since" the moment watching began. Supervisor thread only.
class StaleWatch {
  public:
    StaleWatch(Context& ctx, const LinkTiming& timing) : ctx_(ctx), timing_(timing) {}

    void Check();
    // The silence tolerated for installation i under the present table.
    long long LimitMs(int installation) const;

  private:
    struct Watched {
        bool on = false;
        bool stale = false;
        long long fromMs = 0;  // steady time watching began
        LocalTime fromLocal;
        unsigned long long answers = 0;  // answers counted when it went stale
        LocalTime lastLocal;             // the last answer before it went stale
        bool answered = false;
    };

    bool Served(int installation) const;
    void CheckOne(int installation, long long nowMs, const std::function<LocalTime()>& nowLocal);

    Context& ctx_;
    const LinkTiming timing_;
    bool running_ = false;
    std::array<Watched, kInstallations> watched_{};
};

}  // namespace kalvent
