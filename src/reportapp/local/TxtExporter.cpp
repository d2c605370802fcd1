#include "reportapp/local/TxtExporter.h"

#include "reportapp/local/OutputFile.h"

namespace vantrel::reportapp::local {
namespace {

void writeField(OutputFile& out, const std::string& text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\r' || c == '\n') {
            out.write(std::string_view(text).substr(start, i - start));
            out.write(' ');
            start = i + 1;
        }
    }
    out.write(std::string_view(text).substr(start));
}

} // namespace

void TxtExporter::write(const ExportContent& content, const std::string& path) {
    OutputFile out(path);
    const auto& columns = content.rows.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i)
            out.write('\t');
        writeField(out, columns[i]);
    }
    out.write("\r\n");
    content.rows.forEachRow([&](const std::vector<Cell>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                out.write('\t');
            writeField(out, cells[i].text);
        }
        out.write("\r\n");
    });
    out.close();
}

} // namespace vantrel::reportapp::local
