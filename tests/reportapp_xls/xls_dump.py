# Prints every sheet of a workbook as xlrd reads it: the name and size, then one line
# per row with each cell as kind:value, "*" marking a bold cell, a number format other
# than General in brackets, dates as YYYY-MM-DD, tabs between cells. With --widths, a line
# of the columns' widths in characters follows each sheet's name.
# First it checks the EXTSST index against the shared strings, which xlrd does not read.
import struct
import sys

import xlrd
import xlrd.compdoc

KINDS = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text",
         xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank", xlrd.XL_CELL_DATE: "date"}


def globals_records(stream):
    position = 0
    while True:
        kind, length = struct.unpack_from("<HH", stream, position)
        yield kind, position, stream[position + 4:position + 4 + length]
        if kind == 0x000A:
            return
        position += 4 + length


def check_index(path):
    with open(path, "rb") as f:
        stream = xlrd.compdoc.CompDoc(f.read(), logfile=sys.stderr).get_named_stream("Workbook")
    records = list(globals_records(stream))
    kinds = [kind for kind, _, _ in records]
    first = kinds.index(0x00FC)
    parts = [records[first]]
    while records[first + len(parts)][0] == 0x003C:
        parts.append(records[first + len(parts)])
    assert records[first + len(parts)][0] == 0x00FF, "no EXTSST after the SST"
    index = records[first + len(parts)][2]
    bucket = struct.unpack_from("<H", index)[0]
    points = [struct.unpack_from("<IH", index, 2 + 8 * i) for i in range((len(index) - 2) // 8)]

    unique = struct.unpack_from("<I", parts[0][2], 4)[0]
    part, offset, expected = 0, 8, []
    for number in range(unique):
        body = parts[part][2]
        if offset == len(body):
            part, offset, body = part + 1, 0, parts[part + 1][2]
        if number % bucket == 0:
            expected.append((parts[part][1] + 4 + offset, 4 + offset))
        count, flags = struct.unpack_from("<HB", body, offset)
        offset += 3
        while count > 0:
            size = 2 if flags & 1 else 1
            taken = min(count, (len(body) - offset) // size)
            count -= taken
            offset += taken * size
            if count > 0:
                part, offset, body = part + 1, 1, parts[part + 1][2]
                flags = body[0]
    assert points == expected[:len(points)] and len(points) == min(len(expected), 1027), \
        f"EXTSST {points[:4]}... differs from {expected[:4]}..."


sys.stdout.reconfigure(encoding="utf-8")
widths = "--widths" in sys.argv[1:]
path = [argument for argument in sys.argv[1:] if argument != "--widths"][0]
check_index(path)
book = xlrd.open_workbook(path, formatting_info=True)
for sheet in book.sheets():
    print(f"sheet {sheet.name} {sheet.nrows}x{sheet.ncols}")
    if widths:
        print("widths " + " ".join(f"{sheet.colinfo_map[column].width / 256:g}"
                                   if column in sheet.colinfo_map else "default"
                                   for column in range(sheet.ncols)))
    for row in range(sheet.nrows):
        cells = []
        for column in range(sheet.ncols):
            cell = sheet.cell(row, column)
            font = book.font_list[book.xf_list[cell.xf_index].font_index]
            value = repr(cell.value) if cell.ctype == xlrd.XL_CELL_NUMBER else cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                value = "%04d-%02d-%02d" % xlrd.xldate_as_tuple(cell.value, book.datemode)[:3]
            bold = "*" if font.bold and font.weight == 700 else ""
            code = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            shown = f"[{code}]" if code != "General" else ""
            cells.append(f"{KINDS.get(cell.ctype, cell.ctype)}{bold}{shown}:{value}")
        print("\t".join(cells))
