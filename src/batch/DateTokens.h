#pragma once

#include "batch/Clock.h"
#include "batch/TokenError.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::batch {

// The date tokens of prompt values and output names, all taken from one moment so that
// every report of a job sees the same dates: {today}, {yesterday}, {today-N}, {today+N},
// {month-start}, {month-end}, {prev-month-start}, {prev-month-end}, {prev-month},
// {year-start} and {prev-year}, each with an optional strftime format after a colon.
class DateTokens {
public:
    // The tokens for the user's help text, in the order above.
    static constexpr std::string_view kList =
        "{today} {yesterday} {today-N} {today+N} {month-start} {month-end} "
        "{prev-month-start} {prev-month-end} {prev-month} {year-start} {prev-year}";

    explicit DateTokens(const LocalDateTime& moment);

    // The text of a token without its braces ("prev-month-start:%d.%m.%Y"); none when it is
    // no date token. Throws TokenError for a format that is no date format.
    std::optional<std::string> resolve(std::string_view token) const;

    // A prompt value with its date tokens replaced and "{{", "}}" as braces; throws
    // TokenError naming a token that is unknown or malformed.
    std::string expand(std::string_view text) const;

private:
    LocalDateTime m_moment;
};

} // namespace vantrel::batch
