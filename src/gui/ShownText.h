#pragma once

#include <QString>

class QWidget;

namespace kalvent {

// A widget that draws its own text tells assistive tools (screen readers) what it shows: a name
// (what the text is) and a value (the text as drawn). Such widgets derive from QWidget and from
// this class; the accessibility interface for them is installed with the first one made.
class ShownText {
  public:
    virtual ~ShownText() = default;
    virtual QString ShownName() const = 0;
    virtual QString ShownValue() const = 0;

  protected:
    // Call from the constructor: makes sure the interface factory is installed.
    static void EnableAccessibility();
    // Call after the value changed: tells listening tools about it.
    static void AnnounceValueChange(QWidget* widget, const QString& value);
};

}  // namespace kalvent
