#pragma once

#include "reportapp/local/BiffBuffer.h"
#include "reportapp/local/SpillFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrel::reportapp::local {

// The workbook's shared string table (SST), which BIFF8 wants before the sheets that
// refer to it. Repeated texts share one entry while the map of texts seen stays within
// its memory budget; past it, new texts are stored once per use, so a million unique
// texts cost file size rather than memory. Full records go to a spill file as they fill;
// the EXTSST index after them locates every few texts, at most 128 points in all.
class XlsStringTable {
public:
    // What one cell holds at most, in UTF-16 code units.
    static constexpr std::size_t kMaxTextUnits = 32767;

    explicit XlsStringTable(std::size_t dedupeBudgetBytes = 48u << 20);

    // Returns the index of the text in the table and counts one use of it.
    std::uint32_t add(const std::string& utf8);

    // Completes the last record; after it, byteSize is the size of every record.
    void finish();
    std::uint64_t byteSize() const;
    // Writes the records at the given position of the workbook stream.
    void writeTo(const SpillFile::Sink& sink, std::uint64_t streamPosition);

private:
    // Where a text that starts a bucket of the index begins: from the start of the table
    // and from the start of its record.
    struct IndexPoint {
        std::uint64_t fromTable;
        std::uint16_t fromRecord;
    };

    void append(std::u16string_view text);
    void markIndexPoint();
    std::size_t room() const;
    void flushRecord();

    std::unordered_map<std::string, std::uint32_t> m_seen;
    std::size_t m_seenBytes = 0;
    std::size_t m_budget;
    std::uint32_t m_uses = 0;
    std::uint32_t m_unique = 0;
    // The SST record's body stays in memory so its counts can be filled in at the end;
    // the CONTINUE records after it go to the spill file.
    BiffBuffer m_first;
    BiffBuffer m_record;
    bool m_inFirst = true;
    std::uint64_t m_flushedBytes = 0;
    SpillFile m_continued;
    std::vector<IndexPoint> m_index;
    std::uint32_t m_bucket = 8;
};

} // namespace vantrel::reportapp::local
