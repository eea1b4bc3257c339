/*
 * Shows the device database as a tree that can be sorted, filtered and dragged from.
 * RefreshProductFamily reads the database into DeviceTreeNode values, turns them into tree items
 * and sets the caption to match; a new sort order or filter clause takes effect by going through
 * it again. Unfiltered and sorted by manufacturer, the tree starts with placeholders, and a
 * manufacturer's devices are read when it is first expanded. Mouse and key events arrive through
 * eventFilter, where a press on a childless node arms a drag and a later move starts it. The menus
 * belong to a shared host form, which has to be pointed at this window before a popup.
 */
#include "design/palettes/frmDvcDatabase.h"

#include "design/palettes/BusyDeviceDatabase.h"
#include "design/palettes/DeviceDatabaseTree.h"
#include "design/palettes/HelperCaption.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmDBFilter.h"
#include "design/palettes/frmPalMenu.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenPointer.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlDrag.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

constexpr int dvcTagRole = Qt::UserRole;      // a device node's ChassisID
constexpr int dvcTagsRole = Qt::UserRole + 1; // a lazy manufacturer node's tags
constexpr int dvcBusyRole = Qt::UserRole + 2; // true on the line that says the database was busy

// Copies a node and, by recursion, its children into tree items. The caller owns the returned item
// until it is added to the tree or to a parent.
QTreeWidgetItem *dvcTreeItem(const DeviceTreeNode &node) {
    auto *item = new QTreeWidgetItem(QStringList{node.text});
    // A zero id leaves the role unset, so isValid() can later tell a device from a group, a
    // placeholder or the busy line.
    if (node.chassisId)
        item->setData(0, dvcTagRole, node.chassisId);
    if (!node.tags.isEmpty())
        item->setData(0, dvcTagsRole, node.tags);
    if (node.busy)
        item->setData(0, dvcBusyRole, true);
    for (const DeviceTreeNode &child : node.children)
        item->addChild(dvcTreeItem(child));
    return item;
}

} // namespace

frmDvcDatabase::frmDvcDatabase(QString deviceDatabase, DvcDatabaseServices services, int index,
                               QWidget *parent)
    : HelperWidget(parent), intIndex(index), m_deviceDatabase(std::move(deviceDatabase)),
      m_services(std::move(services)) {
    // startDeviceDrag puts this name and the tree's into the drag data, so changing either changes
    // what a drop target receives.
    setObjectName(QStringLiteral("frmDvcDatabase"));
    Shape1 = m_entry.addCaption(*this, *this);
    cmdDockedName = new QPushButton(this);
    cmdDockedName->setObjectName(QStringLiteral("cmdDockedName"));
    cmdDockedName->hide();
    // MnuFindFilter_Click does its own tracing, so it needs no RunTraced here, unlike the other
    // handlers.
    connect(cmdDockedName, &QPushButton::clicked, this, [this] { MnuFindFilter_Click(); });
    auto *menuBar = new QHBoxLayout;
    menuBar->setContentsMargins(0, 0, 0, 0);
    menuBar->setSpacing(2);
    // The resource numbers run against the index: label 0 (File) takes 2234 and label 1 (View)
    // takes 2233.
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(kv::GetResString(i == 0 ? 2234 : 2233), this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->installEventFilter(this);
        menuBar->addWidget(Label1[i]);
    }
    menuBar->addStretch(1);
    msDvcDbase = new QTreeWidget(this);
    msDvcDbase->setObjectName(QStringLiteral("msDvcDbase"));
    msDvcDbase->setHeaderHidden(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(Shape1);
    layout->addWidget(cmdDockedName);
    layout->addLayout(menuBar);
    layout->addWidget(msDvcDbase, 1);
    // The grip stays out of the layout; resizeEvent places it by hand.
    m_grip = new QSizeGrip(this);
    m_grip->setObjectName(QStringLiteral("sizeGrip"));
    Shape1->onCaptionClick = [this](const QPoint &global) {
        kv::RunTraced({u"FRMDVCDATABASE", u"+lblCaption_MouseUp"}, [&] { lblCaption_MouseUp(global); });
    };
    setCaption(kv::GetResString(2235));
    objDBFilter.setParentForm(this);
    connect(msDvcDbase, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        kv::RunTraced({u"FRMDVCDATABASE", u"+msDvcDbase_Expand"}, [this, node] { msDvcDbase_Expand(node); });
    });
    connect(msDvcDbase, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        kv::RunTraced({u"FRMDVCDATABASE", u"+msDvcDbase_DblClick"},
                      [this, node] { msDvcDbase_DblClick(node); });
    });
    // Both objects are watched because mouse events go to the viewport while key presses go to the
    // tree itself.
    msDvcDbase->viewport()->installEventFilter(this);
    msDvcDbase->installEventFilter(this);
    resize(240, 360);
}

// Covers a window destroyed without being closed. After a normal close this is the second
// remove(), as closeEvent has already made one.
frmDvcDatabase::~frmDvcDatabase() {
    m_entry.remove();
}

void frmDvcDatabase::registerHelper(colHelperWindows &helpers) {
    if (const QScreen *screen = this->screen()) {
        // The area's left edge counts on a second screen: with left 1920, width 1280 and a frame
        // 240 wide, x becomes 2960. The height on the screen is kept. The move comes before
        // registration, so that the window is registered at its starting place.
        const QRect area = screen->availableGeometry();
        move(area.left() + area.width() - frameGeometry().width(), y());
    }
    m_entry.addNumbered(helpers, *this, intIndex);
}

// The strip and the docked button take turns being visible, so both carry the text and
// showDockedName need not copy it.
void frmDvcDatabase::setCaption(const QString &caption) {
    Shape1->setText(caption);
    cmdDockedName->setText(caption);
}

void frmDvcDatabase::showDockedName(bool docked) {
    Shape1->setVisible(!docked);
    cmdDockedName->setVisible(docked);
}

void frmDvcDatabase::setRolledUp(bool rolledUp) {
    // A second roll-up must stop here, or the strip's height would be saved as the height to
    // return to.
    if (rolledUp == m_rolledUp)
        return;
    m_rolledUp = rolledUp;
    for (QWidget *below : {static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1]),
                           static_cast<QWidget *>(msDvcDbase), static_cast<QWidget *>(m_grip)})
        below->setVisible(!rolledUp);
    // At 15 twips per pixel the limits below are 480 / 15 = 32 and 2400 / 15 = 160 pixels. A saved
    // height of 30 is then refused, and a tree 100 high that starts at y 40 gives a window of 160
    // + 40 = 200.
    const int ty = win::TwipsPerPixelY();
    if (rolledUp) {
        // Saved before the maximum is lowered, since lowering it already shrinks the window.
        m_unrolledHeight = height();
        // The 2 pixels are the layout's top and bottom margins of 1 each.
        const int strip = Shape1->height() + 2;
        setMaximumHeight(strip);
        resize(width(), strip);
    } else {
        // The limit has to go first, or the resize below would be held to the strip's height.
        setMaximumHeight(QWIDGETSIZE_MAX);
        // A height too small to be a window's (480 twips) gives way to a tree of 2400 twips.
        const int height = m_unrolledHeight > 480 / ty
                               ? m_unrolledHeight
                               : std::max(msDvcDbase->height(), 2400 / ty) + msDvcDbase->y();
        resize(width(), height);
    }
    Shape1->setRolledUp(rolledUp);
}

// Dereferences the menu host unchecked, so callers first make sure there is one. Items are both
// hidden and shown explicitly, so the result does not depend on how the menus were left by another
// window.
void frmDvcDatabase::prepareViewMenu(bool checkSortChoice) {
    frmPalMenu &menus = *m_services.menus;
    menus.host = this;
    for (const char *name : {"mnuViewDock(0)", "mnuViewDock(1)", "mnuviewsep1", "mnuViewFilter(1)"})
        menus.item(QLatin1String(name))->setVisible(false);
    for (const char *name : {"mnuViewSort", "mnuViewFilter(0)", "mnuviewsep0", "mnuViewSuggest"})
        menus.item(QLatin1String(name))->setVisible(true);
    // The wizard is offered only where the program has one.
    menus.item(QStringLiteral("mnuViewSuggest"))->setEnabled(bool(menus.services.showSuggestionWizard));
    // The item is found by its number in the name: intSortBy 1 checks mnuViewSortByChoice(1).
    if (checkSortChoice)
        menus.item(QStringLiteral("mnuViewSortByChoice(%1)").arg(intSortBy))->setChecked(true);
}

void frmDvcDatabase::Label1_MouseDown(int index) {
    if (!m_services.menus)
        return;
    frmPalMenu &menus = *m_services.menus;
    const QPoint at = Label1[index]->mapToGlobal(Label1[index]->rect().bottomLeft());
    // The File menu needs no View items prepared, so this branch skips prepareViewMenu and must
    // name the host itself.
    if (index == 0) {
        menus.host = this;
        menus.popup(*menus.mnuDBFile, at);
        return;
    }
    prepareViewMenu(true);
    menus.popup(*menus.mnuView, at);
}

void frmDvcDatabase::lblCaption_MouseUp(const QPoint &global) {
    if (!m_services.menus)
        return;
    frmPalMenu &menus = *m_services.menus;
    prepareViewMenu(false);
    // The main menu holds both File menus; the database one takes the place of the general one
    // here.
    menus.MnuFile->menuAction()->setVisible(false);
    menus.mnuDBFile->menuAction()->setVisible(true);
    // Half the menu's width is taken off to centre it under the pointer: a click at x 500 with a
    // menu 200 wide opens it at 400. The width is asked for after the items are shown or hidden,
    // as they affect it.
    menus.popup(*menus.MainMenu, global - QPoint(menus.MainMenu->sizeHint().width() / 2, 0));
}

void frmDvcDatabase::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // The outline is drawn one pixel short on the right and bottom because a one-pixel pen would
    // otherwise fall outside the window. The layout's margin of 1 keeps the children off the line.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmDvcDatabase::resizeEvent(QResizeEvent *event) {
    m_grip->resize(m_grip->sizeHint());
    // One pixel in from the corner leaves the border visible; raise() keeps the grip above the
    // tree, which fills the same corner.
    m_grip->move(width() - m_grip->width() - 1, height() - m_grip->height() - 1);
    m_grip->raise();
    QWidget::resizeEvent(event);
}

// Its query unload: unrolled, out of the helper windows and its collection; the main
// window takes the focus.
void frmDvcDatabase::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"FRMDVCDATABASE", u"+Form_QueryUnload"}, [this] {
        if (m_rolledUp)
            setRolledUp(false);
        // The host is fetched through the helper entry, so it must be taken before remove() drops
        // that entry.
        HelperHost *host = m_entry.helper() ? &m_entry.helper()->host() : nullptr;
        m_entry.remove();
        // The callback is emptied before it runs, so a close that happens again during it or later
        // does not call it twice.
        if (const auto unload = std::exchange(onUnload, {}))
            unload();
        if (host)
            host->focusMainWindow();
    });
    event->accept();
}

// A handled key is swallowed even when it has no effect, such as Minus on a device or with nothing
// selected. The remaining keys go on to the tree.
bool frmDvcDatabase::msDvcDbase_KeyDown(int key) {
    QTreeWidgetItem *node = msDvcDbase->currentItem();
    switch (key) {
    case Qt::Key_Alt:
        Label1_MouseDown(0);
        return true;
    case Qt::Key_F6:
        // There is no helper until registerHelper has run, and F6 then does nothing.
        if (cHelperWindow *helper = m_entry.helper())
            helper->host().focusOnNext(this);
        return true;
    case Qt::Key_Equal: // expanding fills a manufacturer as a click does
    case Qt::Key_Minus:
        if (node && node->childCount() > 0)
            node->setExpanded(key == Qt::Key_Equal);
        return true;
    default:
        return false;
    }
}

// The tree's own drag stays off: a press selects the node, and moving on with the left
// button drags the device by hand, as only this window knows when a drag may start.
bool frmDvcDatabase::eventFilter(QObject *watched, QEvent *event) {
    if (watched == msDvcDbase && event->type() == QEvent::KeyPress) {
        bool handled = false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        kv::RunTraced({u"FRMDVCDATABASE", u"+msDvcDbase_KeyDown"},
                      [&] { handled = msDvcDbase_KeyDown(key); });
        if (handled)
            return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == Label1[i] && event->type() == QEvent::MouseButtonPress) {
            kv::RunTraced({u"FRMDVCDATABASE", u"+Label1_MouseDown"}, [this, i] { Label1_MouseDown(i); });
            return true;
        }
    }
    // What follows concerns the viewport. A key press the tree's handler did not take also leaves
    // here.
    if (watched != msDvcDbase->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Cleared for whichever button is pressed, so a right press cannot leave an earlier left
        // press armed for dragging.
        m_pressed = false;
        bool accepted = true;
        if (mouse->button() == Qt::LeftButton)
            kv::RunTraced({u"FRMDVCDATABASE", u"+msDvcDbase_MouseDown"},
                          [&] { accepted = msDvcDbase_MouseDown(mouse->position().toPoint()); });
        if (!accepted)
            return true; // nothing else happens outside the select state
    } else if (event->type() == QEvent::MouseMove && m_pressed) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both axes: with a drag distance of 10, a press at (50, 50)
        // and a move to (56, 54) gives 6 + 4 = 10 and starts the drag. Shorter moves go on to the
        // tree.
        if ((mouse->position().toPoint() - m_pressedAt).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Disarmed before exec(), which runs its own event loop until the drop; one press thus
            // starts at most one drag.
            m_pressed = false;
            if (QMimeData *data = startDeviceDrag()) {
                auto *drag = new QDrag(this);
                drag->setMimeData(data);
                drag->exec(Qt::CopyAction);
                // Pairs with the startControlDrag inside startDeviceDrag and must wait until
                // exec() has returned, when the drop is over.
                controls::endControlDrag();
            }
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
    }
    return QWidget::eventFilter(watched, event);
}

// Selects the node under the pointer and arms a drag if it has no children. A press on empty space
// is accepted and leaves the selection alone. Without an inSelectState service nothing is refused.
bool frmDvcDatabase::msDvcDbase_MouseDown(const QPoint &at) {
    if (m_services.inSelectState && !m_services.inSelectState()) {
        if (m_services.showStatus)
            m_services.showStatus(kv::GetResString(2231));
        return false;
    }
    if (QTreeWidgetItem *node = msDvcDbase->itemAt(at)) {
        msDvcDbase->setCurrentItem(node);
        m_pressedAt = at;
        m_pressed = node->childCount() == 0;
        // The busy line and placeholders have no children either, but carry no id, so they are not
        // shown in the quick look.
        if (m_pressed && node->data(0, dvcTagRole).isValid() && m_services.showInQuickLook)
            m_services.showInQuickLook(node->data(0, dvcTagRole).toLongLong());
    }
    return true;
}

void frmDvcDatabase::RefreshProductFamily() {
    kv::RunTraced({u"FRMDVCDATABASE", u"+RefreshProductFamily"}, [this] {
        kv::WaitPointer hourglass;
        // Emptied before reading, so a failed read cannot leave rows of the previous filter or
        // sort order standing.
        msDvcDbase->clear();
        DeviceTreeFill fill;
        const bool lazy = isLazyDeviceTree(DBWhere, intSortBy);
        try {
            // The lambda opens the database itself and assigns fill as a whole, so running it
            // again leaves nothing over from an earlier attempt. The database is closed when the
            // lambda ends, before a message box can appear.
            if (!readAskingWhileBusy([&] {
                    dao::Database db = dao::OpenDeviceDatabaseToRead(m_deviceDatabase);
                    fill = lazy ? fillManufacturerTree(db)
                                : fillDeviceTree(db, DBWhere, intSortBy, m_services.showProgress);
                })) {
                // Not read: the tree says so rather than pass for an empty database.
                DeviceTreeNode busy;
                busy.text = kv::GetResString(4212);
                busy.busy = true;
                fill.roots = {busy};
                fill.status = kv::GetResString(4211);
            }
        } catch (const vb::VbError &) {
            fill.status = kv::GetResString(2224); // no database: nothing meets the criteria
        }
        if (fill.noRecords) {
            kv::DefaultPointerScope arrow;
            kv::MsgBox(kv::GetResString(3188));
        }
        for (const DeviceTreeNode &node : fill.roots)
            msDvcDbase->addTopLevelItem(dvcTreeItem(node));
        // Either source counts: DBWhere can be set from outside through setDBWhere while the
        // dialog's filter holds no criteria.
        const bool filtered = !DBWhere.isEmpty() || objDBFilter.Filtered();
        setCaption(kv::GetResString(filtered ? 2225 : 2227));
        if (m_services.showStatus)
            m_services.showStatus(fill.status);
        // The lazy fill is given no progress callback, so there is a bar to hide after the full
        // fill alone.
        if (!lazy && m_services.showProgress)
            m_services.showProgress(0);
    });
}

// The busy line stands in for a tree that was not read: a double-click on it reads again.
void frmDvcDatabase::msDvcDbase_DblClick(QTreeWidgetItem *node) {
    // The refresh clears the tree and deletes node with it, so node must not be used after the
    // call.
    if (node->data(0, dvcBusyRole).toBool())
        RefreshProductFamily();
}

void frmDvcDatabase::msDvcDbase_Expand(QTreeWidgetItem *node) {
    // A manufacturer still to be read has exactly one child, with blank text. Once filled, even a
    // manufacturer with a single device has a named child, so expanding it again reads nothing.
    if (intSortBy != 0 || node->childCount() != 1 || !node->child(0)->text(0).trimmed().isEmpty())
        return;
    fillManufacturer(node);
}

void frmDvcDatabase::fillManufacturer(QTreeWidgetItem *node) {
    DeviceTreeNode manufacturer;
    // The tags stored on the item are what manufacturerDeviceNodes gets to find the devices by, so
    // the node is rebuilt with them alone.
    manufacturer.tags = node->data(0, dvcTagsRole).toStringList();
    kv::WaitPointer hourglass;
    QList<DeviceTreeNode> devices;
    if (!readAskingWhileBusy([&] {
            dao::Database db = dao::OpenDeviceDatabaseToRead(m_deviceDatabase);
            devices = manufacturerDeviceNodes(db, manufacturer);
        })) {
        // Closed over its placeholder, so that opening it again reads again.
        node->setExpanded(false);
        if (m_services.showStatus)
            m_services.showStatus(kv::GetResString(4211));
        return;
    }
    if (devices.isEmpty()) {
        // The placeholder stays, so that the next expansion asks again.
        kv::DefaultPointerScope arrow;
        kv::MsgBox(kv::GetResString(3188));
        DeviceTreeNode none;
        none.text = kv::GetResString(4030);
        msDvcDbase->addTopLevelItem(dvcTreeItem(none));
        return;
    }
    // The placeholder becomes the first device instead of being removed, so the open node is never
    // without children. With three devices, the first goes here and the loop adds the other two.
    QTreeWidgetItem *placeholder = node->child(0);
    placeholder->setText(0, devices.first().text);
    placeholder->setData(0, dvcTagRole, devices.first().chassisId);
    for (qsizetype i = 1; i < devices.size(); ++i)
        node->addChild(dvcTreeItem(devices.at(i)));
    // Scrolling to the last child and then back to the manufacturer brings as many devices into
    // view as fit while the manufacturer stays visible.
    msDvcDbase->scrollToItem(node->child(node->childCount() - 1));
    msDvcDbase->scrollToItem(node);
}

void frmDvcDatabase::SortBy(int index) {
    // Choosing the order already in force does not read the database again.
    if (index == intSortBy)
        return;
    intSortBy = index;
    RefreshProductFamily();
}

void frmDvcDatabase::MnuFindFilter_Click() {
    kv::RunTraced({u"FRMDVCDATABASE", u"+MnuFindFilter_Click"}, [this] {
        // Marked clean before the dialog opens, so that Dirty() afterwards tells whether this
        // dialog changed the criteria. OK without a change keeps the tree as it is.
        objDBFilter.setClean(true);
        frmDBFilter dialog(m_deviceDatabase, this);
        dialog.setFilter(&objDBFilter);
        if (m_services.runFilterDialog)
            m_services.runFilterDialog(dialog);
        else
            dialog.exec();
        if (dialog.booReturn() && objDBFilter.Dirty()) {
            DBWhere = objDBFilter.whereClause();
            RefreshProductFamily();
        }
    });
}

QString frmDvcDatabase::selectedText() const {
    const QTreeWidgetItem *node = msDvcDbase->currentItem();
    return node ? node->text(0) : QString();
}

// Checks the select state again, since this is public and the state may have changed since the
// press. The caller takes over the returned data; eventFilter hands it to a QDrag.
QMimeData *frmDvcDatabase::startDeviceDrag() {
    if (m_services.inSelectState && !m_services.inSelectState()) {
        if (m_services.showStatus)
            m_services.showStatus(kv::GetResString(2231));
        return nullptr;
    }
    const QTreeWidgetItem *node = msDvcDbase->currentItem();
    // Groups are turned away by their children, the busy line and placeholders by their missing
    // id.
    if (!node || node->childCount() > 0 || !node->data(0, dvcTagRole).isValid())
        return nullptr;
    if (m_services.showStatus)
        m_services.showStatus(kv::GetResString(2230));
    return controls::startControlDrag(
        {objectName(), msDvcDbase->objectName(), node->data(0, dvcTagRole).toLongLong()});
}

} // namespace kvdesign
