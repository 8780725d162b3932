// What the window shows can be read by assistive tools: the self-drawn number displays and the
// labels below the graph give their name and the text they show.
#include <QAccessible>
#include <QtTest>

#include "gui/ShownTextLabel.h"
#include "protocols/gui/CGraphic_1.h"
#include "shell/gui/CKalvent2Dlg.h"
#include "shell/gui/CNumberDisplay.h"
#include "support/GuiHarness.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

QString Read(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(kind) : QStringLiteral("<none>");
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
    CKalvent2Dlg w(h.Ctx(), h.events);
    w.show();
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
    for (int k = 0; k < 5; ++k) {
        CNumberDisplay* display = w.Display(k);
        QCOMPARE(display->ValueText(), shown[k]);
        QCOMPARE(Read(display, QAccessible::Name), h.T(Section::TxtMain, k));
        QCOMPARE(Read(display, QAccessible::Value), shown[k]);
        QCOMPARE(QAccessible::queryAccessibleInterface(display)->role(), QAccessible::StaticText);
    }
    // The value follows the display.
    s.analogValue[0] = -150;
    h.SetStatus(0, s);
    w.RefreshSecond();
    QCOMPARE(Read(w.Display(0), QAccessible::Value), QStringLiteral("-1.50"));
    // The displays are reached from the window, as a screen reader walks it.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
    QVERIFY(window != nullptr);
    QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(w.Display(2))) >= 0);
}

void AccessibilityTest::legendAndUnitGiveTheirText() {
    GuiHarness h;
    CKalvent2Dlg w(h.Ctx(), h.events);
    QCOMPARE(Read(w.UnitLabel(), QAccessible::Name), h.T(Section::TxtContext, 14));
    QCOMPARE(Read(w.UnitLabel(), QAccessible::Value), h.T(Section::TxtContext, 15));
    w.SetTemperatureUnit(1);
    QCOMPARE(Read(w.UnitLabel(), QAccessible::Value), h.T(Section::TxtContext, 16));
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Name), h.T(Section::TxtContext, 8));
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Value), w.Graph()->Caption());
    w.Graph()->RunCommand(CGraphic_1::kCoreOnly);
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Value), h.T(Section::TxtContext, 12));
    // Elided on the screen, the whole text for the reader.
    w.CaptionLabel()->resize(30, w.CaptionLabel()->height());
    QVERIFY(w.CaptionLabel()->Elided());
    QCOMPARE(Read(w.CaptionLabel(), QAccessible::Value), h.T(Section::TxtContext, 12));
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
