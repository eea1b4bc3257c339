#!/usr/bin/python3
"""The plainest reading of an Excel 97 workbook: Python's xlrd reads every value of the
first sheet below its heading row, dates made into datetimes, as the import reads a table.

    xls_yardstick.py FILE.xls

kv_dao_sources_bench --write-files FOLDER writes the benchmark's workbook. Installs
python3-xlrd when it is missing."""
import os
import subprocess
import sys

try:
    import xlrd
except ImportError:
    subprocess.run(["apt-get", "-o", "DPkg::Lock::Timeout=600", "install", "-y", "-q", "python3-xlrd"],
                   check=True, stdout=subprocess.DEVNULL)
    os.execv(sys.executable, [sys.executable] + sys.argv)

book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
values = 0
for r in range(1, sheet.nrows):
    for cell in sheet.row(r):
        value = cell.value
        if cell.ctype == xlrd.XL_CELL_DATE:
            value = xlrd.xldate.xldate_as_datetime(value, book.datemode)
        values += 1
print(values, "values")
