#include "jobfile/JobFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Feeds arbitrary bytes to the job-file reader, from memory: it must answer with a
// JobFileError or settings, never crash, hang or leak.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)vantrel::jobfile::JobFile::fromText("/fuzz/input.toml", text);
    } catch (const vantrel::jobfile::JobFileError&) {
    }
    return 0;
}
