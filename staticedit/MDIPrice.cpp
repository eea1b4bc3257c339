// MDIPrice.cpp - the frame window and its commands.
#include "staticedit/MDIPrice.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/common/kvcomm.h"
#include "staticedit/Chooser.h"
#include "staticedit/EditorWindow.h"
#include "staticedit/ProgramState.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kvstatic {

namespace {

// The frame's own menus; the fallback of a missing text is marked "(MDI)".
constexpr kv::Caption kFrameCaptions[] = {
    {"MnuFile", 71, "&File(MDI)"}, {"MnuFileExit", 73, "E&xit(MDI)"},  {"MnuFileOpen", 74, "&Open...(MDI)"},
    {"MnuHelp", 76, "&Help(MDI)"}, {"MnuHelpHelp", 76, "&Help(MDI2)"}, {"MnuHelpAbout", 77, "&About(MDI)"},
};

// Takes a separate context object, here the frame, whose lifetime bounds the connection.
QAction *addItem(QMenu *menu, const char *name, QObject *context, const std::function<void()> &run) {
    QAction *action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, context, run);
    return action;
}

} // namespace

// Builds the widgets and menus only. Captions, position and the first editor come with
// MDIForm_Load, which has to be called afterwards.
MDIPrice::MDIPrice(ProgramState &program, QWidget *parent) : QMainWindow(parent), m_program(program) {
    setObjectName(QStringLiteral("MDIPrice"));
    setWindowTitle(QStringLiteral("Kavolent Static Field Editor")); // never changes
    // A closed frame is hidden, not deleted, so MDIForm_Load can still ask isVisible() after the
    // Open command has closed it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture2 = new QWidget(centre); // the frame's drawing surface for font measurements
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFixedHeight(0);
    m_mdiArea = new QMdiArea(centre);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    StatusBox = new QWidget(centre);
    StatusBox->setObjectName(QStringLiteral("StatusBox"));
    StatusBox->setFixedHeight(22);
    StatusPanel = new QLabel(StatusBox);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    ModePanel = new QLabel(StatusBox);
    ModePanel->setObjectName(QStringLiteral("ModePanel"));
    for (QLabel *panel : {StatusPanel, ModePanel})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ModePanel->resize(120, 22);
    // The two panels are not in a layout; the filter catches the strip's resize events so that
    // StatusBox_Resize can place them by hand.
    StatusBox->installEventFilter(this);
    layout->addWidget(Picture2);
    layout->addWidget(m_mdiArea, 1);
    layout->addWidget(StatusBox);
    setCentralWidget(centre);

    MnuFile = new QMenu(this);
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    addItem(MnuFile, "MnuFileOpen", this, [this] { MnuFileOpen_Click(); });
    addItem(MnuFile, "MnuFileExit", this, [this] { MnuFileExit_Click(); });
    MnuHelp = new QMenu(this);
    MnuHelp->setObjectName(QStringLiteral("MnuHelp"));
    addItem(MnuHelp, "MnuHelpHelp", this, [this] { MnuHelpHelp_Click(); });
    addItem(MnuHelp, "MnuHelpAbout", this, [] { MnuHelpAbout_Click(); });
    showMenusOf(nullptr);
    // The signal carries null when no subwindow is active any more, which brings back the frame's
    // own menus.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MDIPrice::showMenusOf);
    kv::SetHelpKey(*this, kv::Help::StaticFieldEditor);
}

// Placement comes before the Open command because that command may show the frame. Only a choice
// in the chooser makes it visible, so visibility at the end serves as the result.
bool MDIPrice::MDIForm_Load() {
    kv::ApplyDialogFont(*this, true);
    // The frame starts at 640 x 400 pixels, where it was last, or centred.
    resize(640, 400);
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOnScreen(this);
    {
        const kv::WaitPointer busy; // the chooser comes up with the arrow
        kv::LoadAllSettings();
        SetFrameMenuCaptions();
    }
    MnuFileOpen_Click();
    return isVisible();
}

void MDIPrice::SetFrameMenuCaptions() {
    kv::SetCaptions(*this, kFrameCaptions);
}

void MDIPrice::showMenusOf(QMdiSubWindow *sub) {
    // An active editor's menu bar replaces the frame's, as in multiple-document programs.
    QList<QMenu *> menus{MnuFile, MnuHelp};
    // Without a subwindow, or with one that holds something other than an EditorWindow, the
    // frame's own menus stay selected.
    if (sub)
        if (auto *editor = qobject_cast<EditorWindow *>(sub->widget()))
            menus = editor->menus();
    // Clearing only takes the menus off the bar. They belong to the frame or to their editor and
    // can be added again at the next switch.
    menuBar()->clear();
    for (QMenu *menu : menus)
        menuBar()->addMenu(menu);
}

// Three outcomes: a choice opens an editor and shows the frame; no choice on the first call closes
// the frame; no choice on a later call changes nothing.
void MDIPrice::MnuFileOpen_Click() {
    {
        // A hidden frame cannot serve as the dialog's parent window, so at the start the chooser
        // stands alone.
        Chooser chooser(m_program, isVisible() ? this : nullptr);
        chooser.exec();
    }
    ProgramState &s = m_program;
    if (s.chosen) {
        const kv::WaitPointer busy; // until the new editor has loaded
        openChosenEditor();
        // The result of openChosenEditor is not looked at: the frame appears even when the load
        // failed, and the user can choose again from its File menu.
        show();
    } else if (!s.booOpenedOnce) {
        close(); // never shown, no other window: the program ends
    }
    s.booOpenedOnce = true;
}

// Creates the editor for the chosen kind, puts it into the area and loads it. Returns false when a
// card editor is already open or the load fails.
bool MDIPrice::openChosenEditor() {
    ProgramState &s = m_program;
    EditorWindow *editor = nullptr;
    if (s.chosenKind != TargetKind::DatabaseCards) {
        auto *device = new DeviceEditor(s.chosenKind, this);
        // The slot is taken before the load, so an editor that fails to load also counts in
        // intDeviceEditorCount; its pointer becomes null when the editor is deleted.
        m_deviceEditors.append(device);
        editor = device;
    } else {
        // The guarded pointer becomes null once the card editor is deleted, and a new one may then
        // be opened.
        if (m_cardEditor)
            return false; // the chooser allows one card editor only
        m_cardEditor = new CardEditor(this);
        editor = m_cardEditor;
    }
    // The editor needs its subwindow before Form_Load, because a failed load is undone by closing
    // that subwindow.
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(editor);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (!editor->Form_Load()) {
        // The editor has reported its failure; its close deletes the working copy.
        sub->close();
        return false;
    }
    sub->resize(600, 300);
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    return true;
}

CardEditor *MDIPrice::cardEditor() const {
    return m_cardEditor;
}

QList<QMdiSubWindow *> MDIPrice::editorWindows() const {
    return m_mdiArea->subWindowList();
}

void MDIPrice::activate(QMdiSubWindow *sub) {
    m_mdiArea->setActiveSubWindow(sub);
}

// Closes the subwindow around the editor, not the editor itself, so that no empty frame stays
// behind. The editor's closeEvent still runs and may refuse. An editor not found in the area is
// left alone.
void MDIPrice::closeEditor(EditorWindow *editor) {
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (sub->widget() == editor) {
            sub->close();
            return;
        }
}

void MDIPrice::Arrange(int index) {
    switch (index) {
    case 0:
        m_mdiArea->cascadeSubWindows();
        break;
    case 1:
    case 2: {
        // Side by side or one above the other, each window the full length of the area.
        const QList<QMdiSubWindow *> subs = m_mdiArea->subWindowList();
        const QRect area = m_mdiArea->viewport()->rect();
        const int n = int(subs.size());
        for (int i = 0; i < n; ++i) {
            // Multiplying before dividing spreads the rounding: with height 400 and three windows
            // the tops are 0, 133 and 266, each 133 high, leaving one pixel at the bottom. With no
            // windows the loop does not run, so n is never a zero divisor.
            if (index == 1)
                subs[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
            else
                subs[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
        }
        break;
    }
    default:
        m_mdiArea->tileSubWindows(); // minimised windows have no icon row here
        break;
    }
}

void MDIPrice::MnuFileExit_Click() {
    close();
}

// The editors are asked one after the other. When one refuses, those before it are already closed
// and stay closed, while the frame and the remaining editors stay open.
void MDIPrice::closeEvent(QCloseEvent *event) {
    // Every editor closes through its own question; one that stays stops the exit.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    // A frame that was never shown, as when the first chooser is cancelled, must not overwrite the
    // position stored earlier.
    if (isVisible())
        kv::SaveFormPosition(*this);
    event->accept();
}

void MDIPrice::MnuHelpHelp_Click() {
    kv::OpenHelp(kv::Help::StaticFieldEditor, this);
}

// Three lines joined by CR LF: text 50, then text 84 filled with the revision and followed by the
// program version in brackets, then text 85.
QString MDIPrice::AboutText() {
    const QString version =
        Text(84, {kvcomm::KVGetLastRev()}) + QStringLiteral(" (") + kv::programVersion() + QLatin1Char(')');
    return Text(50) + QStringLiteral("\r\n") + version + QStringLiteral("\r\n") + Text(85);
}

void MDIPrice::MnuHelpAbout_Click() {
    kv::MsgBox(AboutText(), kv::vbOKOnly, Text(67));
}

// The event is passed on after the layout, so the strip still handles its own resize.
bool MDIPrice::eventFilter(QObject *watched, QEvent *event) {
    if (watched == StatusBox && event->type() == QEvent::Resize)
        StatusBox_Resize();
    return QMainWindow::eventFilter(watched, event);
}

// Needed because StatusBox_Resize skips its work while the frame is minimised; the state change on
// restoring makes up for it.
void MDIPrice::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        StatusBox_Resize();
}

void MDIPrice::StatusBox_Resize() {
    if (isMinimized())
        return;
    const QRect inner = StatusBox->contentsRect();
    // ModePanel keeps its width at the right edge and StatusPanel gets the rest: in a strip 640
    // wide, ModePanel's 120 start at 520 and StatusPanel covers 0 to 520.
    ModePanel->setGeometry(inner.width() - ModePanel->width(), 0, ModePanel->width(), inner.height());
    StatusPanel->setGeometry(0, 0, inner.width() - ModePanel->width(), inner.height());
}

} // namespace kvstatic
