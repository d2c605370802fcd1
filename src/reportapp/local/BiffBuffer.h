#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel::reportapp::local {

// Little-endian BIFF8 record bytes built in memory; written by hand because no Debian
// library writes BIFF records (libgsf only provides the OLE2 container around them).
class BiffBuffer {
public:
    // Starts a record of the given type; its length is filled in by endRecord.
    void beginRecord(std::uint16_t type);
    void endRecord();
    // A record without a body.
    void emptyRecord(std::uint16_t type);

    void u8(std::uint8_t value) { m_bytes.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void f64(double value);
    void bytes(const void* data, std::size_t size);
    // Overwrites four bytes written earlier, for a value known only later.
    void patchU32(std::size_t at, std::uint32_t value);
    // Text as stored in BIFF8: 8-bit when every code unit is below 256, else UTF-16LE.
    static bool fitsCompressed(std::u16string_view text);
    void characters(std::u16string_view text, bool compressed);

    const std::uint8_t* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }
    void clear() { m_bytes.clear(); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_recordStart = 0;
};

} // namespace vantrel::reportapp::local
