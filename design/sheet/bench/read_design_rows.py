#!/usr/bin/env python3
"""The yardstick of opening a design: Python's sqlite3 reads every row of every table
of a design file (.kds), as an open must at the least. Prints the rows and cells read.

    read_design_rows.py DESIGN.kds
"""
import sqlite3
import sys


def main():
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    tables = [name for (name,) in db.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")]
    rows = cells = 0
    for table in tables:
        for row in db.execute(f'SELECT * FROM "{table}"'):
            rows += 1
            cells += len(row)
    db.close()
    print(f"{rows} rows, {cells} cells in {len(tables)} tables")


if __name__ == "__main__":
    main()
