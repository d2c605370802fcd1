#pragma once

#include "reportapp/ReportVariable.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::reportapp {

// The variables of a document ("Variables") or of the application (ApplicationVariables).
class VariableCollection {
public:
    virtual ~VariableCollection() = default;

    // The enumeration: every variable, in the collection's order.
    virtual std::vector<std::shared_ptr<ReportVariable>> items() = 0;
    // "Add" (by name): the document's variable of that name.
    virtual std::shared_ptr<ReportVariable> add(const std::string& name) = 0;
    // VariableByName (id 0).
    virtual std::shared_ptr<ReportVariable> variableByName(const std::string& name) = 0;
};

} // namespace vantrel::reportapp
