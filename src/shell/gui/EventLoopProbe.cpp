/*
 * Records how late each tick of a 10 ms timer arrives on its thread and writes the median, the
 * 99th percentile and the maximum to a file on destruction.
 */
#include "shell/gui/EventLoopProbe.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace kalvent {

EventLoopProbe::EventLoopProbe(const QString& file, QObject* parent) : QObject(parent), file_(file) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kIntervalMs);
    clock_.start();
    lastNs_ = clock_.nsecsElapsed();
    connect(&timer_, &QTimer::timeout, this, [this] {
        const qint64 now = clock_.nsecsElapsed();
        // A tick 13 ms after the previous one is 3 ms late; one that comes early counts as 0.
        const double late = static_cast<double>(now - lastNs_) / 1e6 - kIntervalMs;
        lateness_.push_back(std::max(0.0, late));
        lastNs_ = now;
    });
    timer_.start();
}

EventLoopProbe::~EventLoopProbe() {
    Write();
}

void EventLoopProbe::Write() const {
    if (file_.isEmpty() || lateness_.empty())
        return;
    std::vector<double> sorted = lateness_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        // The index is cut to a whole number: with 11 ticks, 0.99 * 10 = 9.9 picks index 9. The
        // size is at least 1 here, as Write returns early without ticks.
        return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    QFile out(file_);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream(&out) << "ticks " << sorted.size() << " p50_ms " << at(0.5) << " p99_ms " << at(0.99)
                      << " max_ms " << sorted.back() << "\n";
}

}  // namespace kalvent
