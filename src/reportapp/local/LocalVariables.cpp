/*
 * Keeps variables in the order they were added and finds them by exact name with a linear search.
 * Reading a missing name throws, while adding one creates it.
 */
#include "reportapp/local/LocalVariables.h"

#include "reportapp/ReportError.h"

namespace vantrel::reportapp::local {

// Does not look for duplicates; of two variables with one name, lookups give the first.
void LocalVariables::append(std::shared_ptr<LocalVariable> variable) {
    m_variables.push_back(std::move(variable));
}

std::vector<std::shared_ptr<ReportVariable>> LocalVariables::items() {
    // The list is a copy but the variables are shared, so setting a value through it changes the
    // collection's variable.
    return {m_variables.begin(), m_variables.end()};
}

std::shared_ptr<ReportVariable> LocalVariables::add(const std::string& name) {
    if (auto variable = find(name))
        return variable;
    // The name doubles as the parameter name, under which a document's refresh picks up the value.
    m_variables.push_back(std::make_shared<LocalVariable>(name, "", false, name));
    return m_variables.back();
}

std::shared_ptr<ReportVariable> LocalVariables::variableByName(const std::string& name) {
    if (auto variable = find(name))
        return variable;
    throw ReportError(kErrorGeneral, "The " + m_owner + " has no variable \"" + name + "\"");
}

std::shared_ptr<LocalVariable> LocalVariables::find(const std::string& name) const {
    for (const auto& variable : m_variables)
        if (variable->name() == name)
            return variable;
    return nullptr;
}

} // namespace vantrel::reportapp::local
