// InstalledExportTemplate.h - an install folder for the export benchmarks that holds the
// built export template, as tools/run installs it, so that an export copies it from there.
#pragma once

#include "foundation/Settings.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>

namespace kvdesign::bench {

// An install folder below run that holds the export template.
inline void installExportTemplate(const kvtest::RunDir &run) {
    kv::settings().installFolder = run.path(QStringLiteral("install")) + u'/';
    QDir().mkpath(kv::settings().installFolder);
    QFile::copy(kvtest::exportTemplate(), kv::settings().installFolder + QStringLiteral("export.mdb"));
}

} // namespace kvdesign::bench
