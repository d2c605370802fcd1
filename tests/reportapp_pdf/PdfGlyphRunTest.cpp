/*
 * Holds PdfGlyphRun to pango's own results. The fixture gives each test a fresh pango context over
 * a PDF surface, and pangoWidth lays text out there to get the reference width. Text the run can
 * handle must measure the same in that context; text it can't handle must yield an empty optional,
 * so that a caller can turn to pango. Measuring needs only the context and a font, while adding
 * text also needs an overlay that has accepted the run's face.
 */
#include "reportapp/local/PdfGlyphRun.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using vantrel::reportapp::local::PdfGlyphRun;
using vantrel::reportapp::local::PdfOverlay;

// LeakSanitizer looks this hook up by its plain name, so it needs C linkage and must stay outside
// the unnamed namespace. The rule drops leaks with libfontconfig in their allocation stack.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

constexpr const char* kFont = "DejaVu Sans,sans-serif 8";
constexpr const char* kBoldFont = "DejaVu Sans,sans-serif Bold 8";

// A context set up as the exporter's: points, unhinted metrics, unrounded positions.
class PdfGlyphRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a write function cairo discards the PDF output. The page is A4 in points.
        m_surface.reset(cairo_pdf_surface_create_for_stream(nullptr, nullptr, 595, 842));
        m_cr.reset(cairo_create(m_surface.get()));
        m_context.reset(pango_cairo_create_context(m_cr.get()));
        // At 72 dpi a point equals one unit, so the 8 in the font names and the measured widths
        // are both in points.
        pango_cairo_context_set_resolution(m_context.get(), 72.0);
        std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
            cairo_font_options_create(), &cairo_font_options_destroy);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(m_context.get(), options.get());
        // Pango would otherwise round positions to whole units, and its widths could differ from
        // summed fractional advances by more than the 0.01 allowed.
        pango_context_set_round_glyph_positions(m_context.get(), FALSE);
    }

    double pangoWidth(const std::string& text, const char* fontName = kFont) {
        std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(
            pango_layout_new(m_context.get()), &g_object_unref);
        std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
            pango_font_description_from_string(fontName), &pango_font_description_free);
        pango_layout_set_font_description(layout.get(), font.get());
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        int width = 0;
        pango_layout_get_size(layout.get(), &width, nullptr);
        // Pango counts in 1024ths of a unit: a width of 10240 becomes 10.0.
        return static_cast<double>(width) / PANGO_SCALE;
    }

    // Each member builds on the one before, and destruction runs backwards: context, cairo_t,
    // surface.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> m_surface{
        nullptr, &cairo_surface_destroy};
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> m_cr{nullptr, &cairo_destroy};
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> m_context{nullptr, &g_object_unref};
};

TEST_F(PdfGlyphRunTest, MeasuresPlainTextAsPangoDoes) {
    for (const char* font : {kFont, kBoldFont}) {
        PdfGlyphRun run(m_context.get(), font);
        // Kerned pairs, accented Latin, Greek, Cyrillic, digits and punctuation.
        for (const char* text :
             {"amount", "Total", "AVAWAY To Yo Ty", "Zürich", "Ελλάδα", "Москва", "São Paulo",
              "2024-01-05", "-1,234.50", "Item 997", "(a) [b] {c} …"}) {
            std::optional<double> width = run.measure(text, 500);
            ASSERT_TRUE(width.has_value()) << text;
            EXPECT_NEAR(*width, pangoWidth(text, font), 0.01) << font << ": " << text;
        }
    }
}

TEST_F(PdfGlyphRunTest, LeavesTextThatNeedsShapingOrFallbackFontsToPango) {
    PdfGlyphRun run(m_context.get(), kFont);
    // Marks, ligatures, right-to-left and complex scripts, fallback fonts, joiners, direction
    // overrides and bad UTF-8.
    for (const char* text :
         {"Cafe\u0301", "office", "\u0645\u0631\u062d\u0628\u0627", "\u05e9\u05dc\u05d5\u05dd",
          "\u6771\u4eac", "\u0928\u092e\u0938\u094d\u0924\u0947", "\u0e2a\u0e27\u0e31\u0e2a",
          "a\u200db", "a\u202eb", "\xff", "\xe2\x82"}) {
        EXPECT_FALSE(run.measure(text, 500).has_value()) << text;
    }
}

// A face without outlines cannot be embedded, so its text stays with pango.
TEST_F(PdfGlyphRunTest, LeavesTextToPangoWithoutAFontToEmbed) {
    PdfOverlay overlay;
    // A face made from an empty blob has no tables, hence no outlines.
    std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> bitmaps(
        hb_face_create(hb_blob_get_empty(), 0), &hb_face_destroy);
    EXPECT_FALSE(overlay.addFont(bitmaps.get(), 8.0).has_value());
    PdfGlyphRun run(m_context.get(), kFont);
    // Measuring works before setOverlay is called, but add has nowhere to put glyphs and returns
    // false.
    EXPECT_TRUE(run.measure("plain", 500).has_value());
    EXPECT_FALSE(run.add("plain", 500, 10.0, 50.0, PdfGlyphRun::Align::Left, 20.0));
}

TEST_F(PdfGlyphRunTest, CutsAfterMaxCharsAndEllipsizesToTheWidth) {
    PdfGlyphRun run(m_context.get(), kFont);
    // The limit of 3 keeps "abc" of the six letters and adds one ellipsis character, which counts
    // towards the width.
    EXPECT_NEAR(*run.measure("abcdef", 3), pangoWidth("abc\u2026"), 0.01);
    EXPECT_NEAR(*run.measure("line\nbreak", 500), pangoWidth("line break"), 0.01);
    PdfOverlay overlay;
    overlay.setPageHeight(842.0);
    run.setOverlay(overlay, overlay.addFont(run.face(), run.size()).value());
    // 400 letters are within the limit of 500, so here the width forces the cut, not the count.
    EXPECT_TRUE(run.add(std::string(400, 'w'), 500, 10.0, 50.0, PdfGlyphRun::Align::Left, 20.0));
    EXPECT_TRUE(run.add("12", 500, 10.0, 50.0, PdfGlyphRun::Align::Right, 40.0));
    overlay.endPage();
}

} // namespace
