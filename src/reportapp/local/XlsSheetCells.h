#pragma once

#include "reportapp/local/BiffBuffer.h"
#include "reportapp/local/ColumnFormat.h"
#include "reportapp/local/ResultRows.h"
#include "reportapp/local/SpillFile.h"
#include "reportapp/local/XlsColumnWidths.h"
#include "reportapp/local/XlsStringTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// The cell records of every sheet, a bold header row first on each, written one sheet
// after the other to a spill file while the string table fills, since BIFF8 wants the
// whole table before the first sheet; a row past what a sheet holds starts the next one.
// Numbers of a column with a declared format, and the ISO dates of a date column (as day
// numbers), take that column's XF; every other cell the plain one.
class XlsSheetCells {
public:
    static constexpr std::uint32_t kRowsPerSheet = 65536;
    // The workbook's XF records for plain cells and for the header.
    static constexpr std::uint16_t kCellXf = 15;
    static constexpr std::uint16_t kHeaderXf = 16;

    struct Part {
        std::uint64_t cellBytes = 0;
        std::uint32_t rows = 0;
    };

    // `formats` and `formatXfs` hold each column's format and the XF that shows it.
    XlsSheetCells(XlsStringTable& strings, const std::vector<std::string>& columns,
                  std::vector<ColumnFormat> formats, std::vector<std::uint16_t> formatXfs);

    void addRow(const std::vector<Cell>& cells);
    // Completes the last sheet; the spill file then holds every part in order.
    std::vector<Part> finish();
    SpillFile& spill() { return m_spill; }
    // Each column's width, in 1/256 of a digit's width.
    std::vector<std::uint16_t> widths() const { return m_widths.widths(m_formats); }

private:
    void addCell(const Cell& cell, std::size_t column);
    void textCell(std::size_t column, std::uint16_t xf, std::uint32_t text);
    void numberCell(std::size_t column, std::uint16_t xf, double value);
    void integerCell(std::size_t column, std::uint16_t xf, std::int64_t value);
    void startCell(std::uint16_t type, std::size_t column, std::uint16_t xf);
    void startSheet();
    void endSheet();
    void spillBuffer();

    XlsStringTable& m_strings;
    std::size_t m_columns;
    std::vector<std::uint32_t> m_header;
    std::vector<ColumnFormat> m_formats;
    std::vector<std::uint16_t> m_formatXfs;
    XlsColumnWidths m_widths;
    std::string m_shown;
    BiffBuffer m_buffer;
    SpillFile m_spill;
    std::uint64_t m_sheetStart = 0;
    std::uint32_t m_row = 0;
    std::vector<Part> m_parts;
};

} // namespace vantrel::reportapp::local
