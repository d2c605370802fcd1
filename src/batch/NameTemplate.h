#pragma once

#include "batch/DateTokens.h"
#include "batch/TokenError.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::batch {

// What an output name template is filled from besides the dates.
struct TemplateFields {
    std::string name; // {name}: the document's name
    std::string file; // {file}: the report file's name without its extension
    // {prompt:NAME}: the value the report's prompt holds; none when it has no such prompt.
    std::function<std::optional<std::string>(const std::string& prompt)> prompt;
};

// The base name a template gives; throws TokenError for an unknown token or a prompt the
// report does not have.
std::string templateName(std::string_view text, const TemplateFields& fields,
                         const DateTokens& dates);

// Refuses a template that no report could fill: an unknown token, an empty prompt name,
// unbalanced braces (TokenError).
void checkNameTemplate(std::string_view text);

} // namespace vantrel::batch
