#pragma once

#include <QFont>

namespace kalvent {

// The program's typeface in pixel heights; heavy for the big numbers and labels.
class Fonts {
  public:
    static QFont Heavy(int pixelHeight);
    static QFont Normal(int pixelHeight);
};

}  // namespace kalvent
