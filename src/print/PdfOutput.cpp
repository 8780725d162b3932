#include "print/PdfOutput.h"

#include <QPageLayout>
#include <QPageSize>

namespace kalvent {

namespace {
constexpr int kPrinterResolution = 600;
}

std::unique_ptr<QPdfWriter> NewPdfWriter(const QString& path, const QString& title) {
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setResolution(kPrinterResolution);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    writer->setTitle(title);
    writer->setCreator(QStringLiteral("Kalvent2"));
    return writer;
}

}  // namespace kalvent
