/*
 * Decodes 8-bit text to UTF-8 through iconv, and finds the charset that the environment asks for.
 * A decoder keeps one iconv descriptor for its whole life; that descriptor carries state between
 * calls, so each text starts with a reset and two threads must not share a decoder.
 */
#include "env/TextDecoder.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdexcept>

namespace vantrel::env {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8
// iconv_open reports failure with this value and not with null.
const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

} // namespace

void TextDecoder::Closer::operator()(void* handle) const {
    iconv_close(handle);
}

TextDecoder::TextDecoder(const std::string& charset) : m_charset(charset) {
    iconv_t handle = iconv_open("UTF-8", charset.c_str());
    if (handle == kNoHandle)
        throw std::runtime_error("Cannot decode text in the charset \"" + charset +
                                 "\": " + std::strerror(errno));
    m_handle.reset(handle);
}

std::string TextDecoder::toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2 + 16);
    std::string buffer(4096, '\0');
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    // The call without buffers puts the descriptor back to its initial state, so nothing from an
    // earlier text affects this one.
    iconv(m_handle.get(), nullptr, nullptr, nullptr, nullptr);
    while (true) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        // Once the input is used up, one more call writes out what iconv still holds back; the
        // loop ends only when that succeeds.
        const bool flushing = inLeft == 0;
        const std::size_t done = flushing
                                     ? iconv(m_handle.get(), nullptr, nullptr, &outPtr, &outLeft)
                                     : iconv(m_handle.get(), &in, &inLeft, &outPtr, &outLeft);
        // errno is saved at once, before the append below can change it.
        const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buffer.data(), buffer.size() - outLeft);
        if (error == 0 && flushing)
            break;
        // E2BIG means the output buffer is full. Its content is already appended, so the next
        // round goes on with an empty one.
        if (error == 0 || error == E2BIG)
            continue;
        if (error == EILSEQ || error == EINVAL) {
            // An invalid or cut-off sequence: mark it and go on after its first byte.
            out.append(kReplacement);
            // Using up one byte here keeps the loop moving: in UTF-8, "a", the byte FF and "b"
            // become "a", U+FFFD, "b". When a flush fails there is no byte left to skip.
            if (inLeft > 0) {
                ++in;
                --inLeft;
            }
            iconv(m_handle.get(), nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        throw std::runtime_error("Cannot decode text in the charset \"" + m_charset +
                                 "\": " + std::strerror(error));
    }
    return out;
}

std::string TextDecoder::systemCharset() {
    // newlocale makes a separate object, so the program's own locale stays untouched. Environment
    // names the system does not know make it fail, and "C" steps in.
    locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (environment == static_cast<locale_t>(nullptr))
        environment = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    if (environment == static_cast<locale_t>(nullptr))
        return "ANSI_X3.4-1968";
    // The text is copied before freelocale, which may invalidate it.
    std::string charset = nl_langinfo_l(CODESET, environment);
    freelocale(environment);
    return charset;
}

} // namespace vantrel::env
