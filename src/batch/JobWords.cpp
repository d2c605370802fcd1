/*
 * Holds the words of each choice in constant tables and compares words without regard to ASCII
 * letter case. The wordsOf specialisations hand out spans over these tables, and choiceOf, wordOf
 * and wordList in the header loop over them, so a word added to a table is at once parsed, printed
 * and listed.
 */
#include "batch/JobWords.h"

#include <algorithm>

namespace vantrel::batch {
namespace {

constexpr Word<OutputFormat> kFormats[] = {
    {OutputFormat::Excel, "Excel"},
    {OutputFormat::PDF, "PDF"},
    {OutputFormat::RTF, "RTF"},
    {OutputFormat::TXT, "TXT"},
};
constexpr Word<LogonType> kLogonTypes[] = {
    {LogonType::Universe, "Universe"},
    {LogonType::FreehandSQL, "FreehandSQL"},
};
constexpr Word<AffixKind> kAffixKinds[] = {
    {AffixKind::Date, "Date"},
    {AffixKind::DateTime, "DateTime"},
};
constexpr Word<AffixPlace> kAffixPlaces[] = {
    {AffixPlace::Before, "Before"},
    {AffixPlace::After, "After"},
};
constexpr Word<reportapp::Engine> kEngines[] = {
    {reportapp::Engine::Local, "local"},
    {reportapp::Engine::Com, "com"},
};

// Leaves bytes outside A to Z as they are, so the result does not depend on the locale.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

template <> std::span<const Word<OutputFormat>> wordsOf<OutputFormat>() {
    return kFormats;
}
template <> std::span<const Word<LogonType>> wordsOf<LogonType>() {
    return kLogonTypes;
}
template <> std::span<const Word<AffixKind>> wordsOf<AffixKind>() {
    return kAffixKinds;
}
template <> std::span<const Word<AffixPlace>> wordsOf<AffixPlace>() {
    return kAffixPlaces;
}
template <> std::span<const Word<reportapp::Engine>> wordsOf<reportapp::Engine>() {
    return kEngines;
}

bool sameWord(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

} // namespace vantrel::batch
