#include "reportapp/local/XlsExporter.h"

#include <stdexcept>

namespace vantrel::reportapp::local {

void XlsExporter::write(const ExportContent&, const std::string& path) {
    throw std::runtime_error("Cannot write \"" + path + "\": this export is not built yet");
}

} // namespace vantrel::reportapp::local
