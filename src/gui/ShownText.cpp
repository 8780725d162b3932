#include "gui/ShownText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <mutex>

namespace kalvent {

namespace {

// A display of text: name and value come from the widget; it takes no input.
class ShownTextAccessible final : public QAccessibleWidget {
  public:
    ShownTextAccessible(QWidget* widget, const ShownText& shown)
        : QAccessibleWidget(widget, QAccessible::StaticText), shown_(shown) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name: {
                const QString name = widget()->accessibleName();
                return name.isEmpty() ? shown_.ShownName() : name;
            }
            case QAccessible::Value:
                return shown_.ShownValue();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

  private:
    const ShownText& shown_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (const auto* shown = dynamic_cast<const ShownText*>(widget))
        return new ShownTextAccessible(widget, *shown);
    return nullptr;
}

}  // namespace

void ShownText::EnableAccessibility() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&Factory); });
}

void ShownText::AnnounceValueChange(QWidget* widget, const QString& value) {
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

}  // namespace kalvent
