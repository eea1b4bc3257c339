// DeviceCatalogue.cpp - device, card and picture rows of the device database.
#include "platform/framework/DeviceCatalogue.h"

#include "platform/common/Installation.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/framework/FrameworkError.h"

#include <QFile>
#include <QMutex>

#include <sys/stat.h>

namespace kvf {

namespace {

// Guards g_path and g_current. A QMutex does not lock twice in one thread, so code holding it must
// not call deviceDatabasePath() or another function here that takes it.
QMutex g_lock;
// Empty while no path has been set; the path then comes from the installation.
QString g_path;
std::shared_ptr<DeviceCatalogue> g_current;

// The file's identity (device and inode); false when there is no file.
bool identityOf(const QString &path, quint64 *device, quint64 *inode) {
    struct stat st {};
    // stat() follows symbolic links, so the identity is that of the file behind a link. A
    // directory or a device counts as no file, and the outputs are written only on success.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *device = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
}

// A 16-bit count, as the callers keep counts.
int clampCount(qint64 n) {
    // Clamped while still 64 bits wide, since narrowing first could wrap: 40000 gives 32767 and -5
    // gives 0.
    return int(std::clamp<qint64>(n, 0, 32767));
}

} // namespace

void setDeviceDatabasePath(const QString &path) {
    QMutexLocker lock(&g_lock);
    g_path = path;
    // The next current() opens the new path; a caller still holding the old catalogue keeps it
    // alive through its shared pointer.
    g_current.reset();
}

QString deviceDatabasePath() {
    QMutexLocker lock(&g_lock);
    if (!g_path.isEmpty())
        return g_path;
    return kvcomm::KVGetTemplatePath();
}

std::shared_ptr<DeviceCatalogue> DeviceCatalogue::current() {
    {
        // The open catalogue while the configuration still names its file and that file is
        // the one opened: asked at every device added, so no check is made twice.
        QMutexLocker lock(&g_lock);
        if (g_current && g_current->path() == (g_path.isEmpty() ? kvcomm::KVGetTemplateSetting() : g_path) &&
            g_current->stillOpened())
            return g_current;
    }
    // Resolved between the two locked sections, because deviceDatabasePath() takes g_lock itself.
    // Another thread may install a catalogue meanwhile, which is why the test is made again under
    // the second lock. If opening throws, g_current stays as it was and the next call tries again.
    const QString path = deviceDatabasePath();
    QMutexLocker lock(&g_lock);
    // A save of another program puts a new file in the old one's place: read that one.
    if (!g_current || g_current->path() != path || !g_current->stillOpened())
        g_current = std::make_shared<DeviceCatalogue>(path);
    return g_current;
}

DeviceCatalogue::DeviceCatalogue(const QString &path) : m_path(path) {
    open();
}

// Opens and checks the file through locals and touches the members only at the end, so a failure
// at any step leaves the former connection, identity and kept rows in place. It serves both the
// constructor and the reopening in readPastAKilledMerge().
void DeviceCatalogue::open() {
    quint64 device = 0, inode = 0;
    // The identity is taken before the connection is opened. If the file is replaced in between,
    // the stored identity is the old file's, so stillOpened() answers false and current() opens
    // again.
    if (!identityOf(m_path, &device, &inode))
        raiseFramework(dao::jetFileNotFound,
                       QStringLiteral("Could not find the device database '%1'.").arg(m_path));
    const QString notADeviceDatabase = QStringLiteral("'%1' is not a device database.").arg(m_path);
    dao::rollBackHotJournal(m_path); // what a merge killed in its commit left
    dao::ConnectionPtr db;
    try {
        db = dao::openConnection(m_path, true);
    } catch (const vb::VbError &e) {
        // Only a wrong format or a corrupt file is reported as not being a device database; other
        // failures to open carry the file-not-found number, even though the file exists.
        if (e.number() == dao::jetUnrecognizedFormat || e.number() == dao::jetCorrupt)
            raiseFramework(dao::jetUnrecognizedFormat, notADeviceDatabase);
        raiseFramework(dao::jetFileNotFound,
                       QStringLiteral("Could not open the device database '%1'.").arg(m_path));
    }
    try {
        dao::deviceFileSchema().check(db, m_path);
    } catch (const vb::VbError &e) {
        raiseFramework(e.number(), e.description());
    }
    // SQLite resolves table and column names when it compiles a statement, so a missing one fails
    // here without a row being read.
    try {
        // The two tables with the fields that make devices, or no device database.
        const dao::Statement devices(
            db, QStringLiteral("SELECT ChassisID, EmbeddedLinks FROM chassisObjects LIMIT 0"));
        const dao::Statement cards(db,
                                   QStringLiteral("SELECT CardName, LinkModules FROM card_template LIMIT 0"));
    } catch (const vb::VbError &) {
        raiseFramework(dao::jetUnrecognizedFormat, notADeviceDatabase);
    }
    m_db = std::move(db);
    m_device = device;
    m_inode = inode;
    // What was kept was read through the connection let go of.
    m_rows.clear();
    m_cards.clear();
    m_rowsVersion = -1;
}

// Runs read and, if a hot journal made the database refuse it, reopens and runs it once more; a
// second failure goes to the caller. The read starts again from the beginning, so it must be
// repeatable and must build its statements from m_db inside itself, as open() replaces that
// connection.
template <typename Read> auto DeviceCatalogue::readPastAKilledMerge(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const vb::VbError &e) {
        if (!dao::refusedForHotJournal(e, *m_db))
            throw;
    }
    open();
    return read();
}

// Notices a file put in place of the opened one, or one that is gone. Changes written into the
// same file keep the inode and are noticed by forgetWhatAnotherProgramChanged() instead.
bool DeviceCatalogue::stillOpened() const {
    quint64 device = 0, inode = 0;
    return identityOf(m_path, &device, &inode) && device == m_device && inode == m_inode;
}

void DeviceCatalogue::forgetWhatAnotherProgramChanged() {
    // SQLite changes this number when another connection commits to the file, not when this one
    // does.
    dao::Statement version(m_db, QStringLiteral("PRAGMA data_version"));
    const qint64 now = version.step() ? version.int64(0) : -1;
    version.reset();
    // A version that could not be read is -1, and then nothing kept is trusted, even if the last
    // one was -1 too.
    if (now != m_rowsVersion || now < 0) {
        m_rows.clear();
        m_cards.clear();
        m_rowsVersion = now;
    }
}

QVariantMap DeviceCatalogue::device(qint64 rowId, Values form) {
    constexpr qsizetype kMostRowsKept = 1000;
    return readPastAKilledMerge([&] {
        forgetWhatAnotherProgramChanged();
        // The whole store is dropped at the limit rather than single rows, which bounds memory
        // without tracking use.
        if (m_rows.size() >= kMostRowsKept)
            m_rows.clear();
        // The form is part of the key, since the same row can hold differently typed values in
        // each form.
        const QPair<qint64, int> key(rowId, int(form));
        if (const auto kept = m_rows.constFind(key); kept != m_rows.cend())
            return *kept;
        dao::Statement q(m_db, QStringLiteral("SELECT * FROM chassisObjects WHERE ChassisID = ?1"));
        q.bind(1, rowId);
        QVariantMap row;
        if (q.step())
            for (int i = 0; i < q.columnCount(); ++i)
                row.insert(q.columnName(i),
                           q.value(i, form == Values::Typed
                                          ? dao::typeFromDeclared(q.columnDeclType(i), nullptr)
                                          : 0));
        // A row that was found has at least its ChassisID, so an empty map means no such row. The
        // throw comes before the insert, so a missing id is looked up again next time.
        if (row.isEmpty())
            raiseFramework(vb::Err::InvalidCall,
                           QStringLiteral("The device database has no device with row id %1.").arg(rowId));
        m_rows.insert(key, row);
        return row;
    });
}

DatabaseDeviceRecord DeviceCatalogue::deviceRecord(qint64 rowId) {
    const QVariantMap row = device(rowId, Values::Typed);
    const auto text = [&row](const char *field) { return row.value(QLatin1String(field)).toString(); };
    DatabaseDeviceRecord r;
    r.rowId = rowId;
    r.Category = text("DeviceCategory");
    r.Manufacturer = text("Manufacturer");
    r.partNumber = text("PartNumber");
    r.ProductName = text("DeviceName");
    r.Description = text("DeviceDescriptor");
    r.PortCount = countDescribedPorts(text("EmbeddedLinks"));
    r.SlotCount = countDescribedSlots(text("SlotsDescription"));
    r.Specifications = text("SpecNotes");
    r.SystemOID = text("SystemOID");
    r.Height = text("Height");
    r.Width = text("Width");
    r.Depth = text("Depth");
    r.Weight = text("Weight");
    r.Processor = text("Processor");
    return r;
}

// Returns 0 when nothing matches. Among duplicates the lowest ChassisID wins, and NOCASE ignores
// case for ASCII letters only.
qint64 DeviceCatalogue::findDevice(const QString &manufacturerTag, const QString &partNumber) {
    return readPastAKilledMerge([&] {
        dao::Statement q(
            m_db, QStringLiteral("SELECT ChassisID FROM chassisObjects WHERE ManufacturerTag = ?1 COLLATE "
                                 "NOCASE AND PartNumber = ?2 COLLATE NOCASE ORDER BY ChassisID LIMIT 1"));
        q.bind(1, manufacturerTag).bind(2, partNumber);
        return q.step() ? q.int64(0) : qint64(0);
    });
}

std::optional<CardRecord> DeviceCatalogue::card(const QString &cardName) {
    return readPastAKilledMerge([&]() -> std::optional<CardRecord> {
        forgetWhatAnotherProgramChanged();
        if (const auto it = m_cards.constFind(cardName); it != m_cards.constEnd())
            return *it;
        // Card names compare exactly, as the slot texts name them.
        dao::Statement q(
            m_db, QStringLiteral("SELECT CardName, CardBus, ManufacturerTag, PartNumber, LinkModules, "
                                 "FirstPortNumber, Price FROM card_template WHERE CardName = ?1 COLLATE "
                                 "BINARY ORDER BY rowid LIMIT 1"));
        q.bind(1, cardName);
        if (!q.step()) {
            // An unknown name is kept as well, so asking for it again costs no query until the
            // database changes.
            m_cards.insert(cardName, std::nullopt);
            return std::nullopt;
        }
        CardRecord c;
        c.name = q.text(0);
        c.bus = q.text(1);
        c.manufacturerTag = q.text(2);
        c.partNumber = q.text(3);
        c.linkModules = q.text(4);
        // Only NULL becomes 1; a stored 0 stays 0.
        c.firstPortNumber = q.isNull(5) ? 1 : q.int64(5);
        c.price = q.real(6);
        m_cards.insert(cardName, c);
        return c;
    });
}

QImage DeviceCatalogue::picture(qint64 pictureId) {
    return storedPicture(pictureData(pictureId),
                         QStringLiteral("Picture %1 of the device database").arg(pictureId));
}

QByteArray DeviceCatalogue::pictureData(qint64 pictureId) {
    return readPastAKilledMerge([&] {
        dao::Statement q(m_db, QStringLiteral("SELECT Picture FROM pictures WHERE PictureID = ?1"));
        q.bind(1, pictureId);
        if (!q.step())
            raiseFramework(errSubscript,
                           QStringLiteral("The device database has no picture %1.").arg(pictureId));
        return q.blob(0);
    });
}

int countDescribedPorts(const QString &embeddedLinks) {
    qint64 total = 0;
    // The second comma field of an entry is its port count: "a,24,b;c,2,d" gives 24 + 2 = 26.
    // Entries whose count is not a positive number add nothing.
    for (const QString &entry : embeddedLinks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(QLatin1Char(','));
        if (fields.size() < 3)
            continue; // an entry holds at least two ","
        bool ok = false;
        const int n = fields[1].trimmed().toInt(&ok);
        if (ok && n > 0)
            total += n;
    }
    return clampCount(total);
}

int countDescribedSlots(const QString &slotsDescription) {
    qint64 total = 0;
    // Entries end with "]);" and begin with their count, up to the first space: "2 (a]);1 (b]);"
    // gives 3. Trimming first lets an entry start after a line break.
    for (const QString &entry : slotsDescription.split(QStringLiteral("]);"), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = entry.trimmed().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok && n > 0)
            total += n;
    }
    return clampCount(total);
}

} // namespace kvf
