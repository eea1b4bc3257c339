#!/usr/bin/env python3
"""The plainest program that does a merge's device updates: Python's sqlite3 applying the
changed devices of a merge file to a device database in one transaction, with the same
lookups, date rule, field comparison and picture carry as devmerge -INSTUPD.

    merge_yardstick.py DEVICE.kdt MERGE.kdm

bench_merge --write-files FOLDER writes the benchmark's sample database and merge file."""
import sqlite3
import sys

FIELDS = """ManufacturerTag PartNumber DeviceName SuggestedAccessories SlotsDescription
CardsInstalled Height Width Depth Weight EnvironmentNotes PowerSupplies SpecNotes DeviceCategory
OperatingSystem Nickname DeviceDescriptor RemedyCode Manufacturer EmbeddedLinks FirstPortNumber
ACPowerInput DCPowerInput Processor ProcessorClock RAMInstalled RAMax DiskType Receptacle DiskSize
MaxAltitude MinOpTemp MaxOpTemp MaxOpHumidity BtuConsumption RedundantPS PowerLoadSharing
BatteryBackup HotSwapPower HotSwapComponents FlashEprom LocalConsoleManagement TelnetAccess
BlackBox FrontPanelPicture AllowedComponents InstalledComponents ProtocolOverride Firmware
FirstSlotNumber SizeOnScreen Record_Date OwnedBy SystemOID""".split()


def main(device_path, merge_path):
    device = sqlite3.connect(device_path, isolation_level=None)
    merge = sqlite3.connect("file:%s?mode=ro" % merge_path, uri=True, isolation_level=None)
    device.execute("BEGIN IMMEDIATE")
    merge.execute("BEGIN")
    (last_updated,) = device.execute("SELECT LastUpdated FROM revisionData").fetchone()
    columns = ", ".join(FIELDS)
    lookup = "SELECT ChassisID, %s FROM chassisObjects WHERE ManufacturerTag = ? COLLATE NOCASE " \
             "AND PartNumber = ? COLLATE NOCASE" % columns
    changed = merge.execute("SELECT %s, DisplayIcon FROM chassisObjects WHERE Record_Date > ?" % columns,
                            (last_updated,)).fetchall()
    date_at = FIELDS.index("Record_Date")
    for row in changed:
        values, icon = row[:-1], row[-1]
        found = device.execute(lookup, (values[0], values[1])).fetchone()
        if found is not None:
            if round(found[1 + date_at] or 0) > round(values[date_at] or 0):
                continue
            names = [name for i, name in enumerate(FIELDS) if found[1 + i] != values[i]]
            new_values = [values[FIELDS.index(name)] for name in names]
        else:
            names, new_values = list(FIELDS), list(values)
        picture = merge.execute("SELECT Description FROM pictures WHERE pictureId = ?", (icon,)).fetchone()
        if picture is None:
            sys.exit("no picture %s" % icon)
        known = device.execute("SELECT pictureId FROM pictures WHERE Description = ? COLLATE NOCASE",
                               picture).fetchone()
        if known is None:
            (data,) = merge.execute("SELECT Picture FROM pictures WHERE pictureId = ?", (icon,)).fetchone()
            known = (device.execute("INSERT INTO pictures (Description, Picture) VALUES (?, ?)",
                                    (picture[0], data)).lastrowid,)
        names.append("DisplayIcon")
        new_values.append(known[0])
        if found is not None:
            device.execute("UPDATE chassisObjects SET %s WHERE ChassisID = ?" % ", ".join(n + " = ?" for n in names),
                           new_values + [found[0]])
        else:
            device.execute("INSERT INTO chassisObjects (%s) VALUES (%s)" % (", ".join(names), ", ".join("?" * len(names))),
                           new_values)
    (stamp,) = merge.execute("SELECT LastUpdated FROM revisionData").fetchone()
    device.execute("UPDATE revisionData SET LastUpdated = ?, codeRevison = 'yardstick'", (stamp,))
    merge.execute("COMMIT")
    device.execute("COMMIT")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
