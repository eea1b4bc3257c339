/*
 * Turns a reader's finding into a raised engine error. Errors that need nothing but a name go
 * straight to raiseJet; the others pass through raiseWithDetail, which puts the reader's words
 * after the engine text, parted by a space, before raising.
 */
#include "platform/dao/sources/SourceErrors.h"

#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

namespace dao {

namespace {

[[noreturn]] void raiseWithDetail(int number, const QString &arg, const QString &detail) {
    QString text = jetErrorText(number, arg);
    if (!detail.isEmpty())
        text += QLatin1Char(' ') + detail;
    vb::raise(number, text, QStringLiteral("DAO"));
}

} // namespace

void raiseMissingSource(const QString &path) {
    raiseJet(jetFileNotFound, path);
}

void raiseUnreadableSource(const QString &path) {
    raiseJet(jetCannotOpen, path);
}

void raiseUnrecognizedSource(const QString &path, const QString &why) {
    raiseWithDetail(jetUnrecognizedFormat, path, why);
}

void raiseDamagedSource(const QString &path, const QString &where) {
    raiseWithDetail(jetCorrupt, path, where);
}

void raiseNoSuchSourceTable(const QString &table) {
    raiseJet(jetNoSuchTable, table);
}

void raiseUnknownSourceType(const QString &connect) {
    // The type goes into the detail sentence; the argument of the engine text stays empty.
    raiseWithDetail(jetNoInstallableIsam, {},
                    QStringLiteral("No reader knows the type \"%1\".").arg(connect));
}

} // namespace dao
