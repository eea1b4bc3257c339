/*
 * Runs a tool window that shows a palette of devices and turns mouse, drag and key events into
 * actions on the cDevicePalette it owns. Events of the viewport pass through eventFilter to
 * viewportEvent, which converts the point to twips of the contents, finds the item there and calls
 * the handler for that item or for empty space. ActiveDevice carries the chosen item from those
 * handlers to the menu actions and DeleteCurrentDevice. The menus are shared with other windows,
 * so host has to be this window before a menu opens or a menu handler is called. Closing settles
 * the save question first, then closes the sheet, and only then takes the window out of the helper
 * windows.
 */
#include "design/palettes/frmPalette.h"

#include "design/model/ItemActual.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/palettes/HelperCaption.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmPalMenu.h"
#include "design/sheet/SheetNeighbours.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Fonts.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/common/Identity.h"
#include "platform/controls/ControlDrag.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

constexpr int kPaletteWidthTwips = 2400; // two cells and their margins; the window keeps it

// The dock button's picture: a window drawn into the left edge of a frame.
QPixmap dockPicture() {
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // With a one pixel pen, a rectangle 12 wide and 12 high covers 13 by 13 pixels, so the outline
    // just fills the pixmap. The fill below then takes columns 1 to 4 and rows 1 to 11, inside the
    // outline.
    p.drawRect(0, 0, 12, 12);
    p.fillRect(1, 1, 4, 11, Qt::darkGray);
    return pixmap;
}

std::optional<QString> showFileDialog(const SaveAsRequest &request, bool open, QWidget *owner) {
    // While questions are answered by a script (tests, scripted sessions) no dialog
    // opens: the file dialog counts as cancelled.
    if (kv::answerProvider())
        return std::nullopt;
    // The request is const, so a copy carries the one difference between the two uses: opening
    // demands an existing file, saving does not.
    SaveAsRequest asked = request;
    asked.mustExist = open;
    return SaveAsDialog().chooseFile(asked, owner);
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. m_drops
// uses both *m_palette and m_services.drops, so those two must be declared before it. The services
// parameter is moved from, which is why the body reads m_services.
frmPalette::frmPalette(PaletteContext &context, frmPalMenu &menus, PaletteFormServices services, int index,
                       QWidget *parent)
    : HelperWidget(parent), m_context(context), m_menus(menus), m_services(std::move(services)),
      m_index(index), m_palette(std::make_unique<cDevicePalette>(context)),
      m_drops(*m_palette, m_services.drops) {
    setObjectName(QStringLiteral("frmPalette"));
    // A caller may supply its own dialog. Filling the gap here lets ShowSave and ShowOpen call the
    // function without testing it.
    if (!m_services.fileDialog)
        m_services.fileDialog = showFileDialog;
    kv::ApplyDialogFont(*this, true);
    m_palette->setPaletteForm(this);

    Shape1 = m_entry.addCaption(*this, *this);
    Shape1->setText(kv::GetResString(2327));
    Shape1->onCaptionClick = [this](const QPoint &global) {
        kv::RunTraced({u"DVCPAL", u"+lblCaption_MouseUp"}, [&] { lblCaption_MouseUp(global); });
    };
    imgDock = new QLabel(this);
    imgDock->setObjectName(QStringLiteral("imgDock"));
    imgDock->setPixmap(dockPicture());
    imgDock->installEventFilter(this);
    cmdDockedName = new QPushButton(this);
    cmdDockedName->setObjectName(QStringLiteral("cmdDockedName"));
    cmdDockedName->setStyleSheet(QStringLiteral("background-color: #00c000;"));
    cmdDockedName->hide();
    connect(cmdDockedName, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"DVCPAL", u"+cmdDockedName_Click"}, [this] {
            // The open handler acts on the menus' host, so this window must be set first;
            // otherwise the file could be loaded into the window that last used the menus.
            m_menus.host = this;
            m_menus.mnuFileOpen_Click();
        });
    });
    auto *menuBar = new QHBoxLayout;
    menuBar->setContentsMargins(0, 0, 0, 0);
    menuBar->setSpacing(2);
    for (int i = 0; i < 2; ++i) {
        // The index decides the menu later: Label1_Menu opens the file menu for 0 and the view
        // menu for 1.
        Label1[i] = new QLabel(kv::GetResString(i == 0 ? 2326 : 2325), this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->installEventFilter(this);
        menuBar->addWidget(Label1[i]);
    }
    menuBar->addStretch(1);

    vsViewPort1 = new controls::ViewPort(scene(), this);
    vsViewPort1->setObjectName(QStringLiteral("vsViewPort1"));
    vsViewPort1->view()->setAcceptDrops(true);
    vsViewPort1->view()->viewport()->setAcceptDrops(true);
    // Qt delivers the mouse and drag events of a scroll area to its viewport, but the keys to the
    // view that has the focus. Both are therefore filtered.
    vsViewPort1->view()->viewport()->installEventFilter(this);
    vsViewPort1->view()->installEventFilter(this);
    // Scrolling moves the contents instead of the view: a ScrollTop of 600 puts their top at -600.
    // viewportEvent subtracts that position again, so a point 100 twips down the view is found at
    // 700 in the contents.
    connect(vsViewPort1, &controls::ViewPort::Scroll, this,
            [this] { picContents()->setTop(-vsViewPort1->ScrollTop()); });

    auto *caption = new QHBoxLayout;
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(2);
    caption->addWidget(imgDock);
    caption->addWidget(Shape1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addLayout(caption);
    layout->addWidget(cmdDockedName);
    layout->addLayout(menuBar);
    layout->addWidget(vsViewPort1, 1);

    // Sizes are kept in twips and divided by the screen's twips per pixel. At 15 twips per pixel,
    // 2400 gives a width of 160 pixels and the 4200 below a height of 280.
    setFixedWidth(kPaletteWidthTwips / win::TwipsPerPixelX());
    resize(width(), 4200 / win::TwipsPerPixelY());
    setContentsHeight(cDevicePalette::contentsHeightFor(1));
    contentsResized();
}

frmPalette::~frmPalette() {
    // After an ordinary close the entry has already been removed by closeEvent; this call serves a
    // window that is destroyed without being closed.
    m_entry.remove();
    m_palette.reset(); // its items' controls belong to this window's contents
}

void frmPalette::registerHelper(colHelperWindows &helpers) {
    m_entry.addNumbered(helpers, *this, m_index).setNoMove(false);
}

bool frmPalette::isDocked() const {
    // Before registerHelper, and again once the entry is removed, there may be no helper; the
    // window then counts as floating.
    const cHelperWindow *helper = m_entry.helper();
    return helper && helper->booDocked;
}

QString frmPalette::layoutTail() const {
    return m_palette->strFileName();
}

// --- what the palette asks of its window

void frmPalette::showCaption(const QString &caption) {
    // Both texts are kept up to date because showDockedName shows just one of the two controls,
    // and docking can switch between them without a new caption.
    Shape1->setText(caption);
    cmdDockedName->setText(caption);
}

void frmPalette::Refresh() {
    // repaint draws at once instead of waiting for the event loop, but does nothing while
    // setDrawingLocked has switched updates off.
    vsViewPort1->view()->viewport()->repaint();
}

void frmPalette::setDrawingLocked(bool locked) {
    // Switching updates back on makes Qt schedule a repaint, so changes made while locked appear
    // without a call to Refresh.
    vsViewPort1->view()->viewport()->setUpdatesEnabled(!locked);
}

std::optional<QString> frmPalette::ShowSave(const SaveAsRequest &request) {
    // An empty result means that the user cancelled, here and in ShowOpen; the false asks for a
    // save dialog, not an open one.
    return m_services.fileDialog(request, false, this);
}

std::optional<QString> frmPalette::ShowOpen(const SaveAsRequest &request) {
    return m_services.fileDialog(request, true, this);
}

void frmPalette::contentsResized() {
    // A call that comes before the constructor has made the view port has no scroll range to set.
    if (!vsViewPort1)
        return;
    const double height = contentsHeight();
    vsViewPort1->setVirtualHeight(height);
    // A new height sends the view back to the top. The contents are moved as well, so that scroll
    // bar and contents agree even if no Scroll signal follows.
    vsViewPort1->setScrollTop(0);
    picContents()->setTop(0);
    // The steps follow the height of the contents: at 4000 twips a small step is 400 and a large
    // one 1000.
    vsViewPort1->setSmallChangeVert(height / 10);
    vsViewPort1->setLargeChangeVert(height / 4);
}

// --- window type

void frmPalette::setIntType(int type) {
    // Type -1 asks for a new, empty palette, which ends up as type 1 under the name from text
    // 2121. Type 1 loads the file already named in the palette, so the name must be set before
    // this call; without one the user is asked for a file. Other types are only stored. The status
    // text appears only when OpenFile succeeds, since OpenFile reports its own failure.
    m_menus.host = this;
    if (type == -1) {
        m_menus.MnuFileNew_Click();
        m_palette->setStrFileName(kv::GetResString(2121));
        m_type = 1;
        return;
    }
    m_type = type;
    if (type != 1)
        return;
    const QString file = m_palette->strFileName();
    if (file.isEmpty()) {
        m_menus.mnuFileOpen_Click();
    } else if (m_menus.OpenFile(file)) {
        m_context.model.shell.ShowStatusMessage(kv::GetResString(2553, {kv::FileNameOnly(file)}));
    }
}

// --- items

cScreenObject *frmPalette::itemAt(const QPointF &twips) const {
    // The point is in twips of the contents. The first match in list order wins, and within an
    // item the picture is tried before its labels. Hidden controls are passed over, and a gap
    // between cells gives nullptr.
    for (const std::shared_ptr<cScreenObject> &item : m_palette->ScreenObjects) {
        controls::Control *control = item->Control();
        if (control && control->isVisible() && control->geometry().contains(twips))
            return item.get();
        for (const std::shared_ptr<ItemLabel> &label : item->Labels)
            if (label->Control() && label->Control()->isVisible() &&
                label->Control()->geometry().contains(twips))
                return item.get();
    }
    return nullptr;
}

QMimeData *frmPalette::startItemDrag(cScreenObject &item) {
    // Devices can be dragged only in the select state. A nullptr tells the caller to start no
    // drag; otherwise the data names this window, the control and the palette's ID, which lets a
    // drop target find the source.
    if (m_context.model.states.st_state != ST_Select) {
        m_context.model.shell.ShowStatusMessage(kv::GetResString(2310));
        return nullptr;
    }
    ActiveDevice = &item;
    return controls::startControlDrag({objectName(), QStringLiteral("imgDevice"), m_palette->ID()});
}

void frmPalette::DeleteCurrentDevice() {
    if (!ActiveDevice)
        return;
    // Quick Look is emptied first because it may be showing the item about to go. ActiveDevice is
    // cleared before the removal too, so it does not keep pointing at a removed item.
    if (m_services.quickLookLoaded && m_services.quickLookLoaded() && m_services.showInQuickLook)
        m_services.showInQuickLook(nullptr);
    cScreenObject *item = std::exchange(ActiveDevice, nullptr);
    m_palette->removeDevice(*item);
}

void frmPalette::imgDevice_MouseDown(cScreenObject &item, Qt::MouseButton button) {
    // Outside the select state a press leaves ActiveDevice as it was, and only the left button
    // explains why. In the select state either button makes the item active, but only the left one
    // puts its name in the status bar.
    if (m_context.model.states.st_state != ST_Select) {
        if (button == Qt::LeftButton)
            m_context.model.shell.ShowStatusMessage(kv::GetResString(2310));
        return;
    }
    kv::LogMessage(QStringLiteral("tag is ") + item.ID);
    ActiveDevice = &item;
    if (m_services.quickLookLoaded && m_services.quickLookLoaded() && m_services.showInQuickLook)
        m_services.showInQuickLook(&item);
    if (button == Qt::LeftButton) {
        const ItemActual *actual = item.objActual();
        const QString device = actual ? actual->Member(QStringLiteral("ManufacturerTag")).toString() + u' ' +
                                            actual->Member(QStringLiteral("DeviceName")).toString()
                                      : QString();
        m_context.model.shell.ShowStatusMessage(kv::GetResString(2309, {device}));
    }
}

void frmPalette::imgDevice_MouseUp(cScreenObject &item, Qt::MouseButton button, const QPoint &global) {
    if (button != Qt::RightButton)
        return;
    m_menus.host = this;
    // Set again because the press may have been refused by the state, or made over another item;
    // the menu must act on the item under the pointer now.
    ActiveDevice = &item;
    const bool docked = isDocked();
    m_menus.item(QStringLiteral("mnuDeviceQuickLook"))
        ->setEnabled(!(m_services.quickLookLoaded && m_services.quickLookLoaded()));
    // Of each pair of dock items, number 0 is offered while the window floats and number 1 while
    // it is docked.
    m_menus.item(QStringLiteral("mnuDViewDock(0)"))->setVisible(!docked);
    m_menus.item(QStringLiteral("mnuDViewDock(1)"))->setVisible(docked);
    m_menus.mnuDevice->setDefaultAction(m_menus.item(QStringLiteral("mnuDeviceEdit")));
    m_menus.popup(*m_menus.mnuDevice, global);
}

void frmPalette::imgDevice_DblClick(cScreenObject &item) {
    States &states = m_context.model.states;
    if (states.st_state != ST_Draw && states.st_state != ST_Validation) {
        ActiveDevice = &item;
        // The edit runs with this window registered as the main form, and the former one is put
        // back straight afterwards. Keep the two calls paired, or later users of the main form
        // would get a palette.
        QWidget *main = kvcomm::KVGetMDIFormHWnd();
        kvcomm::KVSetMDIFormHWnd(this);
        if (ItemActual *actual = item.objActual())
            vb::ResumeNext([&] { actual->ObjectEdit(item.intType() != sotAggie); });
        kvcomm::KVSetMDIFormHWnd(main);
        cDevicePalette::refreshCaptions(item);
    }
    // This runs even when the draw or validation state kept the edit from opening, so a double
    // click returns to the base state in those cases as well.
    states.ResetToBaseState();
}

void frmPalette::prepareHostMenus() {
    // Other kinds of window use the same menus and may have left items hidden or disabled, so each
    // item that matters here is set outright and not assumed. Saving is offered for type 1 only.
    m_menus.host = this;
    const bool docked = isDocked();
    m_menus.MnuFile->menuAction()->setVisible(true);
    for (const char *name : {"mnuFileSave", "mnuFileSaveAs"})
        m_menus.item(QLatin1String(name))->setEnabled(m_type == 1);
    m_menus.mnuDBFile->menuAction()->setVisible(false);
    m_menus.item(QStringLiteral("mnuViewDock(0)"))->setVisible(!docked);
    m_menus.item(QStringLiteral("mnuViewDock(1)"))->setVisible(docked);
    for (const char *name : {"mnuViewFilter(0)", "mnuViewFilter(1)", "mnuViewSort", "mnuViewSuggest",
                             "mnuviewsep0", "mnuviewsep1"})
        m_menus.item(QLatin1String(name))->setVisible(false);
    m_menus.mnuViewSort->menuAction()->setVisible(false);
}

void frmPalette::picContents_MouseDown(Qt::MouseButton button, const QPoint &global) {
    if (button != Qt::RightButton)
        return;
    prepareHostMenus();
    // Empty space has no device, so the four items that need one are disabled and the default
    // action is cleared. By default the popup returns only once the menu has closed. The items are
    // then enabled again, because imgDevice_MouseUp sets only Quick Look itself and relies on the
    // other three being enabled.
    ActiveDevice = nullptr;
    const char *const deviceItems[] = {"mnuDeviceQuickLook", "mnuDeviceRename", "mnuDeviceDelete",
                                       "mnuDeviceEdit"};
    for (const char *name : deviceItems)
        m_menus.item(QLatin1String(name))->setEnabled(false);
    const bool docked = isDocked();
    for (int i = 0; i < 2; ++i) {
        QAction *dock = m_menus.item(QStringLiteral("mnuDViewDock(%1)").arg(i));
        dock->setVisible(i == 0 ? !docked : docked);
        kv::LogTrace(
            QStringLiteral("just set dock(%1).visible to %2 (%3)")
                .arg(i)
                .arg(dock->isVisible() ? QStringLiteral("True") : QStringLiteral("False"), dock->text()));
    }
    m_menus.mnuDevice->setDefaultAction(nullptr);
    m_menus.popup(*m_menus.mnuDevice, global);
    for (const char *name : deviceItems)
        m_menus.item(QLatin1String(name))->setEnabled(true);
}

void frmPalette::Label1_Menu(int index) {
    m_menus.host = this;
    // The menu drops from the lower left corner of its label, in screen coordinates.
    const QPoint at = Label1[index]->mapToGlobal(Label1[index]->rect().bottomLeft());
    if (index == 0) {
        for (const char *name : {"mnuFileSave", "mnuFileSaveAs"})
            m_menus.item(QLatin1String(name))->setEnabled(m_type == 1);
        m_menus.popup(*m_menus.MnuFile, at);
        return;
    }
    const bool docked = isDocked();
    m_menus.item(QStringLiteral("mnuViewDock(0)"))->setVisible(!docked);
    m_menus.item(QStringLiteral("mnuViewDock(1)"))->setVisible(docked);
    for (const char *name : {"mnuviewsep1", "mnuViewSort", "mnuViewSuggest", "mnuviewsep0",
                             "mnuViewFilter(0)", "mnuViewFilter(1)"})
        m_menus.item(QLatin1String(name))->setVisible(false);
    m_menus.popup(*m_menus.mnuView, at);
}

void frmPalette::lblCaption_MouseUp(const QPoint &global) {
    prepareHostMenus();
    m_menus.popup(*m_menus.MainMenu, global);
}

// --- layout

void frmPalette::setRolledUp(bool rolledUp) {
    // Rolling up twice must not get past this test: the second pass would store the height of the
    // strip as the height to return to.
    if (rolledUp == m_rolledUp)
        return;
    // Set before any size changes, because a resize can call Form_Resize at once, and that leaves
    // the contents alone while the window is rolled up.
    m_rolledUp = rolledUp;
    for (QWidget *below : {static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1]),
                           static_cast<QWidget *>(vsViewPort1)})
        below->setVisible(!rolledUp);
    if (rolledUp) {
        m_unrolledHeight = height();
        const int strip = Shape1->height() + 4;
        setFixedHeight(strip);
    } else {
        // setFixedHeight pinned both the minimum and the maximum, so both have to be released
        // before the window can grow again.
        setMinimumHeight(75);
        setMaximumHeight(QWIDGETSIZE_MAX);
        // A remembered height counts only above 480 twips. At 15 twips per pixel that is 32
        // pixels: 280 is restored, while 32 or less is replaced by the caption, 4 pixels and the
        // view port's height.
        const int height = m_unrolledHeight > 480 / win::TwipsPerPixelY()
                               ? m_unrolledHeight
                               : Shape1->height() + 4 + vsViewPort1->height();
        resize(width(), height);
    }
    Shape1->setRolledUp(rolledUp);
}

void frmPalette::showDockedName(bool docked) {
    // The caption with its dock picture and the name button stand in for each other, so one of the
    // two is shown at a time.
    Shape1->setVisible(!docked);
    imgDock->setVisible(!docked);
    cmdDockedName->setVisible(docked);
}

void frmPalette::Form_Resize() {
    setFixedWidth(kPaletteWidthTwips / win::TwipsPerPixelX());
    if (!m_rolledUp) {
        const double viewHeight = vsViewPort1->height() * double(win::TwipsPerPixelY());
        // Contents shorter than the view are stretched to it, less two pixels; taller ones keep
        // their height. At 15 twips per pixel a view of 200 pixels is 3000 twips, so contents of
        // 2000 become 2970.
        if (contentsHeight() < viewHeight)
            setContentsHeight(viewHeight - 2 * win::TwipsPerPixelY());
    }
}

void frmPalette::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    vb::ResumeNext([this] { Form_Resize(); });
}

// --- mouse, drops and keys on the contents

void frmPalette::dragHighlight(cScreenObject *item) {
    if (item == m_highlighted)
        return;
    // At most one item carries the border. Moving from one item to the next clears the first and
    // marks the second in the same loop; passing nullptr just clears. An item whose control is not
    // an image gets no border but is still remembered.
    for (cScreenObject *each : {m_highlighted, item})
        if (each)
            if (auto *image = dynamic_cast<controls::Image *>(each->Control()))
                image->setBorderStyle(each == item ? 1 : 0);
    m_highlighted = item;
}

bool frmPalette::viewportEvent(QEvent *event) {
    const auto twipsAt = [this](const QPointF &pixels) {
        return vsViewPort1->view()->toTwips(pixels.toPoint()) - picContents()->pos();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        cScreenObject *item = itemAt(twipsAt(mouse->position()));
        m_pressed = nullptr;
        if (item) {
            kv::RunTraced({u"DVCPAL", u"+imgDevice_MouseDown"},
                          [&] { imgDevice_MouseDown(*item, mouse->button()); });
            // Only a left press in the select state can grow into a drag. The point is kept so
            // that the move handler can measure how far the mouse has gone.
            if (mouse->button() == Qt::LeftButton && m_context.model.states.st_state == ST_Select) {
                m_pressed = item;
                m_pressedAt = mouse->position().toPoint();
            }
        } else {
            kv::RunTraced({u"DVCPAL", u"+picContents_MouseDown"},
                          [&] { picContents_MouseDown(mouse->button(), mouse->globalPosition().toPoint()); });
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both directions. With a start distance of 10, a press at (50,
        // 50) becomes a drag at (56, 54), since 6 + 4 reaches 10. Clearing m_pressed at that
        // moment lets one press start one drag only.
        if (m_pressed && (mouse->position().toPoint() - m_pressedAt).manhattanLength() >=
                             QApplication::startDragDistance()) {
            cScreenObject *item = std::exchange(m_pressed, nullptr);
            QMimeData *data = nullptr;
            kv::RunTraced({u"DVCPAL", u"+imgDevice_MouseMove"}, [&] { data = startItemDrag(*item); });
            if (data) {
                // The drag takes ownership of the data. exec returns when the drag is over, so a
                // drop on this same palette is handled inside it, and endControlDrag must come
                // after it to close what startItemDrag began.
                auto *drag = new QDrag(this);
                drag->setMimeData(data);
                if (item->ItemPicture())
                    drag->setPixmap(QPixmap::fromImage(
                        item->ItemPicture()->Picture().image().scaled(32, 32, Qt::KeepAspectRatio)));
                drag->exec(Qt::CopyAction);
                controls::endControlDrag();
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressed = nullptr;
        // The item is looked up afresh, so the menu belongs to the place of the release and not to
        // that of the press.
        if (cScreenObject *item = itemAt(twipsAt(mouse->position())))
            kv::RunTraced({u"DVCPAL", u"+imgDevice_MouseUp"}, [&] {
                imgDevice_MouseUp(*item, mouse->button(), mouse->globalPosition().toPoint());
            });
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (cScreenObject *item = itemAt(twipsAt(mouse->position())))
            kv::RunTraced({u"DVCPAL", u"+imgDevice_DblClick"}, [&] { imgDevice_DblClick(*item); });
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt derives the enter event from the move event, so one cast serves both.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool entering = event->type() == QEvent::DragEnter;
        cScreenObject *item = itemAt(twipsAt(drag->position()));
        Qt::DropAction action = Qt::IgnoreAction;
        bool taken = false;
        kv::RunTraced({u"DVCPAL", u"+picContents_OLEDragOver"}, [&] {
            dragHighlight(item);
            // A control dragged within this program is accepted over items and gaps alike. Other
            // data is judged by m_drops according to what lies under the pointer.
            if (controls::controlDragOf(drag->mimeData()))
                action = Qt::CopyAction;
            else if (item)
                action = m_drops.oleOverItem(*drag->mimeData(), drag->proposedAction());
            else
                action = m_drops.oleOverEmpty(*drag->mimeData(), entering);
            // Qt sends a widget the moves and the drop of a drag only once it took the
            // drag's enter, and the palette's cells all lie in this one widget: a drag a
            // cell may take is taken as it enters over a gap, the edge or anywhere, and
            // each move says whether the place it is over takes it.
            taken = action != Qt::IgnoreAction || (entering && PaletteDrops::cellMayTake(*drag->mimeData()));
        });
        drag->setDropAction(action);
        drag->setAccepted(taken);
        return true;
    }
    case QEvent::DragLeave:
        dragHighlight(nullptr);
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        cScreenObject *item = itemAt(twipsAt(drop->position()));
        // Qt sends no leave event after a drop, so the border has to be taken off here.
        dragHighlight(nullptr);
        Qt::DropAction action = Qt::IgnoreAction;
        if (const std::optional<controls::ControlDrag> own = controls::controlDragOf(drop->mimeData())) {
            kv::RunTraced({u"DVCPAL", u"+picContents_DragDrop"}, [&] {
                if (item)
                    m_drops.dropOnItem(*item, *own);
                else
                    m_drops.dropOnEmpty(*own);
            });
            action = Qt::CopyAction;
        } else {
            kv::RunTraced({u"DVCPAL", u"+picContents_OLEDragDrop"}, [&] {
                // A drag of this program has a source here; another program's has none.
                action = item ? m_drops.oleDropOnItem(*item, *drop->mimeData(), drop->source() != nullptr)
                              : m_drops.oleDropOnEmpty(*drop->mimeData());
            });
        }
        // The action goes back to the source as the result of its drag; an ignored one rejects the
        // drop.
        drop->setDropAction(action);
        drop->setAccepted(action != Qt::IgnoreAction);
        return true;
    }
    default:
        return false;
    }
}

bool frmPalette::eventFilter(QObject *watched, QEvent *event) {
    if (watched == vsViewPort1->view()->viewport())
        return viewportEvent(event) || QWidget::eventFilter(watched, event);
    if (watched == vsViewPort1->view() && event->type() == QEvent::KeyPress) {
        // Keys pressed in the view are treated as keys of the window and stop here, so the view
        // does not also scroll on them.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    const bool docked = isDocked();
    for (int i = 0; i < 2; ++i) {
        if (watched != Label1[i])
            continue;
        // A floating window opens its menu on the press, a docked one on the release.
        const QEvent::Type opens = docked ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress;
        if (event->type() == opens) {
            kv::RunTraced({u"DVCPAL", u"+Label1_MouseDown"}, [this, i] { Label1_Menu(i); });
            return true;
        }
    }
    if (watched == imgDock && event->type() == QEvent::MouseButtonRelease) {
        kv::RunTraced({u"DVCPAL", u"+imgDock_MouseUp"}, [this] {
            // The window is unrolled first so that it docks at its full height and not as a strip.
            if (m_rolledUp)
                setRolledUp(false);
            if (cHelperWindow *helper = m_entry.helper())
                helper->Dock();
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPalette::keyPressEvent(QKeyEvent *event) {
    kv::RunTraced({u"DVCPAL", u"+Form_KeyDown"}, [&] {
        // F6 counts with any modifier, and it is used up even if no focusOnNext was supplied. Next
        // comes the Quick Look shortcut, and only keys that match neither go on to the menu bar.
        if (event->key() == Qt::Key_F6) {
            if (m_services.focusOnNext)
                m_services.focusOnNext(this);
        } else if (QKeySequence(event->keyCombination()) ==
                   m_menus.item(QStringLiteral("mnuDeviceQuickLook"))->shortcut()) {
            // The device menu's shortcut works without its menu up, for this window's device.
            m_menus.host = this;
            m_menus.mnuDeviceQuickLook_Click();
        } else if (m_services.menuBarKeyDown) {
            m_services.menuBarKeyDown(event->key(), controls::shiftOf(event->modifiers()));
        }
    });
}

void frmPalette::keyReleaseEvent(QKeyEvent *event) {
    kv::RunTraced({u"DVCPAL", u"+Form_KeyUp"}, [&] {
        if (m_services.menuBarKeyUp)
            m_services.menuBarKeyUp(event->key(), controls::shiftOf(event->modifiers()));
    });
}

// --- closing

void frmPalette::closeEvent(QCloseEvent *event) {
    // A return inside the traced function leaves only that function, so a refusal is carried out
    // in this flag. A palette without a sheet closes without a question.
    bool cancel = false;
    kv::RunTraced({u"DVCPAL", u"+Form_QueryUnload"}, [&] {
        if (m_rolledUp)
            setRolledUp(false);
        if (!m_palette->sheet()) {
            kv::LogMessage(QStringLiteral("no palette KVDesignSheet object."));
            return;
        }
        if (m_palette->booCheck_Save(true)) {
            cancel = true;
            m_context.model.states.ResetToBaseState();
            return;
        }
        // An error while closing the sheet is logged and does not stop the window from closing;
        // the palette lets go of the sheet either way.
        try {
            m_palette->sheet()->CloseSheet(false);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("DM.Close returned error code %1 (&H%2): %3")
                               .arg(e.number())
                               .arg(QString::number(e.number(), 16).toUpper(), e.description()));
        }
        m_palette->clear_DesignSheet();
    });
    if (cancel) {
        event->ignore();
        return;
    }
    kv::RunTraced({u"DVCPAL", u"+Form_Unload"}, [this] {
        // Undocking needs the helper, so it comes before the entry is removed.
        if (cHelperWindow *helper = m_entry.helper())
            helper->unDock();
        m_entry.remove();
        // Taking the callback out of the member first means it runs at most once, and it stays
        // alive in the local variable while it runs.
        if (const auto unload = std::exchange(onUnload, {}))
            unload();
        m_context.model.states.ResetToBaseState();
    });
    event->accept();
}

} // namespace kvdesign
