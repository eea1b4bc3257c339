/*
 * Keeps a tab strip above a stack of trees and hands both out to the designs as numbers, which the
 * designs store and pass back. A click on a tab goes from the tab's number to its tag, from the
 * tag to the design and from there to the design's tree, which is raised; the tree's current node
 * is then handled as if clicked and shows its sheet window. Both the tab and the tree must carry
 * the design's tag, or clicks on them do nothing. The tree in front is remembered, because rolling
 * the form up and down hides and shows only that one.
 */
#include "design/palettes/frmNavigator.h"

#include "design/palettes/HelperCaption.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTreeWidget>
#include <QWindow>

namespace kvdesign {

namespace {

// Each tree item carries its node number under this role, so a click can get from item to number;
// m_nodes leads the other way.
constexpr int navigatorNodeRole = Qt::UserRole;
// Name of the dynamic property that holds a tree's design tag, written by setTreeTag and read when
// a node is clicked.
const char *const navigatorTreeTag = "navigatorTreeTag";

} // namespace

// The strip's first tab is added before currentChanged is connected, so building the form does not
// run TabStrip1_Click.
frmNavigator::frmNavigator(SheetContext &sheets, NavigatorServices services, QWidget *parent)
    : HelperWidget(parent), m_sheets(sheets), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmNavigator"));
    Shape1 = m_entry.addCaption(*this, *this);
    Shape1->setText(kv::LoadResText(2965));
    m_tabStrip = new QTabBar(this);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setExpanding(false);
    m_tabStrip->addTab(QString()); // the tab the strip has from its design
    m_tabStrip->installEventFilter(this);
    connect(m_tabStrip, &QTabBar::currentChanged, this, [this] {
        kv::RunTraced({u"FRMNAVIGATOR", u"+TabStrip1_Click"}, [this] { TabStrip1_Click(); });
    });
    // The design-time template of the tree array: never loaded with a design.
    m_trees[0] = new QTreeWidget(this);
    m_trees[0]->setObjectName(QStringLiteral("TreeView1_0"));
    m_trees[0]->hide();
    // Sizes are given in twips: at 15 twips per pixel, 3000 by 3600 becomes 200 by 240 pixels.
    const int tx = win::TwipsPerPixelX();
    resize(3000 / tx, 3600 / win::TwipsPerPixelY());
}

frmNavigator::~frmNavigator() = default;

void frmNavigator::Form_Load() {
    for (const std::shared_ptr<cDesignSheet> &design : m_sheets.DesignSheets)
        design->Update_Navigator();
    if (m_services.focusMainWindow)
        m_services.focusMainWindow();
}

// Clears the numbers held by the designs and their windows but deletes no tree: the trees are
// children of this form and go with it.
void frmNavigator::Form_Unload() {
    for (const std::shared_ptr<cDesignSheet> &design : m_sheets.DesignSheets) {
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
            window->NavigatorNode = 0;
        design->NavigatorNode = 0;
        // The tab has to be released while the design still holds its number; once that is set to
        // 0, ReleaseTab would find nothing.
        ReleaseTab(design->NavigatorTab);
        design->NavigatorTab = 0;
        design->NavigatorTree = 0;
    }
}

// --- tabs

int frmNavigator::tabIndex(int tab) const {
    // A tab is found by the number in its tab data, since its position shifts when an earlier tab
    // is removed. The strip's own unused tab has no data and reads as 0, so 0 must not match.
    for (int i = 0; i < m_tabStrip->count(); ++i)
        if (tab && m_tabStrip->tabData(i).toInt() == tab)
            return i;
    return -1;
}

// Returns a new number on each call; numbers of released tabs are not used again, so an old one
// cannot reach a newer tab. The first call gives 1 and re-titles tab 0; a second gives 2 and
// inserts at min(2 - 1, 1) = 1, the end of the strip.
int frmNavigator::NextTab(const QString &title) {
    const int handle = ++m_nextTab;
    const int before = m_tabCount++;
    int index;
    if (before == 0 && m_tabStrip->count() > 0) {
        index = 0; // the first use re-titles the strip's own tab
        m_tabStrip->setTabText(0, title);
    } else if (before == 0) {
        // Reached when every tab has been released and the strip is empty.
        index = m_tabStrip->insertTab(0, title);
    } else {
        index = m_tabStrip->insertTab(std::min(m_tabCount - 1, m_tabStrip->count()), title);
    }
    m_tabStrip->setTabData(index, handle);
    m_tabTags.remove(handle);
    // Changing the current tab runs TabStrip1_Click at once, but the new number has no tag yet, so
    // nothing is raised or shown until the design has called setTabTag.
    m_tabStrip->setCurrentIndex(index);
    return handle;
}

// An unknown or already released number returns before the count is lowered, so releasing a tab
// twice counts once.
void frmNavigator::ReleaseTab(int tab) {
    const int index = tabIndex(tab);
    if (index < 0)
        return;
    m_tabTags.remove(tab);
    // Removing the current tab makes the strip choose another, which runs TabStrip1_Click for that
    // one during this call.
    m_tabStrip->removeTab(index);
    --m_tabCount;
}

void frmNavigator::setTabCaption(int tab, const QString &caption) {
    if (const int index = tabIndex(tab); index >= 0)
        m_tabStrip->setTabText(index, caption);
}

void frmNavigator::setTabTag(int tab, const QString &tag) {
    if (tabIndex(tab) >= 0)
        m_tabTags.insert(tab, tag);
}

void frmNavigator::SelectTab(int tab) {
    if (const int index = tabIndex(tab); index >= 0)
        m_tabStrip->setCurrentIndex(index);
}

std::shared_ptr<cDesignSheet> frmNavigator::designOfTag(const QString &tag) const {
    return m_sheets.DesignSheets.Find(tag).value_or(nullptr);
}

void frmNavigator::TabStrip1_Click() {
    try {
        const int index = m_tabStrip->currentIndex();
        // With no tab left the index is -1 and the empty tag ends the click.
        const QString tag = index < 0 ? QString() : m_tabTags.value(m_tabStrip->tabData(index).toInt());
        if (tag.isEmpty())
            return;
        const std::shared_ptr<cDesignSheet> design = designOfTag(tag);
        QTreeWidget *tree = design ? TreeView1(design->NavigatorTree) : nullptr;
        // While booResetting is set, a change of tab neither raises a tree nor shows a window.
        if (!tree || m_resetting)
            return;
        BringTreeToFront(design->NavigatorTree);
        // The current item may be null when nothing in the tree was selected; TreeView1_NodeClick
        // ignores that.
        TreeView1_NodeClick(design->NavigatorTree, tree->currentItem());
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error in navigator.tabstrip1_click -- %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
    }
}

// --- trees

QTreeWidget *frmNavigator::TreeView1(int index) const {
    // Index 0 is the hidden template, so it yields nullptr like an index out of range; callers can
    // pass a design's 0 for "no tree" unchecked.
    return index >= 1 && index <= treeCount ? m_trees[size_t(index)] : nullptr;
}

QTreeWidget *frmNavigator::frontTree() const {
    return m_front;
}

// Takes the lowest free place, so an index given back by UnloadTree is used again. The tree starts
// hidden, until ShowTree.
int frmNavigator::NewTree() {
    for (int index = 1; index <= treeCount; ++index) {
        if (m_trees[size_t(index)])
            continue;
        auto *tree = new QTreeWidget(this);
        tree->setObjectName(QStringLiteral("TreeView1_%1").arg(index));
        tree->setHeaderHidden(true);
        tree->setUniformRowHeights(true);
        // Mouse events of an item view arrive at its viewport, keys and focus at the tree itself,
        // so the filter is needed on both.
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
        connect(tree, &QTreeWidget::itemClicked, this, [this, index](QTreeWidgetItem *item) {
            kv::RunTraced({u"FRMNAVIGATOR", u"+TreeView1_NodeClick"},
                          [&] { TreeView1_NodeClick(index, item); });
        });
        m_trees[size_t(index)] = tree;
        placeTree(tree);
        tree->hide();
        return index;
    }
    return 0; // a hundred designs already have a tree
}

void frmNavigator::UnloadTree(int index) {
    QTreeWidget *tree = TreeView1(index);
    if (!tree)
        return;
    // The numbers go first: deleting the tree deletes its items, and the test reads treeWidget()
    // from each of them.
    for (auto it = m_nodes.begin(); it != m_nodes.end();)
        it = it.value()->treeWidget() == tree ? m_nodes.erase(it) : std::next(it);
    // Otherwise rolling the form up or down would use a deleted tree.
    if (m_front == tree)
        m_front = nullptr;
    m_trees[size_t(index)] = nullptr;
    delete tree;
}

void frmNavigator::setTreeTag(int index, const QString &tag) {
    if (QTreeWidget *tree = TreeView1(index))
        tree->setProperty(navigatorTreeTag, tag);
}

void frmNavigator::ShowTree(int index) {
    // While the form is rolled up the tree stays hidden.
    if (QTreeWidget *tree = TreeView1(index))
        tree->setVisible(!m_rolledUp);
}

void frmNavigator::BringTreeToFront(int index) {
    if (QTreeWidget *tree = TreeView1(index)) {
        tree->raise();
        m_front = tree;
    }
}

void frmNavigator::ClearTree(int index) {
    QTreeWidget *tree = TreeView1(index);
    if (!tree)
        return;
    // As in UnloadTree, the numbers must be dropped while the items still exist. The tree itself
    // keeps its index, its tag and its place in front.
    for (auto it = m_nodes.begin(); it != m_nodes.end();)
        it = it.value()->treeWidget() == tree ? m_nodes.erase(it) : std::next(it);
    tree->clear();
}

QTreeWidgetItem *frmNavigator::node(int handle) const {
    return handle ? m_nodes.value(handle) : nullptr;
}

// A parent of 0, or one no longer known, makes a top-level node. Node numbers run on across all
// trees, so one number identifies a node without its tree.
int frmNavigator::AddNode(int index, int parent, const QString &text) {
    QTreeWidget *tree = TreeView1(index);
    if (!tree)
        return 0; // a design without a tree shows no nodes
    QTreeWidgetItem *above = node(parent);
    auto *item =
        above ? new QTreeWidgetItem(above, QStringList{text}) : new QTreeWidgetItem(tree, QStringList{text});
    const int handle = ++m_nextNode;
    item->setData(0, navigatorNodeRole, handle);
    m_nodes.insert(handle, item);
    return handle;
}

// Expands every ancestor but not the node itself; the tree index is not needed.
void frmNavigator::EnsureVisible(int, int handle) {
    if (QTreeWidgetItem *item = node(handle))
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
}

void frmNavigator::SelectNode(int index, int handle) {
    QTreeWidget *tree = TreeView1(index);
    QTreeWidgetItem *item = node(handle);
    // An item of another tree is refused. Setting the current item does not emit itemClicked, so
    // no window is brought forward by this.
    if (tree && item && item->treeWidget() == tree)
        tree->setCurrentItem(item);
}

void frmNavigator::TreeView1_NodeClick(int index, QTreeWidgetItem *item) {
    QTreeWidget *tree = TreeView1(index);
    if (!tree || !item)
        return;
    if (!item->parent()) {
        // The design itself: its top level is selected, not shown.
        if (item->childCount() > 0)
            tree->setCurrentItem(item->child(0));
        return;
    }
    const std::shared_ptr<cDesignSheet> design = designOfTag(tree->property(navigatorTreeTag).toString());
    if (!design)
        return;
    const int handle = item->data(0, navigatorNodeRole).toInt();
    // The click is matched by number against the design's windows; a node that belongs to none of
    // them does nothing.
    for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
        if (window->NavigatorNode == handle) {
            window->Show();
            return;
        }
}

// --- layout

void frmNavigator::placeTree(QTreeWidget *tree) {
    const int left = m_tabStrip->x();
    // QRect::bottom() is the last row inside the strip, so the tree starts one below it.
    const int top = m_tabStrip->geometry().bottom() + 1;
    tree->setGeometry(left, top, std::max(0, width() - left), std::max(0, height() - top));
}

// The strip is placed before the trees because placeTree reads its position. Rolled up, only the
// caption follows the width.
void frmNavigator::Form_Resize() {
    Shape1->setGeometry(2, 2, std::max(0, width() - 4), Shape1->height());
    if (m_rolledUp)
        return;
    const int left = 2;
    m_tabStrip->setGeometry(left, Shape1->geometry().bottom() + 2, std::max(0, width() - 2 * left),
                            m_tabStrip->sizeHint().height());
    for (int index = 1; index <= treeCount; ++index)
        if (QTreeWidget *tree = m_trees[size_t(index)])
            placeTree(tree);
}

void frmNavigator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmNavigator::setRolledUp(bool rolledUp) {
    if (rolledUp == m_rolledUp)
        return;
    // Set before the height changes, so that a Form_Resize caused by it already leaves the strip
    // and trees alone.
    m_rolledUp = rolledUp;
    Shape1->setRolledUp(rolledUp);
    if (rolledUp) {
        // Has to be read before setFixedHeight shrinks the form.
        m_unrolledHeight = height();
        m_tabStrip->hide();
        if (m_front)
            m_front->hide();
        setFixedHeight(Shape1->geometry().bottom() + 2);
        return;
    }
    // setFixedHeight set both limits; unless they are lifted, the resize below could not restore
    // the height.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    m_tabStrip->show();
    if (m_front)
        m_front->show();
    const int ty = win::TwipsPerPixelY();
    // A remembered height of 480 twips or less (32 pixels at 15 per pixel) is too small to use;
    // the form then gets at least 2400 twips, 160 pixels, below the top of the strip.
    resize(width(), m_unrolledHeight > 480 / ty
                        ? m_unrolledHeight
                        : std::max(m_tabStrip->height(), 2400 / ty) + m_tabStrip->y());
    Form_Resize();
}

// --- keys and mouse

void frmNavigator::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F6 && m_services.focusOnNext) {
        m_services.focusOnNext(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmNavigator::mousePressEvent(QMouseEvent *event) {
    // Lets the user drag the form by its surface. A form without a native window yet has no
    // windowHandle and is left alone.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) && windowHandle())
        windowHandle()->startSystemMove();
}

bool frmNavigator::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    // F6 is taken here, before the strip or tree sees it, so it works wherever the focus is in the
    // form.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        m_services.showMainWindow)
        m_services.showMainWindow();
    // The cast leaves out the tab strip and the viewports: just a tree gives its focus away.
    if (type == QEvent::FocusIn && qobject_cast<QTreeWidget *>(watched) && m_services.focusMainWindow)
        m_services.focusMainWindow();
    return QWidget::eventFilter(watched, event);
}

// --- unload

// Unrolled, out of the helper windows, its place kept; the focus goes on to the next
// helper window.
void frmNavigator::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"FRMNAVIGATOR", u"+Form_Unload"}, [this] {
        // Unrolling comes first, so the form has its full height again when its entry is unloaded.
        if (m_rolledUp)
            setRolledUp(false);
        Form_Unload();
        m_entry.unloaded(*this, onUnload, m_services.focusOnNext);
    });
    event->accept();
}

} // namespace kvdesign
