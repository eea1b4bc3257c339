// UserToolbars.h - the toolbars a user built or changed, kept from one run to the next:
// one layout file per toolbar in a folder of the user's own, and the list of them in
// the registry ("Toolbars" "Bands").
#pragma once

#include <QString>
#include <QStringList>

namespace bars {
class Bar;
}

namespace kvdesign {

class UserToolbars {
public:
    // folder ends with "/"; it is made when a toolbar is saved.
    UserToolbars(bars::Bar &bar, const QString &folder);

    // $KV_WINDIR/toolbars/.
    static QString defaultFolder();
    // A name that may become a file name: a letter, then letters, digits or "_".
    static bool isBandFileName(const QString &name);

    // Saves every user toolbar (a toolbar with flag 0x20): tbDesign under its own name,
    // the others renamed tbBand1, tbBand2, ... in the bar's order; then lists them in
    // "Bands" and deletes the files of toolbars listed before that are gone. Failures
    // are logged and skipped: a toolbar that cannot be saved is still listed.
    void SaveUserToolbars();
    // Loads the toolbars "Bands" lists, in order. A name that cannot be a file name or
    // comes twice, a file missing, unreadable or for another band, and a toolbar naming a
    // tool the bar no longer has are left out (tbDesign keeps its built-in layout); what
    // loaded is written back as the new list.
    void RestoreUserToolbars();

private:
    QString fileOf(const QString &name) const { return m_folder + name + QStringLiteral(".tbr"); }
    bool restoreOne(const QString &name);

    bars::Bar &m_bar;
    QString m_folder;
};

} // namespace kvdesign
