#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>
#include <string_view>

namespace vantrel::reportapp::com {

// Owns one BSTR: a length-prefixed UTF-16 text allocated by the system.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view utf8);
    ~Bstr();

    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept;
    Bstr& operator=(Bstr&& other) noexcept;

    // Takes over a BSTR that the caller already owns.
    static Bstr attach(BSTR text);

    BSTR get() const { return m_text; }
    // Frees the current text and gives the slot for an out parameter.
    BSTR* put();
    // The slot itself, text kept, for a callee that may replace the text in place.
    BSTR* slot() { return &m_text; }
    // Hands the text over to a new owner.
    BSTR release();
    std::string toUtf8() const;

private:
    BSTR m_text = nullptr;
};

// The UTF-8 text of a BSTR someone else owns; a null BSTR is the empty text.
std::string bstrToUtf8(BSTR text);

} // namespace vantrel::reportapp::com
