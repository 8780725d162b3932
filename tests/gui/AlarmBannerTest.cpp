// What the main window shows of the alarms wherever a page is open: the banner (the count of
// what waits for an acknowledgement, the colour of the highest priority, blinking while anything
// waits; a click brings the alarm page) and the number displays of the selected installation
// framed while it has an active alarm, which assistive tools are told.
#include <QAccessible>
#include <QComboBox>
#include <QtTest>

#include "gui/AlarmColours.h"
#include "shell/gui/AlarmBanner.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/NumberDisplay.h"
#include "shell/gui/PageSheet.h"
#include "support/AlarmPlant.h"
#include "support/GuiHarness.h"
#include "system/gui/AlarmPage.h"

using namespace kalvent;
using kalvent::test::AlarmPlant;
using kalvent::test::GuiHarness;

namespace {

QString Read(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(kind) : QStringLiteral("<none>");
}

// The banner and every display as the window shows them after its poll.
struct Shown {
    bool banner;
    QString text;
    QColor colour;
    bool blinking;
    QColor frame;  // of the displays; invalid for none
    bool framesAlike;
};

Shown Look(MainWindow& w) {
    w.RefreshAlarms();
    AlarmBanner* b = w.AlarmsBanner();
    bool alike = true;
    for (int k = 1; k < 5; ++k)
        alike = alike && w.Display(k)->AlarmFrame() == w.Display(0)->AlarmFrame();
    return {!b->isHidden(), b->text(), b->Colour(), b->Blinking(), w.Display(0)->AlarmFrame(), alike};
}

}  // namespace

class AlarmBannerTest : public QObject {
    Q_OBJECT
  private slots:
    void bannerAndFramesFollowTheAlarms();
    void bannerBlinksAndItsClickShowsThePage();
};

void AlarmBannerTest::bannerAndFramesFollowTheAlarms() {
    GuiHarness h;
    h.Configure(0, 0);  // installation 1, selected
    h.Configure(2, 0);
    AlarmPlant alarms(h.plant);
    MainWindow w(h.Ctx(), h.events, alarms.service.get());
    Shown s = Look(w);
    QVERIFY(!s.banner);
    QVERIFY(!s.frame.isValid());

    alarms.Input(1, 2, true);
    alarms.Beat();
    s = Look(w);
    QVERIFY(s.banner);
    QCOMPARE(s.text, QStringLiteral("Alarme nicht quittiert: 1"));
    QCOMPARE(s.colour, AlarmColours::Of(2));
    QVERIFY(s.blinking);
    QCOMPARE(s.frame, AlarmColours::Of(2));
    QVERIFY(s.framesAlike);
    QCOMPARE(Read(w.Display(0), QAccessible::Description), QStringLiteral("Alarm: Eingang aktiv"));
    QCOMPARE(Read(w.AlarmsBanner(), QAccessible::Name), s.text);

    // Installation 3 is not the one shown: the banner counts it, the displays are not framed for it.
    alarms.Input(3, 1, true);
    alarms.Beat();
    s = Look(w);
    QCOMPARE(s.text, QStringLiteral("Alarme nicht quittiert: 2"));
    QCOMPARE(s.colour, AlarmColours::Of(1));
    QCOMPARE(s.frame, AlarmColours::Of(2));
    w.Selector()->setCurrentIndex(1);  // installation 3
    QCOMPARE(w.Display(0)->AlarmFrame(), AlarmColours::Of(1));

    // Acknowledged: still active, no longer blinking.
    for (int installation : {1, 3})
        alarms.service->Apply(
            {AlarmAction::Acknowledge, alarms.IdOn(installation), test::kServiceActor, "", 0});
    s = Look(w);
    QCOMPARE(s.text, QStringLiteral("Alarme aktiv: 2"));
    QVERIFY(!s.blinking);
    QCOMPARE(s.frame, AlarmColours::Of(1));

    // Back to normal on installation 3: its frame goes; shelved, the other leaves the banner.
    alarms.Input(3, 1, false);
    alarms.Beat();
    s = Look(w);
    QVERIFY(!s.frame.isValid());
    QCOMPARE(Read(w.Display(0), QAccessible::Description), QString());
    QCOMPARE(s.text, QStringLiteral("Alarme aktiv: 1"));
    alarms.service->Apply({AlarmAction::Shelve, alarms.IdOn(1), test::kServiceActor, "Wartung", 3600 * 1000});
    QVERIFY(!Look(w).banner);
}

void AlarmBannerTest::bannerBlinksAndItsClickShowsThePage() {
    GuiHarness h;
    h.Configure(0, 0);
    AlarmPlant alarms(h.plant);
    MainWindow w(h.Ctx(), h.events, alarms.service.get());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowSheet(1);
    alarms.Input(1, 1, true);
    alarms.Beat();
    // The window's own poll takes it up.
    QTRY_VERIFY_WITH_TIMEOUT(w.AlarmsBanner()->isVisible(), 1000);
    QVERIFY(w.AlarmsBanner()->Lit());
    QCOMPARE(w.AlarmsBanner()->grab().toImage().pixelColor(10, 5), AlarmColours::Of(1));
    QTRY_VERIFY_WITH_TIMEOUT(!w.AlarmsBanner()->Lit(), 2 * AlarmBanner::kBlinkMs);
    QVERIFY(w.AlarmsBanner()->grab().toImage().pixelColor(10, 5) != AlarmColours::Of(1));
    QTRY_VERIFY_WITH_TIMEOUT(w.AlarmsBanner()->Lit(), 2 * AlarmBanner::kBlinkMs);

    QTest::mouseClick(w.AlarmsBanner(), Qt::LeftButton);
    QVERIFY(w.Sheet(4)->isVisible());
    QCOMPARE(w.Sheet(4)->currentWidget(), static_cast<QWidget*>(w.Alarms()));
    QCOMPARE(w.Alarms()->List()->rowCount(), 1);
}

QTEST_MAIN(AlarmBannerTest)
#include "AlarmBannerTest.moc"
