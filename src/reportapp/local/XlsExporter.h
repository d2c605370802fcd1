#pragma once

#include "reportapp/local/ResultRows.h"

namespace vantrel::reportapp::local {

// Writes the rows as a BIFF8 Excel workbook: one sheet named after the document, a bold
// header row, numbers as numbers, and rows past what a sheet holds on further sheets.
class XlsExporter : public DocumentExporter {
public:
    void writeOpened(const ExportContent& content, FileHandle file,
                     const std::string& path) override;
};

} // namespace vantrel::reportapp::local
