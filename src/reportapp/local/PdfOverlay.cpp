/*
 * Draws page content as PDF operators of its own and merges it into a finished cairo file by
 * appending an incremental update. fillRect and line collect what goes beneath cairo's content,
 * showGlyph what goes on top, and endPage queues both texts for a worker thread that compresses
 * them into a spill. appendTo stops the worker, then writes the font subsets, the page streams,
 * the changed page and resource objects and a new cross-reference table. Fonts have to be added
 * before their glyphs are shown, endPage has to be called once for each page of the cairo file,
 * and appendTo comes last because the worker is not started again.
 */
#include "reportapp/local/PdfOverlay.h"

#include "reportapp/local/PdfCairoFile.h"

#include <hb-ot.h>
#include <hb-subset.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

namespace vantrel::reportapp::local {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
// Positions to a thousandth of a point, widths and shifts to a hundredth of a font unit.
constexpr double kPositionScale = 1000.0;
constexpr double kWidthScale = 100.0;
// Pages waiting to be compressed; a few keep both threads busy without holding many.
constexpr std::size_t kQueuedPages = 8;

// Rounds half away from zero without a call into the maths library, which is no small part
// of the cost of a glyph; page positions are far from the limits of a long long.
long long roundScaled(double value, double scale) {
    double scaled = value * scale;
    // The cast cuts toward zero, so the half takes the sign of the value: -1.2346 at scale 1000
    // becomes -1234.6, then -1235.1, then -1235.
    return static_cast<long long>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
}

double roundTo(double value, double scale) {
    return static_cast<double>(roundScaled(value, scale)) / scale;
}

// Appends value rounded to 1/scale without trailing zeros, which printf takes far longer for.
void appendNumber(std::string& out, double value, double scale = kPositionScale) {
    long long rounded = roundScaled(value, scale);
    char digits[32];
    char* end = digits + sizeof digits;
    char* p = end;
    auto n = static_cast<unsigned long long>(rounded < 0 ? -rounded : rounded);
    // The scale has to be a power of ten, because the loop below takes one decimal digit for each
    // factor of ten in it.
    auto unit = static_cast<unsigned long long>(scale);
    auto whole = n / unit;
    auto part = n % unit;
    bool fraction = false;
    // The digits are written from the back of the buffer, and zeros are skipped until the first
    // other digit. For -12.5 at scale 1000, n is 12500, whole 12 and part 500: two zeros are
    // dropped, then come 5, the point, 2, 1 and the sign.
    for (; unit > 1; unit /= 10) {
        char digit = static_cast<char>('0' + part % 10);
        part /= 10;
        if (fraction || digit != '0') {
            *--p = digit;
            fraction = true;
        }
    }
    if (fraction) {
        *--p = '.';
    }
    // At least one digit is written, so a half comes out as 0.5 and a zero as 0.
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    // The sign is taken from the rounded number, so a tiny negative value is written as 0 and not
    // as -0.
    if (rounded < 0) {
        *--p = '-';
    }
    out.append(p, static_cast<std::size_t>(end - p));
}

void appendHex4(std::string& out, unsigned int value) {
    const char digits[4] = {kHex[(value >> 12) & 0xF], kHex[(value >> 8) & 0xF],
                            kHex[(value >> 4) & 0xF], kHex[value & 0xF]};
    out.append(digits, 4);
}

// UTF-8 as the big-endian UTF-16 hex digits of a PDF string.
void appendUtf16(std::string& out, std::string_view utf8) {
    // The bytes are taken as valid UTF-8: the lead byte alone sets the length, and the loop over
    // the following bytes just keeps from reading past the end.
    std::size_t at = 0;
    while (at < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[at]);
        std::uint32_t c = lead;
        std::size_t bytes = 1;
        if (lead >= 0xF0) {
            c = lead & 0x07;
            bytes = 4;
        } else if (lead >= 0xE0) {
            c = lead & 0x0F;
            bytes = 3;
        } else if (lead >= 0xC0) {
            c = lead & 0x1F;
            bytes = 2;
        }
        for (std::size_t i = 1; i < bytes && at + i < utf8.size(); ++i) {
            c = c << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        }
        at += bytes;
        // Characters above U+FFFF take a surrogate pair. U+1F600 less 0x10000 is 0xF600, whose
        // upper bits give D83D and whose lower ten give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            appendHex4(out, 0xD800 + (c >> 10));
            appendHex4(out, 0xDC00 + (c & 0x3FF));
        } else {
            appendHex4(out, c);
        }
    }
}

// Code bytes in a literal string: the delimiters escaped, and the line ends too, which a
// reader would otherwise take as any line end.
void appendLiteral(std::string& out, const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        char c = bytes[i];
        // The bytes of longer codes can take these values as well: a glyph index ending in 0x28
        // needs the backslash just as a real parenthesis does.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        } else if (c == '\r') {
            out += "\\r";
            continue;
        } else if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
}

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The hex digits of the two- or three-byte code of a glyph: its index after a prefix.
std::string longCode(unsigned int glyph) {
    std::string hex;
    // Glyph 0x0123 gets the code 8123 and glyph 0x4567 the code C04567. Below 0x4000 the prefix
    // leaves the first byte between 80 and BF, so it cannot be taken for a one-byte or a
    // three-byte code.
    if (glyph < 0x4000) {
        appendHex4(hex, 0x8000 | glyph);
    } else {
        hex = "C0";
        appendHex4(hex, glyph & 0xFFFF);
    }
    return hex;
}

// A CMap over the overlay's codes: one byte below 0x80, two from 0x8000, three from
// 0xC00000; entries and ranges are pairs of a code's hex digits and what it maps to.
std::string cmapText(const char* ordering, const char* name, int type,
                     const std::vector<std::pair<std::string, std::string>>& entries,
                     const char* kind,
                     const std::vector<std::pair<std::string, std::string>>& ranges = {}) {
    std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) ";
    text += ordering;
    text += " /Supplement 0 >> def\n/CMapName ";
    text += name;
    text += " def\n/CMapType " + std::to_string(type) +
            " def\n3 begincodespacerange\n<00> <7F>\n<8000> <BFFF>\n<C00000> <C0FFFF>\n"
            "endcodespacerange\n";
    auto block = [&text](const std::vector<std::pair<std::string, std::string>>& lines,
                         const std::string& kind, bool range) {
        // A CMap section may hold at most 100 entries, so 250 lines become sections of 100, 100
        // and 50.
        for (std::size_t at = 0; at < lines.size(); at += 100) {
            std::size_t count = std::min<std::size_t>(100, lines.size() - at);
            text += std::to_string(count) + " begin" + kind + '\n';
            for (std::size_t k = at; k < at + count; ++k) {
                const auto& [code, target] = lines[k];
                text += '<' + code + "> ";
                if (range) {
                    // A range runs from its code to the same code with FF as the last byte, so the
                    // code given has to be the first of its block of 256.
                    text += '<' + code.substr(0, code.size() - 2) + "FF> " + target + '\n';
                } else if (kind == "bfchar") {
                    // Unicode targets are hex strings in angle brackets, while glyph numbers are
                    // written as plain decimals.
                    text += '<' + target + ">\n";
                } else {
                    text += target + '\n';
                }
            }
            text += "end" + kind + '\n';
        }
    };
    block(entries, kind, false);
    block(ranges, "cidrange", true);
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return text;
}

int readInt16(hb_blob_t* blob, unsigned int at) {
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // A table that is missing or too short reads as 0, so the descriptor is still written with
    // that value.
    if (data == nullptr || at + 2 > length) {
        return 0;
    }
    // Font tables are big-endian and these fields signed: the bytes FF 38 give -200.
    return static_cast<std::int16_t>(static_cast<unsigned char>(data[at]) << 8 |
                                     static_cast<unsigned char>(data[at + 1]));
}

struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, BlobDeleter>;
// Writes the update's objects after the end of the file, keeping their offsets.
class UpdateWriter {
public:
    // at has to be the length of the file, since the offsets count from it while flush writes at
    // the file's end. Nothing is written on destruction, so the last write needs a flush after it.
    UpdateWriter(std::FILE* file, std::uint64_t at) : m_file(file), m_at(at) {}

    void write(const void* data, std::size_t length) {
        m_pending.append(static_cast<const char*>(data), length);
        // Pending bytes are counted too, so an object's offset is known before it reaches the
        // file.
        m_at += length;
        if (m_pending.size() >= kFlushBytes) {
            flush();
        }
    }
    void write(const std::string& text) { write(text.data(), text.size()); }

    void begin(std::uint64_t number) {
        // The offset has to be noted before the header is written, because the cross-reference
        // entry points at the object number.
        m_offsets.emplace_back(number, m_at);
        write(std::to_string(number) + " 0 obj\n");
    }
    void object(std::uint64_t number, const std::string& body) {
        begin(number);
        write(body);
        write("\nendobj\n");
    }
    void stream(std::uint64_t number, const std::string& dict, const std::string& data) {
        begin(number);
        // The dictionary names FlateDecode, so the data has to be zlib-compressed by the caller,
        // and the length is that of the compressed bytes.
        write("<< /Length " + std::to_string(data.size()) + " /Filter /FlateDecode" + dict +
              " >>\nstream\n");
        write(data);
        write("\nendstream\nendobj\n");
    }

    // Writes what is pending at the end of the file, which reading the file in between may
    // have moved away from.
    void flush() {
        errno = 0;
        // The seek is needed even if the position is right, as C asks for one between reading and
        // writing the same stream.
        if (std::fseek(m_file, 0, SEEK_END) != 0 ||
            std::fwrite(m_pending.data(), 1, m_pending.size(), m_file) != m_pending.size()) {
            throw std::runtime_error(std::generic_category().message(errno != 0 ? errno : EIO));
        }
        m_pending.clear();
    }

    std::uint64_t at() const { return m_at; }
    // The objects written and where, by number.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> offsets() const {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> sorted = m_offsets;
        // Pages and resources keep their old, lower numbers but are written after the new objects,
        // so the offsets have to be sorted before they can be grouped into runs.
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

private:
    static constexpr std::size_t kFlushBytes = 1 << 16;

    std::FILE* m_file;
    std::uint64_t m_at;
    std::string m_pending;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_offsets;
};

} // namespace

// A font's codes are one byte for the ASCII characters it shows (the character's own code)
// and two or three bytes for any other glyph (its index after a prefix), which halves what a
// page of plain text takes before compression.
struct PdfOverlay::Font {
    // 0 cannot mark a free entry, since it is a glyph index itself.
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    std::unique_ptr<hb_face_t, FaceDeleter> face;
    double size = 0.0;
    // The glyph that each one-byte code shows, kNone while the character has not been used.
    std::array<std::uint32_t, 128> ascii;
    // The character the longer code of each glyph stands for, 0 while it has none.
    std::vector<std::uint32_t> codes;
    // In thousandths of the font size, indexed by glyph, and negative until the glyph is first
    // shown.
    std::vector<double> widths;
    // The glyphs shown, each once and in order of first use; they decide what the subset keeps.
    std::vector<unsigned int> glyphs;
    // The glyphs that were given a longer code, each once.
    std::vector<unsigned int> coded;
};

// The fastest level: a long export's pages are the bulk of the work, and the next levels
// gain little on their repetitive text.
PdfOverlay::PdfOverlay() : m_compressor(libdeflate_alloc_compressor(1)) {
    if (!m_compressor) {
        throw std::runtime_error("cannot start compression");
    }
    // The thread starts after the last check that can throw, because destroying a std::thread that
    // is still joinable ends the program.
    m_worker = std::thread([this] { compressPages(); });
}

PdfOverlay::~PdfOverlay() {
    // Without the join the running thread would use members that are being destroyed. Pages still
    // queued are compressed first.
    stopCompressing();
}

void PdfOverlay::compressPages() {
    for (;;) {
        std::pair<std::string, std::string> page;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
            // The wait ends with an empty queue just when m_closing is set, so pages queued before
            // closing are still finished.
            if (m_queue.empty()) {
                return;
            }
            page = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Taking a page made room in the queue, which endPage may be waiting for. The lock is
        // already released, so drawing goes on while this page is compressed.
        m_changed.notify_all();
        try {
            // Braces evaluate their elements from left to right, so the under stream goes into the
            // spill before the over stream, the order in which appendTo reads them back.
            PageStreams streams{spill(page.first), spill(page.second)};
            // No lock is needed, as appendTo reads m_pages after it has joined this thread.
            m_pages.push_back(streams);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            // An exception that left the thread would end the program, so it is kept for endPage
            // or appendTo to rethrow on the caller's thread.
            m_failure = std::current_exception();
            m_queue.clear();
            m_changed.notify_all();
            return;
        }
    }
}

void PdfOverlay::stopCompressing() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    // appendTo and the destructor both come here; the second time the thread is already joined and
    // nothing happens.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

std::optional<int> PdfOverlay::addFont(hb_face_t* face, double size) {
    bool outlines = false;
    for (hb_tag_t tag : {HB_TAG('g', 'l', 'y', 'f'), HB_TAG('C', 'F', 'F', ' ')}) {
        BlobPtr table(hb_face_reference_table(face, tag));
        outlines = outlines || hb_blob_get_length(table.get()) > 0;
    }
    // A face with neither TrueType nor CFF outlines, such as one of bitmaps, gives appendTo no
    // outline table to embed, so it gets no number.
    if (!outlines) {
        return std::nullopt;
    }
    auto font = std::make_unique<Font>();
    // The overlay holds its own reference, because the face is needed again in appendTo to make
    // the subset.
    font->face.reset(hb_face_reference(face));
    font->size = size;
    unsigned int glyphs = hb_face_get_glyph_count(face);
    font->ascii.fill(Font::kNone);
    font->codes.assign(glyphs, 0);
    font->widths.assign(glyphs, -1.0);
    m_fonts.push_back(std::move(font));
    return static_cast<int>(m_fonts.size() - 1);
}

void PdfOverlay::fillRect(double x, double y, double width, double height, double r, double g,
                          double b) {
    if (m_under.empty()) {
        // The matching Q is added by endPage if there is any content, so a page without rectangles
        // or lines has an empty stream.
        m_under += "q\n";
    }
    // The colour is written when it changes, which spares the many rows of one colour an operator
    // each.
    if (r != m_color[0] || g != m_color[1] || b != m_color[2]) {
        m_color[0] = r;
        m_color[1] = g;
        m_color[2] = b;
        for (double c : {r, g, b}) {
            appendNumber(m_under, c);
            m_under += ' ';
        }
        m_under += "rg\n";
    }
    appendNumber(m_under, x);
    m_under += ' ';
    // PDF measures from the bottom of the page up and places a rectangle by its lower edge: on a
    // page 842 high, y 100 and height 20 give 722.
    appendNumber(m_under, m_pageHeight - y - height);
    m_under += ' ';
    appendNumber(m_under, width);
    m_under += ' ';
    appendNumber(m_under, height);
    m_under += " re f\n";
}

void PdfOverlay::line(double x1, double y, double x2, double width) {
    if (m_under.empty()) {
        m_under += "q\n";
    }
    // G sets the stroke colour and leaves the fill colour alone, so m_color still holds for the
    // next rectangle.
    m_under += "0 G ";
    appendNumber(m_under, width);
    m_under += " w ";
    appendNumber(m_under, x1);
    m_under += ' ';
    appendNumber(m_under, m_pageHeight - y);
    m_under += " m ";
    appendNumber(m_under, x2);
    m_under += ' ';
    appendNumber(m_under, m_pageHeight - y);
    m_under += " l S\n";
}

void PdfOverlay::closeArray() {
    // The string lies inside the array, so it has to be closed first.
    if (m_inString) {
        m_over += ')';
        m_inString = false;
    }
    if (m_inArray) {
        m_over += "]TJ\n";
        m_inArray = false;
    }
}

void PdfOverlay::endText() {
    closeArray();
    if (m_inText) {
        m_over += "ET\n";
        // m_font is kept, because a font set with Tf stays in force after ET.
        m_inText = false;
    }
}

void PdfOverlay::showGlyph(int fontNumber, unsigned int index, double x, double baseline,
                           double advance, std::uint32_t code, std::string_view text) {
    Font& font = *m_fonts[static_cast<std::size_t>(fontNumber)];
    if (!m_inText) {
        m_over += "BT\n";
        m_inText = true;
        // BT puts the start of the line back to the page's origin, from which the first Td is
        // measured.
        m_lineX = 0.0;
        m_lineY = 0.0;
        // With no known pen position the shift below is NaN, which fails the comparison with 1000,
        // so the first glyph of a text object is placed by a Td.
        m_penX = std::nan("");
    }
    if (m_font != fontNumber) {
        // An operator such as Tf cannot stand inside an open TJ array.
        closeArray();
        m_over += "/Vf";
        m_over += std::to_string(fontNumber);
        m_over += ' ';
        appendNumber(m_over, font.size);
        m_over += " Tf\n";
        m_font = fontNumber;
    }
    if (index >= font.widths.size()) {
        throw std::runtime_error("glyph " + std::to_string(index) + " is not in its font");
    }
    const double toUnits = 1000.0 / font.size;
    const double toPoints = font.size / 1000.0;
    if (font.widths[index] < 0.0) {
        // An advance of 7.2 in a 12 point font is 600 units. The first advance seen becomes the
        // width in the document; if a later one differs, the shift of the next glyph makes up for
        // it.
        font.widths[index] = roundTo(advance * toUnits, kWidthScale);
        font.glyphs.push_back(index);
    }
    char bytes[3];
    std::size_t length = 1;
    bool mapped = true;
    // A character keeps its one-byte code for the first glyph it is shown with; another glyph for
    // the same character takes the longer code.
    if (code < 0x80 && (font.ascii[code] == index || font.ascii[code] == Font::kNone)) {
        font.ascii[code] = index;
        bytes[0] = static_cast<char>(code);
    } else {
        if (font.codes[index] == 0) {
            font.codes[index] = code;
            font.coded.push_back(index);
        }
        // The longer code can stand for one character in the Unicode map. Another character drawn
        // with the same glyph is left unmapped and carries its own text below.
        mapped = font.codes[index] == code;
        if (index < 0x4000) {
            // These are the bytes that longCode spells out in hex for the maps, so the two have to
            // change together.
            bytes[0] = static_cast<char>(0x80 | index >> 8);
            bytes[1] = static_cast<char>(index & 0xFF);
            length = 2;
        } else {
            bytes[0] = static_cast<char>(0xC0);
            bytes[1] = static_cast<char>(index >> 8 & 0xFF);
            bytes[2] = static_cast<char>(index & 0xFF);
            length = 3;
        }
    }
    double y = m_pageHeight - baseline;
    double shift = (x - m_penX) * toUnits;
    // A new baseline or a jump of a whole font size or more is written as a move; smaller gaps
    // become numbers inside the TJ array. The negated comparison also catches NaN.
    if (y != m_penY || !(std::abs(shift) < 1000.0)) {
        // Moves are rounded as written, so that the next ones are measured from where the
        // text really is.
        closeArray();
        double dx = roundTo(x - m_lineX, kWidthScale);
        double dy = roundTo(y - m_lineY, kWidthScale);
        appendNumber(m_over, dx, kWidthScale);
        m_over += ' ';
        appendNumber(m_over, dy, kWidthScale);
        m_over += " Td\n";
        // Td counts from the start of the last line and not from the pen, so the line start has to
        // be summed up separately.
        m_lineX += dx;
        m_lineY += dy;
        m_penX = m_lineX;
        m_penY = y;
        // What the rounding of the move left over goes into the array: for x 100.004 in a 10 point
        // font the move ends at 100 and 0.4 units remain.
        shift = (x - m_penX) * toUnits;
    }
    double units = roundTo(-shift, kWidthScale);
    // TJ subtracts its numbers, hence the opposite sign. A glyph 0.5 points to the left in a 10
    // point font is written as 50. The pen follows the rounded number, so rounding errors do not
    // add up along a line.
    m_penX -= units * toPoints;
    // Copying gives the character the font maps the glyph to, except for an ellipsis that
    // stands for the text it hides and for a glyph shared by two characters.
    if (!text.empty() || !mapped) {
        // Marked content cannot begin inside a TJ array, so such a glyph gets an array to itself
        // between BDC and EMC.
        closeArray();
        // FEFF is the byte order mark that makes the string UTF-16.
        m_over += "/Span<</ActualText<FEFF";
        if (text.empty()) {
            std::string own;
            appendUtf8(own, code);
            appendUtf16(m_over, own);
        } else {
            appendUtf16(m_over, text);
        }
        m_over += ">>>BDC\n[";
        if (units != 0.0) {
            appendNumber(m_over, units, kWidthScale);
        }
        m_over += '(';
        appendLiteral(m_over, bytes, length);
        m_over += ")]TJ\nEMC\n";
    } else {
        // The array stays open for the glyphs that follow, and those without a shift share one
        // string, as in [(ab)50(c)]TJ.
        if (!m_inArray) {
            m_over += '[';
            m_inArray = true;
        }
        if (units != 0.0) {
            if (m_inString) {
                m_over += ')';
                m_inString = false;
            }
            appendNumber(m_over, units, kWidthScale);
        }
        if (!m_inString) {
            m_over += '(';
            m_inString = true;
        }
        appendLiteral(m_over, bytes, length);
    }
    // The pen moves by the width the document will state and not by the advance passed in, since
    // that is where a reader will put it.
    m_penX += font.widths[index] * toPoints;
}

void PdfOverlay::deflateInto(const std::string& content, std::string& out) {
    std::size_t bound = libdeflate_zlib_compress_bound(m_compressor.get(), content.size());
    // The buffer is grown to the worst case and cut back afterwards. A string keeps its capacity
    // when it shrinks, so a buffer used for many pages is seldom allocated anew.
    if (out.size() < bound) {
        out.resize(bound);
    }
    std::size_t length = libdeflate_zlib_compress(m_compressor.get(), content.data(),
                                                  content.size(), out.data(), out.size());
    if (length == 0) {
        throw std::runtime_error("cannot compress a page");
    }
    out.resize(length);
}

std::uint64_t PdfOverlay::spill(const std::string& content) {
    deflateInto(content, m_compressed);
    m_spill.append(m_compressed.data(), m_compressed.size());
    // The streams lie in the spill without separators, so this length is what lets appendTo split
    // them again.
    return m_compressed.size();
}

void PdfOverlay::endPage() {
    // The text object has to be closed while m_over still belongs to this page.
    endText();
    if (!m_under.empty()) {
        m_under += "Q\n";
    }
    {
        std::unique_lock lock(m_mutex);
        // Waiting for room bounds the memory when drawing outruns compression. The failure is part
        // of the condition because a worker that has stopped would not make room again.
        m_changed.wait(lock, [this] { return m_queue.size() < kQueuedPages || m_failure; });
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
        m_queue.emplace_back(std::move(m_under), std::move(m_over));
    }
    m_changed.notify_all();
    // A string that was moved from may hold anything, so both are cleared before the next page
    // uses them.
    m_under.clear();
    m_over.clear();
    // Each page starts with a fresh graphics state. -1 is neither a font number nor a colour, so
    // the first glyph and rectangle write theirs again.
    m_font = -1;
    m_color[0] = m_color[1] = m_color[2] = -1.0;
}

void PdfOverlay::appendTo(std::FILE* file, std::uint64_t size) {
    // Once the thread is joined, the failure, the page list and the compressor can be used here
    // without the lock.
    stopCompressing();
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    PdfCairoFile pdf(file, size);
    std::vector<std::uint64_t> pageNumbers = pdf.pages();
    // Drawn pages are matched with cairo's by position alone, so a different count would put
    // content on the wrong page.
    if (pageNumbers.size() != m_pages.size()) {
        PdfCairoFile::unexpected(std::to_string(pageNumbers.size()) + " pages where " +
                                 std::to_string(m_pages.size()) + " were drawn");
    }

    UpdateWriter out(file, size);
    // New objects are numbered from here on, and the final value becomes the size in the trailer.
    std::uint64_t next = pdf.size();
    const std::uint64_t save = next++;
    const std::uint64_t restore = next++;
    // Cairo's content of a page may leave its transformation set, so it is kept apart.
    std::string packed;
    deflateInto("q\n", packed);
    out.stream(save, "", packed);
    deflateInto("Q\n", packed);
    out.stream(restore, "", packed);

    std::string fontEntries;
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        Font& font = *m_fonts[i];
        std::uint64_t file2 = next++;
        std::uint64_t toUnicode = next++;
        std::uint64_t descriptor = next++;
        std::uint64_t cid = next++;
        std::uint64_t type0 = next++;
        std::uint64_t encoding = next++;
        fontEntries += " /Vf" + std::to_string(i) + ' ' + std::to_string(type0) + " 0 R";

        std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
        if (!input) {
            throw std::runtime_error("cannot subset a font");
        }
        hb_set_t* keep = hb_subset_input_glyph_set(input.get());
        // Glyph 0 is the one a font shows for missing characters, and it has to be present in a
        // font program even if no text uses it.
        hb_set_add(keep, 0);
        std::uint32_t hash = 2166136261u;
        for (unsigned int glyph : font.glyphs) {
            hb_set_add(keep, glyph);
            hash = (hash ^ glyph) * 16777619u;
        }
        // Keeping the glyph numbers is what lets the codes, the widths and the identity map below
        // use the indices of the full font. Renumbered glyphs would show wrong letters.
        hb_subset_input_set_flags(input.get(),
                                  HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
        hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
        // A PDF reader takes glyphs, positions and names from the document, not the font.
        for (hb_tag_t tag :
             {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
              HB_TAG('k', 'e', 'r', 'n'), HB_TAG('p', 'o', 's', 't'), HB_TAG('n', 'a', 'm', 'e')}) {
            hb_set_add(drop, tag);
        }
        std::unique_ptr<hb_face_t, FaceDeleter> subset(
            hb_subset_or_fail(font.face.get(), input.get()));
        if (!subset) {
            throw std::runtime_error("cannot subset a font");
        }
        BlobPtr blob(hb_face_reference_blob(subset.get()));
        unsigned int length = 0;
        const char* data = hb_blob_get_data(blob.get(), &length);
        BlobPtr glyf(hb_face_reference_table(font.face.get(), HB_TAG('g', 'l', 'y', 'f')));
        bool trueType = hb_blob_get_length(glyf.get()) > 0;
        deflateInto(std::string(data, length), packed);
        // Length1 is the size of the TrueType font before compression. A font with CFF outlines is
        // embedded as a whole OpenType file instead.
        out.stream(file2, trueType ? " /Length1 " + std::to_string(length) : " /Subtype /OpenType",
                   packed);

        std::vector<unsigned int> coded = font.coded;
        // Sorting brings the glyphs of one block together, so that the loop over the ranges can
        // compare each glyph with the one before it.
        std::sort(coded.begin(), coded.end());
        std::vector<std::pair<std::string, std::string>> unicodes;
        for (std::uint32_t c = 0; c < font.ascii.size(); ++c) {
            if (font.ascii[c] != Font::kNone) {
                std::string code;
                appendHex4(code, c);
                std::string text;
                appendHex4(text, c);
                // The last two of the four digits are the one-byte code: for A, 41 maps to 0041.
                unicodes.emplace_back(code.substr(2), text);
            }
        }
        for (unsigned int glyph : coded) {
            std::string utf8;
            appendUtf8(utf8, font.codes[glyph]);
            std::string text;
            appendUtf16(text, utf8);
            unicodes.emplace_back(longCode(glyph), text);
        }
        deflateInto(cmapText("/Ordering (UCS)", "/Adobe-Identity-UCS", 2, unicodes, "bfchar"),
                    packed);
        out.stream(toUnicode, "", packed);

        // A range for each block of 256 glyphs that the longer codes reach into.
        std::vector<std::pair<std::string, std::string>> ranges;
        // Glyphs 5, 200 and 300 lie in the blocks 0 and 256, which gives the ranges 8000 to 80FF
        // from glyph 0 and 8100 to 81FF from glyph 256.
        for (std::size_t k = 0; k < coded.size(); ++k) {
            unsigned int block = coded[k] & ~0xFFu;
            if (k == 0 || (coded[k - 1] & ~0xFFu) != block) {
                ranges.emplace_back(longCode(block), std::to_string(block));
            }
        }
        std::vector<std::pair<std::string, std::string>> asciiCids;
        for (std::uint32_t c = 0; c < font.ascii.size(); ++c) {
            if (font.ascii[c] != Font::kNone) {
                std::string code;
                appendHex4(code, c);
                // One-byte codes have no arithmetic relation to glyph numbers, so each gets an
                // entry of its own.
                asciiCids.emplace_back(code.substr(2), std::to_string(font.ascii[c]));
            }
        }
        std::string codes =
            cmapText("/Ordering (Identity)", "/Vantrel-Codes", 1, asciiCids, "cidchar", ranges);
        deflateInto(codes, packed);
        out.stream(encoding,
                   " /Type /CMap /CMapName /Vantrel-Codes /CIDSystemInfo << /Registry (Adobe) "
                   "/Ordering (Identity) /Supplement 0 >>",
                   packed);

        char name[64] = "Font";
        unsigned int nameLength = sizeof name;
        hb_ot_name_get_utf8(font.face.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID,
                            &nameLength, name);
        std::string baseName;
        for (int k = 0; k < 6; ++k) {
            // PDF marks a subset by six capital letters and a plus sign before the name. They come
            // from a hash of the glyphs used, so that subsets with different glyphs are likely to
            // differ in name.
            baseName += static_cast<char>('A' + (hash >> (k * 5)) % 26);
        }
        baseName += '+';
        for (const char* c = name; *c != '\0'; ++c) {
            // Other characters might need escaping in a PDF name, so they are dropped.
            if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') {
                baseName += *c;
            }
        }

        double upem = hb_face_get_upem(font.face.get());
        auto units = [upem](int value) {
            // PDF states font measures in thousandths of an em: 1901 in a font of 2048 units per
            // em becomes 928.
            return std::to_string(std::lround(value * 1000.0 / upem));
        };
        BlobPtr head(hb_face_reference_table(font.face.get(), HB_TAG('h', 'e', 'a', 'd')));
        BlobPtr hhea(hb_face_reference_table(font.face.get(), HB_TAG('h', 'h', 'e', 'a')));
        std::string ascent = units(readInt16(hhea.get(), 4));
        out.object(descriptor,
                   "<< /Type /FontDescriptor /FontName /" + baseName + " /Flags 32 /FontBBox [ " +
                       units(readInt16(head.get(), 36)) + ' ' + units(readInt16(head.get(), 38)) +
                       ' ' + units(readInt16(head.get(), 40)) + ' ' +
                       units(readInt16(head.get(), 42)) + " ] /ItalicAngle 0 /Ascent " + ascent +
                       " /Descent " + units(readInt16(hhea.get(), 6)) + " /CapHeight " + ascent +
                       " /StemV 80 " + (trueType ? "/FontFile2 " : "/FontFile3 ") +
                       std::to_string(file2) + " 0 R >>");

        std::vector<unsigned int> used = font.glyphs;
        std::sort(used.begin(), used.end());
        std::string widths = "[";
        // Neighbouring glyph indices share one list of widths: glyphs 3, 4, 5 and 9 are written as
        // 3 with three widths, then 9 with one.
        for (std::size_t k = 0; k < used.size();) {
            std::size_t run = k;
            widths += ' ' + std::to_string(used[k]) + " [";
            while (run < used.size() && used[run] == used[k] + (run - k)) {
                widths += ' ';
                appendNumber(widths, font.widths[used[run]], kWidthScale);
                ++run;
            }
            widths += " ]";
            k = run;
        }
        widths += " ]";
        // The default width can be 0 because each glyph shown has its own entry in the list. The
        // identity map goes with TrueType outlines alone.
        out.object(cid, std::string("<< /Type /Font /Subtype ") +
                            (trueType ? "/CIDFontType2" : "/CIDFontType0") + " /BaseFont /" +
                            baseName +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                            "/Supplement 0 >> /FontDescriptor " +
                            std::to_string(descriptor) + " 0 R /DW 0 /W " + widths +
                            (trueType ? " /CIDToGIDMap /Identity" : "") + " >>");
        out.object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseName + " /Encoding " +
                              std::to_string(encoding) + " 0 R /DescendantFonts [ " +
                              std::to_string(cid) + " 0 R ] /ToUnicode " +
                              std::to_string(toUnicode) + " 0 R >>");
    }

    m_spill.rewind();
    std::unordered_set<std::uint64_t> resourcesDone;
    std::string data;
    auto sink = [&data](const std::uint8_t* bytes, std::size_t length) {
        data.append(reinterpret_cast<const char*>(bytes), length);
    };
    for (std::size_t i = 0; i < pageNumbers.size(); ++i) {
        std::uint64_t under = next++;
        std::uint64_t over = next++;
        data.clear();
        // The spill is read front to back, so the under and over streams have to be taken in the
        // order in which the worker wrote them.
        m_spill.copyNext(m_pages[i].under, sink);
        out.stream(under, "", data);
        data.clear();
        m_spill.copyNext(m_pages[i].over, sink);
        out.stream(over, "", data);

        std::string page = pdf.object(pageNumbers[i]);
        std::size_t contents = page.find("/Contents");
        if (contents == std::string::npos) {
            PdfCairoFile::unexpected("a page without contents");
        }
        std::uint64_t cairoContents = PdfCairoFile::reference(page, "/Contents");
        // The key itself has no capital R, so the first one found ends the reference that is
        // replaced.
        std::size_t contentsEnd = page.find('R', contents) + 1;
        // Contents are drawn in the order listed: rectangles and lines, then cairo's page between
        // q and Q, then the glyphs.
        page.replace(contents, contentsEnd - contents,
                     "/Contents [ " + std::to_string(under) + " 0 R " + std::to_string(save) +
                         " 0 R " + std::to_string(cairoContents) + " 0 R " +
                         std::to_string(restore) + " 0 R " + std::to_string(over) + " 0 R ]");
        // An object written again under its old number replaces the earlier one for a reader that
        // starts from the new table.
        out.object(pageNumbers[i], page);

        std::uint64_t resources = PdfCairoFile::reference(page, "/Resources");
        // Pages may share one resource object, which must get the font entries and be written
        // again just once.
        if (!resourcesDone.insert(resources).second) {
            continue;
        }
        std::string dict = pdf.object(resources);
        std::size_t fonts = dict.find("/Font");
        std::size_t open = fonts == std::string::npos ? fonts : dict.find("<<", fonts);
        if (open != std::string::npos) {
            // The entries go right after the opening brackets, so fonts that cairo listed there
            // stay.
            dict.insert(open + 2, fontEntries);
        } else {
            std::size_t close = dict.rfind(">>");
            if (close == std::string::npos) {
                PdfCairoFile::unexpected("page resources that are no dictionary");
            }
            dict.insert(close, "/Font <<" + fontEntries + " >>\n");
        }
        out.object(resources, dict);
    }

    std::uint64_t xref = out.at();
    std::string table = "xref\n";
    const auto offsets = out.offsets();
    for (auto it = offsets.begin(); it != offsets.end();) {
        auto run = it;
        std::uint64_t count = 0;
        // Successive numbers form one section of the table: objects 4, 5 and 9 give the headers 4
        // 2 and 9 1.
        while (run != offsets.end() && run->first == it->first + count) {
            ++run;
            ++count;
        }
        table += std::to_string(it->first) + ' ' + std::to_string(count) + '\n';
        for (; it != run; ++it) {
            char entry[24];
            // An entry has to be exactly 20 bytes long, because readers compute its place; the
            // space before the line end is part of that.
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                          static_cast<unsigned long long>(it->second));
            table += entry;
        }
    }
    std::string trailer = "trailer\n<< /Size " + std::to_string(next) + " /Root " +
                          std::to_string(PdfCairoFile::reference(pdf.trailer(), "/Root")) + " 0 R";
    if (pdf.trailer().find("/Info") != std::string::npos) {
        trailer +=
            " /Info " + std::to_string(PdfCairoFile::reference(pdf.trailer(), "/Info")) + " 0 R";
    }
    // Prev leads to cairo's own table, where a reader finds the objects that this update did not
    // write again.
    trailer += " /Prev " + std::to_string(pdf.xref()) + " >>\nstartxref\n" + std::to_string(xref) +
               "\n%%EOF\n";
    out.write(table);
    out.write(trailer);
    // Whatever is still below the writer's flush limit, the trailer included, reaches the file
    // here.
    out.flush();
}

} // namespace vantrel::reportapp::local
