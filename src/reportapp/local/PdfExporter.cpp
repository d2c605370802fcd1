#include "reportapp/local/PdfExporter.h"

#include <stdexcept>

namespace vantrel::reportapp::local {

void PdfExporter::write(const ExportContent&, const std::string& path) {
    throw std::runtime_error("Cannot write \"" + path + "\": this export is not built yet");
}

} // namespace vantrel::reportapp::local
