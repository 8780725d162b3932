// One language: the toolkit's standard buttons and dialogs speak the language of the texts, and a
// language file written from the built-in texts shows them as they are.
#include <QAbstractButton>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "gui/QtTranslations.h"
#include "protocols/gui/ProtocolPage.h"
#include "support/GuiHarness.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "system/gui/DatabasePage.h"
#include "system/gui/InstallationChoiceDialog.h"
#include "texts/LanguageFileWriter.h"
#include "texts/MainTexts.h"
#include "texts/SqlTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// Takes out the mark of the shortcut key, so that "&Ja" and "Ja" compare equal. Only the returned
// copy of the text is changed, not the button.
QString Plain(QAbstractButton* button) {
    return button->text().remove(QLatin1Char('&'));
}

// A new box is made on each call, so its buttons carry the texts of the translation installed at
// that moment. The box is never shown.
QStringList QuestionButtons() {
    auto box =
        GuiOperator::MakeBox({QStringLiteral("F R A G E"), QStringLiteral("?"), MessageIcon::Question, true});
    return {Plain(box->button(QMessageBox::Yes)), Plain(box->button(QMessageBox::No))};
}

// Loads a language file in which every text of TxtSQL and every added TxtMain text begins with a
// mark, as a translation would change them all.
void LoadMarkedTexts(GuiHarness& h, const QString& mark) {
    TextStore::Tables tables;
    FillDefaultTexts(tables);
    // Marks a section's table from the given entry to its end; entries before it stay as they are.
    // In the main texts the marking therefore begins only at NothingToPrint.
    auto markAll = [&](NamedText auto first) {
        auto& table = tables[static_cast<std::size_t>(SectionOf(first))];
        for (std::size_t e = static_cast<std::size_t>(EntryNumber(first)); e < table.size(); ++e)
            table[e] = mark.toStdU16String() + table[e];
    };
    markAll(SqlText::ConnectNetwork);
    markAll(MainText::NothingToPrint);
    std::vector<std::byte> bytes;
    std::string error;
    // The marked texts take the way a real translation takes, through a file and Load, so writing
    // and reading the language file are tested along with the pages.
    QVERIFY2(MakeLanguageFile(TextStore(tables), LanguageFileEncoding::Utf16, bytes, error), error.c_str());
    const auto file = h.Ctx().paths.Root() / "Language.txt";
    // Binary mode keeps line ends from being converted, which would shift the two-byte units of
    // UTF-16. The stream is a temporary and closes at the end of the statement, so the file is
    // complete when Load opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    test::RecordingOperator op;
    h.Ctx().texts.Load(file, op);
    QVERIFY(op.Messages().empty());
}

// Every line of a text that has any begins with the mark.
bool Marked(const QString& text, const QString& mark) {
    // Each line is checked by itself: "«Netz\nServer" fails at its second line. Empty lines are
    // passed over, so a widget without a placeholder or accessible name counts as marked.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(mark))
            return false;
    }
    return true;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls this after each test function and each data row. Installed translations hold
    // for the whole application, so a German row would otherwise reach into the next one.
    void cleanup() { InstallQtTranslations("en"); }
    void standardButtonsSpeakTheTextsLanguage_data();
    void standardButtonsSpeakTheTextsLanguage();
    void germanByDefault();
    void laterLanguageReplacesEarlier();
    void databasePageFromExportedLanguageFile_data();
    void databasePageFromExportedLanguageFile();
    void pageTextsComeFromTheLanguageFile();
};

void LanguageTest::standardButtonsSpeakTheTextsLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("question");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("colourTitle");
    QTest::newRow("German") << "de" << true << QStringList{"Ja", "Nein"} << "OK"
                            << "Abbrechen"
                            << "Farbauswahl";
    QTest::newRow("English") << "en" << true << QStringList{"Yes", "No"} << "OK"
                             << "Cancel"
                             << "Select Color";
    // Without a catalogue the call returns false and the toolkit's own English texts remain, so
    // the expected texts equal those of the English row.
    QTest::newRow("no catalogue") << "xx" << false << QStringList{"Yes", "No"} << "OK"
                                  << "Cancel"
                                  << "Select Color";
}

void LanguageTest::standardButtonsSpeakTheTextsLanguage() {
    QFETCH(QString, language);
    QFETCH(bool, loaded);
    QFETCH(QStringList, question);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    QFETCH(QString, colourTitle);
    // The translation goes in before any widget is made, since the boxes and dialogs below are
    // looked at as they come from their constructors.
    QCOMPARE(InstallQtTranslations(language.toStdString()), loaded);
    QCOMPARE(QuestionButtons(), question);
    auto message = GuiOperator::MakeBox({QString(), QStringLiteral("!"), MessageIcon::None, false});
    QCOMPARE(Plain(message->button(QMessageBox::Ok)), ok);
    GuiHarness h;
    InstallationChoiceDialog select(
        h.Ctx(), [](int) {}, [](int) {});
    QCOMPARE(Plain(select.OkButton()), ok);
    QCOMPARE(Plain(select.CancelButton()), cancel);
    // Made by Qt alone, with no text from the program, so its title shows that the toolkit's whole
    // dialogs are translated and not only the standard buttons.
    QColorDialog colours;
    QCOMPARE(colours.windowTitle(), colourTitle);
}

void LanguageTest::germanByDefault() {
    // The built-in texts are German, and so is the language the program loads for them.
    GuiHarness h;
    QVERIFY(InstallQtTranslations(h.Ctx().texts.Language()));
    QCOMPARE(QuestionButtons(), (QStringList{"Ja", "Nein"}));
}

void LanguageTest::laterLanguageReplacesEarlier() {
    QVERIFY(InstallQtTranslations("de"));
    // Names with a country fall back to their language. Qt asks the installed translators one
    // after the other, so a German one left in place could answer for any text the English one
    // lacks; going back to German checks the other direction.
    QVERIFY(InstallQtTranslations("en_GB"));
    QCOMPARE(QuestionButtons(), (QStringList{"Yes", "No"}));
    QVERIFY(InstallQtTranslations("de_AT"));
    QCOMPARE(QuestionButtons(), (QStringList{"Ja", "Nein"}));
}

void LanguageTest::databasePageFromExportedLanguageFile_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("UTF-16") << int(LanguageFileEncoding::Utf16);
    QTest::newRow("ISO 8859-1") << int(LanguageFileEncoding::Latin1);
}

void LanguageTest::databasePageFromExportedLanguageFile() {
    // The demo's language file: the page shows every multi-line text once, not doubled.
    QFETCH(int, encoding);
    GuiHarness h;
    std::vector<std::byte> bytes;
    std::string error;
    // Exports the built-in texts, and the harness then loads them over its own. What the page
    // shows has been through the file once, in either encoding.
    QVERIFY(MakeLanguageFile(TextStore(), static_cast<LanguageFileEncoding>(encoding), bytes, error));
    test::TempDir dir;
    const auto file = dir.Path() / "Language.txt";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    test::RecordingOperator op;
    h.Ctx().texts.Load(file, op);
    QVERIFY(op.Messages().empty());
    DatabasePage page(h.Ctx());
    // The expected texts come from a fresh store, because the harness's own has just been replaced
    // by the loaded file and would agree with the page even if it were wrong.
    const TextStore builtIn;
    QStringList buttons;
    for (auto* button : page.findChildren<QPushButton*>())
        buttons << button->text();
    for (SqlText entry : {SqlText::ConnectNetwork, SqlText::NetworkDropTables, SqlText::ConnectLocal,
                          SqlText::LocalDropTables, SqlText::CreateLocalFile})
        QVERIFY2(buttons.contains(Tx(builtIn, entry)), qPrintable(Tx(builtIn, entry)));
    QString info;
    for (auto* label : page.findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("Protokolldatenbank")))
            info = label->text();
    }
    // If no label matched, info is empty and the count is 0, so a missing text fails just as a
    // doubled one does.
    QCOMPARE(info.count(QStringLiteral("Suche und Berichte")), 1);
    QCOMPARE(info.count(QStringLiteral("PostgreSQL-Server")), 1);
    // Six line breaks make seven lines, which also catches a doubled line that holds neither of
    // the two phrases.
    QCOMPARE(info.count(QLatin1Char('\n')), 6);
}

// The database page and the protocol page's search and report take every text they show from the
// language file; none is built into the page.
void LanguageTest::pageTextsComeFromTheLanguageFile() {
    const QString mark = QStringLiteral("«");
    GuiHarness h;
    // Has to come before the pages are built, as their texts are collected right after
    // construction.
    LoadMarkedTexts(h, mark);
    DatabasePage database(h.Ctx());
    QStringList shown;
    for (auto* w : database.findChildren<QLabel*>())
        shown << w->text();
    for (auto* w : database.findChildren<QAbstractButton*>())
        shown << w->text();
    for (auto* w : database.findChildren<QGroupBox*>())
        shown << w->title();
    // Placeholders and the names given to screen readers are collected too, since a text built
    // into the page could hide there unseen.
    for (auto* w : database.findChildren<QLineEdit*>())
        shown << w->placeholderText() << w->accessibleName();
    for (auto* w : database.findChildren<QPlainTextEdit*>())
        shown << w->placeholderText() << w->accessibleName();
    // Here only the search field and the report button are checked, not all children of the page.
    ProtocolPage protocols(h.Ctx(), ModelFamily::Toka4700);
    shown << protocols.Search()->placeholderText() << protocols.Search()->accessibleName()
          << protocols.ReportButton()->text();
    for (const QString& text : shown)
        QVERIFY2(Marked(text, mark), qPrintable(text));
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
