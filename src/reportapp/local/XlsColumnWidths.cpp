#include "reportapp/local/XlsColumnWidths.h"

#include <algorithm>
#include <cmath>

namespace vantrel::reportapp::local {
namespace {

constexpr std::size_t kTextLimit = XlsColumnWidths::kMaxChars + 1;

// East Asian ideographs, Hangul, full-width forms and emoji take two digits' room.
bool isWide(char32_t code) {
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFF60) || (code >= 0x1F300 && code <= 0x1FAFF) ||
           (code >= 0x20000 && code <= 0x3FFFD);
}

// The room a text takes in digits' widths, counted up to `limit`.
std::size_t roomOf(std::string_view text, std::size_t limit) {
    std::size_t room = 0;
    for (std::size_t at = 0; at < text.size() && room < limit;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        room += isWide(code) ? 2 : 1;
        at += length;
    }
    return room;
}

// The most characters the General format shows of a real whose own text is `text`: a plain
// decimal keeps at most 15 significant digits; for any other text, its own length.
std::size_t generalBound(std::string_view text) {
    std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    const std::size_t point = digits.find('.');
    if (point == std::string_view::npos || point == 0 || point > 15 ||
        digits.find_first_not_of("0123456789", point + 1) != std::string_view::npos ||
        digits.substr(0, point).find_first_not_of("0123456789") != std::string_view::npos)
        return text.size();
    std::size_t lead = 0; // zeros before the first significant digit
    while (lead < digits.size() && (digits[lead] == '0' || digits[lead] == '.'))
        ++lead;
    // Below 0.0001 the General format turns to an exponent.
    if (point == 1 && digits[0] == '0' && lead > 5)
        return text.size();
    const std::size_t significant = digits.size() - lead - (lead <= point ? 1 : 0);
    return significant > 15 ? text.size() - (significant - 15) : text.size();
}

} // namespace

XlsColumnWidths::XlsColumnWidths(const std::vector<std::string>& header)
    : m_chars(header.size(), 0), m_largest(header.size(), -1.0), m_negative(header.size(), false) {
    // A bold header is about a tenth wider than the same text in a plain cell.
    for (std::size_t column = 0; column < header.size(); ++column) {
        const std::size_t room = roomOf(header[column], kTextLimit);
        m_chars[column] = room + (room + 9) / 10;
    }
}

void XlsColumnWidths::add(std::size_t column, const Cell& cell, const ColumnFormat& format) {
    if (column >= m_chars.size())
        return;
    const bool number = cell.type == Cell::Type::Integer ||
                        (cell.type == Cell::Type::Real && std::isfinite(cell.real));
    if (number && format.kind() == ColumnFormat::Kind::Number) {
        const double value =
            cell.type == Cell::Type::Integer ? static_cast<double>(cell.integer) : cell.real;
        m_largest[column] = std::max(m_largest[column], std::fabs(value));
        m_negative[column] = m_negative[column] || value < 0;
        return;
    }
    if (format.daySerial(cell)) {
        m_chars[column] = std::max<std::size_t>(m_chars[column], format.code().size());
        return;
    }
    // A cell's shown text is never longer than its own text, which is cheap to look at
    // first: most cells of a column are no longer than the longest so far.
    if (cell.text.size() <= m_chars[column] ||
        (cell.type == Cell::Type::Real && generalBound(cell.text) <= m_chars[column]))
        return;
    if (cell.type == Cell::Type::Real || format.kind() == ColumnFormat::Kind::Date)
        addText(column, format.text(cell, m_shown));
    else
        addText(column, cell.text);
}

void XlsColumnWidths::addText(std::size_t column, std::string_view text) {
    if (text.size() > m_chars[column])
        m_chars[column] = std::max(m_chars[column], roomOf(text, kTextLimit));
}

std::vector<std::uint16_t> XlsColumnWidths::widths(const std::vector<ColumnFormat>& formats) const {
    std::vector<std::uint16_t> out;
    for (std::size_t column = 0; column < m_chars.size(); ++column) {
        std::size_t chars = m_chars[column];
        if (m_largest[column] >= 0 && column < formats.size()) {
            const double value = m_negative[column] ? -m_largest[column] : m_largest[column];
            std::string shown;
            const Cell largest{Cell::Type::Real, 0, value, {}};
            chars = std::max(chars, formats[column].text(largest, shown).size());
        }
        // A little room beside the text, as a spreadsheet's own fitting leaves.
        chars = std::clamp(chars + 1, kMinChars, kMaxChars);
        out.push_back(static_cast<std::uint16_t>(chars * 256));
    }
    return out;
}

} // namespace vantrel::reportapp::local
