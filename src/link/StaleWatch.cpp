#include "link/StaleWatch.h"

#include <optional>

#include <fmt/format.h>

#include "core/ControllerProtocol.h"
#include "core/LocalTimeShift.h"
#include "plant/JournalSetup.h"

namespace kalvent {

namespace {

std::string RecordTime(const LocalTime& t) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

// The local time of a steady-clock stamp, from the present reading of both clocks.
LocalTime LocalOf(long long stampMs, long long nowMs, const LocalTime& nowLocal) {
    const long long ago = nowMs > stampMs ? (nowMs - stampMs + 500) / 1000 : 0;
    return SecondsBefore(nowLocal, ago);
}

}  // namespace

long long RetryCycleMs(const LinkTiming& timing) {
    return (static_cast<long long>(timing.retries) + 1) * (timing.receiveTimeoutMs + 2LL * timing.pauseMs);
}

bool StaleWatch::Served(int i) const {
    const int octet = ctx_.table.IpOctet(i);
    return (octet >= RuntimeSettings::kFirstControllerOctet && octet <= kLastDirectOctet) ||
           IsGatewayInstallation(ctx_, i);
}

long long StaleWatch::LimitMs(int installation) const {
    if (!IsGatewayInstallation(ctx_, installation))
        return RetryCycleMs(timing_);
    long long inTurn = 0;
    for (int i = 0; i < kInstallations; ++i)
        inTurn += IsGatewayInstallation(ctx_, i) ? 1 : 0;
    return RetryCycleMs(timing_) * inTurn;
}

void StaleWatch::Check() {
    // Before the channels first ran there is nothing to judge: their start takes the link two
    // seconds, which must not count as silence.
    if (!running_ && ctx_.linkControl.linkState.load() != LinkState::Running)
        return;
    running_ = true;
    const long long nowMs = ctx_.clock.SteadyMillis();
    // The wall clock is read only where a time is written down (watching starts, a change of
    // state), not on every beat.
    std::optional<LocalTime> local;
    const std::function<LocalTime()> nowLocal = [this, &local] {
        if (!local)
            local = ctx_.clock.Now();
        return *local;
    };
    for (int i = 0; i < kInstallations; ++i)
        CheckOne(i, nowMs, nowLocal);
}

void StaleWatch::CheckOne(int i, long long nowMs, const std::function<LocalTime()>& nowLocal) {
    Watched& w = watched_[static_cast<std::size_t>(i)];
    LinkFreshness& link = ctx_.Record(i).link;
    if (!Served(i)) {
        // No channel serves it any more: nothing to be honest about, and nothing to journal.
        if (w.on)
            link.MarkLive();
        w = {};
        return;
    }
    if (!w.on) {
        w.on = true;
        w.fromMs = nowMs;
        w.fromLocal = nowLocal();
    }
    const unsigned long long answers = link.Answers();
    const long long last = link.LastAnswer();
    if (w.stale) {
        if (answers == w.answers)
            return;
        // Restored; the answer that ended the silence is judged like any other below.
        w.stale = false;
        link.MarkLive();
        JournalEvent restored("link restored", i + 1, UserLevel(ctx_));
        if (w.answered)
            restored.Set("last answer", RecordTime(w.lastLocal));
        restored.Set("answer", RecordTime(LocalOf(last, nowMs, nowLocal())));
        Note(ctx_, std::move(restored));
    }
    // An answer from before watching began (the installation was served before, under another
    // table) does not count: silence is measured from the later of the two.
    const bool answered = answers > 0 && last >= w.fromMs;
    const long long reference = answered ? last : w.fromMs;
    if (nowMs - reference <= LimitMs(i))
        return;
    w.stale = true;
    w.answers = answers;
    w.answered = answered;
    w.lastLocal = answered ? LocalOf(last, nowMs, nowLocal()) : w.fromLocal;
    link.MarkStale(answers, answered, w.lastLocal);
    JournalEvent lost("link lost", i + 1, UserLevel(ctx_));
    if (answered)
        lost.Set("last answer", RecordTime(w.lastLocal));
    lost.Set("silent ms", nowMs - reference);
    Note(ctx_, std::move(lost));
}

}  // namespace kalvent
