#pragma once

#include "batch/JobSpec.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::batch {

// One word of a choice's table: the value and its spelling.
template <typename Choice> struct Word {
    Choice value;
    std::string_view text;
};

// The table of a choice's words, in the order lists show them. A value without a word (the
// affix kind None) is in no table.
template <typename Choice> std::span<const Word<Choice>> wordsOf();
template <> std::span<const Word<OutputFormat>> wordsOf<OutputFormat>();
template <> std::span<const Word<LogonType>> wordsOf<LogonType>();
template <> std::span<const Word<AffixKind>> wordsOf<AffixKind>();
template <> std::span<const Word<AffixPlace>> wordsOf<AffixPlace>();
template <> std::span<const Word<reportapp::Engine>> wordsOf<reportapp::Engine>();

// True when two words are equal without regard to ASCII letter case.
bool sameWord(std::string_view a, std::string_view b);

// The value a word names, read without regard to letter case; none outside the table.
template <typename Choice> std::optional<Choice> choiceOf(std::string_view text) {
    for (const Word<Choice>& word : wordsOf<Choice>())
        if (sameWord(word.text, text))
            return word.value;
    return std::nullopt;
}

// The value's word in its table's spelling; empty for a value that has none.
template <typename Choice> std::string wordOf(Choice value) {
    for (const Word<Choice>& word : wordsOf<Choice>())
        if (word.value == value)
            return std::string(word.text);
    return {};
}

// The table's words joined by the separator: "Excel|PDF|RTF|TXT", "Excel, PDF, RTF, TXT".
template <typename Choice> std::string wordList(std::string_view separator) {
    std::string list;
    for (const Word<Choice>& word : wordsOf<Choice>()) {
        if (!list.empty())
            list += separator;
        list += word.text;
    }
    return list;
}

} // namespace vantrel::batch
