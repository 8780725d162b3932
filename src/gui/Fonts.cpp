#include "gui/Fonts.h"

namespace kalvent {

namespace {
QFont Make(int pixelHeight, QFont::Weight weight) {
    QFont font(QStringLiteral("Lucida Sans Unicode"));
    // Where that face is missing, any sans-serif face of the platform stands in.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}
}  // namespace

QFont Fonts::Heavy(int pixelHeight) {
    return Make(pixelHeight, QFont::Black);
}
QFont Fonts::Normal(int pixelHeight) {
    return Make(pixelHeight, QFont::Normal);
}

}  // namespace kalvent
