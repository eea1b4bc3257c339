#!/usr/bin/python3
"""The plainest reading of a CSV file: Python's csv module reads every value of every line.

    csv_yardstick.py FILE.csv

kv_dao_sources_bench --write-files FOLDER writes the benchmark's devices.csv."""
import csv
import sys

values = 0
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        for value in row:
            values += 1
print(values, "values")
