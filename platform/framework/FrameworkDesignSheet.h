// FrameworkDesignSheet.h - one open design sheet or device palette: its sets, foreign
// tables and work-order log, its picture table, and its file. Made by KVFramework
// (NewSheet, OpenSheetFile).
//
// Edits go to a working copy (SheetStore.h); the file named by SheetFileName changes
// only when the sheet is saved, and a save replaces it whole or not at all: a failed or
// interrupted save leaves the previous file as it was. Deleted objects are not written
// to any file (save, save as, autosave, export). A timed autosave writes the sheet to
// its own recovery file "~KV….aus" in the temporary folder, which KVFramework's
// RecoverFirst/RecoverNext list after a crash; saving or closing the sheet removes it.
//
// A device palette (.kdp) is a sheet file without collection records.
#pragma once

#include "platform/controls/Timer.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KFWLog.h"
#include "platform/pictures/ShownPicture.h"

#include <QImage>
#include <QString>
#include <map>
#include <memory>

namespace dao {
class Connection;
}

namespace kvf {

namespace detail {
class SheetStore;
}

class KVFramework;
class FrameworkProtocolFactory;
class SheetPictureRows;
enum class SheetFileRole;

// Bits of NeedsUpgrade.
enum UpgradeFlags : int {
    upgradedFormat = 1,       // the file had an older layout and was brought up to date
    upgradedToWhiteboard = 4, // connections that no longer fit became whiteboard connections
};

class FrameworkDesignSheet {
public:
    ~FrameworkDesignSheet();
    FrameworkDesignSheet(const FrameworkDesignSheet &) = delete;
    FrameworkDesignSheet &operator=(const FrameworkDesignSheet &) = delete;

    bool isOpen() const;

    // The sets; the same object on every call while the sheet is open.
    KFWDevices &DeviceSet();
    KFWMedias &MediaSet();
    KFWCollies &CollectionSet();
    KFWAggies &AggregateSet();
    // A foreign table of the caller's, made when the sheet has none of that name (names:
    // letters, digits and "_"; error 5 otherwise, or when the table exists with another
    // key field). The second argument is not used.
    KFWForeignTable &ForeignTable(const QString &table, const QString &unused, const QString &keyField);
    KFWLog &WorkorderLog();
    // The sheet's network protocols and their bindings (FrameworkProtocols.h); the same
    // object while the sheet is open.
    FrameworkProtocolFactory &GetProtocolFactory();

    // The file. SheetFileName is empty for a new sheet; setting it only renames the sheet
    // in memory (where the next SaveSheet writes).
    QString SheetFileName() const { return m_fileName; }
    void setSheetFileName(const QString &path);
    // Writes the sheet over SheetFileName. True on success; errors: 52 without a file
    // name, 28 when the file or its folder cannot be written (read-only), 76 for a
    // missing folder, 61 for a full disk, 70 when another program holds the file open and
    // locked (the file is left to it). A successful save is a checkpoint.
    bool SaveSheet();
    // Writes the sheet to path, replacing a file of that name, and makes path the
    // sheet's file name; the same errors, and 70 when path is the file of another open
    // sheet, after which the name stays as it was.
    bool SaveSheetAs(const QString &path);
    // Saves first when save is True (an error then keeps the sheet open); then ends the
    // sheet: its sets, log and records stop working (error 91), its working copy and its
    // autosave file are removed.
    void CloseSheet(bool save);

    // The sheet is about to be read whole (an open draws it): a walk over its media keeps
    // only the rows ahead of it until releaseReadCaches.
    void beginReadingWhole();
    // While it is read whole: commits what the reading has written so far (an open sets
    // right what its rows hold), as when the program waits, so that the working copy's
    // pages holding those edits, and their journal, leave memory before the rest is read.
    void commitReadEdits();
    // Lets go of what reading the sheet cached: the working copy's pages that hold no edit
    // and the rows of its devices, ports and media, which are written through. A sheet
    // that has been read whole reads them again only here and there, from the system's
    // copy of the file, and keeps the rows it reads from then on.
    void releaseReadCaches();

    // Whether anything changed since the last Checkpoint (or save).
    bool DirtySinceCheckpoint() const;
    void Checkpoint();
    // UpgradeFlags of the opened file; 0 when nothing had to be upgraded.
    int NeedsUpgrade() const { return m_upgradeFlags; }
    void setNeedsUpgrade(int flags) { m_upgradeFlags = flags; }

    // An internal sheet (the program's clipboard) never autosaves and is never the
    // current sheet.
    bool IsInternal() const { return m_internal; }
    void setIsInternal(bool internal);

    // The picture table, whose rows are added and never changed while the sheet is open,
    // but for those of an action taken back (TakeBackAction).
    // StorePicture keeps a picture and returns its index (from 1): its own bytes unchanged
    // wherever they are known (a picture handed on from a sheet or the clipboard, a
    // stand-in for one not drawn), else the whole picture as PNG, however few of its pixels
    // the picture shows. StorePictureBytes keeps bytes as they are. PictureByIndex gives a
    // picture back with its pixels sized to box as fit says (by default reduced to fit
    // inside when it is larger), reading its bytes from its row whenever it is wanted whole
    // (error 9 for an index the table lacks, 481 when the stored picture cannot be shown,
    // its reason with it); PictureRow is where that picture's bytes are, read on need;
    // PictureBytes, its bytes as stored.
    // ClosePictureTable lets go of the pictures read so far.
    int StorePicture(const pictures::ShownPicture &picture);
    int StorePictureBytes(const QByteArray &bytes);
    // Whether the row was stored in the working transaction still open, which a failed
    // write may yet roll back.
    bool PictureMayBeRolledBack(int index);

    // An action that is whole or taken back (a paste, a drop; SheetAction.h): from
    // BeginAction on, every record and picture row the sheet gains is noted, until
    // EndAction (it ended whole; within another action, its rows join that one's) or
    // TakeBackAction. TakeBackAction removes them all from the working copy, those that
    // commits in the action's middle wrote too, and lets go of the pictures read from them;
    // it raises nothing. Rows that cannot be removed yet are removed after a later commit,
    // and every save leaves them out meanwhile. The records taken back raise error 91 from
    // then on. RaiseIfActionRolledBack raises, in the failed write's words, when SQLite
    // rolled the working transaction back on its own since the action began: what it made
    // since its last commit is gone (its records raise error 91), and it cannot end whole.
    void BeginAction();
    void EndAction();
    void TakeBackAction();
    void RaiseIfActionRolledBack();
    // The picture rows that rollbacks of SQLite's own took since a reader last asked (seen:
    // how many it has had so far): what stands for one of them stands for a row that is
    // gone, whose number a later picture may take.
    QList<int> PicturesRolledBack(size_t &seen);
    pictures::ShownPicture PictureByIndex(int index, const QSize &box = {},
                                          pictures::PictureFit fit = pictures::PictureFit::NoLargerThan);
    pictures::PictureSource PictureRow(int index);
    QByteArray PictureBytes(int index);
    // The first of picture index's bytes, at most `bytes`, read without the rest; errors as
    // PictureBytes.
    QByteArray PictureHead(int index, qsizetype bytes);
    QString PictureName(int index) const;
    void ClosePictureTable();
    // A copy of picture, of its size, framed borderPixels wide in colour (red in the low
    // byte): the look of a selected item (ScreenLayerMembers.cpp).
    QImage HighlightedPicture(const QImage &picture, int colour, int borderPixels) const;

    // Minutes between autosaves, 0 for none. False (and no change) for a negative value
    // or one above a day.
    bool SetAutoSaveInterval(int minutes);
    int autoSaveInterval() const { return m_autoSaveMinutes; }
    // One autosave now, as the timer makes it: nothing when nothing changed since the
    // last one, when a sheet without a recovery file is unchanged since its checkpoint,
    // or when the handler refuses; else the recovery file is written (unless another
    // program holds it locked, error 70). True when a file was written. Failures are
    // kept in lastAutoSaveError, never raised.
    bool AutoSave();
    QString autoSaveFileName() const { return m_autoSavePath; }
    QString lastAutoSaveError() const { return m_lastAutoSaveError; }

    // Copies the whole content of another sheet file into this sheet as a new
    // collection: its top sheet becomes a new collection record (returned), its other
    // windows and objects follow with new keys, and the named properties that refer to
    // windows, devices, media and pictures ("CollectionKey", "SheetKey",
    // "PrimaryDevice", "MediaID", "DisplayIcon") are renumbered with them. Nothing is
    // imported when anything fails. Errors as OpenSheetFile, and 321 for a palette.
    CollectionRecordPtr ImportCollection(const QString &path);
    // Writes the sheet window windowID with every window nested in it and their objects
    // to a new sheet file in which windowID is the top sheet (1). Errors as SaveSheetAs,
    // and 5 when there is no such window.
    bool ExportCollection(const QString &path, int windowID);

    // The working copy's connection, for tests that make its writes fail.
    std::shared_ptr<dao::Connection> workingConnection() const;

private:
    friend class KVFramework;
    FrameworkDesignSheet(KVFramework *manager, std::unique_ptr<detail::SheetStore> store, QString fileName,
                         int upgradeFlags);
    detail::SheetStore &store() const;
    void writeTo(const QString &target);
    // Error 70 when another program holds target locked.
    void refuseLockedFile(const QString &target) const;
    // The same, and when target is the file of another open sheet.
    void refuseFileInUse(const QString &target) const;
    void removeAutoSaveFile();
    // Makes the connections that the device database no longer allows whiteboard
    // connections, each with a line in the work-order log; returns how many
    // (DatabaseCorrections.cpp).
    int convertRefusedConnections();

    KVFramework *m_manager;
    std::unique_ptr<detail::SheetStore> m_store;
    QString m_fileName;
    SheetFileRole m_role{};  // what it was opened as, which names its pictures
    QString m_recoveredFrom; // the autosave file this sheet was opened from
    int m_upgradeFlags;
    bool m_internal = false;
    bool m_readingWhole = false; // from beginReadingWhole until releaseReadCaches
    quint64 m_checkpoint = 0;
    quint64 m_autoSavedAt = 0;
    int m_autoSaveMinutes = 0;
    std::unique_ptr<controls::Timer> m_timer;
    QString m_autoSavePath;
    QString m_lastAutoSaveError;
    std::unique_ptr<KFWDevices> m_devices;
    std::unique_ptr<KFWMedias> m_media;
    std::unique_ptr<KFWCollies> m_collections;
    std::unique_ptr<KFWAggies> m_aggregates;
    std::map<QString, std::unique_ptr<KFWForeignTable>> m_foreign; // by folded name
    std::unique_ptr<KFWLog> m_log;
    std::unique_ptr<FrameworkProtocolFactory> m_protocols;
    QHash<int, pictures::ShownPicture> m_pictures;   // index in the picture table -> as read
    std::shared_ptr<SheetPictureRows> m_pictureRows; // the rows handed out, until the sheet closes
    size_t m_picturesRolledBackSeen = 0;             // by m_pictures
    // Lets go of the pictures read from rows that a rollback took.
    void forgetPicturesRolledBack();
};

using SheetPtr = std::shared_ptr<FrameworkDesignSheet>;

} // namespace kvf
