#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::reportapp::local {

struct Cell;

// How the cells of one column show in a document: a spreadsheet's General format unless
// the report file declares a number or date format for the column. Every exporter that
// shows text turns a cell into it here, so the formats agree across PDF, RTF and Excel.
class ColumnFormat {
public:
    enum class Kind { General, Number, Date };

    // The codes a report file may declare, for messages.
    static constexpr const char* kKnownCodes =
        "0, 0.0…, #,##0, #,##0.0…, 0%, 0.0…% (numbers) or yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy, "
        "dd/mm/yyyy (dates)";
    static constexpr const char* kIsoDateCode = "yyyy-mm-dd";

    ColumnFormat() = default;

    // The format of a known code; nothing for any other code.
    static std::optional<ColumnFormat> parse(std::string_view code);

    Kind kind() const { return m_kind; }
    // The code as declared; empty for General.
    const std::string& code() const { return m_code; }

    // The text a cell shows. Numbers without a declared format show at most 15 significant
    // digits; a text that is no ISO date (YYYY-MM-DD) shows as it is, also in a date column.
    // `scratch` holds the text when it is not the cell's own.
    std::string_view text(const Cell& cell, std::string& scratch) const;

    // A date column's ISO date text as a spreadsheet's day number (1900-03-01 is 61);
    // nothing for other cells, other columns and days before 1900-03-01.
    std::optional<double> daySerial(const Cell& cell) const;

private:
    enum class DateOrder { YearMonthDay, DayMonthYearDots, MonthDayYear, DayMonthYear };

    Kind m_kind = Kind::General;
    std::string m_code;
    int m_decimals = 0;
    bool m_thousands = false;
    bool m_percent = false;
    DateOrder m_order = DateOrder::YearMonthDay;
};

} // namespace vantrel::reportapp::local
