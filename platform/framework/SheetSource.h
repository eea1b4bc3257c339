// SheetSource.h - a sheet file about to be read (opened or imported): recognised, and
// held open read-only while it is copied. Private to the framework.
#pragma once

#include "platform/dao/Sqlite.h"
#include "platform/framework/KVFramework.h"

#include <QString>
#include <memory>

namespace kvf::detail {

// What a file opened in role is called in the words of a refusal: "design sheet" or
// "device palette".
QString sheetFileKind(SheetFileRole role);

class SheetSource {
public:
    // Reads outside input: opens path when it is a design sheet of this format or an older
    // one. Errors: 52 no name, 53 missing, 75 a folder, 5 a version-2 sheet, 321 anything
    // else (empty, not a database, damaged, a device database, a later format). The
    // descriptions call the file a design sheet or a device palette, as role asks.
    explicit SheetSource(const QString &path, SheetFileRole role = SheetFileRole::Design);
    SheetSource(const SheetSource &) = delete;
    SheetSource &operator=(const SheetSource &) = delete;

    const dao::ConnectionPtr &db() const { return m_db; }
    const QString &path() const { return m_path; }
    int formatVersion() const { return m_version; }

private:
    QString m_path;
    dao::ConnectionPtr m_db;
    int m_version = 0;
};

} // namespace kvf::detail
