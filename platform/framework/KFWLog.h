// KFWLog.h - the work-order log of a design sheet, kept in the sheet file. While a named
// workorder is active, the changes the program reports (connections, disconnections,
// deleted devices, location changes, removed connections of a conversion) are collected
// under it; with none active they are not kept. Viewing and printing the workorder and
// the bill of materials belong to the program's windows, reached through the
// WorkorderViews that the program registers (KFWLog::setWorkorderViews).
#pragma once

#include "platform/framework/FrameworkRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kvf {

namespace detail {
class SheetStore;
}

class FrameworkDesignSheet;
class KFWLog;

// The windows that show and print a log; the program that has them registers one.
class WorkorderViews {
public:
    virtual ~WorkorderViews() = default;
    virtual void ViewWorkorder(KFWLog &log, int options, const QString &workorder) = 0;
    virtual void ViewBillOfMaterials(KFWLog &log) = 0;
    virtual void PrintWorkorder(KFWLog &log, int options, const QString &workorder) = 0;
    virtual void PrintBillOfMaterials(KFWLog &log) = 0;
};

class KFWLog {
public:
    struct Workorder {
        qint64 id = 0;
        QString name, engineer, comment;
        QDateTime started;
    };
    struct Entry {
        QString kind; // "Connect", "Disconnect", "DeleteDevice", "LocationChanged", "upliftComponent",
                      // "ExecuteConversion", "Whiteboard"
        QDateTime logged;
        qint64 device1 = 0, device2 = 0, media = 0; // keys in the sheet, 0 for none
        QString text1;                              // what the entry is about, as it stood then
        QString text2;                              // the caller's text
    };

    // The active workorder's name, empty when none is active.
    QString ActiveWorkorder() const;
    // Begins the named workorder, or switches to it when the log holds it (names
    // compared trimmed and without regard to case). Three empty texts: no workorder
    // collects changes. Error 380 refuses a name that is empty while the other texts are
    // not, longer than 50 characters, or holding control characters.
    void StartWorkorder(const QString &name, const QString &engineer, const QString &comment);
    // The workorder that the next StartWorkorder begins or switches to starts with an
    // empty log.
    void ClearWorkorder();
    int WorkorderCount() const;
    // The names in the order they were begun: cursor is 0 before the first call and is
    // stepped by each call; past the last name the result is empty.
    QString WorkorderName(int &cursor) const;

    // The entries the program writes; each is kept under the active workorder.
    void Connect(const FrameworkRecord *device1, const FrameworkRecord *device2, const FrameworkRecord *media,
                 const QString &text);
    void Disconnect(const FrameworkRecord *device1, const FrameworkRecord *device2,
                    const FrameworkRecord *media, const QString &text);
    void DeleteDevice(const FrameworkRecord *device, const QString &text);
    void LocationChanged(const FrameworkRecord *device, const QString &text);
    void upliftComponent(const QString &text1, const QString &text2);
    // The log's part of converting a version-2 sheet (path: the working copy of the old
    // file, convertedFile: that file, which the entry names): the conversion is recorded
    // under the active workorder, or under a workorder "Version 2 conversion" begun for
    // it, where the removed connections that follow are collected too. Error 53 when path
    // names no file.
    void ExecuteConversion(const QString &path, const QString &convertedFile);
    // A connection that the device database no longer allows, made a whiteboard
    // connection when the sheet was opened: kept under the active workorder, else under
    // the workorder kDatabaseCorrections, begun for it but not made active, so that the
    // user finds it while no workorder collects the changes of the session.
    void Whiteboard(const FrameworkRecord *device1, const FrameworkRecord *device2,
                    const FrameworkRecord *media, const QString &text);
    static constexpr const char *kDatabaseCorrections = "Device Database corrections";

    // What the views read.
    QList<Workorder> workorders() const;
    QList<Entry> entries(const QString &workorder) const;

    // The program-wide views; nullptr takes them away again.
    static void setWorkorderViews(WorkorderViews *views);
    // Shown and printed by the registered WorkorderViews (error 438 when there are none).
    void ViewWorkorder(int options, const QString &workorder);
    void ViewBillOfMaterials();
    void PrintWorkorder(int options, const QString &workorder);
    void PrintBillOfMaterials();

private:
    friend class FrameworkDesignSheet;
    explicit KFWLog(detail::SheetStore *store) : m_store(store) {}
    void detach() { m_store = nullptr; }
    detail::SheetStore &store() const;
    qint64 activeId() const;
    void setActiveId(qint64 id);
    void addEntry(const QString &kind, const FrameworkRecord *d1, const FrameworkRecord *d2,
                  const FrameworkRecord *media, const QString &text1, const QString &text2);

    detail::SheetStore *m_store;
    bool m_clearNext = false;
};

} // namespace kvf
