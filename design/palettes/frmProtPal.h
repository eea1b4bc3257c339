// frmProtPal.h - the protocol palette: the network protocols of the current design
// sheet, one line each, dragged onto devices, combined devices, collections or a
// selection to bind them. While no sheet offers protocols it waits, hidden, and looks
// again every 2000 ms.
#pragma once

#include "design/palettes/HelperWidget.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMimeData;
class QTreeWidget;

namespace controls {
class Timer;
}

namespace kvdesign {

class modProtocols;

struct ProtPalServices {
    std::function<bool()> inSelectState; // the interaction state is ST_Select
    std::function<void(const QString &)> showStatus;
    std::function<Qt::MouseButtons()> mouseButtons;             // QGuiApplication::mouseButtons
    std::function<std::unique_ptr<controls::Timer>()> newTimer; // controls::makeQtTimer
    // Runs the drag of these data to its end (a QDrag by default).
    std::function<void(QMimeData *)> runDrag;
    std::function<void(QWidget *)> focusOnNext; // F6
    std::function<void()> focusMainWindow;
};

class frmProtPal : public HelperWidget {
public:
    frmProtPal(modProtocols &protocols, ProtPalServices services, QWidget *parent = nullptr);
    ~frmProtPal() override;

    // The load's last steps: fills the list and shows the palette when it has one.
    void Form_Load();
    bool Populate_Tree();
    void protpal_ForceMaxDisplay();

    // The protocol id of the selected line; 0 for none.
    int ActiveSelectionID() const;
    // True while a drag from here is on ends it.
    void setObjDropped(bool dropped);
    bool booDragging() const { return m_dragging; }
    int intDragMessage() const { return m_dragMessage; }

    controls::Timer &tmrInitWait() { return *m_initWait; }
    controls::Timer &tmrChangeMessages() { return *m_changeMessages; }
    void tmrInitWait_Timer();
    void tmrChangeMessages_Timer();
    // A press on the list; True when it started a drag.
    bool cTVWProtocols_MouseDown(const QPoint &at, Qt::MouseButton button);

    // The rest of its load: its entry in the main window's helper windows (ObjHelper).
    void registerHelper(colHelperWindows &helpers) { m_entry.add(helpers, *this); }

    // --- HelperForm
    void setRolledUp(bool rolledUp) override;
    void Form_Resize() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int captionHeight() const;
    int treeHeight() const;
    void fitHeight();

    modProtocols &m_protocols;
    ProtPalServices m_services;
    std::unique_ptr<controls::Timer> m_initWait;
    std::unique_ptr<controls::Timer> m_changeMessages;
    bool m_dragging = false;
    int m_dragMessage = 0;
    int m_borderHeight = 0; // pixels: height less the client height, once shown
    int m_treeHeight = 0;

    QTreeWidget *cTVWProtocols;
};

} // namespace kvdesign
