/*
 * Device opens the memory buffer and creates the writer on the first call, and later calls return
 * the same writer. Commit ends the document and hands the gathered bytes to the file write;
 * without a writer it returns false and touches no file.
 */
#include "print/PdfOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <span>
#include <string>

#include "platform/FileIo.h"

namespace kalvent {

namespace {
constexpr int kPrinterResolution = 600;
}

PdfFile::PdfFile(std::filesystem::path path, const QString& title) : path_(std::move(path)), title_(title) {}

QPagedPaintDevice* PdfFile::Device() {
    if (writer_)
        return writer_.get();
    if (!pages_.open(QIODevice::WriteOnly))
        return nullptr;
    writer_ = std::make_unique<QPdfWriter>(&pages_);
    writer_->setResolution(kPrinterResolution);
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Millimeter));
    writer_->setTitle(title_);
    writer_->setCreator(QStringLiteral("Kalvent2"));
    return writer_.get();
}

bool PdfFile::Commit() {
    if (!writer_)
        return false;
    // The writer must go while the buffer is still open, as it writes the end of the document into
    // it.
    writer_.reset();  // ends the PDF
    pages_.close();
    const QByteArray& bytes = pages_.data();
    std::string error;
    return WriteFileDurably(
        path_, std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))), &error);
}

}  // namespace kalvent
