#pragma once

#include "reportapp/local/ColumnFormat.h"
#include "reportapp/local/FileHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// One value of a result row as SQLite typed it; `text` always holds its text form
// (empty for NULL), so text exporters need not look at the type.
struct Cell {
    enum class Type { Null, Integer, Real, Text };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// The rows of a report's last refresh, streamed in order so an export never needs them
// all in memory at once.
class ResultRows {
public:
    virtual ~ResultRows() = default;

    virtual const std::vector<std::string>& columns() const = 0;
    virtual std::uint64_t rowCount() const = 0;
    // Calls visit once per row, in order; the cells are valid only during the call.
    virtual void forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const = 0;
};

// What an exported document shows: the title, the prompts with their values, the rows, how
// each column of them shows, and the date and time of the run that exported it (as its
// footer shows it; empty shows none).
struct ExportContent {
    std::string documentName;
    std::string title;
    std::vector<std::pair<std::string, std::string>> prompts; // name, value, in document order
    const ResultRows& rows;
    std::vector<ColumnFormat> formats = {}; // by column; General for a column past its end

    const ColumnFormat& format(std::size_t column) const {
        static const ColumnFormat general;
        return column < formats.size() ? formats[column] : general;
    }
    std::string runDateTime = {};
};

// Writes one format to exactly the given path (the caller writes to a temporary path and
// renames it into place); throws std::runtime_error naming the path and the cause.
class DocumentExporter {
public:
    virtual ~DocumentExporter() = default;

    void write(const ExportContent& content, const std::string& path) {
        writeOpened(content, FileHandle(), path);
    }
    // The same into the file at `path`, created empty and open as `file`, which the exporter
    // takes over; an empty `file` has the exporter create the file at `path` itself.
    virtual void writeOpened(const ExportContent& content, FileHandle file,
                             const std::string& path) = 0;
};

} // namespace vantrel::reportapp::local
