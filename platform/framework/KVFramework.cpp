// KVFramework.cpp - making and opening sheets, the current sheet, autosave recovery.
#include "platform/framework/KVFramework.h"

#include "platform/common/Installation.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SheetSource.h"
#include "platform/framework/SheetStore.h"
#include "platform/win/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace kvf {

namespace {

// The prefix must match in case, the suffix need not: "~KV1.AUS" counts as an autosave file,
// "~kv1.aus" does not.
bool isAutoSaveFile(const QFileInfo &file) {
    return file.fileName().startsWith(QLatin1String("~KV")) &&
           file.suffix().compare(QLatin1String("aus"), Qt::CaseInsensitive) == 0;
}

} // namespace

KVFramework::KVFramework() = default;

KVFramework::~KVFramework() {
    // The manager holds its sheets only weakly, so a sheet can outlive it; clearing m_manager
    // keeps such a sheet from reaching a manager that is gone.
    for (const auto &weak : m_sheets)
        if (const SheetPtr sheet = weak.lock())
            sheet->m_manager = nullptr;
}

KVFramework &KVFramework::instance() {
    static KVFramework manager;
    return manager;
}

SheetPtr KVFramework::adopt(std::unique_ptr<FrameworkDesignSheet> sheet) {
    SheetPtr shared(sheet.release());
    // Entries of sheets that are gone are swept out at each adoption. New sheets go to the end,
    // and CurrentSheet relies on that order to find the latest.
    std::erase_if(m_sheets, [](const auto &weak) { return weak.expired(); });
    m_sheets.push_back(shared);
    return shared;
}

void KVFramework::forget(const FrameworkDesignSheet *sheet) {
    std::erase_if(m_sheets, [sheet](const auto &weak) {
        const SheetPtr s = weak.lock();
        // A sheet already being destroyed can no longer be locked; its entry goes through the
        // first half of the test.
        return !s || s.get() == sheet;
    });
}

SheetPtr KVFramework::NewSheet() {
    return adopt(std::unique_ptr<FrameworkDesignSheet>(
        new FrameworkDesignSheet(this, detail::SheetStore::createEmpty(), QString(), 0)));
}

SheetPtr KVFramework::OpenSheetFile(const QString &path, SheetFileRole role) {
    const QString name = win::normalizePath(path);
    // Taken whatever the open meets: a check prepared for this file goes with it.
    std::unique_ptr<detail::PreparedCheck> prepared = detail::takePreparedCheck(name);
    std::unique_ptr<detail::SheetStore> store;
    int upgrade = 0;
    {
        // The source lives only in this block: it is closed once the store has its copy and the
        // format version has been read, before the sheet is built.
        const detail::SheetSource source(name, role);
        store = detail::SheetStore::copyOf(source.db(), name, role, detail::SheetStore::DamageCheck::GoesOn,
                                           std::move(prepared));
        // The reasons for an upgrade are separate bits, so an old format and converted connections
        // can both be reported.
        if (source.formatVersion() < detail::kSheetFormatVersion)
            upgrade |= upgradedFormat;
    }
    // If a later step raises, the only shared pointer goes with this call, and the weak entry in
    // m_sheets no longer counts as an open sheet.
    SheetPtr sheet = adopt(
        std::unique_ptr<FrameworkDesignSheet>(new FrameworkDesignSheet(this, std::move(store), name, 0)));
    sheet->m_role = role;
    // The working copy's check for damage ran beside the open so far; a damaged file
    // is refused as damaged, whatever else reading it raised.
    try {
        // Remembered so that RecoverFirst does not offer the file while this sheet is open.
        if (isAutoSaveFile(QFileInfo(name)))
            sheet->m_recoveredFrom = win::canonicalPath(name);
        // Has to come before setNeedsUpgrade, which is given its outcome.
        if (sheet->convertRefusedConnections() > 0)
            upgrade |= upgradedToWhiteboard;
        sheet->setNeedsUpgrade(upgrade);
    } catch (...) {
        // For a damaged file requireSound raises its own error, which replaces the one caught;
        // otherwise the caught one goes on unchanged. A sheet that is no longer open has no store
        // to ask.
        if (sheet->isOpen())
            sheet->store().requireSound();
        throw;
    }
    // The sheet is handed out only after the check has passed, also when nothing else went wrong.
    sheet->store().requireSound();
    return sheet;
}

QList<SheetPtr> KVFramework::openSheets() const {
    QList<SheetPtr> open;
    for (const auto &weak : m_sheets)
        if (const SheetPtr s = weak.lock(); s && s->isOpen())
            open.append(s);
    return open;
}

SheetPtr KVFramework::CurrentSheet() const {
    // An internal sheet is returned if it was made current explicitly; only the search below, from
    // the latest sheet back, passes over internal ones.
    if (const SheetPtr current = m_current.lock(); current && current->isOpen())
        return current;
    const QList<SheetPtr> open = openSheets();
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (!(*it)->IsInternal())
            return *it;
    return nullptr;
}

void KVFramework::setCurrentSheet(const SheetPtr &sheet) {
    // Held weakly, so being current does not keep a sheet alive; nullptr goes back to the search
    // in CurrentSheet.
    m_current = sheet;
}

QString KVFramework::RecoverFirst() {
    // Both the paths in use and those found are made canonical, so one file reached by two
    // spellings or through a link still compares equal.
    QStringList inUse;
    for (const SheetPtr &s : openSheets()) {
        if (!s->autoSaveFileName().isEmpty())
            inUse.append(win::canonicalPath(s->autoSaveFileName()));
        if (!s->m_recoveredFrom.isEmpty())
            inUse.append(s->m_recoveredFrom);
    }
    // Sorting by time puts the newest first; Reversed turns that into oldest first.
    QFileInfoList found = QDir(win::tempDir())
                              .entryInfoList({QStringLiteral("~KV*.aus")}, QDir::Files | QDir::Hidden,
                                             QDir::Time | QDir::Reversed);
    m_recoverable.clear();
    for (const QFileInfo &f : found) {
        // Only this user's files with content; an empty one never got past its first write.
        if (f.ownerId() != ::getuid() || f.size() == 0)
            continue;
        const QString path = win::canonicalPath(f.absoluteFilePath());
        if (!inUse.contains(path))
            m_recoverable.append(path);
    }
    // RecoverNext walks the list gathered here and does not look at the folder again, so a file
    // removed in between is still returned.
    m_nextRecoverable = 0;
    return RecoverNext();
}

QString KVFramework::RecoverNext() {
    return m_nextRecoverable < m_recoverable.size() ? m_recoverable[m_nextRecoverable++] : QString();
}

void KVFramework::setDeviceDatabasePath(const QString &path) {
    // The kvf:: is needed: without it the name would mean this method, which would call itself
    // without end.
    kvf::setDeviceDatabasePath(path);
}

QString KVFramework::deviceDatabasePath() const {
    const QString path = kvf::deviceDatabasePath();
    if (path.isEmpty())
        raiseFramework(errFileNotFound, QStringLiteral("No device database is configured."));
    return path;
}

// The maker is looked up at each call, so setting another affects only timers made after that.
std::unique_ptr<controls::Timer> KVFramework::makeAutoSaveTimer() const {
    return m_timerMaker ? m_timerMaker() : controls::makeQtTimer();
}

std::shared_ptr<DeviceCatalogue> KVFramework::catalogue() const {
    deviceDatabasePath(); // error 53 when none is configured
    return DeviceCatalogue::current();
}

QVariantMap KVFramework::DatabaseRecord(qint64 rowId) const {
    return catalogue()->device(rowId, DeviceCatalogue::Values::Typed);
}

DatabaseDeviceRecord KVFramework::DatabaseDevice(qint64 rowId) const {
    return catalogue()->deviceRecord(rowId);
}

QImage KVFramework::DatabasePicture(qint64 displayIcon) const {
    return catalogue()->picture(displayIcon);
}

QByteArray KVFramework::DatabasePictureData(qint64 displayIcon) const {
    return catalogue()->pictureData(displayIcon);
}

} // namespace kvf
