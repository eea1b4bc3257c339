// FrameworkDesignSheet.cpp - sets, pictures, saving, closing and autosave of a sheet.
#include "platform/framework/FrameworkDesignSheet.h"

#include "platform/framework/FrameworkProtocols.h"

#include "platform/dao/FileLock.h"
#include "platform/pictures/PictureOpen.h"

#include "platform/framework/AutoSaveHandler.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/PictureTable.h"
#include "platform/framework/SheetFileWrite.h"
#include "platform/framework/SheetPictureRows.h"
#include "platform/framework/SheetSource.h"
#include "platform/framework/SheetStore.h"
#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"
#include "platform/win/TempFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace kvf {

// Carries an open sheet from its sets to its file. Edits land in the working copy behind m_store,
// and writeTo commits them and makes the file from that copy, for a save and an autosave alike.
// Calls that need an open sheet go through store(), which raises once CloseSheet has dropped
// m_store. Two marks taken from the store's change count steer the rest: m_checkpoint says whether
// the sheet is dirty, m_autoSavedAt whether an autosave has anything new. Pictures are cached by
// row number, so the cache must follow rows that an action or a rollback takes away.
FrameworkDesignSheet::FrameworkDesignSheet(KVFramework *manager, std::unique_ptr<detail::SheetStore> store,
                                           QString fileName, int upgradeFlags)
    : m_manager(manager), m_store(std::move(store)), m_fileName(std::move(fileName)),
      m_upgradeFlags(upgradeFlags) {
    detail::SheetStore *s = m_store.get();
    m_devices.reset(new KFWDevices(s, &s->table(RecordKind::Device)));
    m_media.reset(new KFWMedias(s, &s->table(RecordKind::Media)));
    m_collections.reset(new KFWCollies(s, &s->table(RecordKind::Collection)));
    m_aggregates.reset(new KFWAggies(s, &s->table(RecordKind::Aggregate)));
    m_log.reset(new KFWLog(s));
    // Both marks start at the present count, so what the store counted before the sheet existed is
    // no change of the sheet's.
    m_checkpoint = m_autoSavedAt = s->changeCount();
}

FrameworkDesignSheet::~FrameworkDesignSheet() {
    if (isOpen())
        CloseSheet(false);
}

bool FrameworkDesignSheet::isOpen() const {
    return m_store != nullptr;
}

// The one gate to the working copy. Methods that need nothing from the store still call it first,
// so that a closed sheet raises before any member is changed.
detail::SheetStore &FrameworkDesignSheet::store() const {
    if (!m_store)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet is closed."));
    return *m_store;
}

KFWDevices &FrameworkDesignSheet::DeviceSet() {
    // The comma runs store() for its check alone. The set object outlives CloseSheet, so without
    // the check a closed sheet would hand out a detached set.
    return store(), *m_devices;
}
KFWMedias &FrameworkDesignSheet::MediaSet() {
    return store(), *m_media;
}
KFWCollies &FrameworkDesignSheet::CollectionSet() {
    return store(), *m_collections;
}
KFWAggies &FrameworkDesignSheet::AggregateSet() {
    return store(), *m_aggregates;
}
KFWLog &FrameworkDesignSheet::WorkorderLog() {
    return store(), *m_log;
}

KFWForeignTable &FrameworkDesignSheet::ForeignTable(const QString &table, const QString &,
                                                    const QString &keyField) {
    detail::SheetStore &s = store();
    // Names are compared in folded form, here and as the map's key, so two spellings that fold
    // alike share one table object. The key field is compared the same way, and a different one
    // raises instead of returning a table keyed otherwise.
    const QString folded = detail::foldName(table);
    if (const auto it = m_foreign.find(folded); it != m_foreign.end()) {
        if (detail::foldName(it->second->keyField()) != detail::foldName(keyField))
            raiseFramework(vb::Err::InvalidCall,
                           QStringLiteral("Table %1 exists with another key than %2.").arg(table, keyField));
        return *it->second;
    }
    // Asked for before the map is touched: if this raises, no empty slot stays in m_foreign for a
    // later lookup or CloseSheet to dereference.
    detail::ObjectTable &t = s.foreignTable(table, keyField);
    auto &slot = m_foreign[folded];
    slot.reset(new KFWForeignTable(&s, &t));
    return *slot;
}

void FrameworkDesignSheet::beginReadingWhole() {
    store().devices().setDropPassedMedia(true);
    m_readingWhole = true;
}

void FrameworkDesignSheet::commitReadEdits() {
    if (m_readingWhole)
        store().commitLogged();
}

// Ends what beginReadingWhole started. With the flag down, commitReadEdits does nothing until
// another whole reading begins.
void FrameworkDesignSheet::releaseReadCaches() {
    m_readingWhole = false;
    store().devices().setDropPassedMedia(false);
    store().devices().forgetCached();
    store().db()->releaseCachedPages();
}

std::shared_ptr<dao::Connection> FrameworkDesignSheet::workingConnection() const {
    return store().db();
}

// An empty path is kept empty and not normalized, because SaveSheet takes an empty name as the
// sign that there is no file yet.
void FrameworkDesignSheet::setSheetFileName(const QString &path) {
    store();
    m_fileName = path.isEmpty() ? QString() : win::normalizePath(path);
}

void FrameworkDesignSheet::writeTo(const QString &target) {
    detail::SheetStore &s = store();
    // The file is made from the working copy's connection, so pending edits are committed before
    // it is read.
    s.commit();
    const QList<detail::ObjectTable *> tables = s.objectTables();
    // These removals run on the connection of the copy being written, not on the working copy, so
    // a save does not purge the open sheet's own deleted records.
    detail::writeSheetFile(s.db(), target, [&s, &tables](const dao::ConnectionPtr &copy) {
        s.leaveOutTakenBack(copy);
        detail::dropDeletedObjects(copy, tables);
    });
}

// The refusals come before the write, and the marks move only after it. An error on the way
// therefore leaves the sheet dirty and its recovery file in place.
bool FrameworkDesignSheet::SaveSheet() {
    store();
    if (m_fileName.isEmpty())
        raiseFramework(errBadFileName, QStringLiteral("The design sheet has no file name yet."));
    refuseLockedFile(m_fileName);
    m_store->raiseLostEdits();
    writeTo(m_fileName);
    Checkpoint();
    m_autoSavedAt = m_store->changeCount();
    removeAutoSaveFile(); // the saved file now holds all the autosave held
    return true;
}

void FrameworkDesignSheet::refuseLockedFile(const QString &target) const {
    // Replaced by rename, the file would go from under the program that has it open,
    // and what that program writes next would be lost with the old file. The sheet's
    // own connections never hold it: the working copy is a file of its own, and the
    // file is read only while the sheet is opened.
    if (dao::fileHeldElsewhere(target))
        raiseFramework(
            vb::Err::PermissionDenied,
            QStringLiteral("The file %1 is open in another program and cannot be replaced.").arg(target));
}

void FrameworkDesignSheet::refuseFileInUse(const QString &target) const {
    refuseLockedFile(target);
    // Both sheets would write the one file, and whichever saved last would silently
    // undo what the other saved.
    if (!m_manager || target.isEmpty())
        return;
    // Canonical paths are compared, so that two ways of writing one file's path still count as the
    // same file. This sheet itself and sheets without a name are passed over.
    const QString file = win::canonicalPath(target);
    for (const SheetPtr &other : m_manager->openSheets())
        if (other.get() != this && !other->SheetFileName().isEmpty() &&
            win::canonicalPath(other->SheetFileName()) == file)
            raiseFramework(
                vb::Err::PermissionDenied,
                QStringLiteral("The file %1 is open as another sheet and cannot be replaced.").arg(target));
}

bool FrameworkDesignSheet::SaveSheetAs(const QString &path) {
    store();
    const QString target = win::normalizePath(path);
    refuseFileInUse(target);
    m_store->raiseLostEdits();
    writeTo(target);
    // The name changes only once the file is written, so a failed save leaves the sheet tied to
    // its former file.
    m_fileName = target;
    Checkpoint();
    m_autoSavedAt = m_store->changeCount();
    removeAutoSaveFile();
    // A recovered autosave file has served once its content is saved elsewhere.
    if (!m_recoveredFrom.isEmpty() && win::canonicalPath(target) != m_recoveredFrom) {
        // Not reached when the sheet was saved over the recovered file itself, which is then the
        // sheet's own file. The test compares m_recoveredFrom as it stands with a canonical path,
        // so it has to be stored in canonical form.
        QFile::remove(m_recoveredFrom);
        m_recoveredFrom.clear();
    }
    return true;
}

// Saving comes first, while everything still works. The sets, foreign tables and log were built on
// raw pointers into the store, so they are detached before it is closed. Resetting m_store is what
// makes isOpen false, so a second call, or the destructor after an explicit close, does nothing.
void FrameworkDesignSheet::CloseSheet(bool save) {
    if (!isOpen())
        return;
    if (save)
        SaveSheet();
    m_timer.reset();
    removeAutoSaveFile();
    m_devices->detach();
    m_media->detach();
    m_collections->detach();
    m_aggregates->detach();
    for (auto &[name, table] : m_foreign)
        table->detach();
    m_log->detach();
    m_pictures.clear();
    // Picture sources handed out may share this object and outlive the sheet. Resetting the
    // pointer drops only the sheet's share, so the object is told of the closing first.
    if (m_pictureRows)
        m_pictureRows->sheetClosed();
    m_pictureRows.reset();
    m_store->close();
    m_store.reset();
    if (m_manager)
        m_manager->forget(this);
}

bool FrameworkDesignSheet::DirtySinceCheckpoint() const {
    return store().changeCount() != m_checkpoint;
}

void FrameworkDesignSheet::Checkpoint() {
    m_checkpoint = store().changeCount();
}

// Making the sheet internal drops the timer but keeps the minutes. Making it ordinary again starts
// no timer; that takes another SetAutoSaveInterval.
void FrameworkDesignSheet::setIsInternal(bool internal) {
    store();
    m_internal = internal;
    if (internal)
        m_timer.reset();
}

int FrameworkDesignSheet::StorePicture(const pictures::ShownPicture &picture) {
    store(); // a closed sheet says so before the picture is read or encoded
    if (picture.isNull())
        raiseFramework(errInvalidPicture, QStringLiteral("There is no picture to store."));
    if (!picture.source().isEmpty())
        return StorePictureBytes(pictureBytes(picture));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!wholePicture(picture).save(&buffer, "PNG"))
        raiseFramework(errInvalidPicture, QStringLiteral("The picture cannot be stored."));
    return StorePictureBytes(png);
}

// Both ways through StorePicture end here, so the refusal of empty bytes covers them too.
int FrameworkDesignSheet::StorePictureBytes(const QByteArray &bytes) {
    detail::SheetStore &s = store();
    if (bytes.isEmpty())
        raiseFramework(errInvalidPicture, QStringLiteral("There is no picture to store."));
    const int index = detail::insertPicture(s, bytes);
    forgetPicturesRolledBack(); // the new row may have taken the number of one of them
    return index;
}

bool FrameworkDesignSheet::PictureMayBeRolledBack(int index) {
    return store().pictureMayBeRolledBack(index);
}

void FrameworkDesignSheet::BeginAction() {
    store().beginAction();
}

// Unlike BeginAction, ending or taking back an action on a closed sheet returns quietly, so a
// caller's clean-up can run after a close.
void FrameworkDesignSheet::EndAction() {
    if (m_store)
        m_store->endAction();
}

void FrameworkDesignSheet::TakeBackAction() {
    if (!m_store)
        return;
    // The cached pictures of the removed rows go too, or a later picture given the same number
    // would be shown as the old one.
    for (const int index : m_store->takeBackAction())
        m_pictures.remove(index);
    forgetPicturesRolledBack();
}

void FrameworkDesignSheet::RaiseIfActionRolledBack() {
    store().raiseIfActionRolledBack();
}

// seen is the reader's own place in the store's list. With 4, 7, 9 in the list and seen at 1, the
// call returns 7 and 9 and sets seen to 3; the next call returns nothing until the list grows. The
// min keeps a place beyond the end from running past the list.
QList<int> FrameworkDesignSheet::PicturesRolledBack(size_t &seen) {
    const std::vector<int> &taken = store().picturesRolledBack();
    const QList<int> since(taken.cbegin() + qsizetype(std::min(seen, taken.size())), taken.cend());
    seen = taken.size();
    return since;
}

// Keeps its own place in that list, so each rolled-back number is dropped once and a new picture
// that takes the number later stays cached.
void FrameworkDesignSheet::forgetPicturesRolledBack() {
    for (const int index : PicturesRolledBack(m_picturesRolledBackSeen))
        m_pictures.remove(index);
}

pictures::ShownPicture FrameworkDesignSheet::PictureByIndex(int index, const QSize &box,
                                                            pictures::PictureFit fit) {
    store();
    // Must come before the lookup, which could otherwise find a picture whose row is gone.
    forgetPicturesRolledBack();
    if (const auto it = m_pictures.find(index); it != m_pictures.end()) {
        *it = sharperPicture(*it, box);
        return *it;
    }
    // Read from its row whenever it is wanted whole, never held. A window's open waits for
    // the reading of its bytes too.
    QByteArray bytes;
    pictures::WaitedForByItsWindow(PictureName(index), [&] { bytes = PictureBytes(index); });
    const pictures::ShownPicture picture =
        storedPicture(bytes, box, PictureName(index), fit).withSource(PictureRow(index));
    // Cached only after reading and decoding have succeeded, so a picture that raised is tried
    // afresh next time.
    m_pictures.insert(index, picture);
    return picture;
}

pictures::PictureSource FrameworkDesignSheet::PictureRow(int index) {
    store();
    if (!m_pictureRows)
        m_pictureRows = std::make_shared<SheetPictureRows>(*this);
    return m_pictureRows->row(index);
}

QByteArray FrameworkDesignSheet::PictureBytes(int index) {
    const std::optional<QByteArray> bytes = detail::pictureRow(store(), index);
    if (!bytes)
        raiseFramework(errSubscript, QStringLiteral("The design sheet has no picture %1.").arg(index));
    return *bytes;
}

// When the store gives no head, the whole picture is read and cut, which also raises the error for
// a missing row. Asking 16 bytes of a 10-byte picture gives all 10.
QByteArray FrameworkDesignSheet::PictureHead(int index, qsizetype bytes) {
    if (const std::optional<QByteArray> head = detail::pictureHead(store(), index, bytes))
        return *head;
    return PictureBytes(index).left(bytes);
}

// Needs only the role, so it also works on a closed sheet.
QString FrameworkDesignSheet::PictureName(int index) const {
    return QStringLiteral("Picture %1 of the %2").arg(index).arg(detail::sheetFileKind(m_role));
}

void FrameworkDesignSheet::ClosePictureTable() {
    store();
    m_pictures.clear();
}

bool FrameworkDesignSheet::SetAutoSaveInterval(int minutes) {
    if (!isOpen() || minutes < 0 || minutes > kMaxAutoSaveMinutes)
        return false;
    // Remembered even for an internal sheet, which gets no timer. The timer's callback reads this
    // member at each tick, so a changed interval needs no new callback.
    m_autoSaveMinutes = minutes;
    if (minutes == 0 || m_internal) {
        m_timer.reset();
        return true;
    }
    if (!m_timer) {
        m_timer = m_manager ? m_manager->makeAutoSaveTimer() : controls::makeQtTimer();
        // The timer fires once per start: each tick starts the next.
        m_timer->onTimeout = [this] {
            AutoSave();
            if (m_timer && m_autoSaveMinutes > 0)
                m_timer->start(m_autoSaveMinutes * 60 * 1000);
        };
    }
    // Minutes become milliseconds: 5 gives 300000, and a whole day, 86400000, still fits an int.
    m_timer->start(minutes * 60 * 1000);
    return true;
}

bool FrameworkDesignSheet::AutoSave() {
    // The two marks can differ. If the count is 10 at construction, opening writes bring it to 12
    // and a checkpoint follows, this test lets the sheet through (12 against 10) and the
    // checkpoint test below stops it.
    if (!isOpen() || m_internal || m_store->changeCount() == m_autoSavedAt)
        return false;
    // Writes made while opening or creating a sheet are no work to recover: a sheet
    // unchanged since its checkpoint gets no recovery file until it has changed.
    if (!DirtySinceCheckpoint() && m_autoSavePath.isEmpty())
        return false;
    // An autosave runs from a timer, with no caller to take an error: whatever fails, the
    // program's own handler included, is kept for lastAutoSaveError.
    const auto keep = [this](const auto &step) {
        try {
            step();
            return true;
        } catch (const vb::VbError &e) {
            m_lastAutoSaveError = QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
        } catch (const std::exception &e) {
            m_lastAutoSaveError = QString::fromLocal8Bit(e.what());
        }
        return false;
    };
    AutoSaveHandler *handler = m_manager ? m_manager->autoSaveHandler() : nullptr;
    bool allowed = true;
    // A handler that fails here counts as refusing. EndAutoSave is called only after a start that
    // was allowed.
    if (handler && !keep([&] { allowed = handler->CanStartAutoSave(*this); }))
        return false;
    if (!allowed)
        return false;
    // The path is chosen once and reused by later autosaves. m_autoSavedAt moves only after the
    // write, so a failed autosave is tried again at the next tick even if nothing more changes.
    const bool written = keep([this] {
        if (m_autoSavePath.isEmpty())
            m_autoSavePath = win::NewTempFile(QStringLiteral("~KV"), QStringLiteral(".aus"));
        refuseLockedFile(m_autoSavePath);
        writeTo(m_autoSavePath);
        m_autoSavedAt = m_store->changeCount();
        m_lastAutoSaveError.clear();
    });
    // A recovery file that never got content is no recovery file.
    if (!written && !m_autoSavePath.isEmpty() && QFileInfo(m_autoSavePath).size() == 0) {
        // A file with content is left alone even though this write failed, since it can hold an
        // earlier autosave.
        win::RemoveTempFile(m_autoSavePath);
        m_autoSavePath.clear();
    }
    // Called whether or not the file was written. An error of its own is kept but does not alter
    // the result.
    if (handler)
        keep([handler] { handler->EndAutoSave(); });
    return written;
}

// Clearing the path makes a repeated call harmless and lets the next autosave choose a new file.
void FrameworkDesignSheet::removeAutoSaveFile() {
    if (!m_autoSavePath.isEmpty()) {
        win::RemoveTempFile(m_autoSavePath);
        m_autoSavePath.clear();
    }
}

} // namespace kvf
