#pragma once

#include "log/ActivityLog.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel::prompts {

// One prompt name met in a report and the value the user set for it.
struct PromptEntry {
    std::string Name; // empty: a free entry
    std::string Value;
    // Whether a value was given (even an empty one); a name only listed by a prompt reading
    // is not applied, so its report keeps its own value.
    bool Set = false;
};

// What CheckPromptList finds for a name.
struct PromptLookup {
    enum class Kind { AlreadyPresent, Position, None };
    Kind kind = Kind::None;
    std::size_t position = 0; // 1 to 100 when kind is Position: the first free index plus one
};

// The prompt table: 100 entries whose used ones form a prefix with unique names, kept for
// the life of the program. Safe to read from a job while a window sets values.
class Prompts {
public:
    static constexpr std::size_t kSize = 100;

    // Looks a name up without changing anything; exact, case-sensitive comparison.
    PromptLookup CheckPromptList(const std::string& strToAdd) const;

    // Stores a newly met name, without a value, logging "Reading prompt: " and the name
    // first; true when it was stored (and so belongs at the end of the dialog's list).
    bool AddToList(const std::string& strToAdd, log::ActivityLog& log);

    // The value stored for a used entry of that name (empty for a name only listed).
    std::optional<std::string> valueOf(const std::string& name) const;

    // Sets the value of a used entry of that name and logs "Set <name> to value <value>";
    // false, with nothing stored or logged, when no entry has the name.
    bool setValue(const std::string& name, const std::string& value, log::ActivityLog& log);

    // Stores a name and value without log lines (the command line's --prompt); false when
    // the table is full. An existing name gets the new value.
    bool preset(const std::string& name, const std::string& value);

    // A copy of entry i (0 to 99).
    PromptEntry entry(std::size_t index) const;

    // The number of used entries.
    std::size_t usedCount() const;

private:
    PromptLookup lookupLocked(const std::string& name) const;

    mutable std::mutex m_mutex;
    std::array<PromptEntry, kSize> m_entries;
};

} // namespace vantrel::prompts
