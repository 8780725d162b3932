/*
 * Prints one batch report on a single page, working downwards with a running y position.
 * ReportLines supplies the figures as pairs of key and text; the unit and verdict are picked out
 * first, and the pairs that have a label here become the table. The chart takes the height that is
 * left, so a longer table makes it smaller. All heights are multiples of one line unit, a sixtieth
 * of the printable height.
 */
#include "print/ReportPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <map>

#include "print/PrintArea.h"
#include "print/ReportChart.h"

namespace kalvent {

namespace {

// 15 mm all round: a report is filed in a binder, whatever the protocol print margins are.
constexpr int kReportMargin = 1500;

// The labels of the figures on the page; keys without a label are not printed.
const std::map<std::string, QString>& Labels() {
    // Built on the first call and then only searched by key, so the order here has no effect: rows
    // appear in the order ReportLines gives them. The leading blanks of the last label indent it
    // below the line count it belongs to.
    static const std::map<std::string, QString> labels{
        {"installation", QStringLiteral("Anlage")},
        {"program", QStringLiteral("Programm")},
        {"program_name", QStringLiteral("Bezeichnung")},
        {"batch", QStringLiteral("Batch")},
        {"product", QStringLiteral("Produkt")},
        {"batch_counter", QStringLiteral("Charge")},
        {"start", QStringLiteral("Beginn")},
        {"end", QStringLiteral("Ende")},
        {"duration_minutes", QStringLiteral("Dauer (Min)")},
        {"data_lines", QStringLiteral("Datenzeilen")},
        {"core_max", QStringLiteral("Kerntemperatur max.")},
        {"core_target", QStringLiteral("Kerntemperatur Ziel")},
        {"hold_minutes", QStringLiteral("Haltezeit Soll (Min)")},
        {"minutes_at_target", QStringLiteral("Minuten am Ziel")},
        {"p_value", QStringLiteral("P-Wert")},
        {"p_reference", QStringLiteral("P-Wert Bezug")},
        {"p_min", QStringLiteral("P-Wert gefordert")},
        {"gaps", QStringLiteral("Lücken (Min fehlen)")},
        {"gap_count", QStringLiteral("Lücken (Anzahl)")},
        {"unusable_lines", QStringLiteral("Unbrauchbare Zeilen")},
        {"unusable", QStringLiteral("  nicht verwendet")},
    };
    return labels;
}

// These keys get the temperature unit appended to their value; a new temperature figure needs an
// entry here as well as a label.
bool IsTemperature(const std::string& key) {
    return key == "core_max" || key == "core_target";
}

}  // namespace

// Both pointers in the page must be set and stay valid during the call; they are used without a
// test. No new page is ever started, so everything has to fit by the heights chosen below.
bool RenderReport(QPagedPaintDevice& device, const ReportPage& page) {
    const PrintArea area =
        PreparePrintArea(device, {kReportMargin, kReportMargin, kReportMargin, kReportMargin});
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const std::vector<ReportLine> lines = ReportLines(*page.batch, *page.figures, page.fahrenheit);
    QString unit, verdict;
    // A separate pass, because the unit is needed for table rows that may come before it in the
    // list. Neither key has a label, so the table loop skips both.
    for (const auto& [key, value] : lines) {
        if (key == "unit")
            unit = QString::fromStdString(value);
        else if (key == "verdict")
            verdict = QString::fromStdString(value);
    }

    // Text sizes follow the page, so a printer of any resolution gets the same page.
    const int line = area.height / 60;
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(line * 3 / 4);
    QFont bold = font;
    bold.setBold(true);
    QFont title = bold;
    title.setPixelSize(line * 5 / 4);

    int y = area.top;
    // Title and header text share one rectangle, aligned to opposite sides, so y moves on only
    // once for both.
    painter.setFont(title);
    painter.drawText(QRect(area.left, y, area.width, line * 2), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Chargenbericht"));
    painter.setFont(font);
    painter.drawText(QRect(area.left, y, area.width, line * 2), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdU16String(page.header));
    y += line * 2;
    painter.drawLine(area.left, y, area.left + area.width, y);
    y += line / 2;

    // The verdict first and large: it is what the page is signed for.
    const bool met = page.figures->verdict == Verdict::Met;
    const QColor verdictColour = page.figures->verdict == Verdict::NoCriteria ? QColor(90, 90, 90)
                                 : met                                        ? QColor(0, 110, 0)
                                                                              : QColor(180, 0, 0);
    painter.setFont(title);
    painter.setPen(verdictColour);
    painter.drawText(QRect(area.left, y, area.width, line * 2), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Urteil: ") + verdict);
    painter.setPen(Qt::black);
    y += line * 5 / 2;

    // Head and figures in two columns of label and value.
    painter.setFont(font);
    const int columnWidth = area.width / 2;
    const int labelWidth = columnWidth * 11 / 20;
    std::vector<std::pair<QString, QString>> rows;
    for (const auto& [key, value] : lines) {
        const auto it = Labels().find(key);
        if (it == Labels().end())
            continue;
        QString text = QString::fromStdString(value);
        // A dash stands alone, without a unit behind it.
        if (IsTemperature(key) && value != "-")
            text += QStringLiteral(" ") + unit;
        rows.emplace_back(it->second, text);
    }
    // Rounding up puts the odd row on the left, so the left column is never the shorter one and
    // its height can move y past both. With 21 rows, half is 11: rows 0 to 10 go left, 11 to 20
    // right.
    const int half = static_cast<int>((rows.size() + 1) / 2);
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        const int column = k < half ? 0 : 1;
        const int row = k < half ? k : k - half;
        const int x = area.left + column * columnWidth;
        const int ry = y + row * line;
        painter.setFont(bold);
        painter.drawText(QRect(x, ry, labelWidth, line), Qt::AlignLeft | Qt::AlignVCenter, rows[k].first);
        painter.setFont(font);
        painter.drawText(QRect(x + labelWidth, ry, columnWidth - labelWidth, line),
                         Qt::AlignLeft | Qt::AlignVCenter, rows[k].second);
    }
    y += half * line + line;

    // The chart fills the rest of the page above a legend line.
    painter.setFont(font);
    const int bottom = area.top + area.height;
    // With a line of 100, a height of 6000 and 11 table rows, y has moved 1700 down and the chart
    // gets 6000 - 1700 - 200 = 4100. The minimum of four lines keeps the height positive when the
    // table is very long.
    const QRect chart(area.left, y, area.width, std::max(bottom - y - line * 2, line * 4));
    // The chart measures its margins with the font set above, and it restores the painter
    // afterwards, so the legend is again drawn in black with that font.
    DrawBatchChart(painter, chart, page.batch->samples, page.fahrenheit);
    // Two lines' room below the chart: the legend wraps rather than run off the page.
    painter.drawText(QRect(area.left, bottom - line * 2, area.width, line * 2),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QStringLiteral("rot Kammer, blau Kern, grün Feuchte (rechte Skala); Soll gestrichelt; "
                                    "Schrittwechsel punktiert; schraffiert: Lücke, Minuten ohne Datenzeile"));
    // A failure while closing the painter is reported like one at the start.
    return painter.end();
}

}  // namespace kalvent
