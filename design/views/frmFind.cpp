/*
 * Lists the sheet files below a chosen folder as an outline and opens the one the user picks.
 * CmdGo_Click walks the folders into the outline, then narrows it by the device criteria if they
 * are switched on. The search runs on the window's own thread and lets events in through
 * letEventsRun, so clicks and closes can arrive in the middle of it; m_searching and m_cancel are
 * what such events check or set. The tree widget is only a picture of the outline, kept in step by
 * OutlineView.
 */
#include "design/views/frmFind.h"

#include "design/views/frmAttributeInput.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace kvdesign {

namespace {

// Pairs object names with resource string numbers. The names are those given by setObjectName in
// the constructor, so a control renamed there must be renamed here.
constexpr kv::Caption frmFindCaptions[] = {
    {"OpenSheet", 2362}, {"CmdExit", 2363},  {"CmdGo", 2364},   {"SearchAttribute", 2365},
    {"SSFrame2", 2366},  {"SSFrame1", 2367}, {"frmFind", 2368}, {"cmdCancel", 2177},
};

// Out-of-range pictures are clamped to the table: -1 gives the closed folder, 5 the file.
QIcon outlinePicture(int picture) {
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon,
                                              QStyle::SP_FileIcon};
    return QApplication::style()->standardIcon(pixmaps[qBound(0, picture, 2)]);
}

// How often a walk lets the user's events run: each run lays the whole outline out anew,
// which at every one of thousands of folders would cost more than the walk itself.
constexpr int eventsEveryMs = 40;

} // namespace

// Outline1 follows the outline. During a search it catches up only when the user's
// events run: a folder added and dropped in between never reaches the tree, and a tree
// that changed only at its end changes only there. The tree's own expanding and
// collapsing come back as the outline's events.
class frmFind::OutlineView : public SheetOutline::Observer {
public:
    // The icons are fetched once here, so that rebuilding thousands of rows need not ask the style
    // each time.
    OutlineView(SheetOutline &outline, QTreeWidget &tree) : m_outline(outline), m_tree(tree) {
        m_outline.setObserver(this);
        for (int picture = 0; picture < 3; ++picture)
            m_pictures[picture] = outlinePicture(picture);
    }
    // Unhooks itself from the outline, which therefore must still exist when the view is
    // destroyed.
    ~OutlineView() override { m_outline.setObserver(nullptr); }

    void outlineCleared() override { changedFrom(0); }
    void itemAdded(int index) override { changedFrom(index); }
    void itemRemoved(int index) override { changedFrom(index); }
    // A single row is redrawn in place only if the tree is in step with the outline. Otherwise the
    // row may not exist yet or may stand elsewhere, so it is left to the next rebuild.
    void itemChanged(int index) override {
        if (!m_deferred && m_changedFrom == noChange && index < m_items.size())
            show(index);
        else
            changedFrom(index);
    }

    // While deferred, the tree waits for catchUp.
    void setDeferred(bool deferred) {
        m_deferred = deferred;
        if (!deferred)
            catchUp();
    }
    // Rebuilds the tree from the first changed row to the end. With 8 nodes and a change noted at
    // 5, nodes 7, 6 and 5 are deleted and the outline's rows from 5 on are added; rows 0 to 4 keep
    // their nodes.
    void catchUp() {
        if (m_changedFrom == noChange)
            return;
        // Expanding a node from code raises the same signals as the user's click; the flag keeps
        // them from being written back to the outline.
        m_syncing = true;
        // Clearing the tree deletes its nodes, so the list only forgets its pointers; deleting
        // them again below would free them twice.
        if (m_changedFrom == 0) {
            m_tree.clear();
            m_items.clear();
        }
        // From the end, so that children go before their folder.
        while (m_items.size() > m_changedFrom)
            delete m_items.takeLast();
        for (int index = int(m_items.size()); index < m_outline.ListCount(); ++index)
            add(index);
        m_changedFrom = noChange;
        m_syncing = false;
    }

    // Gives -1 for a null node and for one not in the list; the event handlers rely on that.
    int indexOf(const QTreeWidgetItem *node) const { return node ? int(m_items.indexOf(node)) : -1; }
    bool syncing() const { return m_syncing; }

private:
    // The largest int, so that qMin in changedFrom lets any real index replace it.
    static constexpr int noChange = std::numeric_limits<int>::max();

    // Keeps the lowest index noted since the last catch-up: changes at 9, 4 and 7 leave 4.
    void changedFrom(int index) {
        m_changedFrom = qMin(m_changedFrom, index);
        if (!m_deferred)
            catchUp();
    }
    void add(int index) {
        const OutlineItem &item = m_outline.item(index);
        auto *node = new QTreeWidgetItem(QStringList(item.text));
        QTreeWidgetItem *parent = nullptr;
        // The parent is the nearest earlier row of a lower level. With levels 1, 2, 3, 2 the last
        // row passes over the 3 and the other 2 and lands under row 0. Rows must be added in
        // order, so that the parent's node already exists.
        for (int i = index - 1; item.level > 1 && i >= 0 && !parent; --i)
            if (m_outline.item(i).level < item.level)
                parent = m_items[i];
        if (parent)
            parent->addChild(node);
        else
            m_tree.addTopLevelItem(node);
        // show reads m_items[index], and a node can be expanded only once it is in a tree, so the
        // node is attached and appended before it is shown.
        m_items.append(node);
        show(index);
    }
    void show(int index) {
        const OutlineItem &item = m_outline.item(index);
        QTreeWidgetItem *node = m_items[index];
        // Restores the earlier value rather than false, since show also runs inside catchUp, where
        // the flag must hold until the rebuild ends.
        const bool wasSyncing = m_syncing;
        m_syncing = true;
        node->setIcon(0, m_pictures[qBound(0, item.picture, 2)]);
        node->setExpanded(item.expanded);
        m_syncing = wasSyncing;
    }

    SheetOutline &m_outline;
    QTreeWidget &m_tree;
    // Node i stands for outline row i. The tree owns the nodes.
    QList<QTreeWidgetItem *> m_items;
    QIcon m_pictures[3];
    int m_changedFrom = noChange;
    bool m_deferred = false;
    bool m_syncing = false;
};

frmFind::frmFind(Shell shell, QWidget *parent)
    // A dialog window, though modeless, stays above the main window that owns it.
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      folderReader(&m_diskReader), m_shell(std::move(shell)) {
    setObjectName(QStringLiteral("frmFind"));
    // An accepted close deletes the window, so a caller that owns it by other means must turn this
    // attribute off.
    setAttribute(Qt::WA_DeleteOnClose);
    SSFrame1 = new QGroupBox(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    Drive1 = new QComboBox(SSFrame1);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QListWidget(SSFrame1);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // Never shown, but its text is the file pattern that CmdGo_Click gives to the walk.
    Text1 = new QLineEdit(QStringLiteral("*.kds"), SSFrame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    auto *disk = new QVBoxLayout(SSFrame1);
    disk->addWidget(Drive1);
    disk->addWidget(Dir1);

    SSFrame2 = new QGroupBox(this);
    SSFrame2->setObjectName(QStringLiteral("SSFrame2"));
    Outline1 = new QTreeWidget(SSFrame2);
    Outline1->setObjectName(QStringLiteral("Outline1"));
    Outline1->setHeaderHidden(true);
    Outline1->setUniformRowHeights(true);
    (new QVBoxLayout(SSFrame2))->addWidget(Outline1);
    // Needs Outline1 to exist, and must exist itself before any search or tree signal uses it.
    m_view = std::make_unique<OutlineView>(outline, *Outline1);

    auto button = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CmdGo = button("CmdGo");
    CmdGo->setDefault(true);
    cmdCancel = button("cmdCancel");
    cmdCancel->hide();
    OpenSheet = button("OpenSheet");
    OpenSheet->setEnabled(false);
    SearchAttribute = button("SearchAttribute");
    CmdExit = button("CmdExit");
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {CmdGo, cmdCancel, OpenSheet, SearchAttribute})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CmdExit);
    auto *top = new QHBoxLayout;
    top->addWidget(SSFrame1, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSFrame2, 2);

    auto traced = [](const char16_t *name, auto body) {
        return [name, body] { kv::RunTraced({u"FILEFIND", name}, [&] { body(); }); };
    };
    connect(Drive1, &QComboBox::textActivated, this, [this](const QString &drive) {
        kv::RunTraced({u"FILEFIND", u"+Drive1_Change"}, [&] { Drive1_Change(drive); });
    });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        kv::RunTraced({u"FILEFIND", u"+Dir1_Change"}, [&] {
            // Row 0 is the open folder itself, shown with its path, so activating it does nothing.
            // The other rows are names relative to that folder.
            if (Dir1->row(item) > 0)
                Dir1_Change(QDir(m_folders.folder()).filePath(item->text()));
        });
    });
    connect(CmdGo, &QPushButton::clicked, this, traced(u"+CmdGo_Click", [this] { CmdGo_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this,
            traced(u"+CmdCancel_Click", [this] { CmdCancel_Click(); }));
    connect(CmdExit, &QPushButton::clicked, this, traced(u"+CmdExit_Click", [this] { CmdExit_Click(); }));
    connect(OpenSheet, &QPushButton::clicked, this,
            traced(u"+OpenSheet_Click", [this] { OpenSheet_Click(); }));
    connect(SearchAttribute, &QPushButton::clicked, this,
            traced(u"+SearchAttribute_Click", [this] { SearchAttribute_Click(); }));
    connect(Outline1, &QTreeWidget::itemClicked, this,
            traced(u"+Outline1_Click", [this] { Outline1_Click(); }));
    connect(Outline1, &QTreeWidget::itemDoubleClicked, this,
            traced(u"+Outline1_DblClick", [this] { OpenSheet_Click(); }));
    connect(Outline1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        if (!m_view->syncing())
            kv::RunTraced({u"FILEFIND", u"+Outline1_Expand"},
                          [&] { Outline1_Expand(m_view->indexOf(node)); });
    });
    connect(Outline1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        if (!m_view->syncing())
            kv::RunTraced({u"FILEFIND", u"+Outline1_Collapse"},
                          [&] { Outline1_Collapse(m_view->indexOf(node)); });
    });
    // Set before Form_Load, which already opens a first folder and may meet an error there.
    m_folders.onFolderError = [](int number) { vb::raise(number); };
    kv::RunTraced({u"FILEFIND", u"+Form_Load"}, [this] { Form_Load(); });
    kv::SetHelpKey(*this, kv::Help::Contents);
}

// Defined here, where OutlineView is a complete type, as the unique_ptr that holds it requires.
frmFind::~frmFind() = default;

void frmFind::Form_Load() {
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, frmFindCaptions);
    QStringList drives = m_folders.drives();
    // The home folder is the one opened at the start, so it is offered beside the drives unless
    // already listed.
    if (!drives.contains(QDir::homePath()))
        drives << QDir::homePath();
    Drive1->addItems(drives);
    resize(kv::TwipsSize(7200, 6600));
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOverMDI(this);
    criteria.booAttributeSearch = false;
    m_cancel = false;
    Dir1_Change(QDir::homePath());
}

void frmFind::Drive1_Change(const QString &drive) {
    // If the drive can't be changed to, the folder list stays as it is.
    if (m_folders.changeDrive(drive))
        Dir1_Change(m_folders.folder());
}

// Dir1 shows the folder it stands in, then ".." and the folder's subfolders.
void frmFind::Dir1_Change(const QString &folder) {
    // Comes first because the list and the drive box below are filled from the folder m_folders
    // then stands in.
    m_folders.openFolder(folder);
    Dir1->clear();
    auto *here = new QListWidgetItem(outlinePicture(outlineOpenFolder), m_folders.folder(), Dir1);
    QFont bold = here->font();
    bold.setBold(true);
    here->setFont(bold);
    for (const QString &name : m_folders.subfolders())
        new QListWidgetItem(outlinePicture(outlineClosedFolder), name, Dir1);
    // textActivated is raised only by the user's choice, so setting the text here does not lead
    // back to Drive1_Change.
    Drive1->setCurrentText(m_folders.drive());
}

// Switches the window between searching and idle. Turning the deferral off also brings the tree up
// to date. OpenSheet is disabled at the start but not enabled at the end: that waits for a click
// on a sheet file.
void frmFind::setSearchControls(bool running) {
    m_searching = running;
    m_view->setDeferred(running);
    for (QWidget *control : {static_cast<QWidget *>(CmdGo), static_cast<QWidget *>(Text1),
                             static_cast<QWidget *>(Drive1), static_cast<QWidget *>(Dir1),
                             static_cast<QWidget *>(CmdExit), static_cast<QWidget *>(SearchAttribute)})
        control->setEnabled(!running);
    if (running)
        OpenSheet->setEnabled(false);
    cmdCancel->setVisible(running);
}

void frmFind::CmdGo_Click() {
    setSearchControls(true);
    outline.Clear();
    Outline1->show();
    // Clears a cancel left over from the search before; otherwise that old flag would still stand
    // when this walk starts.
    m_cancel = false;
    {
        SheetFolderWalk walk(
            outline, *folderReader, [this] { letEventsRun(); }, m_cancel);
        walk.patterns = QStringList(Text1->text());
        walk.walk(m_folders.folder());
    }
    CleanOutline(outline);
    // A cancelled walk keeps what it has found so far but skips the criteria search.
    if (!m_cancel && criteria.booAttributeSearch) {
        search.SearchOutline(outline);
        CleanOutline(outline);
    }
    // Must come before close(), since closeEvent refuses to close while m_searching is set.
    setSearchControls(false);
    CmdGo->setFocus();
    // Stays last: an accepted close may delete this window.
    if (m_closeAfterSearch)
        close();
}

// With a shell hook, every call updates the tree and runs the hook. Without one, events run at
// most once in 40 ms: a call 39 ms after the last run returns at once, one after 40 ms goes
// through. The tree catches up first, so that the user sees and clicks on current rows.
void frmFind::letEventsRun() {
    if (m_shell.letEventsRun) {
        m_view->catchUp();
        m_shell.letEventsRun();
        return;
    }
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < eventsEveryMs)
        return;
    m_view->catchUp();
    QCoreApplication::processEvents();
    // Restarted after the events, so the time they took doesn't count towards the next interval.
    m_sinceEvents.restart();
}

void frmFind::CmdCancel_Click() {
    // Only sets the flag. The click arrives from inside the running search, which has to unwind by
    // itself.
    m_cancel = true;
}

void frmFind::CmdExit_Click() {
    close();
}

// A close during a search stops it; the window goes once the search has returned.
void frmFind::closeEvent(QCloseEvent *event) {
    // The search is still on the call stack and uses this window's members, so the close is
    // refused and CmdGo_Click repeats it at its end.
    if (m_searching) {
        m_cancel = true;
        m_closeAfterSearch = true;
        event->ignore();
        return;
    }
    kv::RunTraced({u"FILEFIND", u"+Form_Unload"}, [this] { kv::SaveFormPosition(*this); });
    event->accept();
}

void frmFind::SearchAttribute_Click() {
    // The dialog refers to the criteria member of this window and is also its child, so it can't
    // outlive them.
    execKept(m_attributeInput, [this] { return new frmAttributeInput(criteria, this); });
    if (m_shell.focusMainWindow)
        m_shell.focusMainWindow();
}

frmAttributeInput *frmFind::attributeInput() const {
    return m_attributeInput;
}

int frmFind::selectedIndex() const {
    return m_view->indexOf(Outline1->currentItem());
}

void frmFind::OpenSheet_Click() {
    const int index = selectedIndex();
    // Nothing opens in the middle of a walk, whose outline is still changing.
    if (index < 0 || m_searching || !outline.isSheetFile(index))
        return;
    {
        kv::WaitPointer wait;
        if (m_shell.openDesignSheet)
            m_shell.openDesignSheet(outline.sheetPath(index));
    }
    // Makes the 40 ms limit count as passed, so that pending events run now; the wait pointer's
    // block has already ended.
    m_sinceEvents.invalidate();
    letEventsRun();
}

void frmFind::Outline1_Click() {
    const int index = selectedIndex();
    // Folders and an empty choice leave the button disabled.
    OpenSheet->setEnabled(!m_searching && index >= 0 && outline.isSheetFile(index));
}

void frmFind::Outline1_Expand(int index) {
    if (index < 0)
        return;
    // The change comes back through itemChanged and expands a node already open; the syncing flag
    // ends the circle there.
    outline.setExpanded(index, true);
    outline.setPicture(index, outlineOpenFolder);
}

void frmFind::Outline1_Collapse(int index) {
    // Done for any collapse, even of an unknown node, since the chosen sheet may now be hidden; a
    // new click on a sheet enables the button again.
    OpenSheet->setEnabled(false);
    if (index < 0)
        return;
    outline.setExpanded(index, false);
    outline.setPicture(index, outlineClosedFolder);
}

} // namespace kvdesign
