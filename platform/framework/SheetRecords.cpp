// SheetRecords.cpp - the members the kinds of sheet objects add to a record.
#include "platform/framework/SheetRecords.h"

#include "platform/framework/ConnectionRules.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SheetStore.h"
#include "platform/win/TempFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvf {

bool FrameworkDevice::IsAMC() const {
    const std::shared_ptr<ConnectionRules> rules = connectionRules();
    return rules && rules->canValidate(*this);
}

namespace {

// The stored spelling of a device field, or an empty text when there is none.
QString deviceColumn(const QString &name) {
    for (const detail::DeviceColumn &c : detail::deviceColumns())
        if (detail::sameFoldedName(name, QLatin1String(c.name)))
            return QLatin1String(c.name);
    return {};
}

QString checkedColumn(const QString &name, bool forWriting) {
    const QString column = deviceColumn(name);
    if (column.isEmpty())
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("A device has no field <%1>.").arg(name));
    if (forWriting && (column == QLatin1String("ChassisID") || column == QLatin1String("ExtraData") ||
                       column == QLatin1String("Deleted")))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("The device field %1 belongs to the framework.").arg(column));
    return column;
}

// The stored file's suffix, kept so that the extracted copy reads like the original;
// only a plain one is kept, since it becomes part of a temporary file's name.
QString plainSuffix(const QString &path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    const QString suffix = QFileInfo(path).suffix();
    return plain.match(suffix).hasMatch() ? suffix : QString();
}

} // namespace

QStringList FrameworkDevice::fieldNames() {
    QStringList names;
    for (const detail::DeviceColumn &c : detail::deviceColumns())
        names.append(QLatin1String(c.name));
    return names;
}

QVariant FrameworkDevice::Field(const QString &name) const {
    // The column name is one of our own spellings, never the caller's text; the
    // statement is prepared once per sheet and column, since fields are read often.
    dao::Statement q =
        store().devices().sql(QStringLiteral("SELECT \"%1\" FROM chassisObjects WHERE ChassisID = ?1")
                                  .arg(checkedColumn(name, false)));
    q.bind(1, ID());
    const QVariant value = q.step() ? q.value(0) : QVariant();
    q.reset();
    return value;
}

void FrameworkDevice::SetField(const QString &name, const QVariant &value) {
    detail::SheetStore &s = store();
    dao::Statement q =
        s.devices().sql(QStringLiteral("UPDATE chassisObjects SET \"%1\" = ?2 WHERE ChassisID = ?1")
                            .arg(checkedColumn(name, true)));
    s.beginWrite();
    q.bind(1, ID()).bind(2, detail::storedValue(value)).run();
    if (name.compare(QLatin1String("BlackBox"), Qt::CaseInsensitive) == 0)
        keepBlackBoxSparePort();
}

void FrameworkMedia::Destroy() {
    if (deletionState() == DeletionState::Live)
        Delete();
}

void FrameworkAggregate::Destroy() {
    if (deletionState() == DeletionState::Live)
        Delete();
}

void CollectionRecord::StoreFile(const QString &name, const QString &path) {
    detail::SheetStore &s = store();
    if (name.isEmpty())
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("A stored file needs a name."));
    if (path.isEmpty()) {
        s.beginWrite();
        s.statement("DELETE FROM storedFiles WHERE ObjectTable = ?1 AND ObjectID = ?2 AND Name = ?3")
            .bind(1, tableName())
            .bind(2, ID())
            .bind(3, name)
            .run();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raiseFramework(errFileNotFound, QStringLiteral("Cannot read %1: %2.").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        raiseFramework(errDeviceIo, QStringLiteral("Cannot read %1: %2.").arg(path, file.errorString()));
    s.beginWrite();
    s.statement(
         "INSERT INTO storedFiles (ObjectTable, ObjectID, Name, Suffix, Data) VALUES (?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT DO UPDATE SET Suffix = excluded.Suffix, Data = excluded.Data")
        .bind(1, tableName())
        .bind(2, ID())
        .bind(3, name)
        .bind(4, plainSuffix(path))
        .bind(5, data)
        .run();
}

bool CollectionRecord::hasStoredFile(const QString &name) const {
    dao::Statement q =
        store().statement("SELECT 1 FROM storedFiles WHERE ObjectTable = ?1 AND ObjectID = ?2 AND Name = ?3");
    q.bind(1, tableName()).bind(2, ID()).bind(3, name);
    const bool found = q.step();
    q.reset();
    return found;
}

QString CollectionRecord::ExtractFile(const QString &name) const {
    dao::Statement q = store().statement(
        "SELECT Suffix, Data FROM storedFiles WHERE ObjectTable = ?1 AND ObjectID = ?2 AND Name = ?3");
    q.bind(1, tableName()).bind(2, ID()).bind(3, name);
    if (!q.step()) {
        q.reset();
        raiseFramework(errFileNotFound, QStringLiteral("No file is stored under the name %1.").arg(name));
    }
    const QString suffix = q.text(0);
    const QByteArray data = q.blob(1);
    q.reset();
    const QString path = win::NewTempFile(
        QStringLiteral("~KV"), suffix.isEmpty() ? QStringLiteral(".tmp") : QLatin1Char('.') + suffix);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush()) {
        const QString reason = out.errorString();
        out.close();
        win::RemoveTempFile(path);
        raiseFramework(errDeviceIo, QStringLiteral("Cannot write %1: %2.").arg(path, reason));
    }
    return path;
}

} // namespace kvf
