/*
 * Shows the features, ports and sheet components of one subject on three tabs. Callers hand in a
 * screen object, a sheet window or both; these setters store the pointer and arm a short timer,
 * and refresh fills the tabs once the left button is up. A database row skips the timer and fills
 * the features at once. A click in the Components tree makes that object the sheet's active item
 * and asks for another refresh. Resizing has a timer of its own, which puts off the tab layout
 * while the left button is held.
 */
#include "design/palettes/frmQuickLook.h"

#include "design/model/ItemActual.h"
#include "design/model/cScreenObject.h"
#include "design/palettes/HelperCaption.h"
#include "design/palettes/HelperLayout.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Timer.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/win/ScreenTwips.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>

namespace kvdesign {

namespace {

// The item data role that keeps a node's tag; in the Components tree the tag is a position in the
// sheet's ScreenObjects, counted from 1.
constexpr int quickLookTagRole = Qt::UserRole;

// Fractions are cut off: at 15 twips to the pixel, 4200 twips give 280 pixels and 5200 give 346.
int quickLookPixelsX(double twips) {
    return int(twips / win::TwipsPerPixelX());
}
int quickLookPixelsY(double twips) {
    return int(twips / win::TwipsPerPixelY());
}

// Builds an item with all its descendants, not yet in a tree; the caller must add it to one, which
// then owns it. Children are visited before their parent is checked, so scrollTo lists descendants
// first, and where several nodes are marked as selected the last one visited wins.
QTreeWidgetItem *quickLookTreeItem(const QuickLookNode &node, QTreeWidgetItem *&selected,
                                   std::vector<QTreeWidgetItem *> &scrollTo) {
    auto *item = new QTreeWidgetItem(QStringList{node.text});
    item->setData(0, quickLookTagRole, node.tag);
    for (const QuickLookNode &child : node.children)
        item->addChild(quickLookTreeItem(child, selected, scrollTo));
    if (node.selected)
        selected = item;
    if (node.scrollTo)
        scrollTo.push_back(item);
    item->setExpanded(node.expanded);
    return item;
}

// Opens the parents of a node, as scrolling it into view does.
void quickLookOpenParents(QTreeWidgetItem *item) {
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
}

} // namespace

// Lines the window up with the main window's lower right corner. For a main window of 1000 x 700
// at 0,0 and a size of 280 x 346 on a larger screen, left is 720 and top 354. A main window whose
// bottom is at 300 would give -46, so top becomes 0.
QRect quickLookDefaultPlace(const QRect &mainWindow, const QSize &size, const QRect &screen) {
    const int left =
        std::min(mainWindow.x() + mainWindow.width(), screen.x() + screen.width()) - size.width();
    // The larger of the two: below the main window's bottom edge it would leave the screen.
    const int top = std::max(mainWindow.y() + mainWindow.height() - size.height(), 0);
    return keepHelperOnScreen(QRect(QPoint(left, top), size), screen);
}

frmQuickLook::frmQuickLook(QuickLookServices services, QWidget *parent)
    : HelperWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmQuickLook"));
    // Missing services that the code calls without a test are filled in here; the rest may stay
    // empty and are tested where they are used.
    if (!m_services.mouseButtons)
        m_services.mouseButtons = [] { return QGuiApplication::mouseButtons(); };
    if (!m_services.newTimer)
        m_services.newTimer = [] { return controls::makeQtTimer(); };
    if (!m_services.databaseDevice)
        m_services.databaseDevice = [](qint64 row) {
            return kvf::KVFramework::instance().DatabaseDevice(row);
        };
    m_delay = m_services.newTimer();
    m_resizeDelay = m_services.newTimer();
    m_delay->onTimeout = [this] {
        kv::RunTraced({u"FRMQUICKLOOK", u"+Delay_Timer"}, [this] { Delay_Timer(); });
    };
    m_resizeDelay->onTimeout = [this] {
        kv::RunTraced({u"FRMQUICKLOOK", u"+ResizeDelay_Timer"}, [this] { ResizeDelay_Timer(); });
    };

    Shape1 = m_entry.addCaption(*this, *this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    Background = new QScrollArea;
    Background->setObjectName(QStringLiteral("Background"));
    // The rows follow the view's width, so long values wrap instead of running out of sight; that
    // is why no horizontal scroll bar is needed.
    Background->setWidgetResizable(true);
    Background->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Background->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    DeviceDisplay = new QWidget;
    DeviceDisplay->setObjectName(QStringLiteral("DeviceDisplay"));
    auto *rows = new QGridLayout(DeviceDisplay);
    rows->setContentsMargins(0, 0, 0, 4);
    rows->setHorizontalSpacing(quickLookPixelsX(105));
    rows->setVerticalSpacing(1);
    int captionWidth = 0;
    for (int k = 0; k < quickLookRowCount; ++k) {
        const QString caption = kv::LoadResText(quickLookCaptionTexts()[k]);
        Label1[k] = new QLabel(caption, DeviceDisplay);
        Label1[k]->setObjectName(QStringLiteral("Label1_%1").arg(k + 1));
        Label1[k]->setTextFormat(Qt::PlainText);
        Label1[k]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The widest caption sets the width of the whole caption column, applied to each label
        // after the loop, when the maximum is known.
        captionWidth =
            std::max(captionWidth, fontMetrics().horizontalAdvance(kv::GetResString(3201, {caption})));
        Label2[k] = new QLabel(DeviceDisplay);
        Label2[k]->setObjectName(QStringLiteral("Label2_%1").arg(k + 1));
        // Values come from device data; as plain text, any markup characters in them appear as
        // they are.
        Label2[k]->setTextFormat(Qt::PlainText);
        Label2[k]->setWordWrap(true);
        Label2[k]->setAutoFillBackground(true);
        Label2[k]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QPalette p = Label2[k]->palette();
        if (k % 2 == 0) { // rows 1, 3, 5...
            // The pale yellow is fixed, so its text is fixed to black too; a palette with light
            // text would be unreadable on it. The other rows take both colours from the palette.
            p.setColor(QPalette::Window, QColor(255, 255, 128));
            p.setColor(QPalette::WindowText, Qt::black);
        } else {
            p.setColor(QPalette::Window, p.color(QPalette::Base));
            p.setColor(QPalette::WindowText, p.color(QPalette::Text));
        }
        Label2[k]->setPalette(p);
        rows->addWidget(Label1[k], k, 0);
        rows->addWidget(Label2[k], k, 1);
    }
    for (QLabel *caption : Label1)
        caption->setFixedWidth(captionWidth);
    // The empty row after the last one takes up spare height, which keeps the rows together at the
    // top.
    rows->setRowStretch(quickLookRowCount, 1);
    Background->setWidget(DeviceDisplay);
    tvwPortsList = new QTreeWidget;
    tvwPortsList->setObjectName(QStringLiteral("tvwPortsList"));
    tvwComponents = new QTreeWidget;
    tvwComponents->setObjectName(QStringLiteral("tvwComponents"));
    for (QTreeWidget *tree : {tvwPortsList, tvwComponents}) {
        tree->setHeaderHidden(true);
        tree->setUniformRowHeights(true);
    }
    // Other methods address the tabs by number: 0 features, 1 ports, 2 components. A change of
    // this order must be carried into each setCurrentIndex and setTabEnabled.
    SSTab1->addTab(Background, kv::LoadResText(3202));
    SSTab1->addTab(tvwPortsList, kv::LoadResText(3203));
    SSTab1->addTab(tvwComponents, kv::LoadResText(4076));
    SSTab1->setCurrentIndex(0);
    SSTab1->installEventFilter(this);
    connect(tvwComponents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        kv::RunTraced({u"FRMQUICKLOOK", u"+tvwComponents_NodeClick"},
                      [this, node] { tvwComponents_NodeClick(node); });
    });
    connect(tvwComponents, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        kv::RunTraced({u"FRMQUICKLOOK", u"+tvwComponents_DblClick"},
                      [this, node] { tvwComponents_DblClick(node); });
    });

    strCaption = kv::LoadResText(3789);
    Shape1->setText(strCaption);
    resize(quickLookPixelsX(4200), quickLookPixelsY(5200));
}

// Both callbacks hold this and must not run once destruction has begun.
frmQuickLook::~frmQuickLook() {
    m_delay->onTimeout = nullptr;
    m_resizeDelay->onTimeout = nullptr;
}

void frmQuickLook::placeWithoutSavedPosition(const QRect &screen) {
    // Without a main window to go by, the screen itself serves as the reference, which puts the
    // window in its lower right corner.
    const QRect main = m_services.mainWindowGeometry ? m_services.mainWindowGeometry() : screen;
    setGeometry(quickLookDefaultPlace(main, size(), screen));
}

// --- the subject

void frmQuickLook::setTabsEnabled(bool ports, bool components) {
    SSTab1->setTabEnabled(1, ports);
    SSTab1->setTabEnabled(2, components);
}

// The tabs are enabled even when the item is unchanged, because setDatabaseIndex may have disabled
// them since.
void frmQuickLook::setActiveDevice(cScreenObject *item) {
    setTabsEnabled(true, m_sheetWindow != nullptr);
    if (item == m_activeDevice)
        return;
    m_activeDevice = item;
    // The setters arm the same timer, so an item and a window set one after the other in one
    // handler are shown by a single refresh.
    m_delay->start(1);
}

void frmQuickLook::setSheetWindow(cSheetWindow *window) {
    // Nothing always refreshes; the same window does not.
    if (!window || window != m_sheetWindow)
        m_delay->start(1);
    // Storing the window after starting the timer is in time, since the timer can fire only when
    // control is back in the event loop.
    m_sheetWindow = window;
    SSTab1->setTabEnabled(2, window != nullptr);
}

void frmQuickLook::RefreshDisplay() {
    m_delay->start(1);
}

// With both subjects gone, the refresh that follows puts back the plain caption and empties the
// features and both trees.
void frmQuickLook::Reset() {
    m_activeDevice = nullptr;
    m_sheetWindow = nullptr;
    SSTab1->setTabEnabled(2, false);
    SSTab1->setCurrentIndex(0);
    m_delay->start(1);
}

// A database row has features but no ports and no place on a sheet, so the first tab is brought up
// before the other two are disabled.
void frmQuickLook::setDatabaseIndex(qint64 rowId) {
    SSTab1->setCurrentIndex(0);
    setTabsEnabled(false, false);
    const kvf::DatabaseDeviceRecord row = m_services.databaseDevice(rowId);
    Shape1->setText(strCaption);
    showFeatures(quickLookFeatures(row));
}

// --- the deferred refresh

void frmQuickLook::Delay_Timer() {
    if (m_services.mouseButtons() & Qt::LeftButton) {
        // Each round asks again after 1 ms, so a drag that passes over many items costs no rebuild
        // until the button is released.
        m_delay->start(1); // still dragging: wait for the button to come up
        return;
    }
    m_delay->stop();
    refresh();
}

// Fills the tabs for the current subject. The local guard objects do their work on leaving, in
// reverse order of declaration: for a device that is ports, then features, then components.
void frmQuickLook::refresh() {
    // A member that fails ends the refresh there; what was filled stays.
    struct ComponentsLast {
        frmQuickLook *form;
        int exceptions = std::uncaught_exceptions();
        ~ComponentsLast() {
            // An exception count higher than at the start means the scope is being left by an
            // error, and the Components tree then stays as it was. Each ordinary return, however
            // early, rebuilds it.
            if (std::uncaught_exceptions() == exceptions)
                form->showComponents();
        }
    } componentsLast{this};
    if (!m_activeDevice) {
        Shape1->setText(strCaption);
        showFeatures({});
        tvwPortsList->clear();
        return;
    }
    const ItemActual *actual = m_activeDevice->objActual();
    // Title, features and ports keep their former content here; the guard above still rebuilds the
    // components.
    if (!actual)
        return;
    const auto kind = actual->kind();
    if (kind == sotDevice || kind == sotAggie) {
        Shape1->setText(kv::GetResString(
            2504, {strCaption, actual->Member(QStringLiteral("deviceIdentifier")).toString()}));
        QStringList values;
        // Shows the values even when reading them fails halfway: if the fourth one throws after
        // three were added, those three appear and the other rows are blank. values is declared
        // first so that it outlives this guard.
        struct ShowValues {
            frmQuickLook *form;
            QStringList &values;
            ~ShowValues() { form->showFeatures(values); }
        } showValues{this, values};
        quickLookFeatures(*actual, values);
        std::vector<QuickLookNode> roots;
        // The same for the ports: an error while the tree is built still shows the roots gathered
        // so far, and the features already read are shown after them.
        struct ShowPorts {
            frmQuickLook *form;
            std::vector<QuickLookNode> &roots;
            ~ShowPorts() { form->showPorts(roots); }
        } showPorts{this, roots};
        quickLookPortsTree(*actual, roots);
        return;
    }
    if (kind == sotCollection) {
        // A collection is named by its sheet window's title, or by an empty name when it has no
        // window.
        const cSheetWindow *sub = sheetWindowOfCollection(*m_activeDevice);
        Shape1->setText(kv::GetResString(2504, {strCaption, sub ? sub->Title() : QString()}));
    } else {
        Shape1->setText(strCaption);
    }
    showFeatures({});
    tvwPortsList->clear();
    // Neither a collection nor the remaining kinds have features or ports to show, so the
    // Components tab comes to the front.
    SSTab1->setCurrentIndex(2);
}

// Writes all rows each time: rows beyond the end of the list are blanked, so an empty list clears
// the tab, and values beyond quickLookRowCount are ignored.
void frmQuickLook::showFeatures(const QStringList &values) {
    for (int k = 0; k < quickLookRowCount; ++k)
        Label2[k]->setText(k < values.size() ? values[k] : QString());
    layoutRows();
}

void frmQuickLook::showPorts(const std::vector<QuickLookNode> &roots) {
    // Painting is held back until the tree is complete, which avoids flicker and repeated layout.
    tvwPortsList->setUpdatesEnabled(false);
    tvwPortsList->clear();
    QTreeWidgetItem *selected = nullptr;
    std::vector<QTreeWidgetItem *> scrollTo;
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(roots.size()));
    for (const QuickLookNode &node : roots)
        items.append(quickLookTreeItem(node, selected, scrollTo));
    tvwPortsList->addTopLevelItems(items);
    // Expansion is kept by the tree's view, so parents can be opened only after the items have
    // been added.
    for (QTreeWidgetItem *item : scrollTo)
        quickLookOpenParents(item);
    tvwPortsList->setUpdatesEnabled(true);
    // Every marked node has its parents opened, but the view can rest on just one of them: the
    // last in the list.
    if (!scrollTo.empty())
        tvwPortsList->scrollToItem(scrollTo.back());
}

void frmQuickLook::showComponents() {
    tvwComponents->setUpdatesEnabled(false);
    tvwComponents->clear();
    // clear has deleted the items, so the remembered one would be a dangling pointer.
    m_selectedComponent = nullptr;
    if (m_sheetWindow) {
        std::vector<QTreeWidgetItem *> scrollTo;
        QTreeWidgetItem *selected = nullptr;
        const QuickLookNode root = quickLookComponentsTree(*m_sheetWindow, m_activeDevice);
        QTreeWidgetItem *rootItem = quickLookTreeItem(root, selected, scrollTo);
        tvwComponents->addTopLevelItem(rootItem);
        rootItem->setExpanded(true);
        if (selected) {
            // Setting the current item from code sends no itemClicked, so this doesn't lead back
            // into tvwComponents_NodeClick.
            tvwComponents->setCurrentItem(selected);
            m_selectedComponent = selected;
        }
    }
    tvwComponents->setUpdatesEnabled(true);
}

// --- the Components tree

void frmQuickLook::tvwComponents_NodeClick(QTreeWidgetItem *node) {
    // A click on the node already selected changes nothing, which spares a rebuild of all the
    // tabs.
    if (!m_sheetWindow || !node || node == m_selectedComponent)
        return;
    const int tag = node->data(0, quickLookTagRole).toInt();
    // Only tags from 1 to Count stand for an object: on a sheet with five, tags 1 to 5 are
    // accepted, while 0 or 6 just moves the remembered selection.
    if (tag > 0 && tag <= m_sheetWindow->ScreenObjects.Count()) {
        m_sheetWindow->setObjActiveItem(m_sheetWindow->ScreenObjects.Item(tag).get());
        // The refresh has to be the deferred one: it deletes all the nodes of this tree, including
        // the one whose click is being handled and which is stored below.
        RefreshDisplay();
    }
    m_selectedComponent = node;
}

void frmQuickLook::tvwComponents_DblClick(QTreeWidgetItem *node) {
    const int tag = node ? node->data(0, quickLookTagRole).toInt() : 0;
    if (!m_sheetWindow || tag <= 0 || tag > m_sheetWindow->ScreenObjects.Count())
        return;
    // An object with features brings up the first tab; a collection has none, so the Components
    // tab stays.
    if (m_sheetWindow->ScreenObjects.Item(tag)->intType() != sotCollection)
        SSTab1->setCurrentIndex(0);
}

// --- layout

void frmQuickLook::arrange_details() {
    if (m_services.mouseButtons() & Qt::LeftButton) {
        m_resizeDelay->start(250);
        return;
    }
    if (m_rolledUp)
        return;
    const int left = 2;
    // bottom() is the last row inside the caption: one at y 2 with height 20 ends at 21, so the
    // tabs start at 23. The lower limit of 0 below covers a window smaller than that.
    const int top = Shape1->geometry().bottom() + 2;
    SSTab1->setGeometry(left, top, std::max(0, width() - 2 * left), std::max(0, height() - top));
    layoutRows();
}

void frmQuickLook::layoutRows() {
    // The values take the width left of the scroll bar when it shows.
    DeviceDisplay->adjustSize();
}

void frmQuickLook::ResizeDelay_Timer() {
    // Stopped first, because arrange_details starts it again when the button is still down; the
    // other order would cancel that wait.
    m_resizeDelay->stop();
    arrange_details();
}

void frmQuickLook::Form_Resize() {
    // The caption is placed first since arrange_details measures from its bottom edge. It follows
    // the window at once, even while the tabs wait.
    Shape1->setGeometry(2, 2, std::max(0, width() - 4), Shape1->height());
    if (!m_rolledUp)
        arrange_details();
}

void frmQuickLook::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    kv::RunTraced({u"FRMQUICKLOOK", u"+Form_Resize"}, [this] { Form_Resize(); });
}

void frmQuickLook::setRolledUp(bool rolledUp) {
    // Besides saving work, this keeps a second roll-up from recording the rolled-up height as the
    // one to return to.
    if (rolledUp == m_rolledUp)
        return;
    // Set before any height changes, so the resize events they cause already see the new state and
    // leave hidden tabs alone.
    m_rolledUp = rolledUp;
    Shape1->setRolledUp(rolledUp);
    if (rolledUp) {
        // Must be read before setFixedHeight below shrinks the window to its caption.
        m_unrolledHeight = height();
        SSTab1->hide();
        setFixedHeight(Shape1->geometry().bottom() + 2);
    } else {
        // setFixedHeight set both limits to the rolled-up height; without lifting them the resize
        // below would have no effect.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        // A recorded height of 480 twips or less, 32 pixels at 15 twips each, is too small to be
        // used. The tabs then get at least 2400 twips: with tabs 100 pixels high starting at 23,
        // the height is 160 + 23 = 183.
        const int height = m_unrolledHeight > quickLookPixelsY(480)
                               ? m_unrolledHeight
                               : std::max(SSTab1->height(), quickLookPixelsY(2400)) + SSTab1->y();
        SSTab1->show();
        resize(width(), height);
    }
    Form_Resize();
}

// --- keys and mouse

void frmQuickLook::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F6) {
        if (m_services.focusOnNext)
            m_services.focusOnNext(this);
        return;
    }
    if (event->key() == Qt::Key_L && (event->modifiers() & Qt::ControlModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A window without a native handle, such as a child inside another window, can't be moved by the
// system, so the press has no effect there.
void frmQuickLook::mousePressEvent(QMouseEvent *event) {
    // A left press without Shift on the client area moves the window.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) && windowHandle())
        windowHandle()->startSystemMove();
}

bool frmQuickLook::eventFilter(QObject *watched, QEvent *event) {
    if (watched == SSTab1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // F6 and Ctrl+L are caught ahead of the tab widget, so they work the same whether the tabs
        // or the window itself receive the key.
        if (key->key() == Qt::Key_F6 ||
            (key->key() == Qt::Key_L && (key->modifiers() & Qt::ControlModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- unload

// Unrolled, out of the helper windows, its place kept; the focus goes on to the next
// helper window.
void frmQuickLook::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"FRMQUICKLOOK", u"+Form_Unload"}, [this] {
        // Unrolling comes before the timers are stopped, because its layout may start the resize
        // timer again.
        if (m_rolledUp)
            setRolledUp(false);
        // The subjects may go away once the window is closed, so the pointers are dropped and no
        // refresh is left pending.
        m_activeDevice = nullptr;
        m_sheetWindow = nullptr;
        m_selectedComponent = nullptr;
        m_delay->stop();
        m_resizeDelay->stop();
        m_entry.unloaded(*this, onUnload, m_services.focusOnNext);
    });
    event->accept();
}

} // namespace kvdesign
