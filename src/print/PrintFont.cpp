/*
 * Asks for a typewriter style and fixed pitch as well as a family name, so that a substituted font
 * is chosen to match.
 */
#include "print/PrintFont.h"

namespace kalvent {

QFont PrintFont(int pixelHeight) {
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(std::max(pixelHeight, 1));
    font.setWeight(QFont::Black);
    return font;
}

}  // namespace kalvent
