// ChooserLogic.h - what the target chooser decides, without a screen: which options
// are open, the drive, folder and file of a palette, when OK is allowed, and the result.
#pragma once

#include "foundation/FolderChooser.h"

#include <QString>
#include <QStringList>

namespace kvstatic {

struct ProgramState;

class ChooserLogic {
public:
    static constexpr int kDevices = 0, kCards = 1, kPalette = 2;

    // The result goes to `program`, which also says which targets are open already.
    explicit ChooserLogic(ProgramState &program);

    // The dialog loads: nothing chosen, the database options closed while an editor works
    // on the device database, the first open option selected.
    void load();

    bool optionEnabled(int option) const { return m_enabled[option]; }
    int option() const { return m_option; }
    void selectOption(int option);

    bool listsVisible() const { return m_option == kPalette; }
    bool okEnabled() const { return m_okEnabled; }

    // The drives are the roots of the mounted file systems; a drive change goes to its
    // root folder. Both return false after telling the user why the new one cannot be
    // read, having gone back to the last good one.
    QStringList drives() const { return m_chooser.drives(); }
    const QString &drive() const { return m_chooser.drive(); }
    bool changeDrive(const QString &drive);

    const QString &folder() const { return m_chooser.folder(); }
    QStringList subfolders() const { return m_chooser.subfolders(); } // by name
    QStringList files() const { return m_chooser.files(); }           // the "*.kdp" files
    bool changeFolder(const QString &folder);

    const QString &selectedFile() const { return m_file; }
    void clickFile(const QString &fileName);

    // OK: fills the program's result; false (and the dialog stays) when it is refused.
    bool accept();

    // The drive a folder lies on: the longest mount root that holds it.
    QString driveOf(const QString &folder) const { return m_chooser.driveOf(folder); }

private:
    void tellFolderError(int number) const;

    ProgramState &m_program;
    bool m_enabled[3] = {true, true, true};
    int m_option = kDevices;
    bool m_okEnabled = true;
    kv::FolderChooser m_chooser{{QStringLiteral("*.kdp")}};
    QString m_file;
};

} // namespace kvstatic
