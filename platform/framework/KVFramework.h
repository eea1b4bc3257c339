// KVFramework.h - the design manager: the one program-wide object through which the
// program makes and opens design sheets and palettes, learns the current sheet, hands in
// its autosave callback, finds autosave files left by a crash, and reads the device
// database's devices and pictures.
#pragma once

#include "platform/controls/Timer.h"
#include "platform/framework/AutoSaveHandler.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/FrameworkDesignSheet.h"

#include <QImage>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace kvf {

// Starts SQLite's check of the design sheet at path before it is opened, for the design
// a program is started with: the next OpenSheetFile of that file takes the check up,
// where it would start one, and until that open has copied the file a read lock keeps it
// as the check reads it. Nothing when the file cannot be checked so; the open then says
// what is wrong with it. forgetPreparedOpen lets go of a check that no open took up.
void prepareSheetOpen(const QString &path);
void forgetPreparedOpen();

// What a sheet file is opened as: a design, or a device palette of the same layout. A file
// that is neither is refused in the words of the one asked for.
enum class SheetFileRole { Design, Palette };

class KVFramework {
public:
    KVFramework();
    ~KVFramework();
    KVFramework(const KVFramework &) = delete;
    KVFramework &operator=(const KVFramework &) = delete;

    // The program's design manager.
    static KVFramework &instance();

    // A new, empty sheet without a file name.
    SheetPtr NewSheet();
    // Opens a sheet or palette file. Errors: 53 no such file; 5 a version-2 design sheet
    // (the caller converts it); 321 for anything that is not a sheet of this format - a
    // device database, another database or file, a damaged or truncated sheet, or one
    // written by a later format version - with a description that says which.
    SheetPtr OpenSheetFile(const QString &path, SheetFileRole role = SheetFileRole::Design);

    // The sheet the program works in: the one last made current, else the one last made
    // or opened; nullptr when no sheet (other than internal ones) is open.
    SheetPtr CurrentSheet() const;
    void setCurrentSheet(const SheetPtr &sheet);
    QList<SheetPtr> openSheets() const;

    // Asked before and told after every timed autosave; set once at start (not owned;
    // nullptr: autosaves run without asking).
    AutoSaveHandler *autoSaveHandler() const { return m_autoSaveHandler; }
    void setAutoSaveHandler(AutoSaveHandler *handler) { m_autoSaveHandler = handler; }
    // Makes the timer of each sheet's autosave (a QTimer unless set), so that tests fire
    // autosaves themselves; sheets made afterwards use it.
    using TimerMaker = std::function<std::unique_ptr<controls::Timer>()>;
    void setAutoSaveTimerMaker(TimerMaker maker) { m_timerMaker = std::move(maker); }

    // The autosave files a crashed session left in the temporary folder, oldest first:
    // RecoverFirst starts the list, RecoverNext goes on; an empty text ends it. Files of
    // sheets open in this program are not listed. Each is opened with OpenSheetFile.
    QString RecoverFirst();
    QString RecoverNext();

    // The device database: the common library's (KVGetTemplatePath) unless a path was
    // set; an empty path goes back to that.
    QString deviceDatabasePath() const;
    // The one device database setting of the framework (kvf::setDeviceDatabasePath).
    void setDeviceDatabasePath(const QString &path);
    // A device row's values by field name; the record of a device row; the picture of a
    // device's DisplayIcon (all read through DeviceCatalogue). Errors: 53 when no device
    // database is configured, 3024 when it cannot be opened, 3343 when it is none, 5
    // for a missing row, 9 for a missing picture, 481 for one that cannot be read.
    QVariantMap DatabaseRecord(qint64 rowId) const;
    DatabaseDeviceRecord DatabaseDevice(qint64 rowId) const;
    QImage DatabasePicture(qint64 displayIcon) const;
    // The bytes of that picture as the database holds them.
    QByteArray DatabasePictureData(qint64 displayIcon) const;

private:
    friend class FrameworkDesignSheet;
    std::shared_ptr<DeviceCatalogue> catalogue() const;
    std::unique_ptr<controls::Timer> makeAutoSaveTimer() const;
    SheetPtr adopt(std::unique_ptr<FrameworkDesignSheet> sheet);
    void forget(const FrameworkDesignSheet *sheet);

    std::vector<std::weak_ptr<FrameworkDesignSheet>> m_sheets;
    std::weak_ptr<FrameworkDesignSheet> m_current;
    AutoSaveHandler *m_autoSaveHandler = nullptr;
    TimerMaker m_timerMaker;
    QStringList m_recoverable;
    qsizetype m_nextRecoverable = 0;
};

} // namespace kvf
