// ReadWholeSource.h - what the source fuzz targets do with a folder once their input is
// in it: open it as the import wizard does, then read every table's fields and every
// value of every record. The readers' own errors are the expected end of a bad file.
#pragma once

#include "platform/dao/sources/SourceDatabase.h"
#include "platform/vb/VbError.h"

namespace dao::fuzz {

inline void readWholeSource(const QString &folder, const QString &connect) {
    try {
        const SourceDatabase db = OpenSourceDatabase(folder, connect, SourceOptions{});
        for (int t = 0; t < db.TableCount(); ++t) {
            try {
                db.TableDef(t);
                for (SourceRecordset rs = db.OpenRecordset(t); !rs.Eof(); rs.MoveNext())
                    for (int f = 0; f < rs.FieldCount(); ++f)
                        rs.Fields(f).Value();
            } catch (const vb::VbError &) {
            }
        }
    } catch (const vb::VbError &) {
    }
}

} // namespace dao::fuzz
