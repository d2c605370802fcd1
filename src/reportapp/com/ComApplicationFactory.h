#pragma once

#include "reportapp/ReportApplication.h"

namespace vantrel::reportapp::com {

// Creates the installed report application through its ProgID, from the multithreaded
// apartment unless the calling thread is in a single-threaded one, with a class context
// that admits in-process and local servers.
class ComApplicationFactory : public ReportApplicationFactory {
public:
    std::shared_ptr<ReportApplication> create() override;
};

} // namespace vantrel::reportapp::com
