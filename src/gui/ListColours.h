#pragma once

#include <QColor>

namespace kalvent {

// Colours of the editor lists: the light-orange title row, the lighter list body, the green of a
// row just inserted, black text.
struct ListColours {
    static QColor Heading() { return {255, 170, 120}; }
    static QColor Body() { return {255, 200, 150}; }
    static QColor Marked() { return {50, 255, 50}; }
    static QColor Text() { return {0, 0, 0}; }
};

}  // namespace kalvent
