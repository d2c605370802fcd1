#pragma once

#include "StandInWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::standin {

struct DocumentData {
    std::wstring path;
    std::wstring name;
    std::shared_ptr<VariableList> variables;
};

// What every object of one application shares.
struct ApplicationData {
    std::shared_ptr<VariableList> variables;
    std::vector<std::shared_ptr<DocumentData>> documents;
};

} // namespace vantrel::standin
