// ReportFixture.h - an export database filled for report tests and benchmarks: devices
// of every category of the sample device database (and CSU/DSUs), their slots, cards and
// ports with addresses and network groups, and the media between them.
#pragma once

#include <QString>

namespace kvtest {

// Copies the export template to path and fills it: `devices` devices, each with
// `portsPerDevice` chassis ports and (every third device) two slots, one with a card of
// two ports; media join neighbouring devices. The same arguments give the same file.
void writeReportFixture(const QString &path, int devices = 26, int portsPerDevice = 4);

} // namespace kvtest
