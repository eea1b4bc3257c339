// SheetRecords.cpp - the members the kinds of sheet objects add to a record.
#include "platform/framework/SheetRecords.h"

#include "platform/common/Log.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/DeviceFieldWrites.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SheetStore.h"
#include "platform/win/TempFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace kvf {

bool FrameworkDevice::IsAMC() const {
    // Without rules no device counts as an AMC.
    const std::shared_ptr<ConnectionRules> rules = connectionRules();
    return rules && rules->canValidate(*this);
}

namespace {

// A device field's stored spelling, its place in deviceColumns() and the statement that
// writes it alone, made once: fields are read and written by the hundred thousand.
struct DeviceField {
    QString column, update;
    qsizetype index;
};

// The vector is built once and never changed, so the two lookups below may keep pointers into it.
// Entry i belongs to deviceColumns()[i], which is what makes index valid for the store.
const std::vector<DeviceField> &deviceFieldList() {
    static const auto fields = [] {
        std::vector<DeviceField> all;
        const std::span<const detail::DeviceColumn> columns = detail::deviceColumns();
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString column = QLatin1String(columns[i].name);
            all.push_back(
                {column,
                 QStringLiteral("UPDATE chassisObjects SET \"%1\" = ?2 WHERE ChassisID = ?1").arg(column),
                 qsizetype(i)});
        }
        return all;
    }();
    return fields;
}

const DeviceField *deviceField(const QString &name) {
    static const auto byFoldedName = [] {
        QHash<QString, const DeviceField *> names;
        // Should two columns fold to the same name, the first in table order keeps it.
        for (const DeviceField &f : deviceFieldList())
            if (const QString folded = detail::foldName(f.column); !names.contains(folded))
                names.insert(folded, &f);
        return names;
    }();
    return byFoldedName.value(detail::foldName(name));
}

// The field of a name spelled as the table spells it; nullptr for any other spelling.
const DeviceField *deviceFieldSpelled(QLatin1String name) {
    // The keys are views of the column names, not copies, so an exact lookup neither folds nor
    // allocates. This relies on the names in deviceColumns() staying in place for the life of the
    // program.
    static const auto bySpelling = [] {
        QHash<QLatin1String, const DeviceField *> names;
        const std::span<const detail::DeviceColumn> columns = detail::deviceColumns();
        const std::vector<DeviceField> &fields = deviceFieldList();
        for (size_t i = 0; i < columns.size(); ++i)
            names.insert(QLatin1String(columns[i].name), &fields[i]);
        return names;
    }();
    return bySpelling.value(name);
}

const DeviceField &checkedField(const QString &name, bool forWriting) {
    const DeviceField *field = deviceField(name);
    if (!field)
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("A device has no field <%1>.").arg(name));
    const QString &column = field->column;
    // Refused for writing only; reading these three is allowed. The test uses the table's
    // spelling, so a name that merely folds to one of them is refused as well.
    if (forWriting && (column == QLatin1String("ChassisID") || column == QLatin1String("ExtraData") ||
                       column == QLatin1String("Deleted")))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("The device field %1 belongs to the framework.").arg(column));
    return *field;
}

// The stored file's suffix, kept so that the extracted copy reads like the original;
// only a plain one is kept, since it becomes part of a temporary file's name.
QString plainSuffix(const QString &path) {
    // For example, plan.pdf gives pdf and a.tar.gz gives gz, while a suffix with a hyphen, or one
    // longer than ten characters, gives an empty string.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    const QString suffix = QFileInfo(path).suffix();
    return plain.match(suffix).hasMatch() ? suffix : QString();
}

// A value that the black box flag stores as 0, with which the flag's spare port never
// comes: such a flag can wait with the other held fields.
bool isPlainZero(const QVariant &value) {
    // False and an integer 0 qualify. A null, a text "0" or a floating 0.0 does not, and takes the
    // direct write in SetField.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return !value.isNull() && value.toLongLong() == 0;
    default:
        return false;
    }
}

} // namespace

QStringList FrameworkDevice::fieldNames() {
    QStringList names;
    for (const detail::DeviceColumn &c : detail::deviceColumns())
        names.append(QLatin1String(c.name));
    return names;
}

QVariant FrameworkDevice::Field(const QString &name) const {
    // The row as SQLite stores it, held writes written first.
    return store().devices().deviceField(ID(), checkedField(name, false).index);
}

QVariant FrameworkDevice::Field(QLatin1String column) const {
    // An exact spelling skips the folding; any other goes to the overload above, which folds the
    // name and raises the error for an unknown field.
    if (const DeviceField *field = deviceFieldSpelled(column))
        return store().devices().deviceField(ID(), field->index);
    return Field(QString(column));
}

void FrameworkDevice::readFieldsAhead() const {
    store().devices().readDeviceRow(ID());
}

void FrameworkDevice::SetField(const QString &name, const QVariant &value) {
    detail::SheetStore &s = store();
    const DeviceField &field = checkedField(name, true);
    const bool blackBox = field.column == QLatin1String("BlackBox");
    detail::DeviceStore &devices = s.devices();
    // While a DeviceFieldWrites holds this device's fields, the value only waits in the store. A
    // black box flag that may be set is written directly, since its spare port must follow at
    // once.
    if (devices.holdsFields(ID()) && (!blackBox || isPlainZero(value)))
        return devices.holdField(ID(), field.column, detail::storedValue(value));
    // Values held earlier go to the table first; otherwise an older held value could later
    // overwrite the one written here.
    devices.writeHeldFields(ID());
    dao::Statement q = devices.sql(field.update);
    s.beginWrite();
    q.bind(1, ID()).bind(2, detail::storedValue(value)).run();
    // Runs after the update, so that the row already has the new flag when the port is dealt with.
    if (blackBox)
        keepBlackBoxSparePort();
}

// Keeps the store alive and remembers the device by its ID, so the scope does not depend on the
// FrameworkDevice object lasting as long.
DeviceFieldWrites::DeviceFieldWrites(FrameworkDevice &device)
    : m_store(device.store().devices().shared_from_this()), m_device(device.ID()) {
    m_store->holdFields(m_device);
}

// An exception must not leave a destructor, so a failed write is only logged here. A caller that
// has to know of the failure calls write() itself before the scope ends.
DeviceFieldWrites::~DeviceFieldWrites() {
    try {
        write();
    } catch (const vb::VbError &e) {
        kvcomm::KVLogAppError(2, 0,
                              QStringLiteral("the fields of device %1 could not be written -- error %2: %3")
                                  .arg(m_device)
                                  .arg(e.number())
                                  .arg(e.description()));
    }
    // Reached after a logged failure too, so the device does not stay in holding mode.
    m_store->releaseFields(m_device);
}

void DeviceFieldWrites::write() {
    m_store->writeHeldFields(m_device);
}

// Acts on a live record only, so a call on one that is already deleted does nothing.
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
    // An empty path means removal; where nothing is stored under the name, the DELETE matches no
    // row and no error is raised.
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
    // The whole file is in memory before beginWrite, so an unreadable file leaves the database
    // unchanged. readAll can return part of the data without saying so, hence the check of error()
    // after it.
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        raiseFramework(errDeviceIo, QStringLiteral("Cannot read %1: %2.").arg(path, file.errorString()));
    s.beginWrite();
    // Storing under a name in use replaces the row's content. Suffix is replaced along with Data,
    // so that a text file stored over a PDF is not extracted as .pdf.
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
    // One row answers the question; the reset ends the SELECT, which would otherwise keep its read
    // open on the connection.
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
    // Columns can be read only while the statement stands on its row, so both values are taken
    // before the reset.
    const QString suffix = q.text(0);
    const QByteArray data = q.blob(1);
    q.reset();
    // A stored suffix pdf gives a name ending in .pdf; an empty one falls back to .tmp.
    const QString path = win::NewTempFile(
        QStringLiteral("~KV"), suffix.isEmpty() ? QStringLiteral(".tmp") : QLatin1Char('.') + suffix);
    QFile out(path);
    // QFile buffers what it writes, so a full disk may show only at the flush; without it a
    // truncated file could be returned as good.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush()) {
        // Taken before close(), which clears the error text. The file is closed before its removal
        // because Windows does not delete a file that is held open this way.
        const QString reason = out.errorString();
        out.close();
        win::RemoveTempFile(path);
        raiseFramework(errDeviceIo, QStringLiteral("Cannot write %1: %2.").arg(path, reason));
    }
    // Removed here only on failure; after success the extracted copy is left for the caller.
    return path;
}

} // namespace kvf
