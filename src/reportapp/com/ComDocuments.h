#pragma once

#include "reportapp/DocumentCollection.h"
#include "reportapp/com/DispatchObject.h"

namespace vantrel::reportapp::com {

// The application's documents, called by dispatch id.
class ComDocuments : public DocumentCollection {
public:
    explicit ComDocuments(DispatchObject object);

    std::shared_ptr<ReportDocument> openDocument(const std::string& path) override;

private:
    DispatchObject m_object;
};

} // namespace vantrel::reportapp::com
