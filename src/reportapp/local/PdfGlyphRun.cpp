/*
 * Turns short strings into positioned glyphs without a pango layout for each string. decode walks
 * the UTF-8 text, takes each glyph and each pair's shift from caches that pango and harfbuzz fill
 * on first use, and leaves the characters and their total width in members that measure returns
 * and add draws from. One character or pair that is not plain makes decode refuse the whole
 * string, so add returns false before it has shown anything. setOverlay has to come before add,
 * while measure works without it.
 */
#include "reportapp/local/PdfGlyphRun.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

constexpr gunichar kEllipsis = 0x2026;
constexpr std::size_t kAscii = 128;
constexpr std::size_t kCachedPairs = 65536;
// NaN is unequal even to itself, so a lookup has to test for it with std::isnan and not with ==.
constexpr float kUnknownPair = std::numeric_limits<float>::quiet_NaN();
// A pair that forms a ligature or moves a glyph off its line.
constexpr float kComplexPair = std::numeric_limits<float>::infinity();

// Scripts whose characters never join, reorder or change shape next to each other.
bool isPlainScript(gunichar c) {
    switch (g_unichar_get_script(c)) {
    // Digits, spaces and punctuation are in this group, but so are joiners and direction controls,
    // which is why shape also asks actsOnNeighbours.
    case G_UNICODE_SCRIPT_COMMON:
    case G_UNICODE_SCRIPT_LATIN:
    case G_UNICODE_SCRIPT_GREEK:
    case G_UNICODE_SCRIPT_CYRILLIC:
    case G_UNICODE_SCRIPT_ARMENIAN:
    case G_UNICODE_SCRIPT_GEORGIAN:
    case G_UNICODE_SCRIPT_HAN:
    case G_UNICODE_SCRIPT_HIRAGANA:
    case G_UNICODE_SCRIPT_KATAKANA:
    case G_UNICODE_SCRIPT_BOPOMOFO:
        return true;
    case G_UNICODE_SCRIPT_HANGUL:
        // Only the precomposed syllables; the jamo combine with their neighbours.
        return c >= 0xAC00 && c <= 0xD7A3;
    default:
        return false;
    }
}

// Characters that act on their neighbours: marks, joiners, direction controls, variation
// selectors, emoji modifiers and the halves of flags.
bool actsOnNeighbours(gunichar c) {
    switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
        return true;
    default:
        break;
    }
    return g_unichar_iszerowidth(c) || (c >= 0x1F1E6 && c <= 0x1F1FF) ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
}

} // namespace

PdfGlyphRun::PdfGlyphRun(PangoContext* context, const char* font)
    : m_layout(pango_layout_new(context)) {
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> description(
        pango_font_description_from_string(font), &pango_font_description_free);
    pango_layout_set_font_description(m_layout.get(), description.get());
    pango_layout_set_single_paragraph_mode(m_layout.get(), TRUE);
    // The face pango picks for Latin letters is the one this run draws with.
    pango_layout_set_text(m_layout.get(), "A", 1);
    PangoLayoutLine* line = pango_layout_get_line_readonly(m_layout.get(), 0);
    if (line == nullptr || line->runs == nullptr) {
        throw std::runtime_error(std::string("no font for ") + font);
    }
    auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    // The next text set on the layout frees this run, so the font is kept by a reference of its
    // own. m_scaled and m_hbFont are borrowed from it.
    m_font.reset(PANGO_FONT(g_object_ref(run->item->analysis.font)));
    m_scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(m_font.get()));
    if (m_scaled == nullptr || cairo_scaled_font_status(m_scaled) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("no scaled font for ") + font);
    }
    // This has to follow the setting of m_font, with which shape compares the font of each run.
    // The pointer stays good because rehashing an unordered_map does not move its elements.
    m_ellipsis = &glyph(kEllipsis);

    // Pango shapes with harfbuzz; its positions are compared with pango's for one letter so
    // the kerning comes out in the same units whatever scale the font was given.
    m_hbFont = pango_font_get_hb_font(m_font.get());
    if (m_hbFont == nullptr) {
        throw std::runtime_error(std::string("no shaping font for ") + font);
    }
    m_pair.reset(hb_buffer_create());
    const Glyph& letter = glyph('A');
    if (letter.kind == Glyph::Kind::Simple) {
        hb_position_t advance =
            hb_font_get_glyph_h_advance(m_hbFont, static_cast<hb_codepoint_t>(letter.index));
        if (advance != 0) {
            // With an advance of 7.2 from pango and 7200 from harfbuzz the scale is 0.001, and
            // shapePair multiplies harfbuzz advances by it.
            m_hbScale = letter.advance / advance;
        }
    }
    m_asciiKern.assign(kAscii * kAscii, kUnknownPair);
}

const PdfGlyphRun::Glyph& PdfGlyphRun::glyph(gunichar c) {
    // A character met for the first time gets an Unknown entry here, which shape then fills.
    // Refusals are stored too, so a complex character is shaped once and not for every cell that
    // holds it.
    Glyph& found = c < kAscii ? m_ascii[c] : m_other[c];
    if (found.kind == Glyph::Kind::Unknown) {
        found = shape(c);
    }
    return found;
}

// Lays the character out alone in the shared layout and accepts it if the result is a single
// unshifted glyph of m_font, since the overlay is given just a glyph index and a pen position.
PdfGlyphRun::Glyph PdfGlyphRun::shape(gunichar c) {
    Glyph complex;
    complex.kind = Glyph::Kind::Complex;
    if (!isPlainScript(c) || actsOnNeighbours(c)) {
        return complex;
    }
    // A right-to-left character comes out at an odd embedding level, and is refused below.
    char utf8[6];
    int bytes = g_unichar_to_utf8(c, utf8);
    // g_unichar_to_utf8 writes no terminating zero, so the length has to be passed.
    pango_layout_set_text(m_layout.get(), utf8, bytes);
    PangoLayoutLine* line = pango_layout_get_line_readonly(m_layout.get(), 0);
    if (line == nullptr || line->runs == nullptr || line->runs->next != nullptr) {
        return complex;
    }
    auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    // A different font means pango fell back to another face, whose glyph index would pick a wrong
    // shape in this one.
    if (run->item->analysis.font != m_font.get() || run->item->analysis.level % 2 != 0 ||
        run->glyphs->num_glyphs != 1) {
        return complex;
    }
    const PangoGlyphInfo& info = run->glyphs->glyphs[0];
    if ((info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || info.glyph == PANGO_GLYPH_EMPTY ||
        info.geometry.x_offset != 0 || info.geometry.y_offset != 0) {
        return complex;
    }
    return {info.glyph, static_cast<double>(info.geometry.width) / PANGO_SCALE,
            Glyph::Kind::Simple};
}

float PdfGlyphRun::kern(gunichar a, const Glyph& first, gunichar b, const Glyph& second) {
    if (a < kAscii && b < kAscii) {
        // The table is laid out by first character, then second: "AV" is at 65 * 128 + 86 = 8406.
        float& found = m_asciiKern[a * kAscii + b];
        if (std::isnan(found)) {
            found = shapePair(a, first, b, second);
        }
        return found;
    }
    // The order of the two characters is part of the key, so "AV" and "VA" have separate entries.
    std::uint64_t key = static_cast<std::uint64_t>(a) << 32 | b;
    auto it = m_otherKern.find(key);
    if (it == m_otherKern.end()) {
        // Dropping all pairs at once is possible because kern returns the value itself and no
        // caller holds a reference into the map.
        if (m_otherKern.size() >= kCachedPairs) {
            m_otherKern.clear();
        }
        it = m_otherKern.emplace(key, shapePair(a, first, b, second)).first;
    }
    return it->second;
}

float PdfGlyphRun::shapePair(gunichar a, const Glyph& first, gunichar b, const Glyph& second) {
    hb_buffer_t* buffer = m_pair.get();
    hb_buffer_clear_contents(buffer);
    const hb_codepoint_t pair[] = {a, b};
    hb_buffer_add_utf32(buffer, pair, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_hbFont, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Other indices than the characters have alone mean a ligature or a substituted form.
    if (count != 2 || info[0].codepoint != first.index || info[1].codepoint != second.index ||
        position[0].x_offset != 0 || position[1].x_offset != 0 || position[0].y_offset != 0 ||
        position[1].y_offset != 0) {
        return kComplexPair;
    }
    // The pair's joint advance less the two single ones is the shift to put before the second
    // glyph: 12.7 together against 7.2 and 6.0 alone gives -0.5.
    double advance = (position[0].x_advance + position[1].x_advance) * m_hbScale;
    return static_cast<float>(advance - first.advance - second.advance);
}

// Reads the text into m_chars as display characters (control characters show as spaces),
// summing their advances; false if any of them needs pango or the text is no valid UTF-8.
bool PdfGlyphRun::decode(std::string_view text, std::size_t maxChars) {
    m_chars.clear();
    m_cut = false;
    m_control = false;
    m_width = 0.0;
    std::size_t at = 0;
    gunichar previous = 0;
    while (at < text.size()) {
        // The test comes before the next character is read, so with maxChars 3 "abc" is whole and
        // "abcd" is cut.
        if (m_chars.size() == maxChars) {
            m_cut = true;
            break;
        }
        auto lead = static_cast<unsigned char>(text[at]);
        gunichar c = lead;
        std::size_t bytes = 1;
        if (lead >= 0x80) {
            c = g_utf8_get_char_validated(text.data() + at, static_cast<gssize>(text.size() - at));
            // GLib returns -1 for an invalid sequence and -2 for one that the end of the text
            // breaks off.
            if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
                return false;
            }
            bytes = static_cast<std::size_t>(g_utf8_skip[lead]);
        } else if (lead < 0x20 || lead == 0x7f) {
            c = ' ';
            m_control = true;
        }
        // Most text is ASCII, looked up here without a call.
        const Glyph& g =
            c < kAscii && m_ascii[c].kind != Glyph::Kind::Unknown ? m_ascii[c] : glyph(c);
        if (g.kind != Glyph::Kind::Simple) {
            return false;
        }
        double shift = 0.0;
        if (!m_chars.empty()) {
            float pair =
                previous < kAscii && c < kAscii ? m_asciiKern[previous * kAscii + c] : kUnknownPair;
            if (std::isnan(pair)) {
                pair = kern(previous, *m_chars.back().glyph, c, g);
            }
            if (pair == kComplexPair) {
                return false;
            }
            shift = pair;
        }
        // The glyph pointers hold while later characters add cache entries, as neither m_ascii nor
        // the elements of m_other move.
        m_chars.push_back(
            {&g, shift, c, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(bytes)});
        m_width += shift + g.advance;
        previous = c;
        at += bytes;
    }
    // After a cut this is where the first unread character starts, otherwise the length of the
    // text.
    m_bytes = at;
    if (m_cut) {
        if (m_ellipsis->kind != Glyph::Kind::Simple) {
            return false;
        }
        m_width += m_ellipsis->advance;
    }
    return true;
}

std::optional<double> PdfGlyphRun::measure(std::string_view text, std::size_t maxChars) {
    if (!decode(text, maxChars)) {
        return std::nullopt;
    }
    return m_width;
}

bool PdfGlyphRun::add(std::string_view text, std::size_t maxChars, double x, double width,
                      Align align, double baseline) {
    if (m_overlay == nullptr || !decode(text, maxChars)) {
        return false;
    }
    std::size_t kept = m_chars.size();
    bool ellipsis = m_cut;
    if (m_width > width) {
        // Like pango, drop characters from the end until the rest and the ellipsis fit.
        if (m_ellipsis->kind != Glyph::Kind::Simple) {
            return false;
        }
        ellipsis = true;
        // decode has already counted the ellipsis of a cut text, so it is taken out before the
        // loop adds it to each trial width.
        m_width -= m_cut ? m_ellipsis->advance : 0.0;
        // Four characters of 10 with an ellipsis of 8 in a width of 30 are tried as 48, 38 and 28,
        // so two are kept. If kept reaches 0, the ellipsis stands alone.
        while (kept > 0 && m_width + m_ellipsis->advance > width) {
            --kept;
            m_width -= m_chars[kept].kern + m_chars[kept].glyph->advance;
        }
        m_width += m_ellipsis->advance;
    }
    double pen = x;
    if (align == Align::Right) {
        pen = x + width - m_width;
    } else if (align == Align::Center) {
        pen = x + (width - m_width) / 2;
    }
    for (std::size_t i = 0; i < kept; ++i) {
        const Char& ch = m_chars[i];
        pen += ch.kern;
        m_overlay->showGlyph(m_overlayFont, static_cast<unsigned int>(ch.glyph->index), pen,
                             baseline, ch.glyph->advance, ch.code);
        pen += ch.glyph->advance;
    }
    if (ellipsis) {
        // As pango does, the ellipsis stands for the characters it hides, so copying the
        // text from the document gets all of it; control characters show as spaces.
        std::size_t keptBytes = kept < m_chars.size() ? m_chars[kept].from : m_bytes;
        // Text that was cut but fits has no dropped characters, so this leaves m_hidden empty.
        m_hidden.assign(text.substr(keptBytes, m_bytes - keptBytes));
        if (m_control) {
            for (char& c : m_hidden) {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    c = ' ';
                }
            }
        }
        // The characters after the cut were not read, so the copied text marks them with an
        // ellipsis of its own. If that is all there is, no replacement text is passed below.
        if (m_cut) {
            m_hidden += "\u2026";
        }
        m_overlay->showGlyph(m_overlayFont, static_cast<unsigned int>(m_ellipsis->index), pen,
                             baseline, m_ellipsis->advance, kEllipsis,
                             m_hidden == "\u2026" ? std::string_view() : m_hidden);
    }
    return true;
}

// Just the address is kept, so the overlay has to outlive the calls of add, and font has to be a
// number that its addFont returned.
void PdfGlyphRun::setOverlay(PdfOverlay& overlay, int font) {
    m_overlay = &overlay;
    m_overlayFont = font;
}

hb_face_t* PdfGlyphRun::face() const {
    return hb_font_get_face(m_hbFont);
}

double PdfGlyphRun::size() const {
    cairo_matrix_t matrix;
    cairo_scaled_font_get_font_matrix(m_scaled, &matrix);
    return matrix.yy;
}

} // namespace vantrel::reportapp::local
