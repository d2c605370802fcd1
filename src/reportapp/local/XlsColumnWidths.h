#pragma once

#include "reportapp/local/ColumnFormat.h"
#include "reportapp/local/ResultRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// The width of each column of a workbook from the longest text it shows, the header's
// included, so names and numbers are not cut; a column of long texts stops at a width
// that still fits a screen.
class XlsColumnWidths {
public:
    static constexpr std::size_t kMinChars = 4;
    static constexpr std::size_t kMaxChars = 60;

    explicit XlsColumnWidths(const std::vector<std::string>& header);

    void add(std::size_t column, const Cell& cell, const ColumnFormat& format);
    // The widths in 1/256 of a digit's width, as COLINFO records take them.
    std::vector<std::uint16_t> widths(const std::vector<ColumnFormat>& formats) const;

private:
    void addText(std::size_t column, std::string_view text);

    std::vector<std::size_t> m_chars;
    // Formatted numbers grow with their size, so a column keeps its largest one only.
    std::vector<double> m_largest;
    std::vector<bool> m_negative;
    std::string m_shown;
};

} // namespace vantrel::reportapp::local
