#pragma once

#include "reportapp/local/PdfOverlay.h"

#include <cairo.h>
#include <pango/pango.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrel::reportapp::local {

// Lays out text that comes out as one glyph a character in the font's first face from cached
// glyphs and kerning, and shows it through the PDF overlay, since a pango layout and cairo's
// emission for every table cell is what makes a long export slow; other text is left to pango.
class PdfGlyphRun {
public:
    enum class Align { Left, Right, Center };

    PdfGlyphRun(PangoContext* context, const char* font);

    // The width of the text cut after maxChars characters, or nothing if pango must lay it out.
    std::optional<double> measure(std::string_view text, std::size_t maxChars);
    // Shows the text, cut after maxChars characters, on the baseline within [x, x + width],
    // ending it in an ellipsis where it does not fit; false, with nothing shown, if pango must
    // lay it out or no overlay is set.
    bool add(std::string_view text, std::size_t maxChars, double x, double width, Align align,
             double baseline);
    // Where add shows the glyphs, in the overlay's font number font.
    void setOverlay(PdfOverlay& overlay, int font);

    // The face and the size in points the run's glyphs are of.
    hb_face_t* face() const;
    double size() const;

private:
    struct Glyph {
        enum class Kind : std::uint8_t { Unknown, Simple, Complex };
        unsigned long index = 0;
        double advance = 0.0;
        Kind kind = Kind::Unknown;
    };
    struct Char {
        const Glyph* glyph;
        double kern; // the shift from the character before
        gunichar code;
        std::uint32_t from;
        std::uint32_t bytes;
    };
    struct LayoutDeleter {
        void operator()(gpointer object) const { g_object_unref(object); }
    };
    struct BufferDeleter {
        void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
    };

    bool decode(std::string_view text, std::size_t maxChars);
    const Glyph& glyph(gunichar c);
    Glyph shape(gunichar c);
    float kern(gunichar a, const Glyph& first, gunichar b, const Glyph& second);
    float shapePair(gunichar a, const Glyph& first, gunichar b, const Glyph& second);

    std::unique_ptr<PangoLayout, LayoutDeleter> m_layout;
    std::unique_ptr<PangoFont, LayoutDeleter> m_font;
    cairo_scaled_font_t* m_scaled = nullptr; // owned by m_font
    std::array<Glyph, 128> m_ascii{};
    std::unordered_map<gunichar, Glyph> m_other;
    const Glyph* m_ellipsis = nullptr;
    // Kerning of character pairs in points, NaN until shaped; the pairs beyond ASCII are
    // forgotten now and then so that many distinct ones cannot pile up.
    hb_font_t* m_hbFont = nullptr; // owned by m_font
    std::unique_ptr<hb_buffer_t, BufferDeleter> m_pair;
    double m_hbScale = 1.0;
    std::vector<float> m_asciiKern;
    std::unordered_map<std::uint64_t, float> m_otherKern;
    // The characters of the text being placed, the bytes they take, whether it was cut after
    // maxChars and whether it holds control characters.
    std::vector<Char> m_chars;
    std::size_t m_bytes = 0;
    bool m_cut = false;
    bool m_control = false;
    double m_width = 0.0;
    PdfOverlay* m_overlay = nullptr;
    int m_overlayFont = 0;
    std::string m_hidden;
};

} // namespace vantrel::reportapp::local
