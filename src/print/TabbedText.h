#pragma once

#include <QFontMetrics>
#include <QString>
#include <vector>

class QPainter;

namespace kalvent {

// Lines with tabs laid out as the printed pages need them: a tab moves to the next of the given
// stops (pixels from the line's start) and past the last stop to the next multiple of the default
// width, which is eight average character widths.
class TabbedText {
  public:
    explicit TabbedText(const QFontMetrics& metrics, std::vector<int> stops = {});
    int Width(const QString& line) const;
    // Draws the line with its top at y.
    void Draw(QPainter& painter, int x, int y, const QString& line) const;

  private:
    int NextStop(int x) const;

    QFontMetrics metrics_;
    std::vector<int> stops_;
    int defaultWidth_;
};

}  // namespace kalvent
