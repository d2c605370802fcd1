/*
 * Cleans the document's name once in the constructor, then derives a name from it at each call of
 * next, which remembers what it has handed out.
 */
#include "reportapp/local/XlsSheetNames.h"

#include "reportapp/local/XlsText.h"

#include <algorithm>

namespace vantrel::reportapp::local {

namespace {

bool forbidden(char16_t c) {
    return c < 0x20 || c == u'\\' || c == u'/' || c == u'?' || c == u'*' || c == u'[' ||
           c == u']' || c == u':';
}

// A sheet name may not begin or end with an apostrophe either.
std::u16string guardApostrophes(std::u16string name) {
    if (!name.empty() && name.front() == u'\'') {
        name.front() = u'_';
    }
    if (!name.empty() && name.back() == u'\'') {
        name.back() = u'_';
    }
    return name;
}

// Names are compared without regard to ASCII case; other letters must match exactly.
std::u16string folded(const std::u16string& name) {
    std::u16string out = name;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char16_t c) { return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c; });
    return out;
}

} // namespace

XlsSheetNames::XlsSheetNames(const std::string& documentName) {
    // UTF-16 never needs more units than UTF-8 has bytes, so this limit leaves the cutting to
    // next.
    m_base = toXlsText(documentName, documentName.size());
    std::replace_if(m_base.begin(), m_base.end(), forbidden, u'_');
    if (m_base.empty()) {
        m_base = u"Sheet1";
    }
}

bool XlsSheetNames::used(const std::u16string& name) const {
    return std::find(m_used.begin(), m_used.end(), folded(name)) != m_used.end();
}

std::u16string XlsSheetNames::next() {
    std::u16string name;
    // A long name can collide with its own numbered form: 27 characters followed by " (2)" fill
    // all 31, and the second sheet's name comes out the same, so it moves on to " (3)".
    do {
        ++m_number;
        if (m_number == 1) {
            // The apostrophe check follows the cut, which may leave one at the end.
            name = guardApostrophes(cutXlsText(m_base, kMaxUnits));
        } else {
            const std::string digits = " (" + std::to_string(m_number) + ")";
            const std::u16string suffix(digits.begin(), digits.end());
            name = guardApostrophes(cutXlsText(m_base, kMaxUnits - suffix.size()) + suffix);
        }
    } while (used(name));
    m_used.push_back(folded(name));
    return name;
}

} // namespace vantrel::reportapp::local
