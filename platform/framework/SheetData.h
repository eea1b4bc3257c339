// SheetData.h - the sheet data of a combined device or a collection record: the name of
// the sheet window that shows it, its map location and its user location, kept as named
// properties under the same names as a device keeps its SheetData members.
#pragma once

#include <QString>

namespace kvf {

class FrameworkRecord;

class RecordSheetData {
public:
    explicit RecordSheetData(FrameworkRecord &record) : m_record(&record) {}

    QString CollectionName() const;
    void setCollectionName(const QString &name);
    QString MapLocation() const;
    void setMapLocation(const QString &location);
    QString UserLocation() const;
    void setUserLocation(const QString &location);

private:
    FrameworkRecord *m_record;
};

} // namespace kvf
