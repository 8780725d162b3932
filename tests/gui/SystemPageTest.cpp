// The system page: login, the refusal below level 3, the installation table and its dialogs.
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "plant/SettingsFiles.h"
#include "protocols/PrintSetup.h"
#include "support/GuiHarness.h"
#include "system/gui/HeaderTextDialog.h"
#include "system/gui/InstallationChoiceDialog.h"
#include "system/gui/SystemPage.h"
#include "texts/ErrorTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// The result starts at column 2, so index 0 is column 2 and index 6 is column 8. Column 1, the
// installation number, is left out and compared on its own where a test needs it. Each of these
// cells must already hold an item, because the pointer is used unchecked.
QStringList RowTexts(QTableWidget* table, int row) {
    QStringList texts;
    for (int c = 2; c <= 8; ++c)
        texts << table->item(row, c)->text();
    return texts;
}

// Goes through the button, not the Return key, because the two differ on an empty field: the
// button treats it as a wrong code, Return ignores it. The click has an effect only while the
// button is enabled, so a login during the wait after a wrong code needs the clock moved on first.
void Login(SystemPage& page, const QString& code) {
    page.PassCodeEntry()->setText(code);
    QTest::mouseClick(page.LoginButton(), Qt::LeftButton);
}

// A real double click: press and release, then the second press that the system reports as
// a double click.
void DoubleClick(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
    QTest::mouseClick(w, b, m, p);
    QTest::mouseDClick(w, b, m, p);
}

// The point is in viewport coordinates, so clicks must be sent to list->viewport(), not to the
// table itself. Scrolling comes first because visualItemRect depends on the scroll position: row
// 24 of the type list could otherwise give a point outside the visible part.
QPoint CellCentre(QTableWidget* list, int row, int column) {
    list->scrollToItem(list->item(row, column));
    return list->visualItemRect(list->item(row, column)).center();
}

}  // namespace

class SystemPageTest : public QObject {
    Q_OBJECT
  private slots:
    void loginLevels_data();
    void loginLevels();
    void wrongCodeAfterLevel3LeavesZero();
    void logoutShowsZero();
    void refusalBelowLevel3_data();
    void refusalBelowLevel3();
    void saveAtLevel3WritesTable();
    void loadTakesTableAsStored();
    void notConfiguredRow();
    void interfaceOnUnconfiguredChangesNothing();
    void gatewayInterfaceOnInstallation24();
    void addressColumnShowsConfiguredNetwork();
    void connectRestartsLink();
    void doubleClickOpensSelectionOnlyOnSomeColumns();
    void selectionDoubleClickRow24Unconfigures();
    void selectionClickThenOk();
    void selectionTypeThenInterfaceSetsInterfaceOnly();
    void selectionEmptySpaceChangesNothing();
    void selectionShowsConfiguredNetwork_data();
    void selectionShowsConfiguredNetwork();
    void returnOnEmptyPassCodeKeepsLevel();
    void returnWithTypedCodeLogsIn_data();
    void returnWithTypedCodeLogsIn();
    void headerTextHolds80Characters();
    void headerTextNeedsLevel3_data();
    void headerTextNeedsLevel3();
    void loginWaitsAfterWrongCode();
    void damagedPassCodeFileIsTold();
    void printerSetupRemembersMargins();
};

// Expected level 0 stands for a code that matches nothing. The last rows pin down that the
// comparison is exact: no change of case, no trimming of a trailing blank, and no match for a code
// lacking a digit.
void SystemPageTest::loginLevels_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("level");
    QTest::newRow("level 1") << "8062" << 1;
    QTest::newRow("level 3") << "60817" << 3;
    QTest::newRow("level 7") << "Mxlber4718" << 7;
    QTest::newRow("level 8") << "VudaVorazor" << 8;
    QTest::newRow("service 9") << "zq6071" << 9;
    QTest::newRow("case matters") << "mxlber4718" << 0;
    QTest::newRow("trailing blank") << "60817 " << 0;
    QTest::newRow("prefix") << "6081" << 0;
    QTest::newRow("empty") << "" << 0;
}

void SystemPageTest::loginLevels() {
    QFETCH(QString, code);
    QFETCH(int, level);
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    Login(page, code);
    // The level is kept in the link control and shown in the label, so both are checked. The cast
    // to int gives QCOMPARE two operands of the same type.
    QCOMPARE(int(h.Ctx().linkControl.userLevel.load()), level);
    QCOMPARE(page.LevelLabel()->text(), QString::number(level));
    // The field is emptied after right and wrong codes alike, so no code stays on the screen.
    QVERIFY(page.PassCodeEntry()->text().isEmpty());
}

// A wrong code is not merely refused: it takes away the level already held. The second login can
// follow at once because a right code starts no wait.
void SystemPageTest::wrongCodeAfterLevel3LeavesZero() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    Login(page, "60817");
    QCOMPARE(page.LevelLabel()->text(), QStringLiteral("3"));
    Login(page, "12345");
    QCOMPARE(int(h.Ctx().linkControl.userLevel.load()), 0);
    QCOMPARE(page.LevelLabel()->text(), QStringLiteral("0"));
}

void SystemPageTest::logoutShowsZero() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    Login(page, "zq6071");
    // Text typed but not yet entered must vanish on logout too, hence a field that is not empty
    // before the click.
    page.PassCodeEntry()->setText("typed");
    QTest::mouseClick(page.LogoutButton(), Qt::LeftButton);
    QCOMPARE(int(h.Ctx().linkControl.userLevel.load()), 0);
    QCOMPARE(page.LevelLabel()->text(), QStringLiteral("0"));
    QVERIFY(page.PassCodeEntry()->text().isEmpty());
}

// The button number is the index into the array of buttons in the test, so the order here and
// there must stay the same.
void SystemPageTest::refusalBelowLevel3_data() {
    QTest::addColumn<int>("button");  // 0 Sichern, 1 Laden, 2 Connect
    QTest::addColumn<int>("level");
    QTest::newRow("Sichern at 2") << 0 << 2;
    QTest::newRow("Laden at 0") << 1 << 0;
    QTest::newRow("Connect at 1") << 2 << 1;
}

void SystemPageTest::refusalBelowLevel3() {
    QFETCH(int, button);
    QFETCH(int, level);
    GuiHarness h;
    // File and memory are made to differ on purpose. The file holds row 0 only, memory also holds
    // row 1. A save that slipped through would change the file, a load would drop row 1, and a
    // reconnect would move the link out of Running.
    h.Configure(0, 0);
    SaveInstallationTable(h.Ctx());
    const auto before = h.Ctx().table.ToBlock();
    h.Configure(1, 3);  // in memory only
    h.Ctx().linkControl.linkState = LinkState::Running;
    SystemPage page(h.Ctx(), h.events);
    h.Ctx().linkControl.userLevel = static_cast<std::uint8_t>(level);
    // Yes is prepared so that an action which wrongly got as far as its question would be carried
    // out and noticed below.
    h.answer = true;
    QPushButton* buttons[] = {page.SaveButton(), page.LoadButton(), page.ConnectButton()};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    // Exactly one box, and not a question: the level is checked before the user is asked to
    // confirm.
    QCOMPARE(h.boxes.size(), std::size_t{1});
    QVERIFY(!h.boxes[0].question);
    QCOMPARE(h.boxes[0].text, QStringLiteral("Keine Berechtigung, bitte Passwort eingeben"));
    QCOMPARE(h.boxes[0].caption, h.T(SystemText::RefusalCaption));
    // Nothing changed: file, table in memory, link.
    std::array<std::uint8_t, kSysParameterSize> file{};
    QVERIFY(h.Ctx().BlockFiles().Load(file, h.Ctx().paths.SysParameterFile(),
                                      ErrorText::ConfigurationUnreadable));
    QVERIFY(file == before);
    // The table stores the chosen type plus one, so type 3 reads back as 4 and 0 is left for a row
    // without an installation.
    QCOMPARE(int(h.Ctx().table.InstallationType(1)), 4);
    QCOMPARE(h.Ctx().linkControl.linkState.load(), LinkState::Running);
    QCOMPARE(h.Ctx().linkControl.threadStop[0].load(), 0);
}

void SystemPageTest::saveAtLevel3WritesTable() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    Login(page, "60817");
    // Configured after the page was built: saving has to write the table as it stands at the
    // click, not as it was when the page opened.
    h.Configure(6, 12, 3);
    // Answering No comes first, while no file exists yet, so the mere existence of the file would
    // show that the answer was ignored.
    h.answer = false;
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
    QCOMPARE(h.boxes.back().text, h.T(SystemText::SaveSettingsQuestion));
    QCOMPARE(h.boxes.back().caption, h.T(SystemText::QuestionCaption));
    QVERIFY(!std::filesystem::exists(h.Ctx().paths.SysParameterFile()));
    h.answer = true;
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
    std::array<std::uint8_t, kSysParameterSize> file{};
    QVERIFY(h.Ctx().BlockFiles().Load(file, h.Ctx().paths.SysParameterFile(),
                                      ErrorText::ConfigurationUnreadable));
    QVERIFY(file == h.Ctx().table.ToBlock());
    // The block begins with one type byte for each installation. Installation 6 was given type 12,
    // stored as 12 + 1 = 13.
    QCOMPARE(int(file[6]), 13);
}

void SystemPageTest::loadTakesTableAsStored() {
    GuiHarness h;
    // A stored row that the derivation rule would change: type set, address left 0.
    std::array<std::uint8_t, kSysParameterSize> stored{};
    stored[2] = 5;
    stored[96 + 2] = 103;
    QVERIFY(h.Ctx().BlockFiles().Save(stored, h.Ctx().paths.SysParameterFile(),
                                      ErrorText::ConfigurationUnwritable));
    SystemPage page(h.Ctx(), h.events);
    // The spy is in place before the login, so the single signal expected at the end also shows
    // that logging in does not announce a table change.
    QSignalSpy changed(&page, &SystemPage::TableChanged);
    Login(page, "60817");
    h.answer = true;
    QTest::mouseClick(page.LoadButton(), Qt::LeftButton);
    QCOMPARE(h.boxes.back().text, h.T(SystemText::LoadSettingsQuestion));
    // The whole block is compared, so loading must not recompute fields from the type. Row 2 has a
    // type but address 0, and column 8 must go on showing that 0.
    QVERIFY(h.Ctx().table.ToBlock() == stored);
    QCOMPARE(page.Table()->item(2, 8)->text(), QStringLiteral("0"));
    QCOMPARE(changed.count(), 1);
}

void SystemPageTest::notConfiguredRow() {
    GuiHarness h;
    h.Configure(4, 2);
    SystemPage page(h.Ctx(), h.events);
    QSignalSpy changed(&page, &SystemPage::TableChanged);
    // 24 is one past the last real type, 23, and means that no installation is configured. The row
    // goes back to a default entry, and the stop flag of the channel with the same index is
    // raised.
    page.SetInstallationType(4, 24);
    QVERIFY(h.Ctx().table.Entry(4) == InstallationEntry{});
    QCOMPARE(h.Ctx().linkControl.threadStop[4].load(), 1);
    QCOMPARE(page.IndicatorColour(4), QColor(255, 200, 150));
    // The extra parentheses around the list keep its commas from being taken as separators of
    // macro arguments.
    QCOMPARE(RowTexts(page.Table(), 4), (QStringList{"-", h.T(InstallationText::NotConfigured), "-.-.-.-",
                                                     "0", h.T(InstallationText::Locked), "---", "0"}));
    // The number in column 1 belongs to the place in the table, row 4 being number 5, so it
    // survives when the configuration is cleared.
    QCOMPARE(page.Table()->item(4, 1)->text(), QStringLiteral("5"));
    QCOMPARE(changed.count(), 1);
    // Choosing a type again lights the indicator and fills the row.
    page.SetInstallationType(4, 10);
    QCOMPARE(page.IndicatorColour(4), QColor(19, 207, 14));
    // With the direct interface the last part of the address is 101 plus the row: 101 + 4 = 105,
    // shown in column 4 as part of the address and again in column 8.
    QCOMPARE(RowTexts(page.Table(), 4),
             (QStringList{"2", h.T(InstallationTypeText(10)), "127.0.48.105", "1",
                          h.T(InstallationText::Released), h.T(InterfaceText(0)), "105"}));
}

// An interface needs a type to belong to. Without one the call must leave the entry at its default
// and send no signal, so nothing that listens reacts to a change that did not happen.
void SystemPageTest::interfaceOnUnconfiguredChangesNothing() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    QSignalSpy changed(&page, &SystemPage::TableChanged);
    page.SetInterfaceType(7, 3);
    QVERIFY(h.Ctx().table.Entry(7) == InstallationEntry{});
    QCOMPARE(changed.count(), 0);
}

// Row 23 is the last one, where the direct address 101 + 23 = 124 lies just below the gateway's
// 125. Interface 3 switches column 4 to the gateway while column 8 keeps a number of the
// installation's own, 230.
void SystemPageTest::gatewayInterfaceOnInstallation24() {
    GuiHarness h;
    h.Configure(23, 20);
    SystemPage page(h.Ctx(), h.events);
    page.SetInterfaceType(23, 3);
    QCOMPARE(page.Table()->item(23, 4)->text(), QStringLiteral("127.0.48.125"));
    QCOMPARE(page.Table()->item(23, 8)->text(), QStringLiteral("230"));
    QCOMPARE(page.Table()->item(23, 7)->text(), h.T(InterfaceText(3)));
    page.SetInterfaceType(23, 9);  // above 3 counts as 0: direct again
    QCOMPARE(page.Table()->item(23, 4)->text(), QStringLiteral("127.0.48.124"));
    QCOMPARE(page.Table()->item(23, 8)->text(), QStringLiteral("124"));
}

void SystemPageTest::addressColumnShowsConfiguredNetwork() {
    GuiHarness h;
    // Set before the page is built, because the address texts are checked straight after
    // construction with no rebuild in between.
    h.Ctx().settings.network = "192.168.48";  // shown only; nothing is sent in this test
    h.Configure(23, 0, 3);
    SystemPage page(h.Ctx(), h.events);
    QCOMPARE(page.Table()->item(23, 4)->text(), QStringLiteral("192.168.48.125"));
    // The same 230 as with the test network: column 8 does not depend on the configured network.
    QCOMPARE(page.Table()->item(23, 8)->text(), QStringLiteral("230"));
}

void SystemPageTest::connectRestartsLink() {
    GuiHarness h;
    h.Configure(0, 0);
    // A second configured row, with another interface, shows that reconnecting locks configured
    // installations in general and not just the first.
    h.Configure(9, 16, 3);
    h.Ctx().linkControl.linkState = LinkState::Running;
    h.events.ChannelIndicatorChanged(0, true);
    SystemPage page(h.Ctx(), h.events);
    QCOMPARE(page.IndicatorColour(0), QColor(19, 207, 14));
    QCOMPARE(page.Table()->item(0, 6)->text(), h.T(InstallationText::Released));
    Login(page, "60817");
    h.answer = true;
    QTest::mouseClick(page.ConnectButton(), Qt::LeftButton);
    QCOMPARE(h.boxes.back().text, h.T(SystemText::ReconnectQuestion));
    QCOMPARE(h.Ctx().linkControl.linkState.load(), LinkState::Initialise);
    // Slots 0 to 34 are 35 flags, more than the 24 table rows, so the restart stops the other
    // threads of the link as well as the channels.
    for (int slot = 0; slot <= 34; ++slot)
        QCOMPARE(h.Ctx().linkControl.threadStop[slot].load(), 1);
    QCOMPARE(page.Table()->item(0, 6)->text(), h.T(InstallationText::Locked));
    QCOMPARE(page.Table()->item(9, 6)->text(), h.T(InstallationText::Locked));
    QCOMPARE(page.IndicatorColour(0), QColor(255, 200, 150));
    // The channel starts again and sets the released flag; the next rebuild shows "Frei".
    h.Ctx().table.SetReleasedFlag(0, 1);
    h.events.ChannelIndicatorChanged(0, true);
    page.BuildTable();
    page.RefreshIndicators();
    QCOMPARE(page.Table()->item(0, 6)->text(), h.T(InstallationText::Released));
    // Reads the colour from the cell itself, so the refresh must have reached the widget and not
    // just the value behind IndicatorColour.
    QCOMPARE(page.Indicators()->item(0, 0)->background().color(), QColor(19, 207, 14));
}

void SystemPageTest::doubleClickOpensSelectionOnlyOnSomeColumns() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    page.show();
    // The clicks are aimed at cell positions, which are dependable only once the window is shown
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    int opened = 0;
    // Returning 0 is QDialog::Rejected, so each opening counts but changes nothing in the table.
    h.dialogHook = [&](QDialog&) {
        ++opened;
        return 0;
    };
    QTableWidget* t = page.Table();
    DoubleClick(t->viewport(), Qt::LeftButton, {}, CellCentre(t, 3, 3));
    QCOMPARE(opened, 0);  // level 0: refused
    QVERIFY(!h.boxes.empty());
    QCOMPARE(h.boxes.back().text, h.T(MainText::NoPermission));
    QCOMPARE(h.boxes.back().caption, QStringLiteral("Kalvent2"));
    h.Ctx().linkControl.userLevel = 3;
    DoubleClick(t->viewport(), Qt::LeftButton, {}, CellCentre(t, 3, 3));
    QCOMPARE(opened, 1);
    QCOMPARE(page.SelectedRow(), 3);
    // Columns 6 and 8 must leave the count at 1. Column 7 then raises it to 2, which shows that
    // the earlier silence came from the columns and not from a page that no longer reacts.
    DoubleClick(t->viewport(), Qt::LeftButton, {}, CellCentre(t, 3, 6));
    DoubleClick(t->viewport(), Qt::LeftButton, {}, CellCentre(t, 3, 8));
    QCOMPARE(opened, 1);
    DoubleClick(t->viewport(), Qt::LeftButton, {}, CellCentre(t, 3, 7));
    QCOMPARE(opened, 2);
}

void SystemPageTest::selectionDoubleClickRow24Unconfigures() {
    GuiHarness h;
    h.Configure(4, 1);
    SystemPage page(h.Ctx(), h.events);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    h.Ctx().linkControl.userLevel = 3;
    // The hook has to show the dialog itself, since cell positions are needed inside it. The cast
    // is unchecked and relies on column 2 opening the selection dialog and nothing else.
    h.dialogHook = [&](QDialog& d) {
        auto& select = static_cast<InstallationChoiceDialog&>(d);
        select.show();
        QTableWidget* types = select.TypeList();
        DoubleClick(types->viewport(), Qt::LeftButton, {}, CellCentre(types, 24, 3));
        return select.result();
    };
    QTableWidget* t = page.Table();
    // The hook runs inside this call, with the inner double click on row 24 closing the selection,
    // so the table can be checked as soon as it returns.
    DoubleClick(t->viewport(), Qt::LeftButton, {}, CellCentre(t, 4, 2));
    QVERIFY(h.Ctx().table.Entry(4) == InstallationEntry{});
    QCOMPARE(t->item(4, 3)->text(), h.T(InstallationText::NotConfigured));
}

void SystemPageTest::selectionClickThenOk() {
    GuiHarness h;
    // The callbacks only record what the dialog asks for: 't' with a row of the type list, 'i'
    // with a row of the interface list. The order and number of entries therefore show exactly
    // what would be applied.
    std::vector<std::pair<char, int>> calls;
    InstallationChoiceDialog d(
        h.Ctx(),
        [&](int c) {
            calls.push_back({'t', c});
        },
        [&](int k) {
            calls.push_back({'i', k});
        });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.TypeList()->item(24, 2)->text(), QStringLiteral("0"));
    QCOMPARE(d.TypeList()->item(9, 2)->text(), QStringLiteral("1"));
    QCOMPARE(d.InterfaceList()->item(3, 2)->text(), QStringLiteral("127.0.48.125"));
    QTest::mouseClick(d.TypeList()->viewport(), Qt::LeftButton, {}, CellCentre(d.TypeList(), 9, 3));
    // A single click only marks a row. The callback waits for OK, so closing the dialog another
    // way can still leave the configuration alone.
    QVERIFY(calls.empty());
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    QCOMPARE(calls.size(), std::size_t{1});
    QCOMPARE(calls[0], (std::pair<char, int>{'t', 9}));
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

// The dialog keeps one pick across both lists, and the later click replaces the earlier. Type row
// 2 followed by interface row 3 therefore yields the single call {'i', 3}, and the type is not
// applied.
void SystemPageTest::selectionTypeThenInterfaceSetsInterfaceOnly() {
    GuiHarness h;
    std::vector<std::pair<char, int>> calls;
    InstallationChoiceDialog d(
        h.Ctx(),
        [&](int c) {
            calls.push_back({'t', c});
        },
        [&](int k) {
            calls.push_back({'i', k});
        });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.TypeList()->viewport(), Qt::LeftButton, {}, CellCentre(d.TypeList(), 2, 3));
    QTest::mouseClick(d.InterfaceList()->viewport(), Qt::LeftButton, {}, CellCentre(d.InterfaceList(), 3, 3));
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    QCOMPARE(calls.size(), std::size_t{1});
    QCOMPARE(calls[0], (std::pair<char, int>{'i', 3}));
}

void SystemPageTest::selectionEmptySpaceChangesNothing() {
    GuiHarness h;
    std::vector<std::pair<char, int>> calls;
    InstallationChoiceDialog d(
        h.Ctx(),
        [&](int c) {
            calls.push_back({'t', c});
        },
        [&](int k) {
            calls.push_back({'i', k});
        });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.TypeList()->viewport(), Qt::LeftButton, {}, CellCentre(d.TypeList(), 2, 3));
    QWidget* empty = d.InterfaceList()->viewport();
    // Three pixels above the lower edge lies below the last of the interface rows, so the click
    // hits no item. It must also discard the type picked just before.
    QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(20, empty->height() - 3));
    QCOMPARE(d.PickedRow(), InstallationChoiceDialog::kNone);
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    QVERIFY(calls.empty());
    // OK with nothing picked still closes the dialog as accepted, so the result alone does not
    // tell a caller that something changed.
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

// Interfaces 0 to 2 show the range of direct addresses, 101 to 124, one for each of the 24
// installations; interface 3 shows the single gateway address. The third network shares no part
// with the others, so a fixed prefix would be noticed.
void SystemPageTest::selectionShowsConfiguredNetwork_data() {
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("direct");
    QTest::addColumn<QString>("gateway");
    QTest::newRow("test network") << "127.0.48"
                                  << "127.0.48.101-124"
                                  << "127.0.48.125";
    QTest::newRow("plant network") << "192.168.48"
                                   << "192.168.48.101-124"
                                   << "192.168.48.125";
    QTest::newRow("other plant") << "10.20.3"
                                 << "10.20.3.101-124"
                                 << "10.20.3.125";
}

void SystemPageTest::selectionShowsConfiguredNetwork() {
    QFETCH(QString, network);
    QFETCH(QString, direct);
    QFETCH(QString, gateway);
    GuiHarness h;
    h.Ctx().settings.network = network.toStdString();  // shown only; nothing is sent in this test
    // The dialog is never shown here: its lists are filled during construction, so the network
    // must be set beforehand.
    InstallationChoiceDialog d(
        h.Ctx(), [](int) {}, [](int) {});
    for (int k = 0; k < 3; ++k)
        QCOMPARE(d.InterfaceList()->item(k, 2)->text(), direct);
    QCOMPARE(d.InterfaceList()->item(3, 2)->text(), gateway);
}

void SystemPageTest::returnOnEmptyPassCodeKeepsLevel() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    Login(page, "60817");
    QCOMPARE(int(h.Ctx().linkControl.userLevel.load()), 3);
    page.PassCodeEntry()->setFocus();
    // Return and the keypad's Enter are separate keys in Qt, and neither may act as a login while
    // the field is empty.
    QTest::keyClick(page.PassCodeEntry(), Qt::Key_Return);
    QTest::keyClick(page.PassCodeEntry(), Qt::Key_Enter);
    QCOMPARE(int(h.Ctx().linkControl.userLevel.load()), 3);
    QCOMPARE(page.LevelLabel()->text(), QStringLiteral("3"));
    // "Eingabe" on the empty field still logs out, as a wrong code does.
    QTest::mouseClick(page.LoginButton(), Qt::LeftButton);
    QCOMPARE(int(h.Ctx().linkControl.userLevel.load()), 0);
}

void SystemPageTest::returnWithTypedCodeLogsIn_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("level");
    QTest::newRow("right code") << "60817" << 3;
    QTest::newRow("wrong code") << "12345" << 0;
}

void SystemPageTest::returnWithTypedCodeLogsIn() {
    QFETCH(QString, code);
    QFETCH(int, level);
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    // Starting from level 2 makes both rows tell something: the right code must raise it to 3 and
    // the wrong one must lower it to 0. From level 0 a wrong code that did nothing would look the
    // same.
    h.Ctx().linkControl.userLevel = 2;
    // Real key events are sent instead of setting the text, so typing and Return take the same
    // path as for a user.
    QTest::keyClicks(page.PassCodeEntry(), code);
    QTest::keyClick(page.PassCodeEntry(), Qt::Key_Return);
    QCOMPARE(int(h.Ctx().linkControl.userLevel.load()), level);
    QCOMPARE(page.LevelLabel()->text(), QString::number(level));
    QVERIFY(page.PassCodeEntry()->text().isEmpty());
}

void SystemPageTest::headerTextHolds80Characters() {
    GuiHarness h;
    h.Ctx().linkControl.userLevel = 3;
    HeaderTextDialog d(h.Ctx());
    QCOMPARE(d.windowTitle(), QStringLiteral("Protokoll-Druck: Text in Kopfzeile"));
    QCOMPARE(d.TakeButton()->text(), QStringLiteral("Übernehmen"));
    QCOMPARE(d.CancelButton()->text(), QStringLiteral("Abbruch"));
    d.show();
    // 79 letters and one ä make 80 characters but 81 bytes in UTF-8, so a limit counted in bytes
    // would not pass.
    const QString eighty = QString(79, QChar('x')) + QChar(0x00E4);
    QTest::keyClicks(d.Edit(), QString(79, QChar('x')));
    d.Edit()->insert(QString(QChar(0x00E4)));  // a non-ASCII character counts as one
    QTest::keyClicks(d.Edit(), QStringLiteral("Z"));
    QCOMPARE(d.Edit()->text(), eighty);  // the 81st character is not accepted
    QTest::mouseClick(d.TakeButton(), Qt::LeftButton);
    QCOMPARE(ToQString(h.Ctx().lastStatus.HeaderText()), eighty);
    // Opening again shows the stored text; cancelling keeps it.
    HeaderTextDialog again(h.Ctx());
    QCOMPARE(again.Edit()->text(), eighty);
    // Editing touches only the dialog's own field. The stored text changes through the take
    // button, which is why cancelling needs no undo.
    again.Edit()->setText("changed");
    QTest::mouseClick(again.CancelButton(), Qt::LeftButton);
    QCOMPARE(ToQString(h.Ctx().lastStatus.HeaderText()), eighty);
    // An empty text is allowed.
    HeaderTextDialog third(h.Ctx());
    third.Edit()->clear();
    QTest::mouseClick(third.TakeButton(), Qt::LeftButton);
    QVERIFY(h.Ctx().lastStatus.HeaderText().empty());
}

void SystemPageTest::headerTextNeedsLevel3_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("changes");
    QTest::newRow("nobody logged in") << QString() << false;
    QTest::newRow("level 2") << "60813" << false;
    QTest::newRow("level 3") << "60817" << true;
}

void SystemPageTest::headerTextNeedsLevel3() {
    QFETCH(QString, code);
    QFETCH(bool, changes);
    GuiHarness h;
    // A known text is stored first, so that a refusal can be told from a text that was cleared or
    // overwritten.
    h.Ctx().lastStatus.SetHeaderText(u"Räucherei Nord");
    SystemPage page(h.Ctx(), h.events);
    // Without a code no login is attempted at all, because pressing the button on an empty field
    // would count as a wrong code and be a different case.
    if (!code.isEmpty())
        Login(page, code);
    int opened = 0;
    h.dialogHook = [&opened](QDialog& d) {
        ++opened;
        auto* dialog = qobject_cast<HeaderTextDialog*>(&d);
        // Any other dialog is turned away unchanged, so the level 3 row then fails on the header
        // text. Both returns are written as int because the branches of a lambda must agree on one
        // type.
        if (!dialog)
            return int{QDialog::Rejected};
        dialog->Edit()->setText(QStringLiteral("Fremder Text"));
        QTest::mouseClick(dialog->TakeButton(), Qt::LeftButton);
        return int{QDialog::Accepted};
    };
    QTest::mouseClick(page.HeaderTextButton(), Qt::LeftButton);
    // Below level 3 the dialog must not open at all; refusing only when the text is taken would
    // already be too late.
    QCOMPARE(opened, changes ? 1 : 0);
    QCOMPARE(ToQString(h.Ctx().lastStatus.HeaderText()),
             changes ? QStringLiteral("Fremder Text") : QStringLiteral("Räucherei Nord"));
    if (!changes) {
        QCOMPARE(h.boxes.size(), std::size_t{1});
        QCOMPARE(h.boxes[0].text, QStringLiteral("Keine Berechtigung, bitte Passwort eingeben"));
    }
}

// A wrong code closes the login for a while without holding up the window; the page says how long.
void SystemPageTest::loginWaitsAfterWrongCode() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    QVERIFY(page.LoginNote()->text().isEmpty());
    Login(page, "12345");
    QVERIFY(!page.LoginButton()->isEnabled());
    QVERIFY(!page.PassCodeEntry()->isEnabled());
    // Only the entry of codes is closed during the wait; logging out must stay possible.
    QVERIFY(page.LogoutButton()->isEnabled());
    QCOMPARE(page.LoginNote()->text(), QStringLiteral("Wrong code: the next code is taken in 1 s."));
    // The harness clock counts milliseconds, so 1000 more is the 1 s named in the note and the
    // test need not sleep. ShowLoginState is called by hand to make the page look at the clock
    // again.
    h.plant.clock.steady += 1000;
    page.ShowLoginState();
    QVERIFY(page.LoginButton()->isEnabled());
    QVERIFY(page.LoginNote()->text().isEmpty());
    Login(page, "60817");
    QCOMPARE(page.LevelLabel()->text(), QStringLiteral("3"));
}

void SystemPageTest::damagedPassCodeFileIsTold() {
    GuiHarness h;
    // The temporary stream closes the file at the end of this statement, so the content is
    // complete before the settings are read in the next one.
    std::ofstream(h.Ctx().paths.PassCodeFile()) << "3 $argon2id$broken\n";
    LoadSettingsAtStart(h.Ctx());
    SystemPage page(h.Ctx(), h.events);
    QVERIFY2(page.LoginNote()->text().startsWith(QStringLiteral("PassCodes.dat is damaged")),
             qPrintable(page.LoginNote()->text()));
    // This code gives level 3 in the other tests. With a damaged file it must give 0, so there is
    // no fallback to the usual codes.
    Login(page, "60817");
    QCOMPARE(page.LevelLabel()->text(), QStringLiteral("0"));
    // Every code is refused alike, so no wait keeps the repaired file's code out afterwards.
    QVERIFY(page.LoginButton()->isEnabled());
}

// "Setup Printer": cancel writes nothing; OK remembers the margins the dialog left.
void SystemPageTest::printerSetupRemembersMargins() {
    GuiHarness h;
    SystemPage page(h.Ctx(), h.events);
    QVERIFY(page.PrinterButton()->isEnabled());
    PrintSetupFiles files(h.Ctx().paths, h.Ctx().texts, h.Ctx().op);
    int shown = 0;
    h.dialogHook = [&shown](QDialog& d) {
        // Adding 100 for a wrong dialog lets one number check two things: the sum is 1 only if
        // exactly one dialog opened and it was the page setup.
        shown += qobject_cast<QPageSetupDialog*>(&d) ? 1 : 100;
        return int{QDialog::Rejected};
    };
    QTest::mouseClick(page.PrinterButton(), Qt::LeftButton);
    QCOMPARE(shown, 1);
    QVERIFY(!std::filesystem::exists(files.PageSetupFile()));

    h.dialogHook = [](QDialog& d) {
        auto* dialog = qobject_cast<QPageSetupDialog*>(&d);
        // The dialog opens on the remembered (default) margins of 1 mm.
        const QMarginsF before = dialog->printer()->pageLayout().margins(QPageLayout::Millimeter);
        // A small tolerance is used because margins are converted between units as floating-point
        // values. On other margins the hook rejects, nothing is remembered, and the comparison
        // after the click fails.
        if (qAbs(before.left() - 1.0) > 0.01)
            return int{QDialog::Rejected};
        dialog->printer()->setPageMargins(QMarginsF(15, 20, 10, 25), QPageLayout::Millimeter);
        return int{QDialog::Accepted};
    };
    QTest::mouseClick(page.PrinterButton(), Qt::LeftButton);
    // Margins are stored in hundredths of a millimetre in the order left, top, right, bottom: 15,
    // 20, 10 and 25 mm become 1500, 2000, 1000 and 2500.
    QCOMPARE(files.LoadPageSetup(false).Margins(), (PageMargins{1500, 2000, 1000, 2500}));
    QVERIFY(files.LoadPrinterMode().has_value());
    QVERIFY(h.boxes.empty());
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SystemPageTest)
#include "SystemPageTest.moc"
