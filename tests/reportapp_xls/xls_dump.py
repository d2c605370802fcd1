# Prints every sheet of a workbook as xlrd reads it: the name and size, then one line
# per row with each cell as kind:value, "*" marking a bold cell, tabs between cells.
# First it checks the EXTSST index against the shared strings, which xlrd does not read.
import struct
import sys

import xlrd
import xlrd.compdoc

KINDS = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text",
         xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank"}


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
check_index(sys.argv[1])
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sheet in book.sheets():
    print(f"sheet {sheet.name} {sheet.nrows}x{sheet.ncols}")
    for row in range(sheet.nrows):
        cells = []
        for column in range(sheet.ncols):
            cell = sheet.cell(row, column)
            font = book.font_list[book.xf_list[cell.xf_index].font_index]
            value = repr(cell.value) if cell.ctype == xlrd.XL_CELL_NUMBER else cell.value
            bold = "*" if font.bold and font.weight == 700 else ""
            cells.append(f"{KINDS.get(cell.ctype, cell.ctype)}{bold}:{value}")
        print("\t".join(cells))
