// DesignToolWindows.h - the navigator, the quick-look window, the media and protocol
// palettes and the sheet notes window in the running program: each loaded on demand, owned
// by the main window, registered as a helper window (the sheet notes are not), handed to the sheets while it
// is loaded, and brought back from a saved layout line. Also the program's one modProtocols.
#pragma once

#include "design/canvas/DropNeighbours.h"
#include "design/dialogs/frmSheetNotes.h"
#include "design/palettes/frmMedPal.h"
#include "design/palettes/frmNavigator.h"
#include "design/palettes/frmProtPal.h"
#include "design/palettes/frmQuickLook.h"
#include "design/palettes/modProtocols.h"
#include "design/shell/MenuNeighbours.h"

#include <QPointer>

namespace kvdesign {

class HelperKinds;
struct HelperLayout;
class modKVDesign;

class DesignToolWindows {
public:
    explicit DesignToolWindows(modKVDesign &program);
    ~DesignToolWindows();
    DesignToolWindows(const DesignToolWindows &) = delete;
    DesignToolWindows &operator=(const DesignToolWindows &) = delete;

    bool handles(ToolWindow window) const;
    bool loaded(ToolWindow window) const;
    bool rolledUp(ToolWindow window) const;
    void setRolledUp(ToolWindow window, bool rolledUp);
    void show(ToolWindow window);
    void unload(ToolWindow window);
    // The kinds of saved layout lines these windows come back from.
    void addRestoreKinds(HelperKinds &kinds);
    void closeAll();

    modProtocols protocols;
    // What a drop reads of a drag from the protocol palette or the picture browser.
    class ToolDragSources : public DragSources {
    public:
        explicit ToolDragSources(DesignToolWindows &windows) : m_windows(windows) {}
        cScreenObject *paletteDevice(const controls::ControlDrag &drag) override;
        vb::Integer protocolSelection(const controls::ControlDrag &) override;
        void protocolDropped(const controls::ControlDrag &) override;
        QImage droppedPicture(const controls::ControlDrag &drag) override;

    private:
        DesignToolWindows &m_windows;
    } dragSources{*this};
    frmQuickLook *quickLook() const { return m_quickLook; }
    frmNavigator *navigator() const { return m_navigator; }
    frmProtPal *protocolPalette() const { return m_protPal; }
    frmMedPal *mediaPalette() const { return m_medPal; }
    frmSheetNotes *sheetNotes() const { return m_sheetNotes; }
    // The hidden host of the palettes' pop-up menus.
    frmPalMenu palMenu;

private:
    QWidget *form(ToolWindow window) const;
    void showQuickLook();
    void showNavigator();
    void showProtocolPalette();
    void showMediaPalette();
    void showSheetNotes();
    void restore(ToolWindow window, const HelperLayout &parsed, const QString &layout);

    modKVDesign &m_program;
    QPointer<frmQuickLook> m_quickLook;
    QPointer<frmNavigator> m_navigator;
    QPointer<frmProtPal> m_protPal;
    QPointer<frmMedPal> m_medPal;
    QPointer<frmSheetNotes> m_sheetNotes;
};

} // namespace kvdesign
