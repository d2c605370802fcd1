#include "reportapp/ReportError.h"
#include "reportapp/local/ReportFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Feeds arbitrary bytes to the report-file loader: it must answer with a ReportError or a
// report, never crash, hang or leak.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/vantrel-fuzz-" + std::to_string(getpid()) + ".rep";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try {
        (void)vantrel::reportapp::local::ReportFile::load(path);
    } catch (const vantrel::reportapp::ReportError&) {
    }
    return 0;
}
