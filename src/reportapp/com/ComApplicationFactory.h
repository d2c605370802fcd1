#pragma once

#include "reportapp/ReportApplication.h"

#include <cstdint>
#include <string>

namespace vantrel::reportapp::com {

// Creates the installed report application through its ProgID, from the multithreaded
// apartment unless the calling thread is in a single-threaded one, with a class context
// that admits in-process and local servers.
class ComApplicationFactory : public ReportApplicationFactory {
public:
    std::shared_ptr<ReportApplication> create() override;
};

// Why the application could not be created, for a person: an application that is not installed
// or not registered is said in words with the code's name and number after them.
std::string cannotCreateReason(std::uint32_t hr);

} // namespace vantrel::reportapp::com
