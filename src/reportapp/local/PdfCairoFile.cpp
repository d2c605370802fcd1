/*
 * Finds objects in a finished PDF by plain text search rather than with a full parser. The
 * constructor goes from the last bytes to the cross-reference table and fills m_offsets, which
 * object() needs to turn a number into a file position; pages() then follows the trailer to the
 * catalog and on to the page list. Reads move the position of the shared FILE, so its owner must
 * seek again before relying on it.
 */
#include "reportapp/local/PdfCairoFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace vantrel::reportapp::local {
namespace {

// Checked before a further read, so the text held can pass this by the last chunk.
constexpr std::size_t kMaxObjectBytes = 1 << 24;

} // namespace

void PdfCairoFile::unexpected(const std::string& what) {
    throw std::runtime_error("unexpected PDF from cairo: " + what);
}

std::uint64_t PdfCairoFile::reference(const std::string& dict, const char* key) {
    std::size_t at = dict.find(key);
    if (at == std::string::npos) {
        unexpected(std::string("no ") + key);
    }
    // The conversion skips the blank after the key and stops at the next one, so "/Root 12 0 R"
    // gives 12, and a plain number such as the one after "/Size" reads the same way.
    return std::strtoull(dict.c_str() + at + std::strlen(key), nullptr, 10);
}

PdfCairoFile::PdfCairoFile(std::FILE* file, std::uint64_t size) : m_file(file) {
    // The full 64 bytes are demanded, so a shorter file is refused here.
    std::string tail = read(size - std::min<std::uint64_t>(size, 64), 64);
    std::size_t at = tail.rfind("startxref");
    if (at == std::string::npos) {
        unexpected("no startxref");
    }
    m_xref = std::strtoull(tail.c_str() + at + 9, nullptr, 10);
    if (m_xref >= size) {
        unexpected("cross-reference table past the end");
    }
    std::string table = read(m_xref, static_cast<std::size_t>(size - m_xref));
    std::size_t trailer = table.find("trailer");
    if (table.compare(0, 4, "xref") != 0 || trailer == std::string::npos) {
        unexpected("no cross-reference table");
    }
    const char* p = table.c_str() + 4;
    const char* end = table.c_str() + trailer;
    // One round per subsection: a line with the first number and the count, then that many entries
    // of 20 bytes.
    while (p < end) {
        char* next = nullptr;
        std::uint64_t first = std::strtoull(p, &next, 10);
        if (next == p) {
            break;
        }
        std::uint64_t count = std::strtoull(next, &next, 10);
        while (*next == ' ' || *next == '\r' || *next == '\n') {
            ++next;
        }
        // Checked before the loop below, which indexes into the entries at fixed places.
        if (static_cast<std::uint64_t>(end - next) < count * 20) {
            unexpected("short cross-reference table");
        }
        if (m_offsets.size() < first + count) {
            m_offsets.resize(first + count, 0);
        }
        for (std::uint64_t i = 0; i < count; ++i, next += 20) {
            // An entry is ten digits, a blank, five digits, a blank and the type letter, which
            // puts the letter at index 17. Entries not in use get offset 0, which object()
            // refuses.
            m_offsets[first + i] = next[17] == 'n' ? std::strtoull(next, nullptr, 10) : 0;
        }
        p = next;
    }
    m_trailer = table.substr(trailer + 7);
    m_size = reference(m_trailer, "/Size");
}

std::string PdfCairoFile::object(std::uint64_t number) {
    if (number >= m_offsets.size() || m_offsets[number] == 0) {
        unexpected("no object " + std::to_string(number));
    }
    std::string text;
    std::size_t chunk = 4096;
    std::size_t end = std::string::npos;
    // The search covers the whole text again, so an "endobj" split between two chunks is still
    // found.
    while ((end = text.find("endobj")) == std::string::npos) {
        if (text.size() > kMaxObjectBytes) {
            unexpected("object " + std::to_string(number) + " too long");
        }
        // A partial read is allowed, since the object may end less than a chunk before the end of
        // the file.
        std::string more = read(m_offsets[number] + text.size(), chunk, true);
        if (more.empty()) {
            unexpected("object " + std::to_string(number) + " not ended");
        }
        text += more;
        chunk *= 2;
    }
    std::size_t start = text.find("obj");
    return text.substr(start + 3, end - start - 3);
}

std::vector<std::uint64_t> PdfCairoFile::pages() {
    std::string catalog = object(reference(m_trailer, "/Root"));
    std::string pages = object(reference(catalog, "/Pages"));
    std::size_t kids = pages.find("/Kids");
    std::size_t open = pages.find('[', kids);
    std::size_t close = pages.find(']', open);
    // A failed find passes npos on to the next one, so one test at the end is enough.
    if (kids == std::string::npos || open == std::string::npos || close == std::string::npos) {
        unexpected("no page list");
    }
    std::vector<std::uint64_t> numbers;
    const char* p = pages.c_str() + open + 1;
    const char* end = pages.c_str() + close;
    while (p < end) {
        char* next = nullptr;
        std::uint64_t number = std::strtoull(p, &next, 10);
        if (next == p) {
            break;
        }
        // Skips the generation number: "[5 0 R 8 0 R]" gives 5 and 8.
        std::strtoull(next, &next, 10);
        const char* r = std::strchr(next, 'R');
        if (r == nullptr || r > end) {
            unexpected("a page list that is not of references");
        }
        numbers.push_back(number);
        p = r + 1;
    }
    return numbers;
}

std::string PdfCairoFile::read(std::uint64_t at, std::size_t length, bool partial) {
    std::string out(length, '\0');
    errno = 0;
    // The seek also permits a read after a write on a stream open for both.
    if (std::fseek(m_file, static_cast<long>(at), SEEK_SET) != 0) {
        throw std::runtime_error(std::generic_category().message(errno != 0 ? errno : EIO));
    }
    std::size_t got = std::fread(out.data(), 1, length, m_file);
    if (got != length && (!partial || std::ferror(m_file))) {
        if (std::ferror(m_file)) {
            throw std::runtime_error(std::generic_category().message(errno != 0 ? errno : EIO));
        }
        unexpected("file ends early");
    }
    out.resize(got);
    return out;
}

} // namespace vantrel::reportapp::local
