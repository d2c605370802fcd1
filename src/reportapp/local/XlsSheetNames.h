#pragma once

#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// Names a workbook's sheets after its document: the characters a sheet name may not hold
// become "_", the name is cut to the 31 characters a sheet name holds, "Sheet1" stands in
// for a name left empty, and the sheets that carry on the rows are numbered from 2 in
// parentheses ("Sales (2)"), each within 31 characters and unique.
class XlsSheetNames {
public:
    static constexpr std::size_t kMaxUnits = 31;

    explicit XlsSheetNames(const std::string& documentName);

    std::u16string next();

private:
    bool used(const std::u16string& name) const;

    std::u16string m_base;
    unsigned m_number = 0;
    std::vector<std::u16string> m_used;
};

} // namespace vantrel::reportapp::local
