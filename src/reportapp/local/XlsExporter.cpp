#include "reportapp/local/XlsExporter.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/BiffBuffer.h"
#include "reportapp/local/OleWorkbookStream.h"
#include "reportapp/local/SpillFile.h"
#include "reportapp/local/XlsSheetCells.h"
#include "reportapp/local/XlsSheetNames.h"
#include "reportapp/local/XlsStringTable.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::reportapp::local {

namespace {

// Record types of BIFF8.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodepage = 0x0042;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kWindow2 = 0x023E;

constexpr std::size_t kColumnsPerSheet = 256;
constexpr std::uint16_t kUtf16Codepage = 1200;
constexpr std::uint16_t kBoldFont = 5;
// The first number format index a workbook may define; those below are built in.
constexpr std::uint16_t kFirstOwnFormat = 164;
constexpr std::uint16_t kFirstOwnXf = XlsSheetCells::kHeaderXf + 1;

void bof(BiffBuffer& out, std::uint16_t kind) {
    out.beginRecord(kBof);
    out.u16(0x0600); // BIFF8
    out.u16(kind);
    out.u16(0x0DBB); // build and year of the format's first writer
    out.u16(0x07CC);
    out.u32(0x00000000);
    out.u32(0x00000006);
    out.endRecord();
}

void shortText(BiffBuffer& out, std::u16string_view text) {
    const bool compressed = BiffBuffer::fitsCompressed(text);
    out.u8(static_cast<std::uint8_t>(text.size()));
    out.u8(compressed ? 0x00 : 0x01);
    out.characters(text, compressed);
}

// Excel wants at least five fonts: the four default ones and the first of a workbook's
// own, the bold one, whose index is 5 because BIFF has no font 4.
void fonts(BiffBuffer& out) {
    for (int record = 0; record < 5; ++record) {
        out.beginRecord(kFont);
        const bool bold = record == 4;
        out.u16(200);          // 10 points in twips
        out.u16(bold ? 1 : 0); // readers of older versions look at this bit
        out.u16(0x7FFF);       // the window's text colour
        out.u16(bold ? 700 : 400);
        out.u16(0);
        out.u8(0);
        out.u8(2); // swiss family
        out.u8(0);
        out.u8(0);
        shortText(out, u"Arial");
        out.endRecord();
    }
}

// The number formats the columns declare, each code once, with the XF that shows it.
struct DeclaredFormats {
    std::vector<std::string> codes;       // the format of index kFirstOwnFormat + i
    std::vector<std::uint16_t> columnXfs; // by column
};

DeclaredFormats declaredFormats(const ExportContent& content) {
    DeclaredFormats declared;
    for (std::size_t column = 0; column < content.rows.columns().size(); ++column) {
        const ColumnFormat& format = content.format(column);
        if (format.kind() == ColumnFormat::Kind::General) {
            declared.columnXfs.push_back(XlsSheetCells::kCellXf);
            continue;
        }
        auto at = std::find(declared.codes.begin(), declared.codes.end(), format.code());
        if (at == declared.codes.end())
            at = declared.codes.insert(at, format.code());
        declared.columnXfs.push_back(
            static_cast<std::uint16_t>(kFirstOwnXf + (at - declared.codes.begin())));
    }
    return declared;
}

void xf(BiffBuffer& out, std::uint16_t font, bool style, std::uint8_t usedAttributes,
        std::uint16_t format = 0) {
    out.beginRecord(kXf);
    out.u16(font);
    out.u16(format);
    out.u16(style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
    out.u8(0x20);                     // aligned to the bottom
    out.u8(0);
    out.u8(0);
    out.u8(usedAttributes);
    out.u32(0);
    out.u32(0);
    out.u16(0x20C0); // automatic pattern colours
    out.endRecord();
}

void numberFormats(BiffBuffer& out, const std::vector<std::string>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out.beginRecord(kFormat);
        out.u16(static_cast<std::uint16_t>(kFirstOwnFormat + i));
        const std::u16string code(codes[i].begin(), codes[i].end()); // the codes are ASCII
        out.u16(static_cast<std::uint16_t>(code.size()));
        out.u8(0x00);
        out.characters(code, true);
        out.endRecord();
    }
}

void styles(BiffBuffer& out, std::size_t ownFormats) {
    for (int index = 0; index < 15; ++index) {
        xf(out, 0, true, index == 0 ? 0x00 : 0xF4);
    }
    xf(out, 0, false, 0xF8);         // XlsSheetCells::kCellXf
    xf(out, kBoldFont, false, 0xF8); // XlsSheetCells::kHeaderXf
    for (std::size_t i = 0; i < ownFormats; ++i) {
        xf(out, 0, false, 0xFC, static_cast<std::uint16_t>(kFirstOwnFormat + i));
    }
    out.beginRecord(kStyle);
    out.u16(0x8000); // built-in style on XF 0
    out.u8(0);       // Normal
    out.u8(0xFF);
    out.endRecord();
}

void globalsHead(BiffBuffer& out, const std::vector<std::string>& codes) {
    bof(out, 0x0005);
    out.beginRecord(kCodepage);
    out.u16(kUtf16Codepage);
    out.endRecord();
    out.beginRecord(kDateMode);
    out.u16(0);
    out.endRecord();
    out.beginRecord(kWindow1);
    out.u16(0);
    out.u16(0);
    out.u16(0x4000);
    out.u16(0x2000);
    out.u16(0x0038); // scroll bars and sheet tabs shown
    out.u16(0);      // first sheet active
    out.u16(0);
    out.u16(1);
    out.u16(600);
    out.endRecord();
    fonts(out);
    numberFormats(out, codes);
    styles(out, codes.size());
}

void sheetHead(BiffBuffer& out, const XlsSheetCells::Part& part,
               const std::vector<std::uint16_t>& widths, bool first) {
    const std::size_t columns = widths.size();
    bof(out, 0x0010);
    for (std::size_t column = 0; column < columns; ++column) {
        out.beginRecord(kColInfo);
        out.u16(static_cast<std::uint16_t>(column));
        out.u16(static_cast<std::uint16_t>(column));
        out.u16(widths[column]);
        out.u16(XlsSheetCells::kCellXf);
        out.u16(0);
        out.u16(0);
        out.endRecord();
    }
    out.beginRecord(kDimensions);
    out.u32(0);
    out.u32(part.rows);
    out.u16(0);
    out.u16(static_cast<std::uint16_t>(columns));
    out.u16(0);
    out.endRecord();
    out.beginRecord(kWindow2);
    out.u16(first ? 0x06B6 : 0x00B6); // grid, headings, zeros; the first one selected
    out.u16(0);
    out.u16(0);
    out.u16(0x40);
    out.u16(0);
    out.u16(0);
    out.u16(0);
    out.u32(0);
    out.endRecord();
}

void writeWorkbook(const ExportContent& content, const std::string& path, FileHandle file) {
    const std::vector<std::string>& columns = content.rows.columns();
    if (columns.size() > kColumnsPerSheet) {
        throw std::runtime_error("the rows have " + std::to_string(columns.size()) +
                                 " columns and a sheet holds " + std::to_string(kColumnsPerSheet));
    }
    XlsStringTable strings;
    DeclaredFormats declared = declaredFormats(content);
    XlsSheetCells cells(strings, columns, content.formats, std::move(declared.columnXfs));
    content.rows.forEachRow([&cells](const std::vector<Cell>& row) { cells.addRow(row); });
    const std::vector<XlsSheetCells::Part> parts = cells.finish();
    strings.finish();

    BiffBuffer globals;
    globalsHead(globals, declared.codes);
    XlsSheetNames names(content.documentName);
    std::vector<std::size_t> offsetFields;
    for (std::size_t sheet = 0; sheet < parts.size(); ++sheet) {
        globals.beginRecord(kBoundSheet);
        offsetFields.push_back(globals.size());
        globals.u32(0); // filled in below, once the globals' size is known
        globals.u8(0);  // visible
        globals.u8(0);  // worksheet
        shortText(globals, names.next());
        globals.endRecord();
    }
    BiffBuffer eof;
    eof.emptyRecord(kEof);

    const std::vector<std::uint16_t> widths = cells.widths();
    std::vector<BiffBuffer> heads(parts.size());
    std::uint64_t offset = globals.size() + strings.byteSize() + eof.size();
    for (std::size_t sheet = 0; sheet < parts.size(); ++sheet) {
        sheetHead(heads[sheet], parts[sheet], widths, sheet == 0);
        if (offset > UINT32_MAX) {
            throw std::runtime_error("the rows need more than the 4 GB a workbook holds");
        }
        globals.patchU32(offsetFields[sheet], static_cast<std::uint32_t>(offset));
        offset += heads[sheet].size() + parts[sheet].cellBytes + eof.size();
    }

    // A file not open yet is opened only now, so a failure of the rows leaves the path
    // untouched.
    OleWorkbookStream stream(path, std::move(file));
    const SpillFile::Sink sink = [&stream](const std::uint8_t* data, std::size_t size) {
        stream.write(data, size);
    };
    sink(globals.data(), globals.size());
    strings.writeTo(sink, globals.size());
    sink(eof.data(), eof.size());
    cells.spill().rewind();
    for (std::size_t sheet = 0; sheet < parts.size(); ++sheet) {
        sink(heads[sheet].data(), heads[sheet].size());
        cells.spill().copyNext(parts[sheet].cellBytes, sink);
        sink(eof.data(), eof.size());
    }
    stream.close();
}

} // namespace

void XlsExporter::writeOpened(const ExportContent& content, FileHandle file,
                              const std::string& path) {
    try {
        writeWorkbook(content, path, std::move(file));
    } catch (const ReportError&) {
        throw; // the rows' own failure, told by their source
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("Cannot write \"" + path + "\": " + error.what());
    }
}

} // namespace vantrel::reportapp::local
