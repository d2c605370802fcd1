/*
 * Appends BIFF records to one growing byte vector, low byte first. A record is opened with
 * beginRecord, filled by the writing methods and closed with endRecord, which works out the length
 * from how far the vector has grown.
 */
#include "reportapp/local/BiffBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace vantrel::reportapp::local {

namespace {

constexpr std::size_t kRecordHeader = 4;
constexpr std::size_t kMaxRecordBody = 8224;

} // namespace

void BiffBuffer::beginRecord(std::uint16_t type) {
    // Only one start is remembered, so a record must be closed before the next one begins.
    m_recordStart = m_bytes.size();
    u16(type);
    u16(0);
}

void BiffBuffer::endRecord() {
    // The length leaves out the four header bytes. A body of 300 bytes, 0x012C, is stored as 2C 01
    // over the placeholder zeros.
    const std::size_t body = m_bytes.size() - m_recordStart - kRecordHeader;
    if (body > kMaxRecordBody) {
        throw std::logic_error("BIFF record body of " + std::to_string(body) + " bytes");
    }
    m_bytes[m_recordStart + 2] = static_cast<std::uint8_t>(body & 0xFF);
    m_bytes[m_recordStart + 3] = static_cast<std::uint8_t>(body >> 8);
}

void BiffBuffer::emptyRecord(std::uint16_t type) {
    beginRecord(type);
    endRecord();
}

void BiffBuffer::u16(std::uint16_t value) {
    m_bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void BiffBuffer::u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xFFFF));
    u16(static_cast<std::uint16_t>(value >> 16));
}

void BiffBuffer::f64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    u32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
    u32(static_cast<std::uint32_t>(bits >> 32));
}

void BiffBuffer::bytes(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), first, first + size);
}

void BiffBuffer::patchU32(std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Lowest byte first, as u32 writes it; at() throws when the position lies past the end.
        m_bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

bool BiffBuffer::fitsCompressed(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; });
}

void BiffBuffer::characters(std::u16string_view text, bool compressed) {
    for (const char16_t unit : text) {
        if (compressed) {
            // The cast drops the high byte, so compressed may be true only for text that
            // fitsCompressed accepts.
            u8(static_cast<std::uint8_t>(unit));
        } else {
            u16(static_cast<std::uint16_t>(unit));
        }
    }
}

} // namespace vantrel::reportapp::local
