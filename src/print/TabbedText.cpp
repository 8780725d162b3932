/*
 * Measures and draws lines with tabs. Width and Draw step through the pieces in the same way and
 * share NextStop, so a measured width matches what is drawn; a change to one must be made in the
 * other.
 */
#include "print/TabbedText.h"

#include <QPainter>
#include <algorithm>

namespace kalvent {

TabbedText::TabbedText(const QFontMetrics& metrics, std::vector<int> stops)
    : metrics_(metrics),
      stops_(std::move(stops)),
      defaultWidth_(std::max(8 * metrics.averageCharWidth(), 1)) {}

// Stops must be in ascending order, as the first one beyond x wins. A position exactly on a stop
// moves on: with a default width of 56, x = 56 gives 112.
int TabbedText::NextStop(int x) const {
    for (int stop : stops_) {
        if (stop > x)
            return stop;
    }
    return (x / defaultWidth_ + 1) * defaultWidth_;
}

int TabbedText::Width(const QString& line) const {
    // Each piece is followed by a tab but the last.
    const QStringList parts = line.split(QLatin1Char('\t'));
    int x = 0;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        x += metrics_.horizontalAdvance(parts[k]);
        if (k + 1 < parts.size())
            x = NextStop(x);
    }
    return x;
}

void TabbedText::Draw(QPainter& painter, int x, int y, const QString& line) const {
    const QStringList parts = line.split(QLatin1Char('\t'));
    int at = 0;
    const int baseline = y + metrics_.ascent();
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (!parts[k].isEmpty())
            painter.drawText(x + at, baseline, parts[k]);
        at += metrics_.horizontalAdvance(parts[k]);
        if (k + 1 < parts.size())
            at = NextStop(at);
    }
}

}  // namespace kalvent
