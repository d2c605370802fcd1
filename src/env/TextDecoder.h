#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vantrel::env {

// Converts 8-bit text in a charset to UTF-8; bytes that are not valid in the charset
// become U+FFFD, so no input makes it fail.
class TextDecoder {
public:
    // Throws std::runtime_error when the charset is unknown.
    explicit TextDecoder(const std::string& charset);

    std::string toUtf8(std::string_view bytes);

    // The charset of the environment's LC_CTYPE (LC_ALL, LC_CTYPE, LANG), whatever the
    // program's own locale is.
    static std::string systemCharset();

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> m_handle;
    std::string m_charset;
};

} // namespace vantrel::env
