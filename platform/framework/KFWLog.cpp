// KFWLog.cpp - workorders and their entries in the sheet file.
#include "platform/framework/KFWLog.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetStore.h"
#include "platform/vb/OleDate.h"

#include <QFileInfo>

namespace kvf {

namespace {

constexpr int kMaxWorkorderName = 50;
// Shared by the logs of all sheets and not owned; whoever registers the views must keep them alive
// until they are replaced or taken away with nullptr.
WorkorderViews *g_views = nullptr;

// Tabs and line breaks count as control characters here, since both lie below 0x20.
bool hasControlCharacters(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// What an entry says of an object, as it stands when the entry is written, so that the
// log still reads after the object is gone.
QString describe(const FrameworkRecord *r) {
    // No object gives an empty text, so a connection entry with neither device reads " -- ".
    if (!r)
        return {};
    if (r->kind() == RecordKind::Device) {
        const auto *device = static_cast<const FrameworkDevice *>(r);
        // The three values are filled in by one arg call, so a "%1" inside a part number stays as
        // it is. With tag "AB", part "12" and no label the result is "[AB] 12", the blank at the
        // end trimmed off.
        return QStringLiteral("[%1] %2 %3")
            .arg(device->Field(QStringLiteral("ManufacturerTag")).toString(),
                 device->Field(QStringLiteral("PartNumber")).toString(),
                 device->Field(QStringLiteral("LabelTop")).toString())
            .trimmed();
    }
    return QStringLiteral("%1 %2").arg(r->tableName()).arg(r->ID());
}

qint64 keyOf(const FrameworkRecord *r) {
    return r ? r->ID() : 0;
}

} // namespace

void KFWLog::setWorkorderViews(WorkorderViews *views) {
    g_views = views;
}

detail::SheetStore &KFWLog::store() const {
    if (!m_store)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet of this work-order log is closed."));
    return *m_store;
}

// The key is kept as text in sheetInfo. A missing row, or text that is not a number, gives 0,
// which stands for no active workorder throughout this class.
qint64 KFWLog::activeId() const {
    auto q = store().statement("SELECT Value FROM sheetInfo WHERE Name = 'ActiveWorkorder'");
    const qint64 id = q.step() ? q.text(0).toLongLong() : 0;
    q.reset();
    return id;
}

void KFWLog::setActiveId(qint64 id) {
    detail::SheetStore &s = store();
    s.beginWrite();
    // The setting lives in one row: the first call inserts it and later ones overwrite its value.
    // Switching off stores "0" and keeps the row.
    s.statement("INSERT INTO sheetInfo (Name, Value) VALUES ('ActiveWorkorder', ?1) "
                "ON CONFLICT DO UPDATE SET Value = excluded.Value")
        .bind(1, QString::number(id))
        .run();
}

QString KFWLog::ActiveWorkorder() const {
    const qint64 id = activeId();
    if (id == 0)
        return {};
    // A stored key whose workorder row is gone also gives an empty name.
    auto q = store().statement("SELECT Name FROM workorders WHERE WorkorderID = ?1");
    q.bind(1, id);
    const QString name = q.step() ? q.text(0) : QString();
    q.reset();
    return name;
}

void KFWLog::StartWorkorder(const QString &name, const QString &engineer, const QString &comment) {
    detail::SheetStore &s = store();
    const QString trimmed = name.trimmed();
    // Tested before the name check, which would refuse the empty name. This way out leaves
    // m_clearNext set, so a pending clear waits for the next named workorder.
    if (trimmed.isEmpty() && engineer.trimmed().isEmpty() && comment.trimmed().isEmpty()) {
        setActiveId(0);
        return;
    }
    if (trimmed.isEmpty())
        raiseFramework(errInvalidValue, QStringLiteral("A workorder needs a name."));
    // The length is that of the trimmed name: 50 characters pass, 51 are refused. Both refusals
    // come before the first write, so the active workorder stays as it was.
    if (trimmed.size() > kMaxWorkorderName || hasControlCharacters(trimmed))
        raiseFramework(errInvalidValue,
                       QStringLiteral("The workorder name %1 is not allowed: at most %2 characters, "
                                      "and no control characters.")
                           .arg(trimmed)
                           .arg(kMaxWorkorderName));
    qint64 id = 0;
    // The first match in key order wins. Switching to a workorder that exists leaves its stored
    // name, engineer and comment alone; the texts passed in are used only for a new row.
    for (const Workorder &w : workorders())
        if (w.name.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0) {
            id = w.id;
            break;
        }
    if (id == 0) {
        s.beginWrite();
        s.statement("INSERT INTO workorders (Name, Engineer, Comment, Started) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, trimmed)
            .bind(2, engineer)
            .bind(3, comment)
            .bind(4, vb::Now())
            .run();
        // Read before setActiveId runs, because that does an insert of its own.
        id = s.lastInsertId();
    } else if (m_clearNext) {
        // Only the entries go; the workorder keeps its row and key, and so its place in the order
        // of names.
        s.beginWrite();
        s.statement("DELETE FROM workorderEntries WHERE WorkorderID = ?1").bind(1, id).run();
    }
    // The request is used up by a new workorder too, which starts empty anyway.
    m_clearNext = false;
    setActiveId(id);
}

void KFWLog::ClearWorkorder() {
    // Called only for its error when the sheet is closed. The request itself is a flag in memory:
    // nothing is deleted until StartWorkorder reaches an existing workorder, and the flag is not
    // written to the sheet file.
    store();
    m_clearNext = true;
}

int KFWLog::WorkorderCount() const {
    auto q = store().statement("SELECT COUNT(*) FROM workorders");
    // COUNT(*) gives one row even for an empty table, so the result of step needs no test.
    q.step();
    const int n = int(q.int64(0));
    q.reset();
    return n;
}

// With two workorders, cursor 0 gives the first name and becomes 1, then 1 gives the second and
// becomes 2; at 2 the result is empty and cursor stays. The list is read afresh on each call.
QString KFWLog::WorkorderName(int &cursor) const {
    const QList<Workorder> all = workorders();
    if (cursor < 0 || cursor >= all.size())
        return {};
    return all[cursor++].name;
}

QList<KFWLog::Workorder> KFWLog::workorders() const {
    auto q = store().statement(
        "SELECT WorkorderID, Name, Engineer, Comment, Started FROM workorders ORDER BY WorkorderID");
    QList<Workorder> all;
    // The values fill Workorder by position, so the columns of the SELECT must keep the order of
    // its fields.
    while (q.step())
        all.append({q.int64(0), q.text(1), q.text(2), q.text(3), vb::FromOleDate(q.real(4))});
    q.reset();
    return all;
}

QList<KFWLog::Entry> KFWLog::entries(const QString &workorder) const {
    // The join drops entries of other workorders, and a name the log does not hold gives an empty
    // list. EntryID puts the entries in the order of their keys.
    auto q = store().statement("SELECT e.Kind, e.Logged, e.Device1, e.Device2, e.Media, e.Text1, e.Text2 "
                               "FROM workorderEntries e JOIN workorders w ON w.WorkorderID = e.WorkorderID "
                               "WHERE w.Name = ?1 ORDER BY e.EntryID");
    q.bind(1, workorder.trimmed());
    QList<Entry> all;
    while (q.step())
        all.append({q.text(0), vb::FromOleDate(q.real(1)), q.int64(2), q.int64(3), q.int64(4), q.text(5),
                    q.text(6)});
    q.reset();
    return all;
}

// The one place where entries are written. Objects are stored as bare keys, 0 for none, next to
// the text the caller built from them, which can be read without the objects.
void KFWLog::addEntry(const QString &kind, const FrameworkRecord *d1, const FrameworkRecord *d2,
                      const FrameworkRecord *media, const QString &text1, const QString &text2) {
    const qint64 id = activeId();
    if (id == 0)
        return; // no workorder collects changes
    detail::SheetStore &s = store();
    s.beginWrite();
    s.statement(
         "INSERT INTO workorderEntries (WorkorderID, Logged, Kind, Device1, Device2, Media, Text1, Text2) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, id)
        .bind(2, vb::Now())
        .bind(3, kind)
        .bind(4, keyOf(d1))
        .bind(5, keyOf(d2))
        .bind(6, keyOf(media))
        .bind(7, text1)
        .bind(8, text2)
        .run();
}

void KFWLog::Connect(const FrameworkRecord *device1, const FrameworkRecord *device2,
                     const FrameworkRecord *media, const QString &text) {
    addEntry(QStringLiteral("Connect"), device1, device2, media,
             QStringLiteral("%1 -- %2").arg(describe(device1), describe(device2)), text);
}

void KFWLog::Disconnect(const FrameworkRecord *device1, const FrameworkRecord *device2,
                        const FrameworkRecord *media, const QString &text) {
    addEntry(QStringLiteral("Disconnect"), device1, device2, media,
             QStringLiteral("%1 -- %2").arg(describe(device1), describe(device2)), text);
}

// The device must still be readable when this is called, because describe and keyOf take its
// fields and key for the entry.
void KFWLog::DeleteDevice(const FrameworkRecord *device, const QString &text) {
    addEntry(QStringLiteral("DeleteDevice"), device, nullptr, nullptr, describe(device), text);
}

void KFWLog::LocationChanged(const FrameworkRecord *device, const QString &text) {
    addEntry(QStringLiteral("LocationChanged"), device, nullptr, nullptr, describe(device), text);
}

void KFWLog::upliftComponent(const QString &text1, const QString &text2) {
    addEntry(QStringLiteral("upliftComponent"), nullptr, nullptr, nullptr, text1, text2);
}

void KFWLog::ExecuteConversion(const QString &path, const QString &convertedFile) {
    // Makes a closed sheet raise its own error before the file is looked at.
    store();
    if (!QFileInfo(path).isFile())
        raiseFramework(
            errFileNotFound,
            QStringLiteral("The copy %1 of the converted sheet %2 was not found.").arg(path, convertedFile));
    // This workorder stays active after the call, unlike the one Whiteboard begins, so that later
    // entries are collected under it.
    if (activeId() == 0)
        StartWorkorder(QStringLiteral("Version 2 conversion"), QString(), QString());
    // Only the file name is kept, without its folder.
    addEntry(QStringLiteral("ExecuteConversion"), nullptr, nullptr, nullptr,
             QFileInfo(convertedFile).fileName(), QString());
}

void KFWLog::Whiteboard(const FrameworkRecord *device1, const FrameworkRecord *device2,
                        const FrameworkRecord *media, const QString &text) {
    // addEntry writes only under the active workorder, so the corrections workorder is made active
    // for this one entry and switched off again below. The earlier state has to be read first,
    // since StartWorkorder changes it. Further calls find the same workorder by name and add to
    // it.
    const qint64 active = activeId();
    if (active == 0)
        StartWorkorder(QLatin1String(kDatabaseCorrections), QString(), QString());
    addEntry(QStringLiteral("Whiteboard"), device1, device2, media,
             QStringLiteral("%1 -- %2").arg(describe(device1), describe(device2)), text);
    if (active == 0)
        setActiveId(0);
}

// Turns missing views into an error, so the four methods below can use the reference without a
// test. They pass the log itself, from which the views read workorders and entries.
static WorkorderViews &views() {
    if (!g_views)
        raiseFramework(vb::Err::NoSuchMember,
                       QStringLiteral("This program cannot show or print workorders."));
    return *g_views;
}

void KFWLog::ViewWorkorder(int options, const QString &workorder) {
    views().ViewWorkorder(*this, options, workorder);
}
void KFWLog::ViewBillOfMaterials() {
    views().ViewBillOfMaterials(*this);
}
void KFWLog::PrintWorkorder(int options, const QString &workorder) {
    views().PrintWorkorder(*this, options, workorder);
}
void KFWLog::PrintBillOfMaterials() {
    views().PrintBillOfMaterials(*this);
}

} // namespace kvf
