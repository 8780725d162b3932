#include "print/ProtocolPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "print/PrintArea.h"
#include "print/PrintFont.h"
#include "print/TabbedText.h"
#include "protocols/ProtocolPaging.h"
#include "texts/MainTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

// The font of the first measure; only the ratio of its width to the page matters.
constexpr int kFontHeight = 100;

QString Latin1(const std::string& line) {
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

}  // namespace

int RenderProtocol(QPagedPaintDevice& device, const ProtocolPrintJob& job, const TextStore& texts) {
    const PrintProtocolText& text = *job.text;
    if (text.dataLines == 0)
        return 0;
    const PrintArea area = PreparePrintArea(device, job.margins);
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    const int left = area.left, top = area.top, width = area.width, height = area.height;

    const QFont font = PrintFont(kFontHeight);
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const TabbedText layout(metrics);

    // The widest of the header line, the head as read and the selected lines fills the width.
    const QString header = QString::fromStdU16String(job.header);
    int widest = layout.Width(header);
    for (const auto& line : text.head)
        widest = std::max(widest, layout.Width(Latin1(line)));
    for (const auto& line : text.body)
        widest = std::max(widest, layout.Width(Latin1(line)));
    const double stretch =
        static_cast<double>(static_cast<long long>(100.0 * width / std::max(widest, 1))) / 100.0;

    const int selected = kProtocolPrintHead + static_cast<int>(text.body.size());
    // The measured text: the header line, the selected lines and the closing empty line.
    const int measured = (selected + 2) * metrics.lineSpacing();
    const ProtocolPaging paging = PageProtocol(height, selected, measured);
    // The first page holds the fixed lines and L - 7 data lines, one line more than L; the pitch
    // is narrowed where needed so that its last data line stays on the paper.
    const double pitch =
        std::min<double>(metrics.lineSpacing(), static_cast<double>(height) / (paging.linesPerPage + 1));

    const std::vector<int> sizes = ProtocolPageSizes(paging, static_cast<int>(text.body.size()));
    std::size_t next = 0;
    for (std::size_t page = 0; page < sizes.size(); ++page) {
        if (page > 0)
            device.newPage();
        std::vector<QString> lines{header,
                                   QString::fromStdU16String(FormatText(
                                       texts.Get(MainText::ProtocolPageLine), u"\t\t", job.grid,
                                       u"\t\t\t\t\t\t\t", static_cast<int>(page) + 1, paging.pages)),
                                   QString()};
        for (const auto& line : text.headBlock)
            lines.push_back(Latin1(line));
        for (int k = 0; k < sizes[page]; ++k)
            lines.push_back(Latin1(text.body[next++]));
        painter.save();
        painter.translate(left, top);
        painter.scale(stretch, 1.0);
        for (std::size_t k = 0; k < lines.size(); ++k)
            layout.Draw(painter, 0, static_cast<int>(static_cast<double>(k) * pitch), lines[k]);
        painter.restore();
    }
    painter.end();
    return paging.pages;
}

}  // namespace kalvent
