#!/usr/bin/python3
"""The yardstick of reading a sheet's properties: Python's sqlite3 walks the live devices
and then the live media of a design sheet file (.kds) in key order and reads each of the
ten named properties of each with its own lookup, as a program reading them one by one
through the framework does, all in one read transaction. Prints the properties and
characters read.

    read_sheet_properties.py SHEET.kds

kv_framework_benchmark --write-files FOLDER writes the benchmark's sheet (large.kds)."""
import sqlite3
import sys

NAMES = ["CollectionKey", "ScreenLeft", "ScreenTop", "ScreenWidth", "ScreenHeight",
         "LabelString", "ZIndex", "DisplayIcon", "FreeNodeString", "Notes"]


def main():
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True, isolation_level=None)
    db.execute("BEGIN")  # one snapshot: SQLite takes its lock once, not per lookup
    lookup = "SELECT Value FROM namedProperties WHERE ObjectTable = ? AND ObjectID = ? AND Name = ?"
    properties = characters = 0
    for table, key in (("chassisObjects", "ChassisID"), ("mediaObjects", "MediaID")):
        keys = [k for (k,) in db.execute(f"SELECT {key} FROM {table} WHERE Deleted = 0 ORDER BY {key}")]
        for k in keys:
            for name in NAMES:
                row = db.execute(lookup, (table, k, name)).fetchone()
                properties += 1
                characters += len(row[0]) if row else 0
    db.close()
    print(f"{properties} properties, {characters} characters")


if __name__ == "__main__":
    main()
