// MenuRecent.cpp - the recent designs of the File menus, the recent palettes of the Load
// Palette menu, and the user toolbars kept between runs.
#include "design/shell/modMenuBar.h"

#include "design/shell/UserToolbars.h"
#include "design/shell/modKVDesign.h"
#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/bars/Bar.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {
// The recent lists' entries are numbered from 1, with their accelerator.
QString recentCaption(int number, const QString &path) {
    return QStringLiteral("&%1 ").arg(number) + kv::MenuTextAsWritten(kv::CompactPath(path, 30));
}

// The copy of a tool in a band; a missing band or tool is an error for the caller.
bars::Tool &recentTool(bars::Bar &bar, const QString &bandName, const QString &toolName) {
    const bars::Band *band = bar.band(bandName);
    bars::Tool *tool = band ? band->tool(toolName) : nullptr;
    if (!tool)
        vb::raise(vb::Err::Subscript, QStringLiteral("no tool %1 in %2").arg(toolName, bandName));
    return *tool;
}
} // namespace

void modMenuBar::ShowRecentFiles() {
    if (!m_bar)
        return;
    const auto &recent = kv::settings().strRecentFiles;
    for (int i = 1; i <= int(recent.size()); ++i) {
        const QString &path = recent[size_t(i - 1)];
        const QString name = QStringLiteral("miFileRecent%1").arg(i);
        for (const QString &band : {QStringLiteral("mnuMainFile"), QStringLiteral("mnuDesignFile")}) {
            bars::Tool &tool = recentTool(*m_bar, band, name);
            if (!path.isEmpty())
                tool.setCaption(recentCaption(i, path));
            tool.setVisible(!path.isEmpty());
        }
    }
}

void modMenuBar::OpenRecentFile(int index) {
    const auto &recent = kv::settings().strRecentFiles;
    // An empty place has no entry to click.
    if (index < 1 || index > int(recent.size()) || recent[size_t(index - 1)].isEmpty())
        return;
    // A copy: the open turns the list this entry lies in.
    const QString path = recent[size_t(index - 1)];
    m_program.MDIForm.OpenDesignSheet(path, false);
    ShowRecentFiles();
}

void modMenuBar::ShowRecentPalettes() {
    if (!m_bar)
        return;
    const auto &recent = kv::settings().strRecentPalettes;
    for (int i = 1; i <= int(recent.size()); ++i) {
        const QString &path = recent[size_t(i - 1)];
        bars::Tool &tool =
            recentTool(*m_bar, QStringLiteral("mnuLoad"), QStringLiteral("miFileLoadDevicePalette%1").arg(i));
        if (!path.isEmpty()) {
            tool.setCaption(recentCaption(i, path));
            tool.setDescription(kv::GetResString(4002) + u' ' + kv::CompactPath(path, 30));
        }
        tool.setVisible(!path.isEmpty());
    }
}

void modMenuBar::LoadPaletteFromMenu(int index) {
    const int mode = index < 0 ? -1 : index == 0 ? 1 : index + 2;
    neighbours->LoadDevicePalette(mode);
    ShowRecentPalettes();
}

void modMenuBar::SaveUserToolbars() {
    if (m_bar)
        UserToolbars(*m_bar, UserToolbars::defaultFolder()).SaveUserToolbars();
}

void modMenuBar::RestoreUserToolbars() {
    if (m_bar)
        UserToolbars(*m_bar, UserToolbars::defaultFolder()).RestoreUserToolbars();
}

} // namespace kvdesign
