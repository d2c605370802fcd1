#include "reportapp/local/XlsStringTable.h"

#include "reportapp/local/BiffBuffer.h"
#include "reportapp/local/XlsText.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::reportapp::local {

namespace {

constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::size_t kMaxRecordBody = 8224;
// Excel keeps the index to 128 points while a bucket's count fits its 16-bit field; past
// that, the points grow up to what one record holds.
constexpr std::size_t kIndexPoints = 128;
constexpr std::size_t kMaxIndexPoints = (kMaxRecordBody - 2) / 8;
constexpr std::uint32_t kMaxBucket = 0x8000;
constexpr std::size_t kStringHeader = 3; // character count and option flags
// What a map entry costs beyond its text: the node, the string object, the bucket.
constexpr std::size_t kEntryOverhead = 96;

} // namespace

XlsStringTable::XlsStringTable(std::size_t dedupeBudgetBytes) : m_budget(dedupeBudgetBytes) {
    m_record.u32(0); // the counts, filled in by finish
    m_record.u32(0);
}

std::uint32_t XlsStringTable::add(const std::string& utf8) {
    if (m_uses == UINT32_MAX || m_unique == UINT32_MAX) {
        throw std::runtime_error("more texts than a workbook can count");
    }
    ++m_uses;
    if (const auto found = m_seen.find(utf8); found != m_seen.end()) {
        return found->second;
    }
    const std::uint32_t index = m_unique++;
    append(toXlsText(utf8, kMaxTextUnits));
    const std::size_t cost = utf8.size() + kEntryOverhead;
    if (m_seenBytes + cost <= m_budget) {
        m_seen.emplace(utf8, index);
        m_seenBytes += cost;
    }
    return index;
}

std::size_t XlsStringTable::room() const {
    return kMaxRecordBody - m_record.size();
}

void XlsStringTable::flushRecord() {
    m_flushedBytes += 4 + m_record.size();
    if (m_inFirst) {
        m_first = std::move(m_record);
        m_inFirst = false;
    } else {
        BiffBuffer header;
        header.u16(kContinue);
        header.u16(static_cast<std::uint16_t>(m_record.size()));
        m_continued.append(header.data(), header.size());
        m_continued.append(m_record.data(), m_record.size());
    }
    m_record.clear();
}

// A text's header never splits; its characters may, and each CONTINUE record that
// carries on a text starts with the text's option flags again.
void XlsStringTable::append(std::u16string_view text) {
    const bool compressed = BiffBuffer::fitsCompressed(text);
    const std::size_t unit = compressed ? 1 : 2;
    const std::uint8_t flags = compressed ? 0x00 : 0x01;
    if (room() < kStringHeader + (text.empty() ? 0 : unit)) {
        flushRecord();
    }
    markIndexPoint();
    m_record.u16(static_cast<std::uint16_t>(text.size()));
    m_record.u8(flags);
    while (!text.empty()) {
        std::size_t fits = std::min(text.size(), room() / unit);
        // Readers decode each record's part on its own, so a surrogate pair stays whole.
        if (fits < text.size() && fits > 0 && isHighSurrogate(text[fits - 1])) {
            --fits;
        }
        if (fits == 0) {
            flushRecord();
            m_record.u8(flags);
            continue;
        }
        m_record.characters(text.substr(0, fits), compressed);
        text.remove_prefix(fits);
    }
}

// Every m_bucket-th text is a point of the index; when the points grow past what the index
// holds, every other one goes and the buckets double.
void XlsStringTable::markIndexPoint() {
    const std::uint32_t index = m_unique - 1;
    if (index % m_bucket != 0) {
        return;
    }
    if (m_index.size() == kIndexPoints && m_bucket < kMaxBucket) {
        for (std::size_t i = 0; i < m_index.size() / 2; ++i) {
            m_index[i] = m_index[2 * i];
        }
        m_index.resize(m_index.size() / 2);
        m_bucket *= 2;
        if (index % m_bucket != 0) {
            return;
        }
    }
    if (m_index.size() == kMaxIndexPoints) {
        return;
    }
    const std::size_t inRecord = 4 + m_record.size();
    m_index.push_back({m_flushedBytes + inRecord, static_cast<std::uint16_t>(inRecord)});
}

void XlsStringTable::finish() {
    if (m_inFirst || m_record.size() > 0) {
        flushRecord();
    }
    m_first.patchU32(0, m_uses);
    m_first.patchU32(4, m_unique);
}

std::uint64_t XlsStringTable::byteSize() const {
    return 4 + m_first.size() + m_continued.size() + 4 + 2 + 8 * m_index.size();
}

void XlsStringTable::writeTo(const SpillFile::Sink& sink, std::uint64_t streamPosition) {
    BiffBuffer header;
    header.u16(kSst);
    header.u16(static_cast<std::uint16_t>(m_first.size()));
    sink(header.data(), header.size());
    sink(m_first.data(), m_first.size());
    m_continued.rewind();
    m_continued.copyNext(m_continued.size(), sink);

    BiffBuffer index;
    index.beginRecord(kExtSst);
    index.u16(static_cast<std::uint16_t>(m_bucket));
    for (const IndexPoint& point : m_index) {
        index.u32(static_cast<std::uint32_t>(streamPosition + point.fromTable));
        index.u16(point.fromRecord);
        index.u16(0);
    }
    index.endRecord();
    sink(index.data(), index.size());
}

} // namespace vantrel::reportapp::local
