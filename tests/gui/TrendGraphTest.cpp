// The live trend graph: scaling, scrolling, display modes, colours.
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QtTest>

#include "protocols/gui/TrendGraph.h"
#include "support/GuiHarness.h"
#include "texts/ContextTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

// Drives a trend graph through the test harness and checks stored pixel heights, the painted
// image, captions, saved settings and the context menu. A test puts a status record into the
// harness, and AddSample turns the record of the given installation into one column of samples.
// Display mode and colours are kept in the harness's last-status store, so a second graph built on
// the same harness picks them up. Colour choice and menu run through static hooks, which are set
// before the command or event and emptied afterwards. The metatype declaration lets a list of ints
// be a test data column.
Q_DECLARE_METATYPE(QList<int>)

class TrendGraphTest : public QObject {
    Q_OBJECT
  private slots:
    void scaling_data();
    void scaling();
    void curveDrawnAtScaledHeight();
    void negativeSetpointBelowBottomLine();
    void jumpAfter540Samples();
    void otherInstallationClears();
    void displayModes();
    void colourDialogStoresColour();
    void colourDialogCancelKeepsColour();
    void menuChecksWhatIsInForce_data();
    void menuChecksWhatIsInForce();
};

// Temperatures are in hundredths of a degree and humidity in tenths of a percent. 250 C spans 160
// pixels, so a degree is 0.64 pixel, and one percent is one pixel.
void TrendGraphTest::scaling_data() {
    QTest::addColumn<int>("chamberActual");
    QTest::addColumn<int>("chamberSet");
    QTest::addColumn<int>("humidity");
    QTest::addColumn<int>("humiditySet");
    QTest::addColumn<int>("pxActual");
    QTest::addColumn<int>("pxSet");
    QTest::addColumn<int>("pxHumidity");
    QTest::addColumn<int>("pxHumiditySet");
    QTest::newRow("300 C is clipped to 250") << 30000 << 30000 << 0 << 0 << 160 << 160 << 0 << 0;
    QTest::newRow("250 C") << 25000 << 25000 << 1000 << 1000 << 160 << 160 << 100 << 100;
    // Actual values round while set-points are cut: 79.50 C gives 50.88 and so 51, but 79.99 C as
    // a set-point must give 50. That fits only if the fraction of a degree goes first: 79 * 0.64 =
    // 50.56, cut to 50. Likewise 65.5 % becomes 66 as an actual value and 65 as a set-point.
    QTest::newRow("rounded half up") << 7950 << 7999 << 655 << 655 << 51 << 50 << 66 << 65;
    QTest::newRow("negative actual at 0") << -1250 << 0 << -30 << 0 << 0 << 0 << 0 << 0;
    // Set-points are cut towards zero, not downwards: -20 C is -12.8 and gives -12, -5.5 % gives
    // -5. Unlike actual values they are not held at 0.
    QTest::newRow("negative set-point below 0") << 0 << -2000 << 0 << -55 << 0 << -12 << 0 << -5;
}

void TrendGraphTest::scaling() {
    QFETCH(int, chamberActual);
    QFETCH(int, chamberSet);
    QFETCH(int, humidity);
    QFETCH(int, humiditySet);
    GuiHarness h;
    TrendGraph g(h.Ctx());
    StatusRecord s;
    // Chamber and core get the same inputs, so one pair of expected columns covers both curves.
    s.analogValue[0] = static_cast<std::int16_t>(chamberActual);
    s.chamberSetpoint = static_cast<std::int16_t>(chamberSet);
    s.analogValue[2] = static_cast<std::int16_t>(chamberActual);
    s.coreSetpoint = static_cast<std::int16_t>(chamberSet);
    s.humidity = static_cast<std::int16_t>(humidity);
    s.humiditySetpoint = static_cast<std::int16_t>(humiditySet);
    h.SetStatus(5, s);
    g.AddSample(5);
    const auto& t = g.Samples();
    // The first sample lands at x = 50, and Position() is the x where the next one will go.
    QCOMPARE(t.Position(), 51);
    QTEST(int(t.Value(TrendSamples::kChamberActual, 50)), "pxActual");
    QTEST(int(t.Value(TrendSamples::kChamberSet, 50)), "pxSet");
    QTEST(int(t.Value(TrendSamples::kCoreActual, 50)), "pxActual");
    QTEST(int(t.Value(TrendSamples::kCoreSet, 50)), "pxSet");
    QTEST(int(t.Value(TrendSamples::kHumidityActual, 50)), "pxHumidity");
    QTEST(int(t.Value(TrendSamples::kHumiditySet, 50)), "pxHumiditySet");
}

void TrendGraphTest::curveDrawnAtScaledHeight() {
    GuiHarness h;
    TrendGraph g(h.Ctx());
    // With all curves shown, core and humidity would also run at 0 and could cover the bottom
    // line, where the chamber set-point is checked below.
    g.RunCommand(TrendGraph::kChamberOnly);
    StatusRecord s;
    s.analogValue[0] = 30000;  // 300 C
    h.SetStatus(0, s);
    // Twenty samples fill x = 50 to 69. The image starts at x = 50, so pixel 10 shows sample 10,
    // and pixel 30 is past the last sample at pixel 19.
    for (int k = 0; k < 20; ++k)
        g.AddSample(0);
    QImage image = g.grab().toImage();
    const int bottom = g.BottomLine();
    QCOMPARE(bottom, TrendGraph::kHeight - 1);
    const QColor chamber = g.PenColour(0);
    // The flat stretch of the actual curve runs at 160 pixels above the bottom line.
    QCOMPARE(image.pixelColor(10, bottom - 160), chamber);
    QCOMPARE(image.pixelColor(10, bottom - 161), g.BackgroundColour());
    // The set-point stays at 0: drawn on the bottom line.
    QCOMPARE(image.pixelColor(10, bottom), chamber);
    // Nothing right of the last sample.
    QCOMPARE(image.pixelColor(30, bottom - 160), g.BackgroundColour());
}

void TrendGraphTest::negativeSetpointBelowBottomLine() {
    GuiHarness h;
    TrendGraph g(h.Ctx());
    g.RunCommand(TrendGraph::kChamberOnly);
    StatusRecord s;
    // The same -5 C goes in as actual value and set-point, to show that only the set-point may go
    // negative.
    s.analogValue[0] = -500;
    s.chamberSetpoint = -500;  // -5 C -> -3 pixels
    h.SetStatus(0, s);
    g.AddSample(0);
    g.AddSample(0);
    QCOMPARE(int(g.Samples().Value(TrendSamples::kChamberSet, 51)), -3);
    QCOMPARE(int(g.Samples().Value(TrendSamples::kChamberActual, 51)), 0);
    // Below the bottom line lies outside the window: the segment is clipped, the actual curve stays.
    QImage image = g.grab().toImage();
    QCOMPARE(image.pixelColor(1, g.BottomLine()), g.PenColour(0));
}

void TrendGraphTest::jumpAfter540Samples() {
    GuiHarness h;
    TrendGraph g(h.Ctx());
    for (int k = 0; k < 540; ++k) {
        StatusRecord s;
        // The heights repeat every 100 samples, so a value identifies its sample after the shift:
        // sample 539 has humidity 390, which is 39 pixels.
        s.humidity = static_cast<std::int16_t>(k * 10 % 1000);  // sample k -> k % 100 pixels
        h.SetStatus(1, s);
        g.AddSample(1);
    }
    const auto& t = g.Samples();
    QCOMPARE(t.Position(), 590);
    QCOMPARE(t.SampleCount(), 540);
    QCOMPARE(int(t.Value(TrendSamples::kHumidityActual, 589)), 539 % 100);
    StatusRecord last;
    last.humidity = 770;
    h.SetStatus(1, last);
    // The full graph first moves from position 590 back to 540, then stores this sample there and
    // ends at 541. The count follows: 540 - 50 + 1 = 491.
    g.AddSample(1);
    // The oldest 50 seconds are gone at once: everything moved 50 pixels to the left.
    QCOMPARE(t.Position(), 541);
    QCOMPARE(t.SampleCount(), 491);
    QCOMPARE(int(t.Value(TrendSamples::kHumidityActual, 50)), 50);  // was sample 50 at x = 100
    QCOMPARE(int(t.Value(TrendSamples::kHumidityActual, 539)), 539 % 100);
    QCOMPARE(int(t.Value(TrendSamples::kHumidityActual, 540)), 77);
}

void TrendGraphTest::otherInstallationClears() {
    GuiHarness h;
    TrendGraph g(h.Ctx());
    StatusRecord s;
    s.analogValue[0] = 10000;
    h.SetStatus(0, s);
    for (int k = 0; k < 10; ++k)
        g.AddSample(0);
    h.SetStatus(1, StatusRecord{});
    // The first sample of another installation restarts at x = 50. The old curve stood at 64
    // pixels (100 C), so any column left over in x = 50 to 59 would show up as non-zero.
    g.AddSample(1);
    QCOMPARE(g.Samples().ShownInstallation(), 1);
    QCOMPARE(g.Samples().Position(), 51);
    for (int x = 50; x < 60; ++x)
        QCOMPARE(int(g.Samples().Value(TrendSamples::kChamberActual, x)), 0);
}

void TrendGraphTest::displayModes() {
    GuiHarness h;
    TrendGraph g(h.Ctx());
    QSignalSpy captions(&g, &TrendGraph::CaptionChanged);
    const QString all =
        h.T(ContextText::Chamber) + " + " + h.T(ContextText::Core) + " + " + h.T(ContextText::Humidity);
    QCOMPARE(g.DisplayMode(), 0);
    QCOMPARE(g.Caption(), all);
    g.RunCommand(TrendGraph::kAlternating);
    QCOMPARE(g.DisplayMode(), 1);
    QVERIFY(g.Alternating());
    QCOMPARE(g.Caption(), h.T(ContextText::Chamber) + " ....");
    // The mode is saved as soon as the command runs, not when the graph is destroyed.
    QCOMPARE(h.Ctx().lastStatus.Int(LastStatus::kGraphSetting2), 1);
    g.RunCommand(TrendGraph::kCoreOnly);
    QCOMPARE(g.DisplayMode(), 5);
    QVERIFY(!g.Alternating());
    QCOMPARE(g.Caption(), h.T(ContextText::CoreOnly));
    g.RunCommand(TrendGraph::kAllAlways);
    QCOMPARE(g.DisplayMode(), 0);
    QVERIFY(!g.Alternating());
    QCOMPARE(g.Caption(), all);
    // Each of the three commands changes the caption. The count is only a lower bound, so further
    // signals do no harm.
    QVERIFY(captions.count() >= 3);
    // A stored alternating mode starts alternating again at the next start.
    h.Ctx().lastStatus.SetInt(LastStatus::kGraphSetting2, 2);
    // Mode 2 is alternation standing at the core curve, so the caption begins there and not with
    // the chamber.
    TrendGraph restarted(h.Ctx());
    QVERIFY(restarted.Alternating());
    QCOMPARE(restarted.Caption(), h.T(ContextText::Core) + " ....");
}

void TrendGraphTest::colourDialogStoresColour() {
    GuiHarness h;
    TrendGraph g(h.Ctx());
    QColor offered;
    // The hook stands in for the colour dialog and receives the colour now in force. It is static
    // and captures a local variable, so it has to be emptied before this test returns.
    TrendGraph::SetColourHook([&](const QColor& initial) {
        offered = initial;
        return QColor(10, 20, 30);
    });
    g.RunCommand(TrendGraph::kCoreColour);
    QCOMPARE(offered, QColor(0, 255, 0));
    QCOMPARE(g.PenColour(1), QColor(10, 20, 30));
    // Colours are stored as one integer with red in the lowest byte, then green, then blue: 10 +
    // 20 * 256 + 30 * 65536 = 1971210.
    QCOMPARE(h.Ctx().lastStatus.Int(LastStatus::kColourCore), 10 | (20 << 8) | (30 << 16));
    g.RunCommand(TrendGraph::kBackgroundColour);
    QCOMPARE(g.BackgroundColour(), QColor(10, 20, 30));
    QCOMPARE(h.Ctx().lastStatus.Int(LastStatus::kGraphSetting1), 10 | (20 << 8) | (30 << 16));
    TrendGraph::SetColourHook({});
}

void TrendGraphTest::colourDialogCancelKeepsColour() {
    GuiHarness h;
    TrendGraph g(h.Ctx());
    // An invalid QColor is what a cancelled colour dialog returns; pen and stored value must both
    // stay at the default blue.
    TrendGraph::SetColourHook([](const QColor&) { return QColor(); });
    g.RunCommand(TrendGraph::kHumidityColour);
    QCOMPARE(g.PenColour(2), QColor(0, 0, 255));
    QCOMPARE(h.Ctx().lastStatus.Int(LastStatus::kColourHumidity), 255 << 16);
    TrendGraph::SetColourHook({});
}

void TrendGraphTest::menuChecksWhatIsInForce_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("all, Celsius") << 0 << 0 << QList<int>{TrendGraph::kAllAlways, TrendGraph::kCelsius};
    // Modes that differ only in the curve now showing share one menu entry: mode 2 checks
    // "alternating", not "core only".
    QTest::newRow("alternating at core")
        << 2 << 1 << QList<int>{TrendGraph::kAlternating, TrendGraph::kFahrenheit};
    QTest::newRow("chamber only") << 4 << 0 << QList<int>{TrendGraph::kChamberOnly, TrendGraph::kCelsius};
    QTest::newRow("core only") << 5 << 1 << QList<int>{TrendGraph::kCoreOnly, TrendGraph::kFahrenheit};
    QTest::newRow("humidity only") << 6 << 0 << QList<int>{TrendGraph::kHumidityOnly, TrendGraph::kCelsius};
}

void TrendGraphTest::menuChecksWhatIsInForce() {
    QFETCH(int, mode);
    QFETCH(int, unit);
    QFETCH(QList<int>, checked);
    GuiHarness h;
    // Mode and unit are set before the graph is built, because the stored mode is read at
    // construction.
    h.Ctx().lastStatus.SetInt(LastStatus::kGraphSetting2, mode);
    h.Ctx().temperatureUnit = unit;
    TrendGraph g(h.Ctx());
    QList<int> seen;
    QList<int> checkable;
    // The hook inspects the finished menu instead of letting it open and wait for input; returning
    // nullptr means that nothing was chosen. The child search is recursive, so entries in submenus
    // are found too.
    TrendGraph::SetMenuHook([&](QMenu& menu) -> QAction* {
        for (QAction* a : menu.findChildren<QAction*>()) {
            if (a->isCheckable())
                checkable << a->data().toInt();
            if (a->isChecked())
                seen << a->data().toInt();
        }
        return nullptr;
    });
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(10, 10), g.mapToGlobal(QPoint(10, 10)));
    // sendEvent returns only after the event is handled, so both lists are filled by then and the
    // hook can go.
    QCoreApplication::sendEvent(&g, &right);
    TrendGraph::SetMenuHook({});
    // Sorting both sides makes the comparison independent of the order of the menu entries.
    std::sort(seen.begin(), seen.end());
    std::sort(checked.begin(), checked.end());
    QCOMPARE(seen, checked);
    // The colours and "Abbruch" are commands, not choices.
    std::sort(checkable.begin(), checkable.end());
    QList<int> choices{TrendGraph::kAllAlways, TrendGraph::kAlternating,  TrendGraph::kChamberOnly,
                       TrendGraph::kCoreOnly,  TrendGraph::kHumidityOnly, TrendGraph::kCelsius,
                       TrendGraph::kFahrenheit};
    std::sort(choices.begin(), choices.end());
    QCOMPARE(checkable, choices);
}

QTEST_MAIN(TrendGraphTest)
#include "TrendGraphTest.moc"
