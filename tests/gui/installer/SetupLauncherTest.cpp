// The installer launcher against a fake medium whose set-up programs are shell scripts that log
// their name, arguments, working folder and whether the language file is already in place.
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "installer/LanguageChoice.h"
#include "installer/LanguageFileCopy.h"
#include "installer/SetupDialog.h"
#include "installer/SetupOptions.h"
#include "installer/SetupProgressWindow.h"
#include "installer/SetupRunner.h"
#include "installer/SystemFacts.h"

using namespace setup;

namespace {

// Tests the launcher at four levels: the dialog and its buttons, the pure lookups for language and
// system names, the run of the set-up steps, and the built program started as a process. The step
// test clicks a real button, passes the dialog's choice to RunSetupSteps, and then compares the
// log written by the fake programs, the placed language file and the returned list of skipped
// steps. Tables of rows drive most tests. The tests that touch files build their own temporary
// folder, so no state passes from one row to the next.
const char* const kPrograms[] = {"Std/Setup.exe", "Sql/Setup.exe", "Common/Setup1.exe", "Common/Setup2.exe"};
// The spelling must match what LanguageFolder returns, "Dutsch" included, because these names
// become the folders in which the launcher looks for its source file.
const char* const kLanguages[] = {"German", "English", "French", "Dutsch", "Russian", "Turkish"};

// Distinct bytes per language, with what a text copy would change: a byte-order mark, CR LF,
// bytes above 127 and a NUL.
QByteArray LanguageBytes(const QString& folder) {
    // The explicit lengths are needed: without the 7, the array would end at the NUL and the bytes
    // after it would never be tested.
    return QByteArray("\xff\xfe", 2) + folder.toUtf8() + QByteArray("\r\n\xe4\x00\xdf\r\n", 7);
}

// Creates missing parent folders and replaces an existing file. The result is true only if the
// file opened and every byte was accepted.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a log that was never created counts as a log
// without lines.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A medium with all four set-up programs and a data root with every language folder. Each
// program sleeps briefly before it logs, so a launcher that does not wait shows up as a wrong
// order or a missing line.
struct FakeMedium {
    // Must stay the first member: the paths below are initialised from it in order of declaration.
    // Its destructor removes the whole tree, so the paths are good only as long as the fake lives.
    QTemporaryDir dir;
    QString medium = dir.filePath(QStringLiteral("medium"));
    QString dataRoot = dir.filePath(QStringLiteral("data"));
    QString log = dir.filePath(QStringLiteral("log.txt"));

    // The paths are already set when this body runs, which WriteProgram relies on, since it writes
    // the target and log paths into each script.
    FakeMedium() {
        for (const char* program : kPrograms)
            WriteProgram(QLatin1String(program));
        for (const char* language : kLanguages)
            WriteFile(LanguageSource(QLatin1String(language)), LanguageBytes(QLatin1String(language)));
    }
    QString LanguageSource(const QString& folder) const {
        return dataRoot + QStringLiteral("/Language/") + folder + QStringLiteral("/Language.txt");
    }
    // The target lies one level above the Language folder, so it never collides with a source
    // file.
    QString Target() const { return dataRoot + QStringLiteral("/Language.txt"); }
    void WriteProgram(const QString& name) const {
        const QString path = medium + QLatin1Char('/') + name;
        // QString::arg replaces only the numbered markers, so the %s of the shell's printf
        // survive. All three values go in with one call, so a percent sign in a path is not taken
        // for a marker. "$#:$*" logs the number of arguments and then the arguments: a single
        // argument of one space gives "1: ".
        const QString script = QStringLiteral(
                                   "#!/bin/sh\n"
                                   "sleep 0.2\n"
                                   "if [ -f '%1' ]; then placed=language; else placed=no-language; fi\n"
                                   "printf '%s|%s|%s|%s\\n' '%2' \"$#:$*\" \"$(pwd)\" \"$placed\" >> '%3'\n")
                                   .arg(Target(), name, log);
        WriteFile(path, script.toUtf8());
        // A newly written file is not executable, so the owner's right to execute is added to
        // whatever the file already has.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    SetupSettings Settings(int languageCode) const { return {medium, dataRoot, languageCode}; }
    // Each log line ends in a newline, so splitting leaves an empty last piece, which is dropped
    // here. A missing log yields an empty list.
    QStringList LogLines() const {
        return QString::fromUtf8(ReadFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Maps a choice to the object name by which the dialog's button is found. Leave drops out of the
// switch to the exit button.
QString ButtonFor(Choice choice) {
    switch (choice) {
        case Choice::Install:
            return QStringLiteral("button1001");
        case Choice::InstallWithDatabase:
            return QStringLiteral("button1002");
        case Choice::Leave:
            break;
    }
    return QStringLiteral("button2");
}

}  // namespace

// Qt Test runs each private slot as a test. A slot named like another with "_data" added fills the
// table for it, and the test then runs once per row, so the two names must stay in step.
class SetupLauncherTest : public QObject {
    Q_OBJECT
  private slots:
    void dialogLooksAsTheInstallerDialog();
    void escapeLeaves();
    void languageLabelAndFolder_data();
    void languageLabelAndFolder();
    void localeLanguageCode_data();
    void localeLanguageCode();
    void windowsVersionName_data();
    void windowsVersionName();
    void choiceRunsItsStepsInOrder_data();
    void choiceRunsItsStepsInOrder();
    void languageFileCopy_data();
    void languageFileCopy();
    void options_data();
    void options();
    void commandLineWithoutScreen_data();
    void commandLineWithoutScreen();
};

void SetupLauncherTest::dialogLooksAsTheInstallerDialog() {
    SetupDialog dialog(QStringLiteral("Linux 6.1   64 bit"), QStringLiteral("Language: French"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Installation Kalvent2"));
    // The expected size is worked out from the dialog's own font, so the check does not depend on
    // the fonts installed on the machine.
    QCOMPARE(dialog.size(), DialogUnits(dialog.font(), 180, 177));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 200, 150));
    const QStringList labels{QStringLiteral("label1003"), QStringLiteral("label1004")};
    const QStringList texts{QStringLiteral("Linux 6.1   64 bit"), QStringLiteral("Language: French")};
    for (int i = 0; i < 2; ++i) {
        auto* label = dialog.findChild<QLabel*>(labels[i]);
        QVERIFY(label);
        QCOMPARE(label->text(), texts[i]);
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
        // Without this flag a label does not paint its own background, and the white set in its
        // palette would not show.
        QVERIFY(label->autoFillBackground());
        // Tests only the horizontal bit, so the vertical alignment may be anything.
        QVERIFY(label->alignment() & Qt::AlignHCenter);
    }
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("button1001"))->text(),
             QStringLiteral("Install  Kalvent2"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("button1002"))->text(),
             QStringLiteral("Install  Kalvent2-SQL"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("button2"))->text(),
             QStringLiteral("Exit  Installation"));
}

void SetupLauncherTest::escapeLeaves() {
    // The braces matter: with round brackets this line would declare a function taking two
    // function parameters instead of creating a dialog.
    SetupDialog dialog{QString(), QString()};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.choice(), Choice::Leave);
}

// The last three rows have codes without a folder of their own. The label then shows the code in
// lower-case hexadecimal, 10 as 0xa, and the folder falls back to English.
void SetupLauncherTest::languageLabelAndFolder_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("folder");
    QTest::newRow("German") << 7 << "Language: German"
                            << "German";
    QTest::newRow("English") << 9 << "Language: English"
                             << "English";
    QTest::newRow("French") << 12 << "Language: French"
                            << "French";
    QTest::newRow("Dutch") << 19 << "Language: Dutsch"
                           << "Dutsch";
    QTest::newRow("Russian") << 25 << "Language: Russian"
                             << "Russian";
    QTest::newRow("Turkish") << 31 << "Language: Turkish"
                             << "Turkish";
    QTest::newRow("Spanish") << 10 << "Language Code: 0xa"
                             << "English";
    QTest::newRow("neutral") << 0 << "Language Code: 0x0"
                             << "English";
    QTest::newRow("Ukrainian") << 0x22 << "Language Code: 0x22"
                               << "English";
}

void SetupLauncherTest::languageLabelAndFolder() {
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(QString, folder);
    QCOMPARE(LanguageLabel(code), label);
    QCOMPARE(LanguageFolder(code), folder);
}

// Only the language part before "_", "." or "@" decides, in either case of letters: "fr_CH" gives
// 12 just as any other French locale would.
void SetupLauncherTest::localeLanguageCode_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("code");
    QTest::newRow("German") << "de_DE.UTF-8" << 7;
    QTest::newRow("Swiss French") << "fr_CH" << 12;
    QTest::newRow("Spanish with modifier") << "es_ES@euro" << 10;
    QTest::newRow("Dutch, no territory") << "nl" << 19;
    QTest::newRow("Russian") << "ru_RU.KOI8-R" << 25;
    QTest::newRow("Turkish") << "tr_TR.UTF-8" << 31;
    QTest::newRow("Norwegian Bokmal") << "nb_NO.UTF-8" << 0x14;
    QTest::newRow("Serbian Latin") << "sr_RS@latin" << 0x1a;
    QTest::newRow("upper case") << "DE_de" << 7;
    // The C and POSIX locales and an empty name count as English, 9, and not as unknown.
    QTest::newRow("C") << "C" << 9;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << 9;
    QTest::newRow("POSIX") << "POSIX" << 9;
    QTest::newRow("empty") << "" << 9;
    // An unknown language gives 0, which LanguageLabel shows as "Language Code: 0x0" and
    // LanguageFolder maps to English.
    QTest::newRow("unknown") << "xx_XX" << 0;
    // The name is not cut to its first two letters: "deu" stays unknown although "de" is known.
    QTest::newRow("three letters") << "deu" << 0;
}

void SetupLauncherTest::localeLanguageCode() {
    QFETCH(QString, locale);
    QFETCH(int, code);
    QCOMPARE(LanguageCodeOfLocale(locale.toStdString()), code);
}

// The expected names end in a space, and a version that is not known gives an empty name, not that
// of its nearest neighbour.
void SetupLauncherTest::windowsVersionName_data() {
    QTest::addColumn<uint>("major");
    QTest::addColumn<uint>("minor");
    QTest::addColumn<uint>("build");
    QTest::addColumn<QString>("name");
    // The u suffixes are required: Qt Test checks each value's type against its column, and a
    // plain 4 is an int, not a uint.
    QTest::newRow("NT 4") << 4u << 0u << 1381u << "Windows NT ";
    QTest::newRow("2000") << 5u << 0u << 2195u << "Windows 2000 ";
    QTest::newRow("XP") << 5u << 1u << 2600u << "Windows XP ";
    QTest::newRow("Server 2003") << 5u << 2u << 3790u << "Windows Server 2003 ";
    QTest::newRow("Vista") << 6u << 0u << 6000u << "Windows Vista ";
    QTest::newRow("7") << 6u << 1u << 7601u << "Windows 7 ";
    QTest::newRow("8") << 6u << 2u << 9200u << "Windows 8 ";
    QTest::newRow("8.1") << 6u << 3u << 9600u << "Windows 8.1 ";
    QTest::newRow("10") << 10u << 0u << 19045u << "Windows 10 ";
    // Versions 10 and 11 both report 10.0, so the build number alone tells these two rows apart.
    QTest::newRow("11") << 10u << 0u << 22631u << "Windows 11 ";
    QTest::newRow("unknown 6.4") << 6u << 4u << 0u << "";
    QTest::newRow("unknown 5.3") << 5u << 3u << 0u << "";
}

void SetupLauncherTest::windowsVersionName() {
    QFETCH(uint, major);
    QFETCH(uint, minor);
    QFETCH(uint, build);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(WindowsVersionName(major, minor, build)), name);
}

void SetupLauncherTest::choiceRunsItsStepsInOrder_data() {
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("languageCode");
    // Paths below the fake's temporary folder to remove, or with a leading "!" to make not executable.
    QTest::addColumn<QStringList>("broken");
    // Each program's log line: name and whether the language file was in place when it ran.
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<QString>("placed");  // the language folder whose file is the target; empty: none
    QTest::addColumn<QStringList>("skipped");
    // The language file is copied after the first program and before the two Common ones. Hence
    // the first logs no-language and the others log language.
    const QStringList standard{"Std/Setup.exe|no-language", "Common/Setup1.exe|language",
                               "Common/Setup2.exe|language"};
    QTest::newRow("Kalvent2, German")
        << Choice::Install << 7 << QStringList{} << standard << "German" << QStringList{};
    QTest::newRow("Kalvent2-SQL, French")
        << Choice::InstallWithDatabase << 12 << QStringList{}
        << QStringList{"Sql/Setup.exe|no-language", "Common/Setup1.exe|language",
                       "Common/Setup2.exe|language"}
        << "French" << QStringList{};
    QTest::newRow("Spanish places the English file")
        << Choice::Install << 10 << QStringList{} << standard << "English" << QStringList{};
    // A valid language code is given on purpose, to show that leaving places no file even when one
    // could be found.
    QTest::newRow("exit starts and copies nothing")
        << Choice::Leave << 12 << QStringList{} << QStringList{} << "" << QStringList{};
    // A missing program is skipped, not fatal: the language file is still placed and both Common
    // programs still run.
    QTest::newRow("first program missing")
        << Choice::InstallWithDatabase << 9 << QStringList{"medium/Sql/Setup.exe"}
        << QStringList{"Common/Setup1.exe|language", "Common/Setup2.exe|language"} << "English"
        << QStringList{"Sql/Setup.exe: not found"};
    // With no source file the target is never made, so the later programs run all the same but log
    // no-language.
    QTest::newRow("language file missing")
        << Choice::Install << 19 << QStringList{"data/Language/Dutsch/Language.txt"}
        << QStringList{"Std/Setup.exe|no-language", "Common/Setup1.exe|no-language",
                       "Common/Setup2.exe|no-language"}
        << "" << QStringList{"Language/Dutsch/Language.txt: not found"};
    // Tells apart two failures: a program that is there but may not be executed, and one that is
    // absent. Each gets its own reason, in step order.
    QTest::newRow("program not startable, last missing")
        << Choice::Install << 25 << QStringList{"!medium/Common/Setup1.exe", "medium/Common/Setup2.exe"}
        << QStringList{"Std/Setup.exe|no-language"} << "Russian"
        << QStringList{"Common/Setup1.exe: cannot be started", "Common/Setup2.exe: not found"};
}

// Goes the way of a user: damage the medium as the row says, click the button, run the steps with
// the dialog's choice, then compare log, target, skipped list and progress texts with the row.
void SetupLauncherTest::choiceRunsItsStepsInOrder() {
    QFETCH(Choice, choice);
    QFETCH(int, languageCode);
    QFETCH(QStringList, broken);
    QFETCH(QStringList, ran);
    QFETCH(QString, placed);
    QFETCH(QStringList, skipped);
    FakeMedium fake;
    for (const QString& b : broken) {
        // The "!" is only a mark and is cut off for the path: "!medium/Common/Setup1.exe" means
        // medium/Common/Setup1.exe below the temporary folder.
        const QString path = fake.dir.filePath(b.startsWith(QLatin1Char('!')) ? b.mid(1) : b);
        // Setting read and write alone replaces all permissions, which takes away the right to
        // execute. Both branches are verified, so a misspelt entry in the table fails here instead
        // of leaving the medium intact.
        if (b.startsWith(QLatin1Char('!')))
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        else
            QVERIFY(QFile::remove(path));
    }

    SetupDialog dialog(QString(), LanguageLabel(languageCode));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* button = dialog.findChild<QPushButton*>(ButtonFor(choice));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // The dialog result is Rejected for each button, the two install buttons included. Only
    // choice() tells them apart, so callers must not go by the result.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.choice(), choice);

    SetupProgressWindow window;
    QStringList shown;
    // The callback is called once per step and records the text the window really shows. The
    // returned list holds one entry per skipped step.
    const QStringList result =
        RunSetupSteps(dialog.choice(), fake.Settings(languageCode), [&](const StepProgress& step) {
            window.Show(step);
            shown << window.stepText();
        });

    QStringList expected;
    // Links are resolved because the temporary folder may be reached through one, while a
    // program's pwd can report the real path.
    const QString medium = QFileInfo(fake.medium).canonicalFilePath();
    for (const QString& r : ran) {
        const QStringList parts = r.split(QLatin1Char('|'));
        // "Std/Setup.exe|no-language" becomes "Std/Setup.exe|1: |<medium>|no-language". So each
        // program must get exactly one argument, a single space, and run in the root of the
        // medium, not in its own subfolder.
        expected << parts[0] + QStringLiteral("|1: |") + medium + QLatin1Char('|') + parts[1];
    }
    QCOMPARE(fake.LogLines(), expected);
    if (placed.isEmpty())
        QVERIFY(!QFile::exists(fake.Target()));
    else
        QCOMPARE(ReadFile(fake.Target()), LanguageBytes(placed));

    // Comparing the sizes first ends the test on a mismatch, which keeps result[i] below within
    // range.
    QCOMPARE(result.size(), skipped.size());
    const QString message = SkippedMessage(result);
    for (int i = 0; i < skipped.size(); ++i) {
        // The row gives only the end that matters, so the entry may have more text around it, but
        // the user's message must contain the entry whole.
        QVERIFY2(result[i].contains(skipped[i]), qPrintable(result[i]));
        QVERIFY(message.contains(result[i]));
    }
    // The window names every step as it starts, one after the other.
    const int steps = choice == Choice::Leave ? 0 : 4;
    // Skipped steps are counted too: the rows with missing programs still expect four texts,
    // because a step is announced before its outcome is known.
    QCOMPARE(shown.size(), steps);
    if (steps == 4) {
        QVERIFY(shown[0].startsWith(QStringLiteral("Step 1 of 4: ")));
        QVERIFY(shown[1].contains(QStringLiteral("Language file")));
        QCOMPARE(shown[3], QStringLiteral("Step 4 of 4: Common/Setup2.exe"));
    }
}

// The first three rows must replace the target. The others must be refused with the given words
// and leave the target as it was.
void SetupLauncherTest::languageFileCopy_data() {
    QTest::addColumn<QString>("source");  // what French/Language.txt is
    QTest::addColumn<bool>("targetFolder");
    QTest::addColumn<QString>("refused");  // why nothing was copied; empty: copied
    QTest::newRow("regular file replaces the old target") << "file" << true << "";
    QTest::newRow("file of several hundred kilobytes") << "large" << true << "";
    // The link leads from the French folder to the English file, so the boundary that counts is
    // the Language folder as a whole, not the single language's folder.
    QTest::newRow("link within the language folder") << "link-inside" << true << "";
    QTest::newRow("link leaving the language folder") << "link-outside" << true << "links outside";
    QTest::newRow("pipe") << "fifo" << true << "not a regular file";
    QTest::newRow("folder") << "folder" << true << "not a regular file";
    QTest::newRow("dangling link") << "dangling" << true << "not found";
    // The source is fine here; it is the target's folder that does not exist, and the copy must
    // not create it.
    QTest::newRow("data root missing") << "file" << false << "cannot be created";
}

void SetupLauncherTest::languageFileCopy() {
    QFETCH(QString, source);
    QFETCH(bool, targetFolder);
    QFETCH(QString, refused);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("data/Language"));
    const QString french = root + QStringLiteral("/French/Language.txt");
    const QString english = root + QStringLiteral("/English/Language.txt");
    const QString outside = dir.filePath(QStringLiteral("elsewhere.txt"));
    QVERIFY(WriteFile(english, LanguageBytes(QStringLiteral("English"))));
    QVERIFY(WriteFile(outside, LanguageBytes(QStringLiteral("elsewhere"))));
    // The parent folder is made up front because neither a link nor a pipe creates it.
    QDir().mkpath(QFileInfo(french).path());
    QByteArray expected = LanguageBytes(QStringLiteral("French"));
    if (source == QLatin1String("file")) {
        QVERIFY(WriteFile(french, expected));
    } else if (source == QLatin1String("large")) {
        // The French bytes are 2 + 6 + 7 = 15 long, so 30000 repeats make 450000 bytes, too much
        // for a copy that stops after one small buffer.
        expected = expected.repeated(30000);
        QVERIFY(WriteFile(french, expected));
    } else if (source == QLatin1String("link-inside")) {
        QVERIFY(QFile::link(english, french));
        expected = LanguageBytes(QStringLiteral("English"));
    } else if (source == QLatin1String("link-outside")) {
        QVERIFY(QFile::link(outside, french));
    } else if (source == QLatin1String("fifo")) {
        // Nothing writes to this pipe, so a copy that simply opened it for reading would block and
        // the test would hang instead of failing.
        QCOMPARE(mkfifo(QFile::encodeName(french).constData(), 0600), 0);
    } else if (source == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(french));
    } else {
        // Reached by the dangling row: gone.txt is never created, so the link has no file behind
        // it.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.txt")), french));
    }
    const QString target = targetFolder ? dir.filePath(QStringLiteral("data/Language.txt"))
                                        : dir.filePath(QStringLiteral("absent/Language.txt"));
    // Known old content lets the test tell a refused copy that left the target alone from one that
    // emptied or half wrote it.
    const QByteArray old("old language file");
    if (targetFolder)
        QVERIFY(WriteFile(target, old));

    // An empty answer means copied; otherwise it is the reason for the refusal.
    const QString why = CopyLanguageFile(root, french, target);
    if (refused.isEmpty()) {
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(ReadFile(target), expected);
    } else {
        QVERIFY2(why.contains(refused), qPrintable(why));
        if (targetFolder)
            QCOMPARE(ReadFile(target), old);
        else
            QVERIFY(!QFile::exists(target));
    }
    // No temporary file is left beside the target.
    if (targetFolder) {
        const QStringList files = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::System);
        QCOMPARE(files, QStringList{QStringLiteral("Language.txt")});
    }
}

// Only rows with the outcome Run have their last three columns compared. For Help and Error they
// are mere fillers.
void SetupLauncherTest::options_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<ParseOutcome>("outcome");
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("dataRoot");
    QTest::addColumn<int>("language");
    QTest::newRow("defaults") << QStringList{} << ParseOutcome::Run << "/launcher"
                              << "/home/op/Kalvent" << 7;
    // Covers both ways of writing a value, as the next argument and after an equals sign.
    QTest::newRow("all given") << QStringList{"--medium", "/cdrom", "--data-root=/srv/K", "--language", "12"}
                               << ParseOutcome::Run << "/cdrom"
                               << "/srv/K" << 12;
    QTest::newRow("hexadecimal code") << QStringList{"--language", "0xA"} << ParseOutcome::Run << "/launcher"
                                      << "/home/op/Kalvent" << 10;
    // A relative medium is resolved against the current folder, so the expected path is built at
    // run time.
    QTest::newRow("relative medium") << QStringList{"--medium", "disc"} << ParseOutcome::Run
                                     << QDir::current().absoluteFilePath(QStringLiteral("disc"))
                                     << "/home/op/Kalvent" << 7;
    QTest::newRow("help") << QStringList{"--help"} << ParseOutcome::Help << ""
                          << "" << 0;
    // 256 does not fit in one byte. The hexadecimal 0x100 in the command line test below is the
    // same number.
    QTest::newRow("code too large") << QStringList{"--language", "256"} << ParseOutcome::Error << ""
                                    << "" << 0;
    QTest::newRow("code not a number") << QStringList{"--language", "fr"} << ParseOutcome::Error << ""
                                       << "" << 0;
    QTest::newRow("empty medium") << QStringList{"--medium", ""} << ParseOutcome::Error << ""
                                  << "" << 0;
    QTest::newRow("value missing") << QStringList{"--data-root"} << ParseOutcome::Error << ""
                                   << "" << 0;
    QTest::newRow("unknown option") << QStringList{"--silent"} << ParseOutcome::Error << ""
                                    << "" << 0;
    QTest::newRow("stray argument") << QStringList{"/cdrom"} << ParseOutcome::Error << ""
                                    << "" << 0;
}

void SetupLauncherTest::options() {
    QFETCH(QStringList, arguments);
    QFETCH(ParseOutcome, outcome);
    QFETCH(QString, medium);
    QFETCH(QString, dataRoot);
    QFETCH(int, language);
    SetupOptions options;
    QString error;
    // The program name comes first, as in a real argument list, so parsing has to skip it.
    QCOMPARE(ParseSetupOptions(QStringList{"kalvent2-setup"} + arguments, options, error), outcome);
    // An error text must be there exactly when the outcome is Error; asking for help leaves it
    // empty.
    QCOMPARE(error.isEmpty(), outcome != ParseOutcome::Error);
    if (outcome != ParseOutcome::Run)
        return;
    // The last three arguments are the fallbacks for options not given, and they reappear in the
    // rows: /launcher, /home/op/Kalvent and 7.
    const SetupSettings s = ResolveSettings(options, "/launcher", "/home/op/Kalvent", 7);
    QCOMPARE(s.medium, medium);
    QCOMPARE(s.dataRoot, dataRoot);
    QCOMPARE(s.languageCode, language);
}

// Expects exit code 0 for help and 2 for a bad option, along with a piece of the printed text.
void SetupLauncherTest::commandLineWithoutScreen_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--data-root DIR";
    QTest::newRow("bad code") << QStringList{"--language", "0x100"} << 2 << "--language";
}

void SetupLauncherTest::commandLineWithoutScreen() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables a Qt window application has no screen to connect to and aborts, so
    // the program passes only if it handles its arguments first. QT_QPA_PLATFORM goes as well,
    // because a test run may set it to a platform that needs no screen.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SETUP_BIN), arguments);
    // Also false if the program could not be started, so a wrong path fails here after no more
    // than 30 seconds.
    QVERIFY(process.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // Both streams are joined, so the test does not fix which one carries the text.
    QVERIFY(QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())
                .contains(output));
}

// Creates the application object that widgets need before any test runs. The moc file is included
// below because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(SetupLauncherTest)
#include "SetupLauncherTest.moc"
