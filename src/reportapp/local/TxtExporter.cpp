/*
 * Streams the rows to one text file, holding none of them itself: the header goes out first, then
 * the callback given to forEachRow writes each row as it arrives. Both pass their values through
 * writeField, so the only tabs and line breaks in the file are the separators written here.
 */
#include "reportapp/local/TxtExporter.h"

#include "reportapp/local/OutputFile.h"

#include <algorithm>

namespace vantrel::reportapp::local {
namespace {

// Copies the text with its tabs and line breaks turned into blanks, in one pass.
void writeField(OutputFile& out, std::string_view text) {
    while (!text.empty()) {
        // A value longer than kRoomLimit goes out in several pieces, since each request for room
        // stays within that limit.
        const std::size_t size = std::min(text.size(), OutputFile::kRoomLimit);
        char* to = out.room(size);
        for (std::size_t i = 0; i < size; ++i) {
            const char c = text[i];
            // One character in, one out: "a\r\nb" gets two blanks, so the room asked for matches
            // exactly.
            to[i] = c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
        }
        text.remove_prefix(size);
    }
}

} // namespace

void TxtExporter::writeOpened(const ExportContent& content, FileHandle file,
                              const std::string& path) {
    OutputFile out(path, std::move(file));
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
