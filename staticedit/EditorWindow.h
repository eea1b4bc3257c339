// EditorWindow.h - the editor windows, children of the frame: the grid Table1 over the
// table of one target's working copy (the model stands for the data control Data1),
// with the menus File, Window and Help. CardEditor edits the device database's cards,
// DeviceEditor its devices or one palette's.
#pragma once

#include "staticedit/EditorSession.h"

#include <QWidget>

class QAction;
class QMenu;
class QTableView;

namespace kvstatic {

class MDIPrice;
class PriceDelegate;

class EditorWindow : public QWidget {
    Q_OBJECT
public:
    EditorWindow(const char *formName, TargetKind kind, MDIPrice *frame);

    // Form_Load: the working copy and the grid; false when the editor could not load
    // (the user has been told; the window is then closed by its creator).
    bool Form_Load();

    EditorSession *session() const { return m_session; }
    QTableView *grid() const { return Table1; }
    // The menus the frame shows while this window is active.
    QList<QMenu *> menus() const;

    // File > Save Changes and Close.
    void MnuFileSave_Click();
    void MnuFileClose_Click();

protected:
    void closeEvent(QCloseEvent *event) override; // Form_QueryUnload and Form_Unload

private:
    void Table1_Error(int number, const QString &description);
    void flushPendingEdit(); // raises vb::VbError when the open cell cannot be written
    void buildMenus();
    void fillWindowMenu();

    MDIPrice *m_frame;
    EditorSession *m_session;
    QTableView *Table1;
    PriceDelegate *m_delegate;
    QMenu *MnuFile, *MnuWindow, *MnuHelp;
    bool m_flushing = false;
    bool m_closed = false;
};

class CardEditor : public EditorWindow {
    Q_OBJECT
public:
    explicit CardEditor(MDIPrice *frame) : EditorWindow("CardEditor", TargetKind::DatabaseCards, frame) {}
};

class DeviceEditor : public EditorWindow {
    Q_OBJECT
public:
    DeviceEditor(TargetKind kind, MDIPrice *frame) : EditorWindow("DeviceEditor", kind, frame) {}
};

// PriceEditor.SetMenuCaptions: the captions of the editor menus, found on the window by name.
void SetMenuCaptions(QWidget &form);

} // namespace kvstatic
