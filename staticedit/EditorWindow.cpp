// EditorWindow.cpp - the card and device editor windows.
#include "staticedit/EditorWindow.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/MessageBox.h"
#include "foundation/PathText.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "staticedit/MDIPrice.h"
#include "staticedit/PriceDelegate.h"
#include "staticedit/ProgramState.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace kvstatic {

namespace {

// The editor menus and their texts; the fallback of a missing text is marked "(*)".
constexpr kv::Caption kEditorCaptions[] = {
    {"MnuFile", 71, "&File(*)"},
    {"MnuFileClose", 72, "&Close(*)"},
    {"MnuFileExit", 73, "E&xit (*)"},
    {"MnuFileOpen", 74, "&Open...(*)"},
    {"MnuFileSave", 75, "&Save Changes and Close(*)"},
    {"MnuHelp", 76, "&Help(*)"},
    {"MnuHelpHelp", 76, "&Help(*)"},
    {"MnuHelpAbout", 77, "&About(*)"},
    {"MnuWindow", 78, "&Window(*)"},
    {"MnuWindowArrange_0", 79, "&Cascade(*)"},
    {"MnuWindowArrange_1", 80, "Tile &Horizontally(*)"},
    {"MnuWindowArrange_2", 81, "Tile &Vertically(*)"},
    {"MnuWindowArrange_3", 82, "&Arrange Icons(*)"},
};

// Indexed by model column: Form_Load pairs entry c with text 92 + c, so the order here must follow
// the model's columns and the list needs an entry for each of them.
const char *const kColumnFallbacks[] = {"-Mfg Name", "-Part #",       "-Description",
                                        "-Price",    "-Alt Mfg Name", "-Alt Part #"};

// The action starts without text; its object name is what SetMenuCaptions later matches to give it
// one. The menu is the connection's context, so run cannot be called once the menu is gone.
QAction *addItem(QMenu *menu, const char *name, const std::function<void()> &run) {
    QAction *action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, menu, run);
    return action;
}

} // namespace

void SetMenuCaptions(QWidget &form) {
    kv::SetCaptions(form, kEditorCaptions);
}

// The path and description are read from the program state here, so the chooser's result must be
// in place before an editor is created. The constructor builds only the grid and the menus;
// Form_Load fills them.
EditorWindow::EditorWindow(const char *formName, TargetKind kind, MDIPrice *frame)
    : m_frame(frame),
      m_session(new EditorSession(kind, frame->program().strChosenPath, frame->program().strChosenDescription,
                                  frame->program(), this)) {
    setObjectName(QLatin1String(formName));
    // An accepted close deletes the window, so whoever keeps a pointer to it beyond that needs a
    // guarded one, as the frame does with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_session->model()->setObjectName(QStringLiteral("Data1"));

    Table1 = new QTableView(this);
    Table1->setObjectName(QStringLiteral("Table1"));
    // Kept as a member because flushPendingEdit asks it for the cell editor that is open and the
    // index it belongs to. The view does not take ownership through setItemDelegate.
    m_delegate = new PriceDelegate(frame->program().strAppTitle, Table1);
    Table1->setItemDelegate(m_delegate);
    Table1->setModel(m_session->model());
    Table1->verticalHeader()->hide();                                   // no record selectors
    Table1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // rows keep their height
    Table1->horizontalHeader()->setSectionsMovable(false);
    Table1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Table1->horizontalHeader()->setStretchLastSection(true);
    Table1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Table1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Table1->setTabKeyNavigation(true);
    Table1->setStyleSheet(QStringLiteral("QTableView { gridline-color: darkgray; }"));
    Table1->setFrameShape(QFrame::Panel);
    Table1->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // the grid fills the window
    layout->addWidget(Table1);

    connect(m_session->model(), &PriceTableModel::dataError, this, &EditorWindow::Table1_Error);
    connect(m_session, &EditorSession::focusGridRequested, Table1, [this] { Table1->setFocus(); });
    buildMenus();
}

// The menus are created without a menu bar: the frame fetches them through menus() and puts them
// into its own bar while this window is active.
void EditorWindow::buildMenus() {
    MnuFile = new QMenu(this);
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    addItem(MnuFile, "MnuFileOpen", [this] { m_frame->MnuFileOpen_Click(); });
    MnuFile->addSeparator();
    addItem(MnuFile, "MnuFileSave", [this] { MnuFileSave_Click(); });
    addItem(MnuFile, "MnuFileClose", [this] { MnuFileClose_Click(); });
    MnuFile->addSeparator();
    addItem(MnuFile, "MnuFileExit", [this] { m_frame->MnuFileExit_Click(); });

    MnuWindow = new QMenu(this);
    MnuWindow->setObjectName(QStringLiteral("MnuWindow"));
    // One index serves as name suffix and as argument: MnuWindowArrange_2 calls Arrange(2), which
    // tiles vertically. These four must stay the first items, because fillWindowMenu treats
    // everything from position 4 on as its own.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "MnuWindowArrange_" + QByteArray::number(i);
        addItem(MnuWindow, name.constData(), [this, i] { m_frame->Arrange(i); });
    }
    // Filled at each opening, since editors may have been opened, closed or activated since the
    // last one.
    connect(MnuWindow, &QMenu::aboutToShow, this, &EditorWindow::fillWindowMenu);

    MnuHelp = new QMenu(this);
    MnuHelp->setObjectName(QStringLiteral("MnuHelp"));
    addItem(MnuHelp, "MnuHelpHelp", [this] { m_frame->MnuHelpHelp_Click(); });
    addItem(MnuHelp, "MnuHelpAbout", [] { MDIPrice::MnuHelpAbout_Click(); });
}

void EditorWindow::fillWindowMenu() {
    // The Window menu lists the open editors below its four arrange items.
    const QList<QAction *> actions = MnuWindow->actions();
    // Position 4 onward holds the separator and window entries of the previous opening. The loop
    // walks a copy of the action list, so removing an action does not shift the positions still to
    // come.
    for (int i = 4; i < actions.size(); ++i) {
        MnuWindow->removeAction(actions[i]);
        // removeAction only detaches the action; without the deletion, old entries would pile up
        // as children of the menu with each opening.
        actions[i]->deleteLater();
    }
    MnuWindow->addSeparator();
    for (QMdiSubWindow *sub : m_frame->editorWindows()) {
        QAction *a = MnuWindow->addAction(kv::MenuTextAsWritten(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub->widget() == this);
        // With the subwindow as context, the connection ends when that window is destroyed, so an
        // old entry cannot activate a deleted window.
        connect(a, &QAction::triggered, sub, [this, sub] { m_frame->activate(sub); });
    }
}

QList<QMenu *> EditorWindow::menus() const {
    return {MnuFile, MnuWindow, MnuHelp};
}

// The fonts, column captions and title are set before the load, the column widths and menu
// captions only after it succeeds. On false the window is still open, and openChosenEditor closes
// it.
bool EditorWindow::Form_Load() {
    kv::ApplyDialogFont(*this, true);
    QString face;
    int size = 0;
    kv::GetSystemGuiFont(*this, face, size);
    QFont gridFont(face);
    // A size of zero or less is not a usable point size, so the font then keeps its default one.
    if (size > 0)
        gridFont.setPointSize(size);
    Table1->setFont(gridFont);
    QStringList captions;
    // Column 0 takes text 92, column 2 text 94 with "-Description" as its fallback.
    for (int c = 0; c < PriceTableModel::kColumnCount; ++c)
        captions << kv::LoadResText(92 + c, QString::fromUtf8(kColumnFallbacks[c]));
    m_session->model()->setColumnCaptions(captions);

    setWindowTitle(m_session->description());
    if (!m_session->load())
        return false;

    // The description is the widest column; the last one reaches the right edge.
    const int widths[] = {110, 110, 260, 90, 110};
    // The five widths add up to 680, more than the 600 the frame gives a new editor window, so the
    // grid begins wider than its window and scrolls sideways.
    for (int c = 0; c < 5; ++c)
        Table1->setColumnWidth(c, widths[c]);
    SetMenuCaptions(*this);
    return true;
}

// Reached through the model's dataError signal. m_flushing tells a refusal during
// flushPendingEdit, which the caller gets as an exception, from one during ordinary typing, which
// is shown here; otherwise the user would be told twice.
void EditorWindow::Table1_Error(int number, const QString &description) {
    if (m_flushing)
        return; // a save reports the refusal itself (text 65)
    kv::MsgBox(Text(70, {number, description}), kv::vbOKOnly, QString());
    // The grid closes the cell as it always does; the failed value was never taken, so
    // the row shows again what the working copy holds.
    Table1->viewport()->update();
}

// Writes the text of a cell still in editing to the model. With no open editor it does nothing;
// text the column does not accept raises TypeMismatch before the model is touched; a refusal by
// the model raises the model's last error.
void EditorWindow::flushPendingEdit() {
    QLineEdit *editor = m_delegate->openEditor();
    if (!editor)
        return;
    const QModelIndex index = m_delegate->openIndex();
    if (!PriceDelegate::acceptsText(index.column(), editor->text()))
        vb::raise(vb::Err::TypeMismatch);
    // The flag covers just the setData call and is cleared before the result is examined, so the
    // raise below cannot leave Table1_Error silenced.
    m_flushing = true;
    const bool written = m_session->model()->setData(index, editor->text());
    m_flushing = false;
    if (!written)
        vb::raise(m_session->model()->lastErrorNumber(), m_session->model()->lastErrorDescription());
    // Reached only once the text is in the model. After either raise above the editor stays open
    // with what the user typed.
    m_delegate->dropEditor();
}

// The session receives the flush as a callback and so decides when the open cell is written. The
// close comes after the wait pointer's scope and passes through closeEvent like any other,
// including its QueryUnload.
void EditorWindow::MnuFileSave_Click() {
    bool close = false;
    {
        const kv::WaitPointer busy;
        close = m_session->SaveAndClose([this] { flushPendingEdit(); });
    }
    if (close)
        m_frame->closeEditor(this);
}

void EditorWindow::MnuFileClose_Click() {
    m_frame->closeEditor(this);
}

// Decides whether the window may go. m_closed makes the question and the unload happen once, even
// if a further close event arrives after the first was accepted.
void EditorWindow::closeEvent(QCloseEvent *event) {
    if (!m_closed) {
        // A cell still being edited is written first, so that the question knows of it.
        try {
            // A refusal is dropped here because it leaves the cell open, and QueryUnload is handed
            // the same flush to meet it again.
            flushPendingEdit();
        } catch (const vb::VbError &) {
        }
        bool goOn = false;
        {
            const kv::WaitPointer busy;
            goOn = m_session->QueryUnload([this] { flushPendingEdit(); });
        }
        if (!goOn) {
            // Ignoring the event makes the subwindow's close() return false, which is how the
            // frame learns that its own exit must stop.
            event->ignore();
            return;
        }
        m_closed = true;
        m_session->unload(); // Form_Unload: the open flags of the target
    }
    event->accept();
}

} // namespace kvstatic
