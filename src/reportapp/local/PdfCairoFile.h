#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// Reads back a PDF that cairo has finished: its cross-reference table, its trailer and its
// plain (not stream) objects, as cairo writes them; anything else is refused.
class PdfCairoFile {
public:
    PdfCairoFile(std::FILE* file, std::uint64_t size);

    std::uint64_t xref() const { return m_xref; }
    std::uint64_t size() const { return m_size; }
    const std::string& trailer() const { return m_trailer; }
    // The text of a plain object between "obj" and "endobj".
    std::string object(std::uint64_t number);
    // The object numbers of the pages in their order, from a flat page tree.
    std::vector<std::uint64_t> pages();

    // The number before " 0 R" after key in dict, as cairo writes references.
    static std::uint64_t reference(const std::string& dict, const char* key);
    [[noreturn]] static void unexpected(const std::string& what);

private:
    std::string read(std::uint64_t at, std::size_t length, bool partial = false);

    std::FILE* m_file;
    std::uint64_t m_xref = 0;
    std::uint64_t m_size = 0;
    std::vector<std::uint64_t> m_offsets;
    std::string m_trailer;
};

} // namespace vantrel::reportapp::local
