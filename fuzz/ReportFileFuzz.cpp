#include "reportapp/ReportError.h"
#include "reportapp/local/ReportFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Feeds arbitrary bytes to the report-file loader, from memory: it must answer with a
// ReportError or a report, never crash, hang or leak.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)vantrel::reportapp::local::ReportFile::fromText("/fuzz/input.rep", text);
    } catch (const vantrel::reportapp::ReportError&) {
    }
    return 0;
}
