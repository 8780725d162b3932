// The input/output page of each model follows the chosen installation's status on the link's
// round mark only, shows "0" everywhere after a change of installation, and never outputs 36..40.

#include "parameters/IoPageState.h"

#include <QComboBox>
#include <QTableWidget>
#include <QtTest>

#include "parameters/gui/IoPage.h"
#include "programs/ProgramPageModel.h"
#include "support/GuiHarness.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// Every state cell of the page, list after list.
QStringList States(const IoPage& page) {
    QStringList states;
    for (QTableWidget* list : page.Lists()) {
        for (int r = 0; r < list->rowCount(); ++r)
            states << list->item(r, 3)->text();
    }
    return states;
}

QStringList Zeros(int n) {
    QStringList zeros;
    for (int k = 0; k < n; ++k)
        zeros << QStringLiteral("0");
    return zeros;
}

}  // namespace

class IoPageTest : public QObject {
    Q_OBJECT
  private slots:
    void followsTheStatus_data();
    void followsTheStatus();
};

void IoPageTest::followsTheStatus_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("expected");  // outputs then inputs, as the lists show them
    QStringList large = Zeros(24 + 11 + 10);
    large[0] = large[24 + 7] = large[24 + 10] = QStringLiteral("1");  // outputs 1, 32, 35
    large[35] = large[36] = QStringLiteral("1");                      // inputs 1, 2
    QStringList small = Zeros(14 + 2);
    small[0] = small[14] = small[15] = QStringLiteral("1");
    QTest::newRow("4700") << int(ModelFamily::Toka4700) << large;
    QTest::newRow("Klima") << int(ModelFamily::Toka4700Klima) << large;
    QTest::newRow("2700") << int(ModelFamily::Toka2700) << small;
}

void IoPageTest::followsTheStatus() {
    QFETCH(int, model);
    QFETCH(QStringList, expected);
    const auto family = static_cast<ModelFamily>(model);
    GuiHarness h;
    h.Configure(3, ProgramPageModel::Of(family).firstType);
    h.Configure(9, ProgramPageModel::Of(family).firstType);
    IoPage page(h.Ctx(), h.events, family);
    QCOMPARE(page.InstallationList()->count(), 2);
    QCOMPARE(page.Logic().CurrentInstallation(), 3);
    QCOMPARE(States(page), Zeros(static_cast<int>(expected.size())));

    StatusRecord s;
    s.relayOutputs = {0x01, 0x00, 0x00, 0x80, 0x04 | 0xF8};  // outputs 36..40 on as well
    s.digitalInputs = {0x03, 0x00};
    h.SetStatus(3, s);
    page.TakeMarks();
    QCOMPARE(States(page), Zeros(static_cast<int>(expected.size())));  // no round yet
    h.events.InputOutputStatesChanged();
    h.events.InputOutputStatesChanged();
    page.TakeMarks();
    QCOMPARE(States(page), expected);

    // Another installation: "0" until the next round, then its own (empty) status.
    page.InstallationList()->setCurrentIndex(1);
    QCOMPARE(page.Logic().CurrentInstallation(), 9);
    QCOMPARE(States(page), Zeros(static_cast<int>(expected.size())));
    page.InstallationList()->setCurrentIndex(0);
    QCOMPARE(States(page), Zeros(static_cast<int>(expected.size())));
    h.events.InputOutputStatesChanged();
    page.TakeMarks();
    QCOMPARE(States(page), expected);
}

QTEST_MAIN(IoPageTest)
#include "IoPageTest.moc"
