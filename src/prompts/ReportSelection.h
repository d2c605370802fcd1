#pragma once

#include <cstddef>
#include <string>

namespace vantrel::prompts {

// The source file list of the main window: its folder, its entries in list order and
// each entry's selected flag.
class ReportSelection {
public:
    virtual ~ReportSelection() = default;

    virtual std::string sourceFolder() = 0;
    virtual std::size_t entryCount() = 0;
    virtual std::string entryName(std::size_t index) = 0;
    virtual bool entrySelected(std::size_t index) = 0;
};

} // namespace vantrel::prompts
