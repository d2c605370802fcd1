#pragma once

#include "reportapp/ReportVariable.h"

#include <string>

namespace vantrel::reportapp::local {

// A variable of a report file or of the application; a prompt's value is what the next
// refresh binds to its SQL parameter.
class LocalVariable : public ReportVariable {
public:
    LocalVariable(std::string name, std::string value, bool prompt, std::string param)
        : m_name(std::move(name)), m_value(std::move(value)), m_prompt(prompt),
          m_param(std::move(param)) {}

    void setValue(const std::string& value) override { m_value = value; }
    std::string variableValue() override { return m_value; }
    std::string variableName() override { return m_name; }
    bool promptFlag() override { return m_prompt; }

    const std::string& name() const { return m_name; }
    const std::string& value() const { return m_value; }
    bool prompt() const { return m_prompt; }
    // The SQL parameter the variable binds, without its ':', '@' or '$'.
    const std::string& param() const { return m_param; }

private:
    std::string m_name;
    std::string m_value;
    bool m_prompt;
    std::string m_param;
};

} // namespace vantrel::reportapp::local
