// CollectionTransfer.cpp - importing another sheet file as a collection, and exporting
// one sheet window with its nested windows as a sheet file of its own.
#include "platform/framework/FrameworkDesignSheet.h"

#include "platform/framework/CollectionParts.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetFileWrite.h"
#include "platform/framework/SheetRowCopy.h"
#include "platform/framework/SheetSource.h"
#include "platform/framework/SheetStore.h"
#include "platform/win/Paths.h"

#include <QScopeGuard>
#include <QSet>

namespace kvf {

using detail::ObjectTable;

namespace {

using detail::KeyMap;

// Named properties that hold the key of another object, and the kind they refer to
// (pictures are not a record kind; they map by the picture table).
enum class RefersTo { Nothing, Window, Device, Media, Picture };

RefersTo referenceOf(const QString &name) {
    const QString folded = detail::foldName(name);
    if (folded == QLatin1String("collectionkey") || folded == QLatin1String("sheetkey"))
        return RefersTo::Window;
    if (folded == QLatin1String("primarydevice"))
        return RefersTo::Device;
    if (folded == QLatin1String("mediaid"))
        return RefersTo::Media;
    if (folded == QLatin1String("displayicon"))
        return RefersTo::Picture;
    return RefersTo::Nothing;
}

bool isDigits(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

KeyMap copyRows(const dao::ConnectionPtr &from, const ObjectTable &theirs, const dao::ConnectionPtr &to,
                const ObjectTable &mine) {
    detail::RowCopy rows(from, theirs.name, to, mine.name, theirs.key, {mine.key, QStringLiteral("Deleted")},
                         "Deleted = 0");
    KeyMap keys;
    while (rows.next())
        keys.insert(rows.oldKey(), rows.write());
    return keys;
}

} // namespace

CollectionRecordPtr FrameworkDesignSheet::ImportCollection(const QString &path) {
    detail::SheetStore &s = store();
    const QString name = win::normalizePath(path);
    std::unique_ptr<detail::SheetStore> other;
    {
        const detail::SheetSource source(name);
        other = detail::SheetStore::copyOf(source.db(), name, SheetFileRole::Design);
    }
    if (!other->liveRecord(other->table(RecordKind::Collection), 1))
        raiseFramework(errNotASheet,
                       QStringLiteral("%1 holds no sheet window (it may be a device palette).").arg(name));
    // Deleted objects stay behind, and with them what hangs on them: the same as a save
    // drops them (the copy is ours alone).
    other->beginWrite();
    detail::dropDeletedObjects(other->db(), other->objectTables());
    other->commit();

    // Tables first: they stay, empty, should the import fail.
    QList<QPair<ObjectTable *, ObjectTable *>> tables;
    for (ObjectTable *theirs : other->objectTables())
        tables.append(qMakePair(theirs, theirs->kind == RecordKind::Foreign
                                            ? &s.foreignTable(theirs->name, theirs->key)
                                            : &s.table(theirs->kind)));
    const dao::ConnectionPtr from = other->db();
    const dao::ConnectionPtr to = s.db();
    s.beginWrite();
    // The imported properties are written here, past the store, under keys new or rolled back.
    const auto forget = qScopeGuard([&s] { s.forgetPropertiesAhead(); });
    detail::TableKeys keys; // by my table's folded name
    const auto keysOf = [&](RecordKind kind) -> KeyMap & {
        return keys[detail::foldName(s.table(kind).name)];
    };
    try {
        dao::Savepoint importing(to, "importCollection"); // rolled back on the way out of a failure
        KeyMap pictures;
        QList<qint64> pictureIds;
        for (dao::Statement q(from, "SELECT PictureID FROM pictures ORDER BY PictureID"); q.step();)
            pictureIds.append(q.int64(0));
        dao::Statement readPicture(from, "SELECT Picture FROM pictures WHERE PictureID = ?1");
        dao::Statement writePicture(to, "INSERT INTO pictures (Picture) VALUES (?1)");
        for (const qint64 id : std::as_const(pictureIds)) {
            readPicture.bind(1, id);
            const QByteArray bytes = readPicture.step() ? readPicture.blob(0) : QByteArray();
            readPicture.reset(); // the engine's own copy of a large picture goes before it is written
            writePicture.bind(1, bytes).run();
            pictures.insert(id, to->lastInsertId());
        }
        for (const auto &[theirs, mine] : tables)
            keys[detail::foldName(mine->name)] = copyRows(from, *theirs, to, *mine);

        const auto remap = [&](const QString &property, const QString &value) {
            if (!isDigits(value))
                return value;
            const KeyMap *map = nullptr;
            switch (referenceOf(property)) {
            case RefersTo::Window:
                map = &keysOf(RecordKind::Collection);
                break;
            case RefersTo::Device:
                map = &keysOf(RecordKind::Device);
                break;
            case RefersTo::Media:
                map = &keysOf(RecordKind::Media);
                break;
            case RefersTo::Picture:
                map = &pictures;
                break;
            case RefersTo::Nothing:
                return value;
            }
            const auto it = map->constFind(value.toLongLong());
            return it == map->constEnd() ? value : QString::number(*it);
        };
        dao::Statement readProperties(
            from, "SELECT ObjectID, Name, Value FROM namedProperties WHERE ObjectTable = ?1");
        dao::Statement writeProperty(
            to, "INSERT OR REPLACE INTO namedProperties (ObjectTable, ObjectID, Name, Value) "
                "VALUES (?1, ?2, ?3, ?4)");
        dao::Statement readFiles(
            from, "SELECT ObjectID, Name, Suffix, Data FROM storedFiles WHERE ObjectTable = ?1");
        dao::Statement writeFile(
            to, "INSERT OR REPLACE INTO storedFiles (ObjectTable, ObjectID, Name, Suffix, Data) "
                "VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const auto &[theirs, mine] : tables) {
            const KeyMap &map = keys[detail::foldName(mine->name)];
            readProperties.bind(1, theirs->name);
            while (readProperties.step()) {
                const auto it = map.constFind(readProperties.int64(0));
                if (it == map.constEnd())
                    continue; // a property of a deleted object
                const QString property = readProperties.text(1);
                writeProperty.bind(1, mine->name)
                    .bind(2, *it)
                    .bind(3, property)
                    .bind(4, remap(property, readProperties.text(2)))
                    .run();
            }
            readProperties.reset();
            readFiles.bind(1, theirs->name);
            while (readFiles.step()) {
                const auto it = map.constFind(readFiles.int64(0));
                if (it == map.constEnd())
                    continue;
                writeFile.bind(1, mine->name)
                    .bind(2, *it)
                    .bind(3, readFiles.text(1))
                    .bind(4, readFiles.text(2))
                    .bind(5, readFiles.blob(3))
                    .run();
            }
            readFiles.reset();
        }
        detail::copyDeviceParts(from, to, keys);
        importing.release();
    } catch (const vb::VbError &e) {
        s.devices().forgetCached();
        raiseSheetFileError(e, name); // a file that cannot be imported, in the framework's numbers
    } catch (...) {
        s.devices().forgetCached();
        throw;
    }
    // Rows read before the import (a port list or media asked of a key not yet there)
    // would hide the new ones.
    s.devices().forgetCached();
    other->close();
    const qint64 top = keysOf(RecordKind::Collection).value(1);
    return std::static_pointer_cast<CollectionRecord>(s.liveRecord(s.table(RecordKind::Collection), top));
}

bool FrameworkDesignSheet::ExportCollection(const QString &path, int windowID) {
    detail::SheetStore &s = store();
    if (!s.liveRecord(s.table(RecordKind::Collection), windowID))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("The design sheet has no window %1.").arg(windowID));

    // The window and every window nested in it, by the parents' "CollectionKey".
    QMultiHash<qint64, qint64> children;
    {
        dao::Statement q(
            s.db(), "SELECT c.CollectionID, p.Value FROM collectionObjects c LEFT JOIN namedProperties p "
                    "ON p.ObjectTable = 'collectionObjects' AND p.ObjectID = c.CollectionID "
                    "AND p.Name = 'CollectionKey' WHERE c.Deleted = 0");
        while (q.step())
            if (isDigits(q.text(1)))
                children.insert(q.text(1).toLongLong(), q.int64(0));
    }
    QList<qint64> windows{windowID};
    QSet<qint64> seen{windowID};
    for (qsizetype i = 0; i < windows.size(); ++i)
        for (const qint64 child : children.values(windows[i]))
            if (!seen.contains(child)) {
                seen.insert(child);
                windows.append(child);
            }
    std::sort(windows.begin() + 1, windows.end());

    s.commit();
    const QList<ObjectTable *> tables = s.objectTables();
    const auto finish = [&](const dao::ConnectionPtr &copy) {
        s.leaveOutTakenBack(copy);
        copy->execute("CREATE TEMP TABLE exportKeys (OldKey INTEGER PRIMARY KEY, NewKey INTEGER NOT NULL)");
        dao::Statement key(copy, "INSERT INTO exportKeys (OldKey, NewKey) VALUES (?1, ?2)");
        for (qsizetype i = 0; i < windows.size(); ++i)
            key.bind(1, windows[i]).bind(2, qint64(i + 1)).run();
        const char *onWindow =
            "SELECT ObjectID FROM namedProperties WHERE ObjectTable = ?1 AND Name = 'CollectionKey' "
            "AND CAST(CAST(Value AS INTEGER) AS TEXT) = Value "
            "AND CAST(Value AS INTEGER) IN (SELECT OldKey FROM exportKeys)";
        for (const ObjectTable *t : tables) {
            const QString keyList = t->kind == RecordKind::Collection
                                        ? QStringLiteral("SELECT OldKey FROM exportKeys")
                                        : QString::fromLatin1(onWindow);
            dao::Statement drop(copy,
                                QStringLiteral("DELETE FROM \"%1\" WHERE Deleted <> 0 OR \"%2\" NOT IN (%3)")
                                    .arg(t->name, t->key, keyList));
            if (t->kind != RecordKind::Collection)
                drop.bind(1, t->name);
            drop.run();
            for (const char *hanging : {"namedProperties", "storedFiles"}) {
                dao::Statement orphans(
                    copy, QStringLiteral("DELETE FROM %1 WHERE ObjectTable = ?1 AND ObjectID NOT IN "
                                         "(SELECT \"%2\" FROM \"%3\")")
                              .arg(QLatin1String(hanging), t->key, t->name));
                orphans.bind(1, t->name).run();
            }
        }
        // The exported window is the new top sheet: it has no parent, and windows count from 1.
        dao::Statement noParent(copy, "DELETE FROM namedProperties WHERE ObjectTable = 'collectionObjects' "
                                      "AND ObjectID = ?1 AND Name = 'CollectionKey'");
        noParent.bind(1, qint64(windowID)).run();
        copy->execute("UPDATE namedProperties SET Value = (SELECT CAST(NewKey AS TEXT) FROM exportKeys "
                      "WHERE CAST(OldKey AS TEXT) = Value) WHERE Name IN ('CollectionKey', 'SheetKey') "
                      "AND Value IN (SELECT CAST(OldKey AS TEXT) FROM exportKeys)");
        // Through negative keys, so that no new key meets an old one on the way.
        copy->execute("UPDATE collectionObjects SET CollectionID = -(SELECT NewKey FROM exportKeys "
                      "WHERE OldKey = CollectionID)");
        copy->execute("UPDATE collectionObjects SET CollectionID = -CollectionID");
        // Everything else that names a window by its key: its properties, stored files,
        // member lists and protocol bindings.
        const struct {
            const char *table, *tableColumn, *keyColumn;
        } byWindow[] = {{"namedProperties", "ObjectTable", "ObjectID"},
                        {"storedFiles", "ObjectTable", "ObjectID"},
                        {"memberObjects", "OwnerTable", "OwnerID"},
                        {"protocolBindings", "ObjectTable", "ObjectID"}};
        for (const auto &hanging : byWindow) {
            const QString table = QLatin1String(hanging.table), column = QLatin1String(hanging.tableColumn),
                          key = QLatin1String(hanging.keyColumn);
            copy->execute(
                QStringLiteral("UPDATE %1 SET %3 = -(SELECT NewKey FROM exportKeys WHERE OldKey = %3) "
                               "WHERE %2 = 'collectionObjects'")
                    .arg(table, column, key));
            copy->execute(QStringLiteral("UPDATE %1 SET %3 = -%3 WHERE %2 = 'collectionObjects'")
                              .arg(table, column, key));
        }
        copy->execute("UPDATE sqlite_sequence SET seq = (SELECT MAX(CollectionID) FROM collectionObjects) "
                      "WHERE name = 'collectionObjects'");
        // The work-order log belongs to this design, not to the exported part.
        copy->execute("DELETE FROM workorderEntries; DELETE FROM workorders; "
                      "DELETE FROM sheetInfo WHERE Name = 'ActiveWorkorder'; DROP TABLE temp.exportKeys");
    };
    const QString target = win::normalizePath(path);
    refuseFileInUse(target);
    // Over the sheet's own file, one window would replace the whole design while the
    // sheet, not dirty, would let it close without a question.
    if (!m_fileName.isEmpty() && win::canonicalPath(m_fileName) == win::canonicalPath(target))
        raiseFramework(vb::Err::PermissionDenied,
                       QStringLiteral("The file %1 is the design sheet's own file and cannot be replaced "
                                      "by an export.")
                           .arg(target));
    detail::writeSheetFile(s.db(), target, finish);
    return true;
}

} // namespace kvf
