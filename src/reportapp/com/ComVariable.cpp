/*
 * Reads and sets one variable through its automation object. Each read asks the server anew and
 * converts the answer, with nothing cached; a write first looks up its id by name, a step that can
 * itself throw.
 */
#include "reportapp/com/ComVariable.h"

#include <utility>

namespace vantrel::reportapp::com {
namespace {

constexpr DISPID kVariableValue = 3;
constexpr DISPID kVariableName = 4;
constexpr DISPID kPromptFlag = 5;

} // namespace

ComVariable::ComVariable(DispatchObject object) : m_object(std::move(object)) {}

void ComVariable::setValue(const std::string& value) {
    m_object.put(m_object.idOfName("Value"), Variant::text(value));
}

std::string ComVariable::variableValue() {
    return m_object.call(kVariableValue).toText();
}

std::string ComVariable::variableName() {
    return m_object.call(kVariableName).toText();
}

bool ComVariable::promptFlag() {
    return m_object.call(kPromptFlag).toBool();
}

} // namespace vantrel::reportapp::com
