#pragma once

#include "reportapp/local/SpillFile.h"

#include <hb.h>
#include <libdeflate.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::reportapp::local {

// Writes the plain parts of every page (row shading, the header's box and rule, text in a few
// fonts) as page content of its own and adds it to the pages of a finished cairo PDF as an
// incremental update, with the fonts embedded as subsets; cairo's own emission of each glyph
// and its compression are what make a long export slow.
class PdfOverlay {
public:
    PdfOverlay();
    ~PdfOverlay();
    PdfOverlay(const PdfOverlay&) = delete;
    PdfOverlay& operator=(const PdfOverlay&) = delete;

    // A font by its face and size in points; returns its number for showGlyph, or nothing
    // for a face without outlines to embed (a bitmap font), whose text stays with cairo.
    std::optional<int> addFont(hb_face_t* face, double size);
    void setPageHeight(double height) { m_pageHeight = height; }

    // Shapes go under cairo's content of the page and glyphs over it.
    void fillRect(double x, double y, double width, double height, double r, double g, double b);
    void line(double x1, double y, double x2, double width);
    // Shows a glyph of the font at the start of its baseline (page coordinates: points, y
    // down); text, where given, is what copying it gives instead of its own character.
    void showGlyph(int font, unsigned int index, double x, double y, double advance,
                   std::uint32_t code, std::string_view text = {});
    // Ends the page's content, which is compressed and set aside while the next page is laid
    // out; pages are numbered in the order they end.
    void endPage();

    // Appends the update to the finished PDF in file, open for reading and writing, of which
    // size bytes are written and flushed; throws std::runtime_error with the cause where the
    // file cannot be read or written.
    void appendTo(std::FILE* file, std::uint64_t size);

private:
    struct Font;
    struct PageStreams {
        std::uint64_t under;
        std::uint64_t over;
    };

    void endText();
    void closeArray();
    std::uint64_t spill(const std::string& content);
    void deflateInto(const std::string& content, std::string& out);
    void compressPages();
    void stopCompressing();

    double m_pageHeight = 0.0;
    std::vector<std::unique_ptr<Font>> m_fonts;
    std::string m_under;
    std::string m_over;
    std::string m_compressed;
    bool m_inText = false;
    bool m_inArray = false;
    bool m_inString = false;
    int m_font = -1;
    double m_lineX = 0.0;
    double m_lineY = 0.0;
    double m_penX = 0.0;
    double m_penY = 0.0;
    double m_color[3] = {-1.0, -1.0, -1.0};
    struct CompressorDeleter {
        void operator()(libdeflate_compressor* compressor) const {
            libdeflate_free_compressor(compressor);
        }
    };
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> m_compressor;
    SpillFile m_spill;
    // The compressing thread's: the pages it has set aside.
    std::vector<PageStreams> m_pages;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<std::string, std::string>> m_queue;
    bool m_closing = false;
    std::exception_ptr m_failure;
    // Started last, once everything it uses exists.
    std::thread m_worker;
};

} // namespace vantrel::reportapp::local
