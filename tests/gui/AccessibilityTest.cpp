// What the window shows can be read by assistive tools: the self-drawn number displays and the
// labels below the graph give their name and the text they show, through the text interface as
// well (the one the Linux accessibility bus passes on), the numbers also through the value
// interface.
#include <QAccessible>
#include <QtTest>

#include "gui/ShownTextLabel.h"
#include "protocols/gui/TrendGraph.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/NumberDisplay.h"
#include "support/GuiHarness.h"
#include "texts/ContextTexts.h"
#include "texts/MainTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

QString Read(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(kind) : QStringLiteral("<none>");
}

// The whole text as a screen reader on Linux asks for it.
QString ReadText(QWidget* widget) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

QAccessibleValueInterface* Value(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->valueInterface();
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void numberDisplaysGiveLabelAndShownValue();
    void legendAndUnitGiveTheirText();
};

void AccessibilityTest::numberDisplaysGiveLabelAndShownValue() {
    GuiHarness h;
    h.Configure(0, 0);
    MainWindow w(h.Ctx(), h.events);
    w.show();
    // Before the first second the display shows nothing: no number, but still a double, which
    // is all the Linux bridge can pass on.
    QVERIFY(qIsNaN(Value(w.Display(0))->currentValue().toDouble()));
    StatusRecord s;
    s.analogValue[0] = 2513;
    s.analogValue[2] = 5424;
    s.humidity = 504;
    s.stepMinutes = 7;
    s.waitMinutes = 9;
    s.waitSeconds = 32;
    h.SetStatus(0, s);
    w.RefreshSecond();
    const QStringList shown{"25.13", "54.24", "50.4", "  0:07:00", "  0:09:32"};
    const QList<QVariant> numbers{25.13, 54.24, 50.4, QVariant(), QVariant()};
    const QList<QVariant> steps{0.01, 0.01, 0.1, QVariant(), QVariant()};
    const MainText names[] = {MainText::ChamberDisplay, MainText::CoreDisplay, MainText::HumidityDisplay,
                              MainText::StepTimeDisplay, MainText::WaitTimeDisplay};
    for (int k = 0; k < 5; ++k) {
        NumberDisplay* display = w.Display(k);
        QCOMPARE(display->ValueText(), shown[k]);
        QCOMPARE(Read(display, QAccessible::Name), h.T(names[k]));
        QCOMPARE(Read(display, QAccessible::Value), shown[k]);
        QCOMPARE(ReadText(display), shown[k]);
        QCOMPARE(QAccessible::queryAccessibleInterface(display)->role(), QAccessible::StaticText);
        QVERIFY(QAccessible::queryAccessibleInterface(display)->state().readOnly);
        // The times are no single number: they offer no value.
        QCOMPARE(Value(display) != nullptr, numbers[k].isValid());
        if (Value(display) != nullptr) {
            QCOMPARE(Value(display)->currentValue(), numbers[k]);
            QCOMPARE(Value(display)->minimumStepSize(), steps[k]);
        }
    }
    // The value follows the display.
    s.analogValue[0] = -150;
    h.SetStatus(0, s);
    w.RefreshSecond();
    QCOMPARE(Read(w.Display(0), QAccessible::Value), QStringLiteral("-1.50"));
    QCOMPARE(ReadText(w.Display(0)), QStringLiteral("-1.50"));
    QCOMPARE(Value(w.Display(0))->currentValue(), QVariant(-1.5));
    // The displays are reached from the window, as a screen reader walks it.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
    QVERIFY(window != nullptr);
    QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(w.Display(2))) >= 0);
}

void AccessibilityTest::legendAndUnitGiveTheirText() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    QCOMPARE(Read(w.UnitLabel(), QAccessible::Name), h.T(ContextText::TemperatureUnit));
    QCOMPARE(Read(w.UnitLabel(), QAccessible::Value), h.T(ContextText::Celsius));
    QCOMPARE(ReadText(w.UnitLabel()), h.T(ContextText::Celsius));
    w.SetTemperatureUnit(1);
    QCOMPARE(Read(w.UnitLabel(), QAccessible::Value), h.T(ContextText::Fahrenheit));
    QCOMPARE(ReadText(w.UnitLabel()), h.T(ContextText::Fahrenheit));
    QVERIFY(Value(w.UnitLabel()) == nullptr);
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Name), h.T(ContextText::DisplayOrder));
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Value), w.Graph()->Caption());
    w.Graph()->RunCommand(TrendGraph::kCoreOnly);
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Value), h.T(ContextText::CoreOnly));
    // Elided on the screen, the whole text for the reader.
    w.CaptionLabel()->resize(30, w.CaptionLabel()->height());
    QVERIFY(w.CaptionLabel()->Elided());
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Value), h.T(ContextText::CoreOnly));
    QCOMPARE(ReadText(w.CaptionLabel()), h.T(ContextText::CoreOnly));
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
