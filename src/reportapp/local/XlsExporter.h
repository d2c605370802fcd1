#pragma once

#include "reportapp/local/ResultRows.h"

namespace vantrel::reportapp::local {

class XlsExporter : public DocumentExporter {
public:
    void write(const ExportContent& content, const std::string& path) override;
};

} // namespace vantrel::reportapp::local
