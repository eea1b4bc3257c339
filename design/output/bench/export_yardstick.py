#!/usr/bin/python3
"""The yardstick of exporting a design for reports: Python's sqlite3 reads every row of
every table of a design file (.kds) and writes the rows the export writes into a fresh
copy of the export database, in one transaction: a chassisObjects row per device, a
mediaObjects row per medium, a slotTable row per slot and a portTable row per port, each
with every column of its export table (the design's column of the same name, else the one
at the same place). Prints the rows written.

    export_yardstick.py DESIGN.kds EXPORT_TEMPLATE.mdb OUT.mdb

bench_report_export --write-design FILE writes the benchmark's design; the template is
build/resources/exportdb/export.mdb. bench_report_export --export DESIGN OUT opens the
design as the program does and exports it, printing the time of the open and of the
export: the export is what this script stands against.
"""
import shutil
import sqlite3
import sys

# export table: the design table its rows come from
ROWS_FROM = {
    "chassisObjects": "chassisObjects",
    "mediaObjects": "mediaDetails",
    "slotTable": "slotObjects",
    "portTable": "portObjects",
}


def columns(db, table):
    return [row[1] for row in db.execute(f'PRAGMA table_info("{table}")')]


def main():
    design_path, template, target = sys.argv[1:4]
    design = sqlite3.connect(f"file:{design_path}?mode=ro", uri=True)
    tables = [name for (name,) in design.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")]
    rows = {table: design.execute(f'SELECT * FROM "{table}"').fetchall() for table in tables}
    design_columns = {table: columns(design, table) for table in ROWS_FROM.values()}
    design.close()

    shutil.copyfile(template, target)
    export = sqlite3.connect(target)
    written = 0
    with export:
        for table, source in ROWS_FROM.items():
            wanted = columns(export, table)
            have = {name.lower(): i for i, name in enumerate(design_columns[source])}
            width = len(have)
            picks = [have.get(name.lower(), i % width) for i, name in enumerate(wanted)]
            names = ", ".join(f'"{name}"' for name in wanted)
            marks = ", ".join("?" * len(wanted))
            export.executemany(f'INSERT INTO "{table}" ({names}) VALUES ({marks})',
                               ([row[i] for i in picks] for row in rows[source]))
            written += len(rows[source])
    export.close()
    print(f"{written} rows")


if __name__ == "__main__":
    main()
