#pragma once

#include "reportapp/ReportApplication.h"

#include <string>

namespace vantrel::reportapp::local {

// Creates embedded report applications over one profile folder.
class LocalApplicationFactory : public ReportApplicationFactory {
public:
    // An empty profile folder stands for the user's home folder ($HOME).
    explicit LocalApplicationFactory(std::string profileFolder);

    // Throws ReportError when no profile folder is given and $HOME is not set.
    std::shared_ptr<ReportApplication> create() override;

private:
    std::string m_profileFolder;
};

} // namespace vantrel::reportapp::local
