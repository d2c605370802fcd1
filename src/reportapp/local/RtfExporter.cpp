#include "reportapp/local/RtfExporter.h"

#include "reportapp/local/OutputFile.h"

#include <cstdint>

namespace vantrel::reportapp::local {
namespace {

constexpr int kTextWidth = 9638; // twips between the margins of an A4 page
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `at`, moving past it; a malformed one gives U+FFFD.
char32_t decode(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < length; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacement;
    return code;
}

void appendUnit(std::string& out, char32_t unit) {
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
    out += '?';
}

// The row definition: cells of equal width with thin borders; the header row repeats.
std::string rowDefinition(std::size_t columns, bool header) {
    std::string row = "\\trowd\\trgaph60\\trleft0";
    if (header)
        row += "\\trhdr";
    const int width = kTextWidth / static_cast<int>(columns ? columns : 1);
    for (std::size_t i = 1; i <= columns; ++i) {
        row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
               "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx";
        row += std::to_string(width * static_cast<int>(i));
    }
    return row + "\n";
}

bool isNumber(const Cell& cell) {
    return cell.type == Cell::Type::Integer || cell.type == Cell::Type::Real;
}

} // namespace

void RtfExporter::appendText(std::string& out, std::string_view utf8) {
    // Each run of \uN? escapes stands in a group of its own, so that readers which skip
    // the rest of a word after the fallback character keep the text that follows.
    bool inEscapes = false;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = decode(utf8, at);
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

void RtfExporter::write(const ExportContent& content, const std::string& path) {
    OutputFile file(path);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                      "{\\info{\\title ";
    appendText(out, content.title);
    out += "}}\n\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n"
           "\\f0\\fs20\n{\\pard\\sa240\\b\\fs32 ";
    appendText(out, content.title);
    out += "\\par}\n";
    for (const auto& [name, value] : content.prompts) {
        out += "{\\pard\\sa60 ";
        appendText(out, name);
        out += " {\\b ";
        appendText(out, value);
        out += "}\\par}\n";
    }
    out += "{\\pard\\sa120\\par}\n";

    const auto& columns = content.rows.columns();
    out += rowDefinition(columns.size(), true);
    out += "\\pard\\intbl";
    for (const auto& column : columns) {
        out += "{\\b ";
        appendText(out, column);
        out += "}\\cell";
    }
    out += "\\row\n";
    file.write(out);

    const std::string row = rowDefinition(columns.size(), false);
    std::string shown;
    content.rows.forEachRow([&](const std::vector<Cell>& cells) {
        out = row;
        out += "\\pard\\intbl";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            out += isNumber(cell) ? "\\qr " : "\\ql ";
            appendText(out, content.format(i).text(cell, shown));
            out += "\\cell";
        }
        out += "\\row\n";
        file.write(out);
    });
    file.write("\\pard\\par\n}\n");
    file.close();
}

} // namespace vantrel::reportapp::local
