#include "env/Cms.h"
#include "env/TextDecoder.h"
#include "env/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace vantrel::env;

// Reads the input as a connection file in an 8-bit and a multi-byte charset and checks
// that the value GetCMS gives is a piece of a key line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static TextDecoder latin1("ISO-8859-1");
    static TextDecoder utf8("UTF-8");
    for (TextDecoder* decoder : {&latin1, &utf8}) {
        const std::string text = decoder->toUtf8(bytes);
        const std::string value = GetCMS(splitLines(text));
        if (value.find('=') != std::string::npos || value.find('\n') != std::string::npos)
            std::abort();
        if (!value.empty() && text.find(std::string(kCmsKey) + "=" + value) == std::string::npos)
            std::abort();
    }
    return 0;
}
