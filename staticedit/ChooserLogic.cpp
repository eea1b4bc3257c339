// ChooserLogic.cpp - options, drive, folder and file of the target chooser.
#include "staticedit/ChooserLogic.h"

#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "platform/vb/VbError.h"
#include "staticedit/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace kvstatic {

namespace {

QString withSlash(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

void ChooserLogic::tellFolderError(int number) const {
    kv::MsgBox(Text(56, {number, vb::errorText(number)}), kv::vbOKOnly | kv::vbExclamation,
               m_program.strAppTitle);
}

void ChooserLogic::load() {
    m_program.chosen = false;
    const bool databaseBusy = m_program.booDevicesOpen || m_program.booCardsOpen;
    m_enabled[kDevices] = m_enabled[kCards] = !databaseBusy;
    m_enabled[kPalette] = true;
    m_lastGoodFolder.clear();
    m_lastGoodDrive.clear();
    selectOption(databaseBusy ? kPalette : kDevices);
}

void ChooserLogic::selectOption(int option) {
    if (option < kDevices || option > kPalette || !m_enabled[option])
        return;
    m_option = option;
    if (option != kPalette) {
        m_okEnabled = true;
        return;
    }
    m_okEnabled = false;
    const QString paletteFolder = QDir::cleanPath(kv::settings().strPaletteDirectory);
    m_drive = driveOf(paletteFolder);
    changeFolder(paletteFolder);
}

QStringList ChooserLogic::drives() const {
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    return roots;
}

QString ChooserLogic::driveOf(const QString &folder) const {
    QString best = QStringLiteral("/");
    const QString path = withSlash(QDir::cleanPath(folder));
    for (const QString &root : drives())
        if (path.startsWith(withSlash(root)) && root.size() > best.size())
            best = root;
    return best;
}

bool ChooserLogic::readFolder(const QString &folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || !QFileInfo(folder).isReadable())
        return false;
    QDir listing(folder, QStringLiteral("*.kdp"), QDir::Name | QDir::IgnoreCase, QDir::Files);
    m_files = listing.entryList();
    m_folder = QDir::cleanPath(dir.absolutePath());
    m_file.clear();
    return true;
}

bool ChooserLogic::changeFolder(const QString &folder) {
    m_okEnabled = false; // a file has to be clicked in the new folder
    if (readFolder(folder)) {
        m_lastGoodFolder = m_folder;
        return true;
    }
    tellFolderError(vb::Err::PathNotFound);
    if (!m_lastGoodFolder.isEmpty())
        readFolder(m_lastGoodFolder);
    return false;
}

QStringList ChooserLogic::subfolders() const {
    QStringList names;
    if (QDir::cleanPath(m_folder) != QDir::cleanPath(m_drive))
        names << QStringLiteral("..");
    names << QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return names;
}

bool ChooserLogic::changeDrive(const QString &drive) {
    if (readFolder(drive)) {
        m_drive = drive;
        m_lastGoodDrive = drive;
        m_lastGoodFolder = m_folder;
        m_okEnabled = false;
        return true;
    }
    tellFolderError(vb::Err::PathNotFound);
    // Back to the last drive that could be read, else the drive of the program's folder.
    const QString fallback =
        !m_lastGoodDrive.isEmpty() ? m_lastGoodDrive : driveOf(QCoreApplication::applicationDirPath());
    if (readFolder(fallback))
        m_drive = fallback;
    m_okEnabled = false;
    return false;
}

void ChooserLogic::clickFile(const QString &fileName) {
    if (!m_files.contains(fileName))
        return;
    m_file = fileName;
    m_okEnabled = true;
}

bool ChooserLogic::accept() {
    if (!m_okEnabled)
        return false;
    ProgramState &s = m_program;
    if (m_option == kPalette) {
        const QString path = withSlash(m_folder) + m_file;
        // Two editors saving one palette would each overwrite the other's changes.
        if (s.isPaletteOpen(path)) {
            kv::MsgBox(Text(98, {path}), kv::vbOKOnly | kv::vbExclamation, s.strAppTitle);
            return false;
        }
        s.chosenKind = TargetKind::Palette;
        s.strChosenPath = path;
        s.strChosenDescription = Text(55) + QLatin1Char(' ') + m_file;
    } else {
        s.chosenKind = m_option == kDevices ? TargetKind::DatabaseDevices : TargetKind::DatabaseCards;
        s.strChosenPath = kv::settings().strDeviceDatabasePath;
        s.strChosenDescription = Text(m_option == kDevices ? 53 : 54);
    }
    s.chosen = true;
    return true;
}

} // namespace kvstatic
