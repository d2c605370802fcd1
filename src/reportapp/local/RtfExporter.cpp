#include "reportapp/local/RtfExporter.h"

#include "log/Utf8Decoding.h"

#include "reportapp/local/OutputFile.h"
#include "reportapp/local/TableColumns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantrel::reportapp::local {
namespace {

// A4 in twips, with the PDF's margins and type sizes.
constexpr int kPaperShort = 11906;
constexpr int kPaperLong = 16838;
constexpr int kMargin = 720;
constexpr int kCellGap = 60; // either side of a cell's text
// Columns are sized from character counts, since the fonts are the word processor's: 8-point
// text takes at most about 0.65 em a character in a sans-serif font (DejaVu Sans, which the
// PDF uses and a word processor without Arial falls back to, is the widest), bold 0.75 em,
// ideographs 1 em.
constexpr double kCharWidth = 104.0;
constexpr double kBoldCharWidth = 120.0;
constexpr double kWideCharWidth = 160.0;
constexpr char32_t kFirstWideChar = 0x2E80;
constexpr std::size_t kCountedChars = 500;
// As in the PDF, one column claims at most 160 points when the orientation is chosen.
constexpr double kOrientationWidthCap = 3200.0;
// A word processor's cost grows with the square of the rows of one table, so the rows go out
// as tables of this many, each led by the header row: LibreOffice opens 100,000 rows of six
// columns fastest so, and takes a tenth longer in tables of 125 and two fifths in tables of
// 1,000.
constexpr std::uint64_t kBlockRows = 250;

// The characters of code page 1252 from 0x80 to 0x9F; the others from 0xA0 are Latin-1's.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character's byte in code page 1252, or 0 where it has none.
unsigned char cp1252Byte(char32_t code) {
    if (code >= 0xA0 && code <= 0xFF)
        return static_cast<unsigned char>(code);
    for (unsigned char i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == code)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

void appendUnit(std::string& out, char32_t unit) {
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
    out += '?';
}

// The width of a text's longest line, from its characters.
double textWidth(std::string_view utf8, double charWidth) {
    double widest = 0.0;
    double line = 0.0;
    for (std::size_t at = 0, chars = 0; at < utf8.size() && chars < kCountedChars; ++chars) {
        const char32_t code = log::decodeUtf8(utf8, at);
        if (code == '\n' || code == '\r') {
            widest = std::max(widest, line);
            line = 0.0;
        } else {
            line += code >= kFirstWideChar ? kWideCharWidth : charWidth;
        }
    }
    return std::max(widest, line);
}

// As in the PDF, the header row is shaded and ruled below and the other rows have no borders,
// which also spares a word processor a fifth of its time to open the file.
std::string rowDefinition(const std::vector<int>& edges, bool header) {
    std::string row = header ? "\\trowd\\trgaph60\\trhdr" : "\\trowd\\trgaph60";
    for (int edge : edges) {
        if (header)
            row += "\\clcbpat1\\clbrdrb\\brdrs\\brdrw10";
        row += "\\cellx";
        row += std::to_string(edge);
    }
    return row + "\n";
}

bool isNumber(const Cell& cell) {
    return cell.type == Cell::Type::Integer || cell.type == Cell::Type::Real;
}

} // namespace

void RtfExporter::appendText(std::string& out, std::string_view utf8) {
    // Each run of \uN? escapes stands in a group of its own, so that readers which skip
    // the rest of a word after the fallback character keep the text that follows. A
    // character of the document's code page is one \'hh instead, which needs no group and
    // which LibreOffice reads faster.
    bool inEscapes = false;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = log::decodeUtf8(utf8, at);
        if (const unsigned char byte = code >= 0x80 ? cp1252Byte(code) : 0) {
            if (inEscapes)
                out += '}';
            inEscapes = false;
            static const char kHex[] = "0123456789abcdef";
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            continue;
        }
        if (code >= 0x80) {
            if (!inEscapes)
                out += '{';
            inEscapes = true;
            if (code <= 0xFFFF) {
                appendUnit(out, code);
            } else {
                appendUnit(out, 0xD800 + ((code - 0x10000) >> 10));
                appendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
            }
            continue;
        }
        if (inEscapes)
            out += '}';
        inEscapes = false;
        switch (code) {
        case '\\':
            out += "\\\\";
            break;
        case '{':
            out += "\\{";
            break;
        case '}':
            out += "\\}";
            break;
        case '\t':
            out += "\\tab ";
            break;
        case '\r':
            if (at < utf8.size() && utf8[at] == '\n')
                break; // CR LF is one line break
            [[fallthrough]];
        case '\n':
            out += "\\line ";
            break;
        default:
            out += code < 0x20 || code == 0x7F ? ' ' : static_cast<char>(code);
        }
    }
    if (inEscapes)
        out += '}';
}

void RtfExporter::writeOpened(const ExportContent& content, FileHandle opened,
                              const std::string& path) {
    // One pass for the widths and for which columns hold numbers, as the PDF sizes them.
    const auto& columns = content.rows.columns();
    std::vector<double> natural;
    for (const std::string& column : columns)
        natural.push_back(textWidth(column, kBoldCharWidth));
    std::vector<bool> numeric(columns.size(), false);
    std::vector<bool> typed(columns.size(), false);
    std::string measured;
    content.rows.forEachRow([&](const std::vector<Cell>& cells) {
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
            if (!typed[i] && cells[i].type != Cell::Type::Null) {
                typed[i] = true;
                numeric[i] = isNumber(cells[i]);
            }
            // Sized for the text the cell shows, which a declared format may lengthen.
            natural[i] = std::max(
                natural[i], textWidth(content.format(i).text(cells[i], measured), kCharWidth));
        }
    });
    for (double& width : natural)
        width += 2 * kCellGap;
    const TableColumns table = TableColumns::fit(natural, kPaperShort - 2 * kMargin,
                                                 kPaperLong - 2 * kMargin, kOrientationWidthCap);
    const int lineWidth = (table.landscape ? kPaperLong : kPaperShort) - 2 * kMargin;
    std::vector<int> edges;
    double edge = 0.0;
    for (double width : table.widths) {
        edge += width;
        edges.push_back(static_cast<int>(std::lround(edge)));
    }

    OutputFile file(path, std::move(opened));
    const std::string& title = content.title.empty() ? content.documentName : content.title;
    // The cells' font and size are the document's defaults, so that their text carries no
    // formatting of its own, which would cost LibreOffice a tenth of its time.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                      "{\\colortbl;\\red217\\green222\\blue230;}\n"
                      "{\\*\\defchp\\f0\\fs16}{\\stylesheet{\\ql\\f0\\fs16 Normal;}}\n"
                      "{\\info{\\title ";
    appendText(out, title);
    out += "}}\n";
    out += table.landscape ? "\\paperw16838\\paperh11906\\landscape" : "\\paperw11906\\paperh16838";
    out += "\\margl720\\margr720\\margt720\\margb720\n";
    // The run's date on the left, the page number as fields in the middle.
    out += "{\\footer\\pard\\plain\\f0\\fs16\\tqc\\tx" + std::to_string(lineWidth / 2) + " ";
    appendText(out, content.runDateTime);
    out += "\\tab Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
           "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n";
    // The title and the prompts stand in rows of a table of one borderless column as wide as
    // the line: a document that begins with a paragraph costs LibreOffice a fifth more time
    // to open, however short the paragraph.
    const std::string line = "\\trowd\\cellx" + std::to_string(lineWidth) + "\n\\pard\\intbl";
    if (!title.empty()) {
        out += line + "\\sa160{\\b\\fs32 ";
        appendText(out, title);
        out += "}\\cell\\row\n";
    }
    for (const auto& [name, value] : content.prompts) {
        // A prompt name often ends in its own colon ("Enter region:"), which is not doubled.
        out += line + "\\sa80{\\fs18{\\b ";
        appendText(out, name);
        if (name.empty() || name.back() != ':')
            out += ':';
        out += "} ";
        appendText(out, value);
        out += "}\\cell\\row\n";
    }
    // A paragraph ends the title's table, where there is one, before the rows' first table.
    if (!title.empty() || !content.prompts.empty())
        out += "{\\pard\\sa120\\par}\n";

    std::string header = rowDefinition(edges, true);
    header += "\\pard\\intbl";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        header += numeric[i] ? "\\qr{\\b " : "\\ql{\\b ";
        appendText(header, columns[i]);
        header += "}\\cell";
    }
    header += "\\row\n";
    out += header;
    file.write(out);

    const std::string row = rowDefinition(edges, false);
    std::string shown;
    std::uint64_t written = 0;
    content.rows.forEachRow([&](const std::vector<Cell>& cells) {
        out.clear();
        if (written > 0 && written % kBlockRows == 0) {
            // A paragraph of its own ends one table; the next starts with the header again.
            out += "{\\pard\\fs2\\par}\n";
            out += header;
        }
        ++written;
        out += row;
        out += "\\pard\\intbl";
        // A cell's paragraph keeps the alignment of the one before it, so it is written only
        // where it changes, which LibreOffice reads faster.
        bool right = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            if (isNumber(cell) != right) {
                right = !right;
                out += right ? "\\qr" : "\\ql";
            }
            out += ' ';
            appendText(out, content.format(i).text(cell, shown));
            out += "\\cell";
        }
        out += "\\row\n";
        file.write(out);
    });
    if (written == 0)
        file.write("{\\pard\\sb60 No rows.\\par}\n");
    file.write("\\pard\\par\n}\n");
    file.close();
}

} // namespace vantrel::reportapp::local
