// frmPalette.h - a device palette window: its palette's devices two to a row in a
// scrolling view of fixed width, under a caption strip and the File and View labels.
// Devices are dragged from it onto sheets (in the select state), and devices, rows of
// the device database and pictures are dropped on it. Its menus are those of the menu
// host frmPalMenu. A changed palette is offered for saving when the window closes.
#pragma once

#include "design/palettes/HelperWidget.h"
#include "design/palettes/PaletteDrops.h"
#include "design/palettes/PaletteSurface.h"
#include "design/palettes/cDevicePalette.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace controls {
class ViewPort;
}

namespace kvdesign {

class HelperCaption;
class cHelperWindow;
class colHelperWindows;
class frmPalMenu;

// What the window needs of the rest of the program.
struct PaletteFormServices {
    PaletteDropSources drops;
    // F6: the next helper window; other keys go to the main window's menu bar.
    std::function<void(QWidget *)> focusOnNext;
    std::function<void(int key, int shift)> menuBarKeyDown;
    std::function<void(int key, int shift)> menuBarKeyUp;
    // The Quick Look window, while it is loaded, shows every pressed device.
    std::function<bool()> quickLookLoaded;
    std::function<void(cScreenObject *)> showInQuickLook;
    // The file dialog (CommonDialog1); the default is the file dialog on the screen.
    std::function<std::optional<QString>(const SaveAsRequest &, bool open, QWidget *owner)> fileDialog;
};

class frmPalette : public HelperWidget, public PaletteSurface {
public:
    frmPalette(PaletteContext &context, frmPalMenu &menus, PaletteFormServices services, int index,
               QWidget *parent = nullptr);
    ~frmPalette() override;

    // The rest of its load: registered as a helper window under its number, at a place
    // of its own.
    void registerHelper(colHelperWindows &helpers);

    cDevicePalette *objPalette() const { return m_palette.get(); }
    cScreenObject *ActiveDevice = nullptr;
    int intIndex() const { return m_index; }
    int intType() const { return m_type; }
    // 1 opens objPalette's file (or asks for one), -1 makes a new empty palette.
    void setIntType(int type);
    void DeleteCurrentDevice();
    PaletteDrops &drops() { return m_drops; }
    frmPalMenu &menus() const { return m_menus; }

    // The data of a drag of the item: refused (nullptr, text 2310) outside the select
    // state.
    QMimeData *startItemDrag(cScreenObject &item);
    // Mouse events on the contents at a point in twips; the item under it, when any.
    cScreenObject *itemAt(const QPointF &twips) const;
    void imgDevice_MouseDown(cScreenObject &item, Qt::MouseButton button);
    void imgDevice_MouseUp(cScreenObject &item, Qt::MouseButton button, const QPoint &global);
    void imgDevice_DblClick(cScreenObject &item);
    void picContents_MouseDown(Qt::MouseButton button, const QPoint &global);
    void Label1_Menu(int index);
    void lblCaption_MouseUp(const QPoint &global);

    // --- PaletteWindow
    void showCaption(const QString &caption) override;
    void Refresh() override;
    void setDrawingLocked(bool locked) override;
    std::optional<QString> ShowSave(const SaveAsRequest &request) override;
    std::optional<QString> ShowOpen(const SaveAsRequest &request) override;

    // --- HelperForm
    void setRolledUp(bool rolledUp) override;
    void Form_Resize() override;
    QString layoutTail() const override;
    void showDockedName(bool docked) override;

protected:
    void contentsResized() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool viewportEvent(QEvent *event);
    void dragHighlight(cScreenObject *item);
    bool isDocked() const;
    // The host's menus set for this window, as a right-click on the empty area sets them.
    void prepareHostMenus();

    PaletteContext &m_context;
    frmPalMenu &m_menus;
    PaletteFormServices m_services;
    int m_index;
    int m_type = 0;
    std::unique_ptr<cDevicePalette> m_palette;
    PaletteDrops m_drops;
    int m_unrolledHeight = 0; // pixels

    QLabel *imgDock;
    QLabel *Label1[2];
    QPushButton *cmdDockedName;
    controls::ViewPort *vsViewPort1;
    cScreenObject *m_pressed = nullptr; // the item a left press is on, until it drags
    QPoint m_pressedAt;
    cScreenObject *m_highlighted = nullptr;
};

} // namespace kvdesign
