// No cut-off text where it matters: the longest default texts show whole, measured with the
// widget's own font; a text that still does not fit (a long translation) has its whole text as a
// tool tip.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

#include "gui/ShownTextLabel.h"
#include "protocols/gui/TrendGraph.h"
#include "shell/OverviewRows.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/NumberDisplay.h"
#include "support/GuiHarness.h"
#include "system/SystemPageState.h"
#include "system/gui/HeaderTextDialog.h"
#include "system/gui/SystemPage.h"
#include "texts/ContextTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/StepFunctionTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// Room for a cell's text as item views lay it out: the column less the focus-frame margins and
// the grid line.
int CellRoom(const QTableWidget* table, int column) {
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return table->columnWidth(column) - 2 * margin - (table->showGrid() ? 1 : 0);
}

bool ShowsWhole(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return QFontMetrics(table->font()).horizontalAdvance(item->text()) < CellRoom(table, column);
}

int Widest(const QFontMetrics& metrics, const QStringList& texts, QString* which = nullptr) {
    int widest = 0;
    for (const QString& t : texts) {
        if (metrics.horizontalAdvance(t) > widest) {
            widest = metrics.horizontalAdvance(t);
            if (which)
                *which = t;
        }
    }
    return widest;
}

// Every type configured once: installation i + 1 has type i.
void ConfigureEveryType(GuiHarness& h, int interfaceType = 0) {
    for (int i = 0; i < kInstallations; ++i)
        h.Configure(i, i, interfaceType);
}

TextStore WithText(Section section, int entry, const QString& text) {
    TextStore::Tables tables;
    FillDefaultTexts(tables);
    tables[static_cast<std::size_t>(section)][static_cast<std::size_t>(entry)] = ToU16(text);
    return TextStore(tables);
}
template <NamedText Entry>
TextStore WithText(Entry entry, const QString& text) {
    return WithText(SectionOf(entry), EntryNumber(entry), text);
}

QRect CursorRect(QLineEdit* edit) {
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT
  private slots:
    void selectorShowsEveryTypeWhole();
    void overviewShowsLongestFunctionWhole();
    void overviewLongTranslationHasToolTip();
    void systemTableShowsNamesAddressesAndInterfacesWhole_data();
    void systemTableShowsNamesAddressesAndInterfacesWhole();
    void systemTableLongTranslationHasToolTip();
    void captionOfTheCurvesShowsWhole();
    void headerFieldShows80Characters_data();
    void headerFieldShows80Characters();
};

void TextFitTest::selectorShowsEveryTypeWhole() {
    GuiHarness h;
    ConfigureEveryType(h);
    MainWindow w(h.Ctx(), h.events);
    QComboBox* s = w.Selector();
    QCOMPARE(s->count(), kInstallations);
    QStyleOptionComboBox option;
    option.initFrom(s);
    const QRect field =
        s->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, s);
    QStringList items;
    for (int k = 0; k < s->count(); ++k)
        items << s->itemText(k);
    QString longest;
    // The style draws the text one pixel inside the field on either side.
    QVERIFY2(Widest(QFontMetrics(s->font()), items, &longest) <= field.width() - 2, qPrintable(longest));
    QCOMPARE(longest, QStringLiteral("23   ") + h.T(InstallationTypeText(22)));
    // The unit and the caption keep their place to the right, inside the window.
    QVERIFY(w.UnitLabel()->geometry().left() > s->geometry().right());
    QVERIFY(w.CaptionLabel()->geometry().left() > w.UnitLabel()->geometry().right());
    QVERIFY(w.CaptionLabel()->geometry().right() < w.width());
    QVERIFY(!w.UnitLabel()->Elided());
}

void TextFitTest::overviewShowsLongestFunctionWhole() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    QTableWidget* o = w.Overview();
    const QFontMetrics metrics(o->font());
    // The longest name any controller can report, with its kind and code.
    int bestKind = 0, bestCode = 0, widest = -1;
    for (int kind = 0; kind < kUnconfiguredKind; ++kind) {
        for (int code = 0; code < (kind < 16 ? 16 : 10); ++code) {
            const int width =
                metrics.horizontalAdvance(ToQString(StepFunctionName(kind, code, h.Ctx().texts)));
            if (width > widest) {
                widest = width;
                bestKind = kind;
                bestCode = code;
            }
        }
    }
    h.Configure(5, bestKind);
    h.Ctx().selectedInstallation = 5;
    StatusRecord s;
    s.stepFunction = static_cast<std::uint8_t>(bestCode);
    s.batchNumber = 999;
    s.productNumber = 65535;
    h.SetStatus(5, s);
    w.RefreshOverview();
    QCOMPARE(o->item(2, 2)->text(), ToQString(StepFunctionName(bestKind, bestCode, h.Ctx().texts)));
    QVERIFY2(ShowsWhole(o, 2, 2), qPrintable(o->item(2, 2)->text()));
    QVERIFY(o->item(2, 2)->toolTip().isEmpty());
    // The names the issue saw cut short, and every label.
    for (const char* name : {"Trocknen schnell", "Trocknen langsam", "Intensivrauch"})
        QVERIFY2(metrics.horizontalAdvance(QString::fromUtf8(name)) < CellRoom(o, 2), name);
    for (int r = 0; r < kOverviewRows; ++r) {
        QVERIFY2(ShowsWhole(o, r, 1), qPrintable(o->item(r, 1)->text()));
        QVERIFY2(ShowsWhole(o, r, 2), qPrintable(o->item(r, 2)->text()));
    }
    // Still inside the room between the number displays and the graph.
    QVERIFY(o->geometry().left() > w.Display(0)->geometry().right());
    QVERIFY(o->geometry().right() < w.Graph()->geometry().left());
}

void TextFitTest::overviewLongTranslationHasToolTip() {
    GuiHarness h;
    const QString longName = QStringLiteral("Trocknung mit langsam steigender Kammertemperatur");
    h.Ctx().texts = WithText(kToka4700Functions.section, kToka4700Functions.Entry(0, 2), longName);
    h.Configure(0, 0);
    MainWindow w(h.Ctx(), h.events);
    StatusRecord s;
    s.stepFunction = 2;
    h.SetStatus(0, s);
    w.RefreshOverview();
    QTableWidget* o = w.Overview();
    QCOMPARE(o->item(2, 2)->text(), longName);
    QVERIFY(!ShowsWhole(o, 2, 2));
    QCOMPARE(o->item(2, 2)->toolTip(), longName);
    // Back to a short name: no tool tip.
    s.stepFunction = 1;
    h.SetStatus(0, s);
    w.RefreshOverview();
    QVERIFY(o->item(2, 2)->toolTip().isEmpty());
}

void TextFitTest::systemTableShowsNamesAddressesAndInterfacesWhole_data() {
    QTest::addColumn<int>("interfaceType");
    QTest::addColumn<QString>("network");
    for (int k = 0; k < 4; ++k) {
        QTest::addRow("interface %d", k) << k << "127.0.48";
        QTest::addRow("interface %d, plant network", k) << k << "192.168.48";
    }
}

void TextFitTest::systemTableShowsNamesAddressesAndInterfacesWhole() {
    QFETCH(int, interfaceType);
    QFETCH(QString, network);
    GuiHarness h;
    h.Ctx().settings.network = network.toStdString();  // shown only
    ConfigureEveryType(h, interfaceType);
    h.Configure(23, 22, 3);  // the gateway's address is the longest
    SystemPage page(h.Ctx(), h.events);
    QTableWidget* t = page.Table();
    for (int r = 0; r < kInstallations; ++r) {
        for (int c = 1; c < kSystemTableColumns; ++c) {
            QVERIFY2(ShowsWhole(t, r, c), qPrintable(t->item(r, c)->text()));
            QVERIFY(t->item(r, c)->toolTip().isEmpty());
        }
    }
    QCOMPARE(t->item(23, 7)->text(), h.T(InterfaceText(3)));
    // Table, indicators and buttons stay on the page, side by side.
    QVERIFY(page.Indicators()->geometry().left() > t->geometry().right());
    QVERIFY(page.SaveButton()->geometry().left() > page.Indicators()->geometry().right());
    QVERIFY(page.SaveButton()->geometry().right() < 1000);
}

void TextFitTest::systemTableLongTranslationHasToolTip() {
    GuiHarness h;
    const QString longName =
        QStringLiteral("ARCNET-Ethernet-Gateway für 24 Kanäle mit eigenem Netzteil und Anzeige");
    h.Ctx().texts = WithText(InterfaceText(3), longName);
    h.Configure(4, 1, 3);
    SystemPage page(h.Ctx(), h.events);
    QTableWidget* t = page.Table();
    QCOMPARE(t->item(4, 7)->text(), longName);
    QVERIFY(!ShowsWhole(t, 4, 7));
    QCOMPARE(t->item(4, 7)->toolTip(), longName);
    QVERIFY(page.SaveButton()->geometry().right() < 1000);
}

void TextFitTest::captionOfTheCurvesShowsWhole() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ShownTextLabel* caption = w.CaptionLabel();
    QCOMPARE(caption->FullText(),
             h.T(ContextText::Chamber) + " + " + h.T(ContextText::Core) + " + " + h.T(ContextText::Humidity));
    QVERIFY(!caption->Elided());
    QCOMPARE(caption->DrawnText(), caption->FullText());
    QVERIFY(QFontMetrics(caption->font()).horizontalAdvance(caption->FullText()) <=
            caption->contentsRect().width());
    const QPoint inside(5, caption->height() / 2);
    QHelpEvent ask(QEvent::ToolTip, inside, caption->mapToGlobal(inside));
    QCoreApplication::sendEvent(caption, &ask);
    QVERIFY(QToolTip::text().isEmpty());
    // Narrowed below its text, the label draws it elided and gives the whole text as a tool tip.
    caption->resize(60, caption->height());
    QVERIFY(caption->Elided());
    QVERIFY(caption->DrawnText().endsWith(QChar(0x2026)));
    QCoreApplication::sendEvent(caption, &ask);
    QCOMPARE(QToolTip::text(), caption->FullText());
    QToolTip::hideText();
}

void TextFitTest::headerFieldShows80Characters_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("capitals") << QString(80, QLatin1Char('N'));
    QTest::newRow("digits") << QString(80, QLatin1Char('8'));
    QTest::newRow("a header") << QStringLiteral(
        "Fleischwaren Übermann GmbH & Co. KG - Räucherei Halle 2 - Chargenprotokolle 2024");
}

void TextFitTest::headerFieldShows80Characters() {
    QFETCH(QString, text);
    QCOMPARE(text.size(), 80);
    GuiHarness h;
    HeaderTextDialog d(h.Ctx());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QLineEdit* e = d.Edit();
    e->setText(text);
    // The edit decides how far it scrolls when it paints.
    e->setCursorPosition(0);
    e->repaint();
    const int start = CursorRect(e).center().x();
    e->setCursorPosition(80);
    e->repaint();
    const int end = CursorRect(e).center().x();
    // Had the edit scrolled to reach the end, the distance would be less than the text's width.
    QCOMPARE(end - start, e->fontMetrics().horizontalAdvance(text));
    QVERIFY(d.width() <= 1012);
}

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
