/*
 * Exports rows as a paged A4 table in two passes: the first finds the longest number of each
 * column, the second feeds PdfWriter row by row. The writer holds back the first rows, sizes
 * columns and pages from them in start(), then draws directly. Text is offered to a PdfGlyphRun
 * first and goes through a Pango layout on the cairo page when that declines. Fills and rules go
 * to m_overlay, which finish() appends to the file after cairo has completed its part, so the
 * order of steps in finish() matters.
 */
#include "reportapp/local/PdfExporter.h"

#include "reportapp/local/PdfGlyphRun.h"
#include "reportapp/local/PdfOverlay.h"
#include "reportapp/local/TableColumns.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace vantrel::reportapp::local {
namespace {

// A4 in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.2756, and 297 mm gives 841.8898.
constexpr double kA4Short = 595.2756;
constexpr double kA4Long = 841.8898;
constexpr double kMargin = 36.0;
// Kept free above the bottom margin for the footer line, so on a portrait page the rows end at
// 841.8898 - 36 - 16 = 789.8898.
constexpr double kFooterSpace = 16.0;
constexpr double kCellPadding = 3.0;
constexpr double kRowPadding = 1.5;
constexpr double kBlockGap = 4.0;
constexpr double kTableGap = 10.0;
// Below this width an ellipsis no longer fits, so such cells are clipped instead.
constexpr double kMinColumnWidth = 16.0;
// Caps one column's claim when choosing the orientation, so a single long text column does
// not turn the page on its own.
constexpr double kOrientationWidthCap = 160.0;
// Rows held back to size the columns; a longer result is drawn as it streams from there on.
constexpr std::size_t kSampleRows = 200;
// Laying out a cell's text is the main cost, so columns whose values repeat keep the layouts
// of recent values; the limits (about 1.3 KB a layout) bound the memory this takes.
constexpr std::size_t kCachedLayouts = 4096;
constexpr std::size_t kCachedLayoutsPerColumn = 512;
// This limit and the next count UTF-8 characters, not bytes.
constexpr std::size_t kCellChars = 500;
constexpr std::size_t kHeadingChars = 2000;
constexpr int kTitleLines = 3;
constexpr int kPromptLines = 3;
constexpr const char* kTitleFont = "DejaVu Sans,sans-serif Bold 16";
constexpr const char* kPromptFont = "DejaVu Sans,sans-serif 9";
constexpr const char* kBodyFont = "DejaVu Sans,sans-serif 8";
constexpr const char* kHeaderFont = "DejaVu Sans,sans-serif Bold 8";
// What an empty result shows under the header.
constexpr const char* kNoRows = "No rows.";

struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct PangoDeleter {
    // Contexts and layouts are GObjects and convert to this overload; the other Pango types have
    // their own release functions and match the exact overloads below.
    void operator()(gpointer object) const { g_object_unref(object); }
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
    void operator()(PangoFontMetrics* metrics) const { pango_font_metrics_unref(metrics); }
    void operator()(PangoAttrList* attributes) const { pango_attr_list_unref(attributes); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using ContextPtr = std::unique_ptr<PangoContext, PangoDeleter>;
using LayoutPtr = std::unique_ptr<PangoLayout, PangoDeleter>;
using FontPtr = std::unique_ptr<PangoFontDescription, PangoDeleter>;

double toPoints(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}
// Rounds toward zero to a whole Pango unit, of which 1024 make a point.
int toPango(double points) {
    return static_cast<int>(points * PANGO_SCALE);
}

bool isNumber(const Cell& cell) {
    return cell.type == Cell::Type::Integer || cell.type == Cell::Type::Real;
}

// Pango takes only valid UTF-8, and a table cell or a heading line shows no line breaks. Text
// far longer than a line can show is cut first, since laying it all out costs time for nothing.
void toDisplayText(std::string_view text, std::string& out, std::size_t maxChars) {
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The loop stops on
        // the first byte of the character past the limit, so the cut does not split one: with a
        // limit of 2, "aéb" stops at byte 3 and keeps "aé".
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && chars++ == maxChars) {
            break;
        }
    }
    out.assign(text, 0, end);
    // Works bytewise because the bytes of a multi-byte character are all 0x80 or above. It must
    // come before the validation: NUL bytes become spaces here, so the assignment from a C string
    // below does not end early.
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = ' ';
        }
    }
    if (!g_utf8_validate(out.data(), static_cast<gssize>(out.size()), nullptr)) {
        std::unique_ptr<gchar, decltype(&g_free)> valid(
            g_utf8_make_valid(out.data(), static_cast<gssize>(out.size())), &g_free);
        out.assign(valid.get());
    }
    // Added after the cut, so shortened text has one character more than the limit.
    if (end < text.size()) {
        out += "\u2026";
    }
}

// The PDF goes through a file of our own so that a failed write can name the system's reason,
// and the update after cairo's part reads that part back through the same file.
struct PdfOutput {
    FileHandle file;
    // Bytes accepted from cairo so far; the overlay is told this as the length of the part it
    // follows.
    std::uint64_t size = 0;
    // The errno of the first failed write, or 0.
    int error = 0;
};

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto& out = *static_cast<PdfOutput*>(closure);
    // After a failure further chunks are dropped and still answered with an error, so the first
    // cause is the one that check() reports.
    if (out.error == 0) {
        errno = 0;
        if (std::fwrite(data, 1, length, out.file.get()) != length) {
            out.error = errno != 0 ? errno : EIO;
        }
        out.size += length;
    }
    return out.error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// A table column with its geometry in points. sizeColumns() fills in the widths and flags, and
// they stay fixed once drawing begins.
struct Column {
    LayoutPtr header;
    LayoutPtr body;
    std::string title;
    double x = 0.0;
    double width = 0.0;
    // The width less the padding, taken back from whole Pango units so that glyph runs and layouts
    // align and cut against the same value.
    double inner = 0.0;
    // The width the column would like, before TableColumns fits them all to the page.
    double natural = 0.0;
    // Decided by the first non-null value in the held-back rows; it aligns the header, while a
    // body cell is aligned by its own type.
    bool numeric = false;
    bool clip = false;
    bool repeats = false;
    // Layouts by display text plus a letter for the alignment. They are kept per column because a
    // layout carries its column's width.
    std::unordered_map<std::string, LayoutPtr> recent;
};

// A heading block (the title, a prompt line) with the page it is drawn on and its top there.
struct Block {
    LayoutPtr layout;
    double gapAfter = 0.0;
    int page = 0;
    double y = 0.0;
};

// Lays out and draws one document while its rows stream in: the first rows are held back
// only until the columns are sized from them.
class PdfWriter {
public:
    // longestNumbers: for each column, the text of its longest number; file: the file at
    // path open for reading and writing, or none to open it.
    PdfWriter(const ExportContent& content, FileHandle file, const std::string& path,
              std::vector<std::string> longestNumbers);

    void addRow(const std::vector<Cell>& cells);
    void finish();

private:
    [[noreturn]] void fail(const std::string& cause) const;
    void check() const;
    LayoutPtr newLayout(const char* font) const;
    void start();
    void sizeColumns();
    void placeBlocks();
    void placeFooter();
    void endPage();
    void drawLine(const std::string& text, double x, double width, PdfGlyphRun::Align align,
                  double baseline);
    void drawHeader();
    void shadeRows();
    void drawRow(const std::vector<Cell>& cells);
    void drawCell(Column& column, const Cell& cell, std::string_view shown, double baseline);

    // Held by reference, so the content must outlive the writer.
    const ExportContent& m_content;
    std::string m_path;
    // Declared before the surface, which writes into it through a pointer: members are destroyed
    // in reverse, so cairo can still write while an unfinished surface is being destroyed.
    PdfOutput m_output;
    SurfacePtr m_surface;
    CairoPtr m_cr;
    ContextPtr m_pango;
    std::vector<Column> m_columns;
    std::vector<Block> m_blocks;
    // One line of body text that the glyph run does not place: the footer's, the empty result's.
    LayoutPtr m_line;
    // Optional because the runs can be built only once m_pango has its resolution and font
    // options.
    std::optional<PdfGlyphRun> m_bodyRun;
    std::optional<PdfGlyphRun> m_headerRun;
    PdfOverlay m_overlay;
    double m_footerBaseline = 0.0;
    std::vector<std::vector<Cell>> m_sample;
    // In display format; an entry is empty for a column without numbers.
    std::vector<std::string> m_longestNumbers;
    std::string m_text;
    std::string m_shown; // a cell's text in its column's format
    bool m_started = false;
    double m_pageWidth = kA4Short;
    double m_pageHeight = kA4Long;
    // The lowest y that blocks and rows may reach, above the footer.
    double m_bottom = 0.0;
    double m_ascent = 0.0;
    double m_rowHeight = 0.0;
    double m_headerHeight = 0.0;
    double m_tableWidth = 0.0;
    // The top of the next row on the current page, growing downward.
    double m_y = 0.0;
    // Counts from 0; endPage() prints it plus one and leaves it to its callers to advance.
    int m_page = 0;
    int m_tablePage = 0;
    double m_tableY = 0.0;
    // Worked out once in start(), before the first footer is drawn.
    std::uint64_t m_pageCount = 1;
    std::uint64_t m_rowCount = 0;
    std::size_t m_cacheLimit = kCachedLayoutsPerColumn;
    // Rows drawn in the whole document, not on the page.
    std::uint64_t m_rowIndex = 0;
};

PdfWriter::PdfWriter(const ExportContent& content, FileHandle file, const std::string& path,
                     std::vector<std::string> longestNumbers)
    : m_content(content), m_path(path), m_longestNumbers(std::move(longestNumbers)) {
    errno = 0;
    m_output.file = std::move(file);
    if (!m_output.file) {
        // Open for reading too, as the overlay reads cairo's part back at the end.
        m_output.file.reset(std::fopen(path.c_str(), "w+b"));
    }
    if (!m_output.file) {
        fail(std::generic_category().message(errno != 0 ? errno : EIO));
    }
    m_surface.reset(
        cairo_pdf_surface_create_for_stream(&writeChunk, &m_output, m_pageWidth, m_pageHeight));
    check();
    const std::string& title = content.title.empty() ? content.documentName : content.title;
    std::string text;
    toDisplayText(title, text, kHeadingChars);
    cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_TITLE, text.c_str());
    cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_CREATOR, "Vantrel");
    m_cr.reset(cairo_create(m_surface.get()));
    check();

    // Points throughout, with unhinted metrics and unrounded glyph positions: the printed
    // widths are the measured ones, and a PDF needs no whole-unit positions.
    m_pango.reset(pango_cairo_create_context(m_cr.get()));
    // At 72 dots per inch a point of font size equals one unit of the page, so the 8 in kBodyFont
    // is 8 units.
    pango_cairo_context_set_resolution(m_pango.get(), 72.0);
    std::unique_ptr<cairo_font_options_t, CairoDeleter> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(m_pango.get(), options.get());
    pango_context_set_round_glyph_positions(m_pango.get(), FALSE);

    FontPtr body(pango_font_description_from_string(kBodyFont));
    std::unique_ptr<PangoFontMetrics, PangoDeleter> metrics(
        pango_context_get_metrics(m_pango.get(), body.get(), nullptr));
    m_ascent = toPoints(pango_font_metrics_get_ascent(metrics.get()));
    m_rowHeight =
        m_ascent + toPoints(pango_font_metrics_get_descent(metrics.get())) + 2 * kRowPadding;
    // The header has twice the padding of a row above and below its text, which is why
    // drawHeader() puts its baseline at 2 * kRowPadding plus the ascent.
    m_headerHeight = m_rowHeight + 2 * kRowPadding;
    m_bodyRun.emplace(m_pango.get(), kBodyFont);
    m_headerRun.emplace(m_pango.get(), kHeaderFont);
    for (PdfGlyphRun* run : {&*m_bodyRun, &*m_headerRun}) {
        // A font for which the overlay gives no number leaves its run without the overlay.
        if (std::optional<int> font = m_overlay.addFont(run->face(), run->size())) {
            run->setOverlay(m_overlay, *font);
        }
    }

    for (const std::string& name : content.rows.columns()) {
        Column column;
        column.header = newLayout(kHeaderFont);
        column.body = newLayout(kBodyFont);
        toDisplayText(name, text, kCellChars);
        pango_layout_set_text(column.header.get(), text.data(), static_cast<int>(text.size()));
        // The display form is kept beside the layout, since the header run measures and draws from
        // text.
        column.title = text;
        m_columns.push_back(std::move(column));
    }
    m_line = newLayout(kBodyFont);
    pango_layout_set_alignment(m_line.get(), PANGO_ALIGN_CENTER);
}

void PdfWriter::fail(const std::string& cause) const {
    throw std::runtime_error("Cannot write \"" + m_path + "\": " + cause);
}

void PdfWriter::check() const {
    // The system's reason comes first, because cairo's status would say no more than that writing
    // failed.
    if (m_output.error != 0) {
        fail(std::generic_category().message(m_output.error));
    }
    // Before the context exists, the surface is the one to ask.
    cairo_status_t status = m_cr ? cairo_status(m_cr.get()) : cairo_surface_status(m_surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        fail(cairo_status_to_string(status));
    }
}

LayoutPtr PdfWriter::newLayout(const char* font) const {
    LayoutPtr layout(pango_layout_new(m_pango.get()));
    FontPtr description(pango_font_description_from_string(font));
    pango_layout_set_font_description(layout.get(), description.get());
    // Separators that toDisplayText() lets through, such as U+2028, then do not start a new line.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    return layout;
}

// Rows are copied until there are kSampleRows of them. The row that completes the sample starts
// the document, which draws it with the others, and later rows are drawn at once.
void PdfWriter::addRow(const std::vector<Cell>& cells) {
    if (m_started) {
        drawRow(cells);
        return;
    }
    m_sample.push_back(cells);
    if (m_sample.size() == kSampleRows) {
        start();
    }
}

// Ends the last page and completes the file. It must be called once after the last row: without it
// the overlay's part is not written.
void PdfWriter::finish() {
    // Results shorter than the sample, empty ones included, have not been started yet.
    if (!m_started) {
        start();
    }
    endPage();
    // Makes cairo write what it still holds, so a write error can appear as late as this and is
    // checked before the file is read back.
    cairo_surface_finish(m_surface.get());
    check();
    errno = 0;
    // Needed between cairo's writes and the overlay's reads on the same stream.
    if (std::fflush(m_output.file.get()) != 0) {
        fail(std::generic_category().message(errno != 0 ? errno : EIO));
    }
    try {
        m_overlay.appendTo(m_output.file.get(), m_output.size);
    } catch (const std::runtime_error& error) {
        // Wrapped so that the message names the path, as for the other failures.
        fail(error.what());
    }
    errno = 0;
    if (std::fflush(m_output.file.get()) != 0) {
        fail(std::generic_category().message(errno != 0 ? errno : EIO));
    }
    errno = 0;
    // The handle is released first so that its owner does not close it again; a failed close
    // counts as a failed export.
    if (std::fclose(m_output.file.release()) != 0) {
        fail(std::generic_category().message(errno != 0 ? errno : EIO));
    }
}

// Sizes the columns from the header and the held-back rows, chooses the orientation, places
// the title and prompts, counts the pages and draws everything up to the held-back rows.
void PdfWriter::start() {
    m_started = true;
    // The order matters: the column widths decide the orientation, the page height then gives
    // m_bottom, and placeBlocks() needs both. The surface must have its size before the first page
    // is drawn on.
    sizeColumns();
    cairo_pdf_surface_set_size(m_surface.get(), m_pageWidth, m_pageHeight);
    m_overlay.setPageHeight(m_pageHeight);
    m_bottom = m_pageHeight - kMargin - kFooterSpace;
    placeFooter();
    placeBlocks();

    // Rows that fit under the header on the table's first page, and below on a page of rows alone.
    // The latter is at least 1, as drawRow() puts a row on a fresh page whatever its height, and
    // it is a divisor.
    auto firstRows = static_cast<std::uint64_t>(
        std::max(0.0, std::floor((m_bottom - m_tableY - m_headerHeight) / m_rowHeight)));
    auto pageRows = static_cast<std::uint64_t>(
        std::max(1.0, std::floor((m_bottom - kMargin - m_headerHeight) / m_rowHeight)));
    // Not less than the rows in hand, should the result state a lower count.
    m_rowCount = std::max<std::uint64_t>(m_content.rows.rowCount(), m_sample.size());
    m_pageCount = static_cast<std::uint64_t>(m_tablePage) + 1;
    if (m_rowCount > firstRows) {
        // Rounds up: with 50 rows on the first page, 60 on later ones and 171 in total, (121 + 59)
        // / 60 = 3 more pages.
        m_pageCount += (m_rowCount - firstRows + pageRows - 1) / pageRows;
    }

    for (const Block& block : m_blocks) {
        while (m_page < block.page) {
            endPage();
            ++m_page;
        }
        cairo_move_to(m_cr.get(), kMargin, block.y);
        pango_cairo_show_layout(m_cr.get(), block.layout.get());
    }
    // The table may start on a page after the last block.
    while (m_page < m_tablePage) {
        endPage();
        ++m_page;
    }
    m_y = m_tableY;
    drawHeader();
    if (m_rowCount == 0) {
        drawLine(kNoRows, kMargin + kCellPadding, m_pageWidth - 2 * (kMargin + kCellPadding),
                 PdfGlyphRun::Align::Left, m_y + kRowPadding + m_ascent);
    }
    for (const std::vector<Cell>& cells : m_sample) {
        drawRow(cells);
    }
    m_sample = {};
}

// Measures headers and held-back values, widens number columns for the longest number of the whole
// result, then has TableColumns choose widths and orientation. Measuring must come before the last
// loop, which gives the layouts a width and an ellipsis; until then they report the full width of
// their text.
void PdfWriter::sizeColumns() {
    for (Column& column : m_columns) {
        std::optional<double> width = m_headerRun->measure(column.title, kCellChars);
        // What the glyph run cannot measure is measured by Pango instead.
        if (!width) {
            int units = 0;
            pango_layout_get_size(column.header.get(), &units, nullptr);
            width = toPoints(units);
        }
        column.natural = *width;
    }
    std::vector<bool> typed(m_columns.size(), false);
    std::vector<std::unordered_set<std::string>> distinct(m_columns.size());
    for (const std::vector<Cell>& cells : m_sample) {
        for (std::size_t i = 0; i < cells.size() && i < m_columns.size(); ++i) {
            Column& column = m_columns[i];
            if (!typed[i] && cells[i].type != Cell::Type::Null) {
                typed[i] = true;
                column.numeric = isNumber(cells[i]);
            }
            const std::string_view shown = m_content.format(i).text(cells[i], m_shown);
            // Empty text adds neither width nor a distinct value.
            if (shown.empty()) {
                continue;
            }
            distinct[i].emplace(shown);
            std::optional<double> width = m_bodyRun->measure(shown, kCellChars);
            if (!width) {
                toDisplayText(shown, m_text, kCellChars);
                pango_layout_set_text(column.body.get(), m_text.data(),
                                      static_cast<int>(m_text.size()));
                int units = 0;
                pango_layout_get_size(column.body.get(), &units, nullptr);
                width = toPoints(units);
            }
            column.natural = std::max(column.natural, *width);
        }
    }

    // A number column is as wide as its longest number, so no number is ever cut; another
    // number as long is no wider than as many "0", the widest digit, or than the longest.
    LayoutPtr probe = newLayout(kBodyFont);
    pango_layout_set_text(probe.get(), "0", 1);
    int digit = 0;
    pango_layout_get_size(probe.get(), &digit, nullptr);
    std::vector<double> natural;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        if (column.numeric && i < m_longestNumbers.size() && !m_longestNumbers[i].empty()) {
            const std::string& longest = m_longestNumbers[i];
            std::optional<double> width = m_bodyRun->measure(longest, kCellChars);
            if (!width) {
                pango_layout_set_text(probe.get(), longest.data(),
                                      static_cast<int>(longest.size()));
                int units = 0;
                pango_layout_get_size(probe.get(), &units, nullptr);
                width = toPoints(units);
            }
            // With a longest number of 8 bytes and a "0" of 5 points, the column asks for at least
            // 40 points, and for 46 with the padding.
            column.natural = std::max(
                {column.natural, *width, static_cast<double>(longest.size()) * toPoints(digit)});
        }
        column.natural += 2 * kCellPadding;
        natural.push_back(column.natural);
    }
    // The widths offered are those between the margins, 523.2756 points upright and 769.8898
    // turned.
    const TableColumns table = TableColumns::fit(natural, kA4Short - 2 * kMargin,
                                                 kA4Long - 2 * kMargin, kOrientationWidthCap);
    if (table.landscape) {
        m_pageWidth = kA4Long;
        m_pageHeight = kA4Short;
    }
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].width = table.widths[i];

    // Shares the total among the columns: up to 8 columns keep 512 layouts each, 20 columns keep
    // 4096 / 20 = 204.
    m_cacheLimit = std::min(kCachedLayoutsPerColumn,
                            kCachedLayouts / std::max<std::size_t>(1, m_columns.size()));
    double x = kMargin;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        // Caching is for columns where at most half as many distinct values as held-back rows were
        // seen, so 100 or fewer in 200 rows.
        column.repeats = distinct[i].size() * 2 <= m_sample.size();
        column.x = x;
        x += column.width;
        column.clip = column.width < kMinColumnWidth;
        // At least one point, since a column narrower than its padding would give a negative
        // width, and Pango takes -1 as no limit at all.
        int inner = toPango(std::max(1.0, column.width - 2 * kCellPadding));
        column.inner = toPoints(inner);
        PangoAlignment alignment = column.numeric ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
        // Copies made later for the cache inherit these settings.
        for (PangoLayout* layout : {column.header.get(), column.body.get()}) {
            pango_layout_set_width(layout, inner);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_alignment(layout, alignment);
        }
    }
    m_tableWidth = x - kMargin;
}

// Places the title and the prompt lines from the top of the first page on, so that the page
// on which the table starts, and with it the page count, is known before anything is drawn.
void PdfWriter::placeBlocks() {
    double width = m_pageWidth - 2 * kMargin;
    std::string text;
    auto add = [&](LayoutPtr layout, int maxLines, double gapAfter) {
        pango_layout_set_width(layout.get(), toPango(width));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        // A negative height is a limit in lines, not in Pango units.
        pango_layout_set_height(layout.get(), -maxLines);
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
        m_blocks.push_back({std::move(layout), gapAfter, 0, 0.0});
    };

    const std::string& title = m_content.title.empty() ? m_content.documentName : m_content.title;
    if (!title.empty()) {
        LayoutPtr layout = newLayout(kTitleFont);
        toDisplayText(title, text, kHeadingChars);
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        add(std::move(layout), kTitleLines, 2 * kBlockGap);
    }
    for (const auto& [name, value] : m_content.prompts) {
        LayoutPtr layout = newLayout(kPromptFont);
        toDisplayText(name, text, kHeadingChars);
        // A prompt name often ends in its own colon ("Enter region:"), which is not doubled.
        if (text.empty() || text.back() != ':') {
            text += ':';
        }
        // Pango attributes span bytes, not characters, so the size of the text so far, colon
        // included, ends the bold part.
        auto nameEnd = static_cast<guint>(text.size());
        std::string shown;
        toDisplayText(value, shown, kHeadingChars);
        text += ' ';
        text += shown;
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        std::unique_ptr<PangoAttrList, PangoDeleter> attributes(pango_attr_list_new());
        PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        bold->start_index = 0;
        bold->end_index = nameEnd;
        // The list takes over the attribute, and the layout holds its own reference to the list,
        // so only the list is released here.
        pango_attr_list_insert(attributes.get(), bold);
        pango_layout_set_attributes(layout.get(), attributes.get());
        add(std::move(layout), kPromptLines, kBlockGap);
    }

    int page = 0;
    double y = kMargin;
    for (Block& block : m_blocks) {
        int height = 0;
        pango_layout_get_size(block.layout.get(), nullptr, &height);
        double h = toPoints(height);
        // A block that does not fit moves to a new page, unless it is already at the top, where
        // moving would just leave an empty page.
        if (y + h > m_bottom && y > kMargin) {
            ++page;
            y = kMargin;
        }
        block.page = page;
        block.y = y;
        y += h + block.gapAfter;
    }
    if (!m_blocks.empty()) {
        y += kTableGap;
    }
    // The table starts here only if its header and one row fit, so a header is not left alone at
    // the foot of a page.
    if (y + m_headerHeight + m_rowHeight > m_bottom && y > kMargin) {
        ++page;
        y = kMargin;
    }
    m_tablePage = page;
    m_tableY = y;
}

// The footer's line sits at the bottom margin; its baseline does not depend on the digits.
void PdfWriter::placeFooter() {
    pango_layout_set_width(m_line.get(), toPango(m_pageWidth - 2 * kMargin));
    pango_layout_set_text(m_line.get(), "Page 1", 6);
    int height = 0;
    pango_layout_get_size(m_line.get(), nullptr, &height);
    // The line's bottom rests on the margin; adding the baseline's distance from the top of the
    // layout gives the position that drawLine() expects.
    m_footerBaseline = m_pageHeight - kMargin - toPoints(height) +
                       toPoints(pango_layout_get_baseline(m_line.get()));
}

// Draws the footer and closes the page in both the overlay and cairo, which keeps their pages in
// step.
void PdfWriter::endPage() {
    std::uint64_t number = static_cast<std::uint64_t>(m_page) + 1;
    std::string text = "Page " + std::to_string(number);
    // If more rows arrive than were announced, the page number can pass the planned count, and the
    // total is then left out.
    if (number <= m_pageCount) {
        text += " of " + std::to_string(m_pageCount);
    }
    cairo_t* cr = m_cr.get();
    double width = m_pageWidth - 2 * kMargin;
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    drawLine(m_content.runDateTime, kMargin, width, PdfGlyphRun::Align::Left, m_footerBaseline);
    drawLine(text, kMargin, width, PdfGlyphRun::Align::Center, m_footerBaseline);
    try {
        m_overlay.endPage();
    } catch (const std::runtime_error& error) {
        fail(error.what());
    }
    cairo_show_page(cr);
    check();
}

// Draws one line of body text on the baseline within [x, x + width], cut with an ellipsis.
void PdfWriter::drawLine(const std::string& text, double x, double width, PdfGlyphRun::Align align,
                         double baseline) {
    if (text.empty() || m_bodyRun->add(text, kHeadingChars, x, width, align, baseline)) {
        return;
    }
    // The glyph run took nothing, so Pango draws the line. m_line is shared by different lines, so
    // width, alignment and text are set anew.
    toDisplayText(text, m_text, kHeadingChars);
    PangoLayout* layout = m_line.get();
    pango_layout_set_width(layout, toPango(width));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, align == PdfGlyphRun::Align::Center  ? PANGO_ALIGN_CENTER
                                       : align == PdfGlyphRun::Align::Right ? PANGO_ALIGN_RIGHT
                                                                            : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, m_text.data(), static_cast<int>(m_text.size()));
    // Pango draws from the top left corner of the layout, so its baseline is subtracted to meet
    // the wanted one.
    cairo_move_to(m_cr.get(), x, baseline - toPoints(pango_layout_get_baseline(layout)));
    pango_cairo_show_layout(m_cr.get(), layout);
}

void PdfWriter::drawHeader() {
    cairo_t* cr = m_cr.get();
    m_overlay.fillRect(kMargin, m_y, m_tableWidth, m_headerHeight, 0.85, 0.87, 0.90);
    double baseline = m_y + 2 * kRowPadding + m_ascent;
    for (Column& column : m_columns) {
        PdfGlyphRun::Align align =
            column.numeric ? PdfGlyphRun::Align::Right : PdfGlyphRun::Align::Left;
        // Clipped columns skip the glyph run, since their text is cut by a cairo clip region.
        if (!column.clip && m_headerRun->add(column.title, kCellChars, column.x + kCellPadding,
                                             column.inner, align, baseline)) {
            continue;
        }
        double y = baseline - toPoints(pango_layout_get_baseline(column.header.get()));
        if (column.clip) {
            cairo_save(cr);
            cairo_rectangle(cr, column.x, m_y, column.width, m_headerHeight);
            cairo_clip(cr);
        }
        cairo_move_to(cr, column.x + kCellPadding, y);
        pango_cairo_show_layout(cr, column.header.get());
        if (column.clip) {
            cairo_restore(cr);
        }
    }
    // Moved on before the shading, which starts from m_y as the top of the first row.
    m_y += m_headerHeight;
    shadeRows();
    m_overlay.line(kMargin, m_y, kMargin + m_tableWidth, 0.5);
}

// Shades every other row of the page.
void PdfWriter::shadeRows() {
    // Whole rows that fit below the header; 700 points with rows of 14 give 50. The last page
    // stops at the final row.
    auto fit = static_cast<std::uint64_t>(std::max(0.0, (m_bottom - m_y) / m_rowHeight));
    std::uint64_t last = std::min(m_rowCount, m_rowIndex + fit);
    // Rows with an odd index in the document are shaded, so the pattern runs on across pages: both
    // 40 and 41 give 41 as the first shaded row.
    for (std::uint64_t row = m_rowIndex | 1; row < last; row += 2) {
        m_overlay.fillRect(kMargin, m_y + static_cast<double>(row - m_rowIndex) * m_rowHeight,
                           m_tableWidth, m_rowHeight, 0.95, 0.95, 0.95);
    }
}

void PdfWriter::drawRow(const std::vector<Cell>& cells) {
    // A row is not split: it moves to a new page, where the header is repeated and the new page's
    // shading is laid.
    if (m_y + m_rowHeight > m_bottom) {
        endPage();
        ++m_page;
        m_y = kMargin;
        drawHeader();
    }
    double baseline = m_y + kRowPadding + m_ascent;
    for (std::size_t i = 0; i < cells.size() && i < m_columns.size(); ++i) {
        // The text may be a view into m_shown, which drawCell() therefore leaves alone, using
        // m_text as its scratch space.
        drawCell(m_columns[i], cells[i], m_content.format(i).text(cells[i], m_shown), baseline);
    }
    m_y += m_rowHeight;
    ++m_rowIndex;
}

void PdfWriter::drawCell(Column& column, const Cell& cell, std::string_view shown,
                         double baseline) {
    if (shown.empty()) {
        return;
    }
    if (!column.clip &&
        m_bodyRun->add(shown, kCellChars, column.x + kCellPadding, column.inner,
                       isNumber(cell) ? PdfGlyphRun::Align::Right : PdfGlyphRun::Align::Left,
                       baseline)) {
        return;
    }
    PangoLayout* layout = column.body.get();
    PangoAlignment alignment = isNumber(cell) ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    toDisplayText(shown, m_text, kCellChars);
    if (column.repeats) {
        // The letter keeps a number and an equal text apart in the cache: 12 is stored as "12r" or
        // "12l".
        m_text += alignment == PANGO_ALIGN_RIGHT ? 'r' : 'l';
        auto found = column.recent.find(m_text);
        if (found == column.recent.end()) {
            // A full cache is emptied at once rather than by age. Even with a limit of 0 the
            // layout added next stays until the following miss.
            if (column.recent.size() >= m_cacheLimit) {
                column.recent.clear();
            }
            LayoutPtr copy(pango_layout_copy(layout));
            // Leaves out the alignment letter, which belongs to the key alone.
            pango_layout_set_text(copy.get(), m_text.data(), static_cast<int>(m_text.size() - 1));
            pango_layout_set_alignment(copy.get(), alignment);
            found = column.recent.emplace(m_text, std::move(copy)).first;
        }
        layout = found->second.get();
    } else {
        // Without the cache, the column's one body layout is refilled for each such cell.
        pango_layout_set_text(layout, m_text.data(), static_cast<int>(m_text.size()));
        pango_layout_set_alignment(layout, alignment);
    }
    cairo_t* cr = m_cr.get();
    if (column.clip) {
        // Saved and restored around the drawing so that the clip does not affect later cells.
        cairo_save(cr);
        cairo_rectangle(cr, column.x, m_y, column.width, m_rowHeight);
        cairo_clip(cr);
    }
    cairo_move_to(cr, column.x + kCellPadding,
                  baseline - toPoints(pango_layout_get_baseline(layout)));
    pango_cairo_show_layout(cr, layout);
    if (column.clip) {
        cairo_restore(cr);
    }
}

} // namespace

// Reads the rows twice, so forEachRow() must deliver them again on the second call. Without an
// open file the writer opens the path itself, after the first pass.
void PdfExporter::writeOpened(const ExportContent& content, FileHandle file,
                              const std::string& path) {
    // One cheap pass for the longest number of each column, since columns are sized before
    // the rows past the first ones are seen.
    std::vector<std::string> longestNumbers(content.rows.columns().size());
    std::string shown;
    content.rows.forEachRow([&](const std::vector<Cell>& cells) {
        for (std::size_t i = 0; i < cells.size() && i < longestNumbers.size(); ++i) {
            if (!isNumber(cells[i]))
                continue;
            const std::string_view text = content.format(i).text(cells[i], shown);
            // Compares bytes of the formatted text, and the first of equally long numbers stays.
            // The text is copied, as its buffer is reused for the next cell.
            if (text.size() > longestNumbers[i].size())
                longestNumbers[i] = text;
        }
    });
    PdfWriter writer(content, std::move(file), path, std::move(longestNumbers));
    content.rows.forEachRow([&writer](const std::vector<Cell>& cells) { writer.addRow(cells); });
    writer.finish();
}

} // namespace vantrel::reportapp::local
