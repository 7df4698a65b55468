"""Reads an .xlsx with openpyxl, a reader independent of the writer, and
prints what the workbook test checks as JSON: per sheet its name, every
cell's value, type and fill, the merged ranges, the column widths, the
frozen panes and the page set-up."""
import json
import sys

import openpyxl


def fill_of(cell):
    f = cell.fill
    if f is None or f.fill_type != "solid":
        return ""
    rgb = f.fgColor.rgb if f.fgColor is not None else ""
    return rgb[-6:] if isinstance(rgb, str) else ""


book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for ws in book.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not fill_of(c):
                continue
            cells[c.coordinate] = {
                "value": c.value if isinstance(c.value, (str, int, float)) else str(c.value),
                "type": c.data_type,
                "pyType": type(c.value).__name__,
                "numberFormat": c.number_format,
                "fill": fill_of(c),
            }
    sheets.append({
        "name": ws.title,
        "cells": cells,
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.width},
        "freeze": ws.freeze_panes,
        "orientation": ws.page_setup.orientation,
        "paper": str(ws.page_setup.paperSize),
        "printTitleRows": ws.print_title_rows,
        # Absent attributes stand for 1 page.
        "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
        "fitWidth": 1 if ws.page_setup.fitToWidth is None else int(ws.page_setup.fitToWidth),
        "fitHeight": 1 if ws.page_setup.fitToHeight is None else int(ws.page_setup.fitToHeight),
    })
json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)
