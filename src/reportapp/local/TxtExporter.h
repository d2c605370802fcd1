#pragma once

#include "reportapp/local/ResultRows.h"

namespace vantrel::reportapp::local {

// Tab-separated UTF-8 text: a header row of column names, then one line per row, each line
// ended by CR LF; tabs and line breaks inside values become blanks, NULL is empty.
class TxtExporter : public DocumentExporter {
public:
    void writeOpened(const ExportContent& content, FileHandle file,
                     const std::string& path) override;
};

} // namespace vantrel::reportapp::local
