#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kalvent {

// A widget that draws its own text tells assistive tools (screen readers) what it shows, as a
// standard label or number field does: a name (what the text is), the text as drawn, a
// description (a note on the text), and for a number the number itself. Such widgets derive from
// QWidget and from this class; the accessibility interface for them is installed with the first
// one made.
//
// The text reaches tools through the text interface and the Value text, the number through the
// value interface: the Linux accessibility bus passes on the first and the last only, Windows
// reads the Value text. Changes are told as a standard widget tells them: a text change, and a
// value change where there is a number.
class ShownText {
  public:
    // The range of the number a widget can show and the step of its last digit.
    struct NumberScale {
        double minimum = 0;
        double maximum = 0;
        double step = 0;
    };

    virtual ~ShownText() = default;
    virtual QString ShownName() const = 0;
    virtual QString ShownValue() const = 0;
    virtual QString ShownDescription() const { return {}; }
    // Set for a widget that shows a number: tools read it as a number too. It stays the same for
    // the widget's life, so that tools may ask once what the widget offers.
    virtual std::optional<NumberScale> ShownScale() const { return std::nullopt; }
    // The number shown; none while no number shows.
    virtual std::optional<double> ShownNumber() const { return std::nullopt; }

  protected:
    // Call from the constructor: makes sure the interface factory is installed.
    static void EnableAccessibility();
    // Call after the shown text changed, with the text before it: tells listening tools.
    static void AnnounceChange(QWidget* widget, const QString& before, const QString& after);
    // Call after ShownDescription() changed.
    static void AnnounceDescriptionChange(QWidget* widget);
};

}  // namespace kalvent
