// The main window while a controller does not answer: greyed values with the note in place of the
// unit, a gap in the graph, the banner while a program runs there; all back to normal with the
// next answer.
#include <QAccessible>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "gui/ShownTextLabel.h"
#include "protocols/gui/TrendGraph.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/NumberDisplay.h"
#include "support/GuiHarness.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

class LinkLostTest : public QObject {
    Q_OBJECT
  private slots:
    void staleInstallationIsGreyedWithItsNoteUntilItAnswers();
    void bannerNamesOnlyInstallationsRunningAProgram();
};

namespace {

QString Read(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QString();
}

// As the supervisor does when it judges the installation silent since `since`.
void GoStale(Context& ctx, int i, const LocalTime& since) {
    LinkFreshness& link = ctx.Record(i).link;
    link.MarkStale(link.Answers(), true, since);
}

StatusRecord Running(std::int16_t chamber) {
    StatusRecord s;
    s.programState = 3;
    s.analogValue[0] = chamber;
    return s;
}

}  // namespace

void LinkLostTest::staleInstallationIsGreyedWithItsNoteUntilItAnswers() {
    GuiHarness h;
    h.Configure(0, 0);
    h.Configure(1, 0);
    h.Ctx().selectedInstallation = 1;
    MainWindow w(h.Ctx(), h.events);
    // Two minutes of a batch heating up, answered throughout.
    for (int k = 0; k < 120; ++k) {
        StatusRecord s = Running(static_cast<std::int16_t>(2000 + 40 * k));
        s.analogValue[2] = static_cast<std::int16_t>(1500 + 25 * k);
        s.chamberSetpoint = 8000;
        s.coreSetpoint = 7200;
        s.humidity = 600;
        s.humiditySetpoint = 550;
        s.programNumber = 3;
        s.stepNumber = 2;
        h.SetStatus(1, s);
        h.Ctx().Record(1).link.Answered(k);
        w.RefreshSecond();
    }
    w.RefreshOverview();
    QCOMPARE(w.Display(0)->ValueText(), QStringLiteral("67.60"));
    const QString unit = w.UnitLabel()->FullText();
    QVERIFY(!w.Display(0)->Greyed());

    GoStale(h.Ctx(), 1, {2026, 12, 13, 9, 5, 7});
    h.events.SecondElapsed();
    const QString note = QStringLiteral("keine Verbindung seit 09:05:07");
    QTRY_COMPARE(w.Display(0)->Note(), note);
    for (int k = 0; k < 30; ++k)
        w.RefreshSecond();
    if (const QByteArray shot = qgetenv("KALVENT_SHOT_LINK_LOST"); !shot.isEmpty()) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(QString::fromLocal8Bit(shot)));
    }
    for (int k = 0; k < 5; ++k)
        QVERIFY(w.Display(k)->Greyed());
    QCOMPARE(w.Display(0)->ValueText(), QStringLiteral("67.60"));  // the last value stays, greyed
    QCOMPARE(Read(w.Display(0), QAccessible::Value), QStringLiteral("67.60 (") + note + QStringLiteral(")"));
    // The display whose unit the note replaces says it too, as its description.
    QCOMPARE(Read(w.Display(0), QAccessible::Description), note);
    QCOMPARE(w.UnitLabel()->FullText(), note);
    QVERIFY(!w.UnitLabel()->Elided());
    QVERIFY(w.CaptionLabel()->isHidden());
    QTableWidget* o = w.Overview();
    QCOMPARE(o->item(0, 2)->foreground().color(), QColor(110, 110, 110));
    QCOMPARE(o->accessibleDescription(), note);
    QCOMPARE(o->toolTip(), note);
    const TrendSamples& graph = w.Graph()->Samples();
    QVERIFY(graph.Gap(graph.Position() - 1));
    const int firstStale = graph.Position() - 31;
    QVERIFY(!graph.Gap(firstStale - 1));
    QVERIFY(graph.Joined(firstStale - 1));  // the live curve is drawn up to its last answer
    for (int x = firstStale; x < graph.Position(); ++x)
        QVERIFY2(graph.Gap(x) && !graph.Joined(x), qPrintable(QString::number(x)));

    // The next answer: the overview follows at once, the displays with the next second.
    h.SetStatus(1, Running(2400));
    h.Ctx().Record(1).link.Answered(200);
    h.events.OverviewChanged(1);
    QTRY_COMPARE(o->toolTip(), QString());
    QCOMPARE(o->item(0, 2)->data(Qt::ForegroundRole), QVariant());
    QVERIFY(!w.CaptionLabel()->isHidden());
    QCOMPARE(w.UnitLabel()->FullText(), unit);
    h.events.SecondElapsed();
    QTRY_COMPARE(w.Display(0)->ValueText(), QStringLiteral("24.00"));
    QVERIFY(!w.Display(0)->Greyed());
    QCOMPARE(Read(w.Display(0), QAccessible::Value), QStringLiteral("24.00"));
    QCOMPARE(Read(w.Display(0), QAccessible::Description), QString());
    QVERIFY(!graph.Gap(graph.Position() - 1));
}

void LinkLostTest::bannerNamesOnlyInstallationsRunningAProgram() {
    GuiHarness h;
    for (int i = 0; i < 4; ++i)
        h.Configure(i, 0);
    MainWindow w(h.Ctx(), h.events);
    w.show();
    h.SetStatus(1, Running(100));
    h.SetStatus(2, StatusRecord{});  // idle: its silence is no running batch
    h.SetStatus(3, Running(100));
    for (int i : {1, 2, 3})
        GoStale(h.Ctx(), i, {2026, 12, 13, 9, 0, 0});
    h.events.SecondElapsed();
    QTRY_VERIFY(w.Banner()->isVisible());
    QCOMPARE(w.Banner()->text(), QStringLiteral("Programm läuft ohne Verbindung: Anlage 2, 4"));
    QCOMPARE(Read(w.Banner(), QAccessible::Name), w.Banner()->text());
    QVERIFY(!w.Display(0)->Greyed());  // the selected installation 1 answers

    h.Ctx().Record(1).link.Answered(1);
    h.events.SecondElapsed();
    QTRY_COMPARE(w.Banner()->text(), QStringLiteral("Programm läuft ohne Verbindung: Anlage 4"));
    h.Ctx().Record(3).link.Answered(1);
    h.events.SecondElapsed();
    QTRY_VERIFY(w.Banner()->isHidden());
}

QTEST_MAIN(LinkLostTest)
#include "LinkLostTest.moc"
