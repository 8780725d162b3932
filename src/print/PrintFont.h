#pragma once

#include <QFont>

namespace kalvent {

// The printed pages' typeface: a heavy face of fixed pitch, sized in device pixels.
QFont PrintFont(int pixelHeight);

}  // namespace kalvent
