#pragma once

#include <string>

namespace vantrel::reportapp {

// One variable of a document or of the application; every operation may throw ReportError.
class ReportVariable {
public:
    virtual ~ReportVariable() = default;

    // "Value" (put by name): the answer the next refresh uses for a prompt.
    virtual void setValue(const std::string& value) = 0;
    // VariableValue (id 3).
    virtual std::string variableValue() = 0;
    // VariableName (id 4).
    virtual std::string variableName() = 0;
    // PromptFlag (id 5): whether the variable is a prompt.
    virtual bool promptFlag() = 0;
};

} // namespace vantrel::reportapp
