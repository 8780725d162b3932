/*
 * Makes widgets that draw their own text readable to assistive tools. The factory, registered
 * once, wraps a QWidget that is also a ShownText in a ShownTextAccessible, which asks the widget
 * anew at each query and keeps no copy of the text. The announce functions send change events the
 * other way, from widget to tools, while accessibility is active.
 */
#include "gui/ShownText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <mutex>

namespace kalvent {

namespace {

// A display of text, read-only: name, text and description come from the widget; a number also
// as a value. It takes no input, so selection, caret and setting a value do nothing.
class ShownTextAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleValueInterface {
  public:
    ShownTextAccessible(QWidget* widget, const ShownText& shown)
        : QAccessibleWidget(widget, QAccessible::StaticText), shown_(shown) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // Offered only with a scale. This answer is how tools learn that there is a number, so
        // ShownScale() must not come and go.
        if (type == QAccessible::ValueInterface && shown_.ShownScale())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        // Starts from the widget's own state, which carries focus, visibility and the like.
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name: {
                const QString name = widget()->accessibleName();
                // An accessible name set on the widget wins over the one its class supplies.
                return name.isEmpty() ? shown_.ShownName() : name;
            }
            case QAccessible::Value:
                return shown_.ShownValue();
            case QAccessible::Description: {
                const QString description = shown_.ShownDescription();
                return description.isEmpty() ? QAccessibleWidget::text(kind) : description;
            }
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    // Text interface.
    QString text(int startOffset, int endOffset) const override {
        // Offsets from tools are clamped to the text: on "12.5", 0 to 2 gives "12", 3 to 99 gives
        // "5", and an end before the start gives an empty string.
        const QString all = shown_.ShownValue();
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        const int end = std::clamp(endOffset, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(shown_.ShownValue().size()); }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    // -1 means no character at that point, as the text has no known layout here.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

    // Value interface. Tools take every value as a double: "no number" is NaN.
    QVariant currentValue() const override {
        return shown_.ShownNumber().value_or(std::numeric_limits<double>::quiet_NaN());
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant minimumValue() const override { return Scale().minimum; }
    QVariant maximumValue() const override { return Scale().maximum; }
    QVariant minimumStepSize() const override { return Scale().step; }

  private:
    // Without a scale the range and step read as zero.
    ShownText::NumberScale Scale() const { return shown_.ShownScale().value_or(ShownText::NumberScale{}); }

    // The same object as widget(), seen through its other base; not owned.
    const ShownText& shown_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    // ShownText is no QObject, so only dynamic_cast can cross from the QWidget to it. Null for
    // other widgets lets Qt go on looking for an interface elsewhere.
    if (const auto* shown = dynamic_cast<const ShownText*>(widget))
        return new ShownTextAccessible(widget, *shown);
    return nullptr;
}

}  // namespace

void ShownText::EnableAccessibility() {
    // Constructors call this for every such widget; the flag lets only the first call register the
    // factory.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&Factory); });
}

void ShownText::AnnounceChange(QWidget* widget, const QString& before, const QString& after) {
    // With no tool listening, or a repaint of the same text, no event is built.
    if (!QAccessible::isActive() || before == after)
        return;
    // As a standard text field does: the text changed. A value change is told only where there is
    // a value to read; the Linux bridge refuses it anywhere else.
    QAccessibleTextUpdateEvent text(widget, 0, before, after);
    QAccessible::updateAccessibility(&text);
    const auto* shown = dynamic_cast<const ShownText*>(widget);
    if (shown != nullptr && shown->ShownScale()) {
        QAccessibleValueChangeEvent value(widget, after);
        QAccessible::updateAccessibility(&value);
    }
}

void ShownText::AnnounceDescriptionChange(QWidget* widget) {
    if (!QAccessible::isActive())
        return;
    // The event carries no text; a tool that wants the new description asks the interface for it.
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace kalvent
