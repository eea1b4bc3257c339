// MDIPrice.h - the frame window of the static field editor: the editor windows inside,
// the menus File and Help (an active editor's own menus replace them), the status strip,
// and the Open, Exit, Help and About commands every window shares.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace kvstatic {

class CardEditor;
class DeviceEditor;
class EditorWindow;
struct ProgramState;

class MDIPrice : public QMainWindow {
    Q_OBJECT
public:
    // The frame works with the program's state, which it hands to the chooser and the editors.
    explicit MDIPrice(ProgramState &program, QWidget *parent = nullptr);
    ProgramState &program() const { return m_program; }

    // MDIForm_Load: position, settings, captions and the first Open command. False when
    // the program ends at once (nothing was chosen); the frame is then not shown.
    bool MDIForm_Load();

    void MnuFileOpen_Click();
    void MnuFileExit_Click();
    void MnuHelpHelp_Click();
    static void MnuHelpAbout_Click();
    static QString AboutText();
    // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange icons.
    void Arrange(int index);

    QList<QMdiSubWindow *> editorWindows() const;
    void activate(QMdiSubWindow *sub);
    void closeEditor(EditorWindow *editor);

    // DeviceEditors: one slot per device editor ever opened; closed ones stay (empty).
    const QList<QPointer<DeviceEditor>> &DeviceEditors() const { return m_deviceEditors; }
    int intDeviceEditorCount() const { return int(m_deviceEditors.size()); }
    CardEditor *cardEditor() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override; // a restored frame lays out its status strip again

private:
    void SetFrameMenuCaptions();
    void StatusBox_Resize();
    void showMenusOf(QMdiSubWindow *sub);
    bool openChosenEditor();

    ProgramState &m_program;
    QWidget *Picture2;
    QMdiArea *m_mdiArea;
    QWidget *StatusBox;
    QLabel *StatusPanel;
    QLabel *ModePanel;
    QMenu *MnuFile, *MnuHelp;
    QList<QPointer<DeviceEditor>> m_deviceEditors;
    QPointer<CardEditor> m_cardEditor;
};

} // namespace kvstatic
