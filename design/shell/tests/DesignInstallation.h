// DesignInstallation.h - the installation a kvdesign started by the bus runs in, for the
// tests and benchmarks that drive it from another process: the common library's
// configuration with the sample device database and this build's version.
#pragma once

#include "platform/common/SuiteVersion.h"
#include "testing/RunDir.h"

#include <QFile>
#include <QString>

namespace kvshelltest {

// False when the configuration cannot be written into $KV_WINDIR.
inline bool configureDesignInstallation() {
    const QString winDir = QString::fromLocal8Bit(qgetenv("KV_WINDIR"));
    QFile config(winDir + QStringLiteral("/KVCOMM.INI"));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(kvcomm::kVersionMajor)
                                .arg(kvcomm::kVersionMinor)
                                .arg(kvcomm::kVersionRevision);
    config.write(QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=%2\nCode Revision=%2.0\n")
                     .arg(kvtest::sampleDeviceDatabase(), version)
                     .toUtf8());
    return true;
}

} // namespace kvshelltest
