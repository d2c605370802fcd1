#pragma once

#include "reportapp/VariableCollection.h"
#include "reportapp/local/LocalVariable.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// The variables of a document or of the application, in their file order.
class LocalVariables : public VariableCollection {
public:
    // `owner` names the holder in failure descriptions, e.g. `report "Sales"`.
    explicit LocalVariables(std::string owner) : m_owner(std::move(owner)) {}

    void append(std::shared_ptr<LocalVariable> variable);

    std::vector<std::shared_ptr<ReportVariable>> items() override;
    // The variable of that name; a missing one is created, holding no prompt.
    std::shared_ptr<ReportVariable> add(const std::string& name) override;
    std::shared_ptr<ReportVariable> variableByName(const std::string& name) override;

    const std::vector<std::shared_ptr<LocalVariable>>& all() const { return m_variables; }

private:
    std::shared_ptr<LocalVariable> find(const std::string& name) const;

    std::string m_owner;
    std::vector<std::shared_ptr<LocalVariable>> m_variables;
};

} // namespace vantrel::reportapp::local
