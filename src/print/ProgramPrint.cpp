/*
 * Prints a program in one font size, chosen so that its widest line suits the width of the page.
 * The text is composed once and measured at a reference height; from that come the final font, the
 * line height and the division into pages. Each page then repeats the head lines and continues
 * with the next rows. The result is the number of pages, or -1 when painting cannot begin.
 */
#include "print/ProgramPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "print/PrintArea.h"
#include "print/PrintFont.h"
#include "print/TabbedText.h"
#include "programs/ProgramPaging.h"
#include "protocols/ProtocolPaging.h"

namespace kalvent {

namespace {

// The stops are counted in font heights: a stop of 3 at a height of 40 pixels lies at 120.
std::vector<int> Scaled(const std::vector<int>& stops, int fontHeight) {
    std::vector<int> out;
    for (int s : stops)
        out.push_back(s * fontHeight);
    return out;
}

}  // namespace

int RenderProgram(QPagedPaintDevice& device, const ProgramPrintJob& job, const TextStore& texts) {
    const PrintArea area = PreparePrintArea(device, job.margins);
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    const int left = area.left, top = area.top, width = area.width, height = area.height;

    const ProgramPrintText text = ComposeProgramPrint(*job.program, texts, job.header, job.today);
    int widest = 0;
    {
        // Metrics are taken for the device, as its resolution differs from the screen's.
        const QFontMetrics measure(PrintFont(kProgramMeasureHeight), &device);
        const TabbedText plain(measure);
        for (const auto& line : text.head)
            widest = std::max(widest, plain.Width(QString::fromStdU16String(line)));
        for (const auto& row : text.rows)
            widest = std::max(widest, plain.Width(QString::fromStdU16String(row)));
    }
    const int fontHeight = ProgramFontHeight(width, widest);
    const QFont font = PrintFont(fontHeight);
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int textHeight = metrics.height();
    const ProgramPaging paging = PageProgram(height, textHeight, static_cast<int>(text.rows.size()));

    std::vector<TabbedText> headLayouts;
    // Each head line has its own tab stops and so its own layout, while the rows share one.
    for (int k = 0; k < kProgramHeadLines; ++k)
        headLayouts.emplace_back(metrics, Scaled(ProgramTabStops(k), fontHeight));
    const TabbedText rowLayout(metrics, Scaled(ProgramRowTabStops(), fontHeight));

    // A program without rows still gets one page with its head.
    const int pages = std::max(paging.pages, 1);
    std::size_t next = 0;
    for (int page = 1; page <= pages; ++page) {
        // The first page exists once painting has begun; a call for it would leave a blank sheet
        // in front.
        if (page > 1)
            device.newPage();
        for (int k = 0; k < kProgramHeadLines; ++k) {
            // The first head line holds the page number and is composed anew for each page; the
            // composed text's own first line serves only for measuring.
            const std::u16string line = k == 0 ? ProgramPageLine(texts, job.header, page, paging.pages)
                                               : text.head[static_cast<std::size_t>(k)];
            headLayouts[static_cast<std::size_t>(k)].Draw(painter, left, ProgramLineY(top, textHeight, k),
                                                          QString::fromStdU16String(line));
        }
        // `next` runs on across pages: 25 rows at 10 a page are drawn as 10, 10 and 5.
        for (int k = 0; k < paging.rowsPerPage && next < text.rows.size(); ++k)
            rowLayout.Draw(painter, left, ProgramLineY(top, textHeight, kProgramHeadLines + k),
                           QString::fromStdU16String(text.rows[next++]));
    }
    painter.end();
    return pages;
}

}  // namespace kalvent
