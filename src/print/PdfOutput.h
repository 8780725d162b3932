#pragma once

#include <QPdfWriter>
#include <QString>
#include <memory>

namespace kalvent {

// A PDF file of A4 pages at printer resolution (600 dots per inch), so that a PDF and a sheet from
// a laser printer share their layout; the page margins are the printing's own.
std::unique_ptr<QPdfWriter> NewPdfWriter(const QString& path, const QString& title);

}  // namespace kalvent
