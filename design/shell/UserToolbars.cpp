// UserToolbars.cpp - saving and restoring the user toolbars through the bar's band files.
#include "design/shell/UserToolbars.h"

#include "foundation/Log.h"
#include "foundation/RegistrySettings.h"
#include "platform/bars/BandFile.h"
#include "platform/bars/Bar.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/Paths.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace kvdesign {

namespace {
// Pairs a registry list of names with one layout file per name in the folder. Saving picks the
// flagged toolbars off the bar, gives them their final names, writes the files, then the list, and
// last removes files that only the former list named. Restoring walks the list, checks each file
// against the bar before loading it, and writes back the names that loaded. A layout naming a tool
// the bar lacks is left out, so the bar needs its tools before a restore.
const QString kToolbarsSection = QStringLiteral("Toolbars");
const QString kBandsKey = QStringLiteral("Bands");
const QString kDesignToolbar = QStringLiteral("tbDesign");
constexpr int kUserToolbarFlag = 0x20;

// Splitting an empty setting gives one empty string, not an empty list; isBandFileName turns that
// entry down, so the cleanup touches no file for it.
QStringList listedBands() {
    return kv::ReadSetting(kToolbarsSection, kBandsKey, QString()).split(u',');
}

void logSkipped(const QString &name, const QString &why) {
    kv::LogMessage(QStringLiteral("user toolbar %1 not restored: %2").arg(name, why));
}
} // namespace

UserToolbars::UserToolbars(bars::Bar &bar, const QString &folder) : m_bar(bar), m_folder(folder) {}

QString UserToolbars::defaultFolder() {
    return win::windowsDir() + QStringLiteral("/toolbars/");
}

bool UserToolbars::isBandFileName(const QString &name) {
    // No dot, slash or comma can pass, so a name read from the registry cannot lead out of the
    // folder.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

void UserToolbars::SaveUserToolbars() {
    // Read before the list is rewritten below, because the cleanup at the end needs the former
    // names.
    const QStringList before = listedBands();
    std::vector<bars::Band *> saved;
    for (const auto &band : m_bar.bands())
        if (band->type() == bars::BandType::Toolbar && (band->flags() & kUserToolbarFlag))
            saved.push_back(band.get());

    // Two steps, so that a toolbar may take a name another of them still holds.
    QStringList names;
    // Counts only the toolbars that get a number: Mine, tbDesign, Other in the bar's order become
    // tbBand1, tbDesign, tbBand2.
    int n = 1;
    for (bars::Band *band : saved)
        names.append(band->name().compare(kDesignToolbar, Qt::CaseInsensitive) == 0
                         ? kDesignToolbar
                         : QStringLiteral("tbBand%1").arg(n++));
    for (size_t i = 0; i < saved.size(); ++i)
        if (names[int(i)] != kDesignToolbar)
            m_bar.renameBand(saved[i]->name(), QStringLiteral("~tbBand%1").arg(i));
    for (size_t i = 0; i < saved.size(); ++i)
        if (names[int(i)] != kDesignToolbar)
            m_bar.renameBand(saved[i]->name(), names[int(i)]);

    if (!names.isEmpty() && !QDir().mkpath(m_folder))
        kv::LogMessage(QStringLiteral("cannot make the toolbar folder ") + m_folder);
    // The list names only the files written now: a name whose file failed could bring
    // back an older file of that name at the next start.
    QStringList written;
    for (const QString &name : names) {
        QString error;
        if (m_bar.saveBand(name, fileOf(name), &error))
            written.append(name);
        else
            kv::LogMessage(QStringLiteral("user toolbar %1 not saved: %2").arg(name, error));
    }

    vb::ResumeNext([&] {
        if (written.isEmpty())
            win::DeleteSetting(kv::kRegistryApp, kToolbarsSection);
        else
            kv::SaveSettingValue(kToolbarsSection, kBandsKey, written.join(u','));
    });
    // Only files this list named before go, and only once the new ones are written.
    for (const QString &old : before) {
        if (!isBandFileName(old) || written.contains(old, Qt::CaseInsensitive))
            continue;
        // A formerly listed name whose save failed this time is not in written, so its older file
        // goes as well.
        QFile::remove(fileOf(old));
    }
}

void UserToolbars::RestoreUserToolbars() {
    const QString list = kv::ReadSetting(kToolbarsSection, kBandsKey, QString());
    if (list.isEmpty())
        return;
    QStringList good;
    QSet<QString> seen;
    for (const QString &name : list.split(u',')) {
        if (!isBandFileName(name)) {
            logSkipped(name, QStringLiteral("not a toolbar name"));
            continue;
        }
        if (seen.contains(name.toCaseFolded()))
            continue;
        // Noted before the load and with case folded: after tbBand1, a later TBBAND1 is passed
        // over even if the first one failed to load.
        seen.insert(name.toCaseFolded());
        if (restoreOne(name))
            good.append(name);
    }
    vb::ResumeNext([&] {
        // Names that failed drop out of the list, but their files stay on disk; with nothing
        // loaded the whole section goes.
        if (good.isEmpty())
            win::DeleteSetting(kv::kRegistryApp, kToolbarsSection);
        else
            kv::SaveSettingValue(kToolbarsSection, kBandsKey, good.join(u','));
    });
}

bool UserToolbars::restoreOne(const QString &name) {
    // The file is read and checked whole before the bar sees it, so that a toolbar that
    // fails leaves the bar as it was.
    QFile file(fileOf(name));
    if (!file.open(QIODevice::ReadOnly)) {
        logSkipped(name, file.errorString());
        return false;
    }
    bars::BandLayout layout;
    QString error;
    // Reading one byte past the limit lets an oversized file arrive longer than the limit, instead
    // of cut to a length that looks allowed.
    if (!bars::readBandLayout(file.read(bars::kMaxBandFileBytes + 1), layout, &error)) {
        logSkipped(name, error);
        return false;
    }
    file.close();
    if (layout.name.compare(name, Qt::CaseInsensitive) != 0 || layout.type != bars::BandType::Toolbar) {
        logSkipped(name, QStringLiteral("the file holds another band"));
        return false;
    }
    // An existing toolbar of that name is no obstacle, which is how a saved tbDesign gets past
    // this check; only a band of another type blocks the load.
    if (const bars::Band *existing = m_bar.band(name);
        existing && existing->type() != bars::BandType::Toolbar) {
        logSkipped(name, QStringLiteral("a menu of that name exists"));
        return false;
    }
    for (const QString &tool : layout.tools) {
        if (!m_bar.tool(tool)) {
            logSkipped(name, QStringLiteral("unknown tool ") + tool);
            return false;
        }
    }
    if (!m_bar.loadBand(fileOf(name), &error)) {
        logSkipped(name, error);
        return false;
    }
    return true;
}

} // namespace kvdesign
