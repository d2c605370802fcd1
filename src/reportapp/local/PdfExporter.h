#pragma once

#include "reportapp/local/ResultRows.h"

namespace vantrel::reportapp::local {

// Writes a report as an A4 PDF: the title, the prompts with their values, then the rows as
// a table that runs across pages with its header and the page number on every page.
class PdfExporter : public DocumentExporter {
public:
    // The file must be open for reading as well, since the last step reads back the first.
    void writeOpened(const ExportContent& content, FileHandle file,
                     const std::string& path) override;
};

} // namespace vantrel::reportapp::local
