/*
 * Writes the service files from which the session bus learns which program to start for a bus
 * name, and recognises a program start made that way. Installing checks the program and the folder
 * once, then maps, checks and writes one class after the other. The first failure ends the run,
 * and files committed before it stay in place.
 */
#include "platform/automation/ActivationFile.h"

#include "platform/automation/BusName.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace automation {

bool isAutomationStart(const QStringList &arguments) {
    return arguments.contains(QLatin1String(kAutomationSwitch));
}

QString activationFileText(const QString &busName, const QString &programPath) {
    // Inside double quotes the bus's Exec parser takes a backslash before \ " $ ` literally.
    QString quoted = programPath;
    // The backslash must come first: a$b becomes a\$b, and a later backslash pass would double the
    // one just added.
    for (const QChar special : {QChar('\\'), QChar('"'), QChar('$'), QChar('`')})
        quoted.replace(special, QStringLiteral("\\") + special);
    // One arg call with all three texts fills the places in a single pass, so a "%1" inside the
    // program's path stays as it is.
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=\"%2\" %3\n")
        .arg(busName, quoted, QLatin1String(kAutomationSwitch));
}

QString userServiceFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/dbus-1/services");
}

QString installActivationFiles(const QStringList &progIds, const QString &programPath,
                               const QString &folder) {
    // The bus does not share the caller's current folder, so a relative path would mean nothing to
    // it.
    const QString program = QFileInfo(programPath).absoluteFilePath();
    if (!QFileInfo(program).isExecutable())
        return QStringLiteral("The program %1 cannot be run.").arg(program);
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 cannot be created.").arg(folder);
    for (const QString &progId : progIds) {
        const QString bus = busNameForProgId(progId);
        if (!isValidBusName(bus))
            return QStringLiteral("%1 is not a programmatic identifier.").arg(progId);
        QSaveFile file(folder + QLatin1Char('/') + bus + QStringLiteral(".service"));
        if (!file.open(QIODevice::WriteOnly) || file.write(activationFileText(bus, program).toUtf8()) < 0 ||
            !file.commit())
            return QStringLiteral("The file %1 cannot be written: %2")
                .arg(file.fileName(), file.errorString());
    }
    return {};
}

} // namespace automation
