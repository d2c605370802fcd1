/*
 * Fills an output name template by giving expandTokens a resolver that tries the report's own
 * fields first and the date tokens last. Checking a template runs the same resolver on sample
 * fields, so a check and a real run know the same tokens.
 */
#include "batch/NameTemplate.h"

#include "batch/TokenText.h"

namespace vantrel::batch {
namespace {

constexpr std::string_view kPromptToken = "prompt:";

} // namespace

std::string templateName(std::string_view text, const TemplateFields& fields,
                         const DateTokens& dates) {
    return expandTokens(text, [&](std::string_view token) -> std::optional<std::string> {
        if (token == "name")
            return fields.name;
        if (token == "file")
            return fields.file;
        if (token.substr(0, kPromptToken.size()) == kPromptToken) {
            const std::string prompt(token.substr(kPromptToken.size()));
            if (prompt.empty())
                return std::nullopt;
            // {prompt:Year} looks up "Year"; a missing lookup function counts as a missing prompt.
            const std::optional<std::string> value =
                fields.prompt ? fields.prompt(prompt) : std::nullopt;
            if (!value)
                throw TokenError("{" + std::string(token) +
                                 "} names a prompt the report does not have");
            return value;
        }
        return dates.resolve(token);
    });
}

void checkNameTemplate(std::string_view text) {
    // Every prompt gets a value here, since the check has no report to ask which prompts exist.
    const TemplateFields any{"name", "file", [](const std::string&) { return "value"; }};
    templateName(text, any, DateTokens(LocalDateTime{}));
}

} // namespace vantrel::batch
