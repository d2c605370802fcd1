# Prints every sheet of a workbook as xlrd reads it: the name and size, then one line
# per row with each cell as kind:value, "*" marking a bold cell, tabs between cells.
import sys

import xlrd

KINDS = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text",
         xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank"}

sys.stdout.reconfigure(encoding="utf-8")
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sheet in book.sheets():
    print(f"sheet {sheet.name} {sheet.nrows}x{sheet.ncols}")
    for row in range(sheet.nrows):
        cells = []
        for column in range(sheet.ncols):
            cell = sheet.cell(row, column)
            font = book.font_list[book.xf_list[cell.xf_index].font_index]
            value = repr(cell.value) if cell.ctype == xlrd.XL_CELL_NUMBER else cell.value
            cells.append(f"{KINDS.get(cell.ctype, cell.ctype)}{'*' if font.bold and font.weight == 700 else ''}:{value}")
        print("\t".join(cells))
