#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantrel::reportapp {

// A failing operation of the report application: a non-zero number and a description.
class ReportError : public std::runtime_error {
public:
    ReportError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}

    std::int32_t number() const { return m_number; }
    std::string description() const { return what(); }

private:
    std::int32_t m_number;
};

// Numbers for failures that arise on our side of the report application.
inline constexpr std::int32_t kErrorGeneral = 1;
inline constexpr std::int32_t kErrorNoDocument = 91; // an operation on a document that is not held

} // namespace vantrel::reportapp
