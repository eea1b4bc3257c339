// SampleCopy.h - a writable copy of the sample device database in a test's run folder,
// so that a test may add or remove rows.
#pragma once

#include "testing/RunDir.h"

#include <QFile>

namespace kvpalettestest {

inline QString copyOfSampleDatabase(const kvtest::RunDir &run) {
    const QString path = run.path(QStringLiteral("template.kdt"));
    QFile::copy(kvtest::sampleDeviceDatabase(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace kvpalettestest
