#pragma once

#include "reportapp/ReportDocument.h"

#include <memory>
#include <string>

namespace vantrel::reportapp {

// The application's documents (ApplicationDocuments).
class DocumentCollection {
public:
    virtual ~DocumentCollection() = default;

    // OpenDocument (id 4) with the report file's full path.
    virtual std::shared_ptr<ReportDocument> openDocument(const std::string& path) = 0;
};

} // namespace vantrel::reportapp
