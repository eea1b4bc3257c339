// SampleDatabase.h - builds the sample device database from the text files of
// resources/sampledb/data: vendors, card buses, cards, devices, the filter lists and the
// revision row, with a drawn picture for each kind of device of each vendor.
#pragma once

#include <QString>

namespace sampledb {

// Writes a new device database at path (an existing file is replaced only once the new
// one is complete). deviceCount 0 takes the catalogue as written; a larger number adds
// variants of its devices (other part numbers and dates) until there are that many, for
// measurements on a large catalogue. Errors are vb::VbError naming the file and line.
void buildSampleDatabase(const QString &path, const QString &dataDir, int deviceCount = 0);

} // namespace sampledb
