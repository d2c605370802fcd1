#pragma once

#include "reportapp/local/ResultRows.h"

#include <string>
#include <string_view>

namespace vantrel::reportapp::local {

// An RTF document: the title, the prompts with their values, and the rows as a table whose
// bold header row repeats on every page; written row by row.
class RtfExporter : public DocumentExporter {
public:
    void write(const ExportContent& content, const std::string& path) override;

    // Appends UTF-8 text as RTF text: control characters escaped, everything beyond ASCII
    // as \uN? with N a signed 16-bit UTF-16 code unit.
    static void appendText(std::string& out, std::string_view utf8);
};

} // namespace vantrel::reportapp::local
