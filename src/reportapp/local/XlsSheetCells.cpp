/*
 * Turns rows into BIFF cell records that collect in a memory buffer and move to the spill file in
 * chunks. Texts go to the shared string table, and their cells hold just the index it returns. The
 * constructor opens the first sheet, addRow opens further ones when a sheet is full, and finish
 * must come after the last row, because it closes the last sheet and returns the parts by which a
 * reader of the spill file can tell the sheets apart.
 */
#include "reportapp/local/XlsSheetCells.h"

#include <algorithm>
#include <cmath>

namespace vantrel::reportapp::local {

namespace {

constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kBlank = 0x0201;
// Integers beyond 2^53 lose digits as a double, so they are kept as text.
constexpr std::int64_t kExactIntegers = std::int64_t{1} << 53;
constexpr std::size_t kSpillChunk = 1 << 16;

} // namespace

XlsSheetCells::XlsSheetCells(XlsStringTable& strings, const std::vector<std::string>& columns,
                             std::vector<ColumnFormat> formats,
                             std::vector<std::uint16_t> formatXfs)
    : m_strings(strings), m_columns(columns.size()), m_formats(std::move(formats)),
      m_formatXfs(std::move(formatXfs)), m_widths(columns) {
    // addCell indexes both lists by column without a check, so they are brought to the column
    // count; columns without an XF get the plain one.
    m_formats.resize(m_columns);
    m_formatXfs.resize(m_columns, kCellXf);
    // Header names enter the table once, and each sheet's header row reuses these indexes.
    for (const std::string& name : columns) {
        m_header.push_back(strings.add(name));
    }
    startSheet();
}

void XlsSheetCells::addRow(const std::vector<Cell>& cells) {
    // The header counts as a row, so a sheet takes 65535 data rows and the highest row index,
    // 65535, still fits the record's 16-bit field.
    if (m_row == kRowsPerSheet) {
        endSheet();
        startSheet();
    }
    // Cells past the last column are dropped; a shorter row leaves its remaining columns without
    // records.
    const std::size_t count = std::min(cells.size(), m_columns);
    for (std::size_t column = 0; column < count; ++column) {
        addCell(cells[column], column);
    }
    ++m_row;
    if (m_buffer.size() >= kSpillChunk) {
        spillBuffer();
    }
}

std::vector<XlsSheetCells::Part> XlsSheetCells::finish() {
    // Without any rows this still gives one part, holding just the header row.
    endSheet();
    return m_parts;
}

void XlsSheetCells::addCell(const Cell& cell, std::size_t column) {
    const ColumnFormat& format = m_formats[column];
    // Widths see every cell before its record type is chosen, including those that end up as text.
    m_widths.add(column, cell, format);
    const std::uint16_t numberXf =
        format.kind() == ColumnFormat::Kind::Number ? m_formatXfs[column] : kCellXf;
    if (format.kind() == ColumnFormat::Kind::Date && cell.type == Cell::Type::Text) {
        if (const std::optional<double> day = format.daySerial(cell)) {
            numberCell(column, m_formatXfs[column], *day);
        } else {
            // Days before a spreadsheet's first keep the column's order as text.
            textCell(column, kCellXf, m_strings.add(std::string(format.text(cell, m_shown))));
        }
        return;
    }
    switch (cell.type) {
    case Cell::Type::Null:
        startCell(kBlank, column, kCellXf);
        m_buffer.endRecord();
        break;
    case Cell::Type::Integer:
        if (cell.integer >= -kExactIntegers && cell.integer <= kExactIntegers) {
            integerCell(column, numberXf, cell.integer);
        } else {
            // Shown as the documents show it, since a number cell would lose digits.
            textCell(column, kCellXf, m_strings.add(std::string(format.text(cell, m_shown))));
        }
        break;
    case Cell::Type::Real:
        // Infinities and NaN have no number cell form, so their own text is stored.
        if (std::isfinite(cell.real)) {
            numberCell(column, numberXf, cell.real);
        } else {
            textCell(column, kCellXf, m_strings.add(cell.text));
        }
        break;
    case Cell::Type::Text:
        textCell(column, kCellXf, m_strings.add(cell.text));
        break;
    }
}

void XlsSheetCells::startCell(std::uint16_t type, std::size_t column, std::uint16_t xf) {
    m_buffer.beginRecord(type);
    m_buffer.u16(static_cast<std::uint16_t>(m_row));
    m_buffer.u16(static_cast<std::uint16_t>(column));
    m_buffer.u16(xf);
}

void XlsSheetCells::textCell(std::size_t column, std::uint16_t xf, std::uint32_t text) {
    startCell(kLabelSst, column, xf);
    m_buffer.u32(text);
    m_buffer.endRecord();
}

void XlsSheetCells::numberCell(std::size_t column, std::uint16_t xf, double value) {
    startCell(kNumber, column, xf);
    m_buffer.f64(value);
    m_buffer.endRecord();
}

// Small integers fit an RK value: 30 bits shifted left by two and flagged as an integer.
void XlsSheetCells::integerCell(std::size_t column, std::uint16_t xf, std::int64_t value) {
    // The signed 30-bit range. For example, 5 is stored as 5 * 4 + 2 = 22, and -1 as 0xFFFFFFFE;
    // the cast to unsigned keeps the shift of negative values well defined. Integers outside it
    // become doubles, which are exact because addCell lets none past 2^53 through.
    if (value >= -(std::int64_t{1} << 29) && value < (std::int64_t{1} << 29)) {
        startCell(kRk, column, xf);
        m_buffer.u32((static_cast<std::uint32_t>(value) << 2) | 0x2);
        m_buffer.endRecord();
    } else {
        numberCell(column, xf, static_cast<double>(value));
    }
}

void XlsSheetCells::startSheet() {
    // Counts bytes still in the buffer too, so the start is right whether or not they have been
    // spilled.
    m_sheetStart = m_spill.size() + m_buffer.size();
    m_row = 0;
    for (std::size_t column = 0; column < m_columns; ++column) {
        textCell(column, kHeaderXf, m_header[column]);
    }
    m_row = 1;
}

void XlsSheetCells::endSheet() {
    // Spilling comes first: the part's size is taken from the spill file alone, and the next
    // sheet's records must not mix with this one's.
    spillBuffer();
    m_parts.push_back({m_spill.size() - m_sheetStart, m_row});
}

void XlsSheetCells::spillBuffer() {
    m_spill.append(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

} // namespace vantrel::reportapp::local
