#pragma once

#include "reportapp/local/ResultRows.h"

#include <string>
#include <string_view>

namespace vantrel::reportapp::local {

// An RTF document laid out as the PDF is: the title, the prompts with their values, the rows
// in tables of at most 250, each led by the bold header row marked to repeat on every page,
// columns sized from their content, and the run's date and "Page N of M" in the footer.
class RtfExporter : public DocumentExporter {
public:
    void writeOpened(const ExportContent& content, FileHandle file,
                     const std::string& path) override;

    // Appends UTF-8 text as RTF text: control characters escaped, characters of code page
    // 1252 beyond ASCII as \'hh, everything else beyond ASCII as \uN? with N a signed 16-bit
    // UTF-16 code unit.
    static void appendText(std::string& out, std::string_view utf8);
};

} // namespace vantrel::reportapp::local
