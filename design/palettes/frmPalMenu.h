// frmPalMenu.h - the hidden form that holds the pop-up menus of the device palettes, the
// device database windows and the media palette. A window makes itself the host
// (frmHost), shows and enables the items it wants, and pops a menu up; the items then
// act on that host.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kvdesign {

class cScreenObject;
class frmPalDvcRename;
class frmPalette;

// What the items need of the rest of the program.
struct PalMenuServices {
    std::function<void(const QString &)> showStatus;
    // "&Another Window...": a new palette window that asks for its file.
    std::function<void()> anotherPalette;
    // "&New Database Window".
    std::function<void()> newDatabaseWindow;
    std::function<bool()> quickLookLoaded;
    std::function<void(cScreenObject *)> showQuickLook;
    std::function<void()> showSuggestionWizard;
    // Shows a menu at a point of the screen until it closes (QMenu::exec by default).
    std::function<void(QMenu &, const QPoint &)> popupMenu;
    // Shows the Rename dialog modally (exec by default).
    std::function<void(frmPalDvcRename &)> runRename;
};

class frmPalMenu : public QWidget {
public:
    explicit frmPalMenu(QWidget *parent = nullptr);

    QPointer<QWidget> host; // frmHost: the window whose menu is open, kept after it closes
    PalMenuServices services;

    QMenu *MainMenu;
    QMenu *MnuFile;
    QMenu *mnuDBFile;
    QMenu *mnuView;
    QMenu *mnuViewSort;
    QMenu *mnuDevice;
    QMenu *mnuDeviceFile;
    QMenu *mnuDView;
    QMenu *mnuMediaSubPop;
    // mnuMediaSubType(index); item 0 is never shown.
    QList<QAction *> mnuMediaSubType;
    // An item or separator by its name ("mnuViewDock(1)"); nullptr for none.
    QAction *item(const QString &name) const;
    void popup(QMenu &menu, const QPoint &at);

    // Loads a palette file into the host's palette; False (after a beep and text 3032)
    // when it could not be loaded.
    bool OpenFile(const QString &strFn);

    void MnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileAnother_Click();
    void mnuViewDock_Click(int index);
    void mnuDeviceQuickLook_Click();
    void mnuDeviceRename_Click();
    void mnuDeviceDelete_Click();
    void mnuDeviceEdit_Click();

private:
    frmPalette *palette() const;
    QAction *add(QMenu &menu, const char *name, int text, void (frmPalMenu::*handler)());
    QAction *separator(QMenu &menu, const char *name);
    // A submenu whose menu and item both bear its name.
    QMenu *subMenu(QMenu &menu, const char *name, int text);
    void showStatus(const QString &text) const;
};

} // namespace kvdesign
