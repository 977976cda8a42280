#!/usr/bin/python3
# Makes legacy.xls, the small Excel 97 workbook the .xls reader test loads.
# Needs python3-xlwt (Debian). Run from this folder: ./make_legacy_xls.py
import xlwt

book = xlwt.Workbook(encoding="utf-8")
face = book.add_sheet("资产负债表")
face.write(0, 0, "项目")
face.write(0, 1, "期末数")
face.write(1, 0, "货币资金")
face.write(1, 1, 12345.67)
face.write(2, 0, "应收账款")
face.write(2, 1, -250)
face.write(3, 0, "合计")
face.write(3, 1, True)
notes = book.add_sheet("Notes")
notes.write(4, 2, "last")
notes.write(0, 0, 42)
book.save("legacy.xls")
