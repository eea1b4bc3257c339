// MDIForm1.cpp - the frame window: status bar, immediate strip, menu-click debounce,
// lock, place, and the shut-down questions.
#include "design/shell/MDIForm1.h"

#include "foundation/TraceGuard.h"

#include "design/model/ItemActual.h"
#include "design/model/SheetParts.h"
#include "design/model/cScreenObject.h"
#include "design/palettes/DockArea.h"
#include "design/sheet/DesignFileNames.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/SheetArea.h"
#include "design/shell/modKVDesign.h"
#include "foundation/FileDialog.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/WindowRoom.h"
#include "foundation/modResource.h"
#include "platform/bars/Bar.h"
#include "platform/common/kvcomm.h"
#include "platform/controls/PlainTextToolTip.h"
#include "platform/controls/Timer.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"
#include "platform/win/Sounds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace kvdesign {

namespace {
// Counted from the moment a menu command returns, not from the click that began it.
constexpr int kDebounceMs = 150;
// Also the floor for the default size: on a 600 by 480 screen three quarters would be 450 by 360,
// and the window takes 500 by 400 instead.
constexpr QSize kMinimumSize(500, 400);
constexpr int kDockWidth = 240; // the dock area's width when it first opens, pixels
} // namespace

// The build order matters: buildDockArea creates m_dockEdge and buildImmediateStrip creates
// m_immediate, and each must exist before it goes into the layout. The menu bar is not made here
// but in MDIForm_Load.
MDIForm1::MDIForm1(modKVDesign &program)
    : m_program(program), m_area(new SheetArea), mbTimer(controls::makeQtTimer()) {
    setObjectName(QStringLiteral("MDIForm1"));
    m_area->setObjectName(QStringLiteral("mdiArea"));
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildDockArea(m_area);
    layout->addWidget(m_dockEdge, 1);
    setCentralWidget(central);
    buildImmediateStrip();
    layout->addWidget(m_immediate);
    buildStatusBar();
    // barMenu_Click reads a running timer as "still within the debounce", so the timer has to stop
    // at its first timeout. Left running, it would make every later click be dropped.
    mbTimer->onTimeout = [this] { mbTimer->stop(); };
    setMinimumSize(kMinimumSize);
    kv::SetHelpKey(*this, kv::Help::Contents);
}

MDIForm1::~MDIForm1() {
    // The helper windows this window owns go while the registry they leave is still here.
    for (QWidget *form : m_helpers.loadedForms()) {
        // A docked helper sits in a holder several levels below this window, so the whole parent
        // chain is searched. Forms that belong to another window are left to their owner.
        for (const QWidget *owner = form->parentWidget(); owner; owner = owner->parentWidget()) {
            if (owner == this) {
                delete form;
                break;
            }
        }
    }
}

// Two splitters are nested: the outer one parts the dock area on the left from the client on the
// right, and the inner one, SSSplitter1, is handed to DockArea for its holders.
void MDIForm1::buildDockArea(QWidget *client) {
    m_dockEdge = new QSplitter(Qt::Horizontal);
    m_dockEdge->setObjectName(QStringLiteral("splDockEdge"));
    // Dragging the edge cannot shrink either side to nothing, so the sheets cannot be lost from
    // view.
    m_dockEdge->setChildrenCollapsible(false);
    SSSplitter1 = new QSplitter;
    SSSplitter1->setObjectName(QStringLiteral("SSSplitter1"));
    m_dockEdge->addWidget(SSSplitter1);
    m_dockEdge->addWidget(client);
    // Only the client, at index 1, stretches. When the window is resized the sheets take the
    // change and the dock area tends to keep its width.
    m_dockEdge->setStretchFactor(1, 1);
    m_dock = new DockArea(SSSplitter1);
    m_dock->onHolderResized = [this](QWidget *holder) { m_helpers.holderResized(holder); };
}

// Takes over the timer, which must not be null. The timeout handler belongs to the old timer and
// goes with it, so it is set again on the new one.
void MDIForm1::setDebounceTimer(std::unique_ptr<controls::Timer> timer) {
    mbTimer = std::move(timer);
    mbTimer->onTimeout = [this] { mbTimer->stop(); };
}

void MDIForm1::buildStatusBar() {
    auto *bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // The array counts from 0, while the object names and StatusBar1_PanelClick count from 1. In
    // array order the panels hold messages, the current media, the workorder and the mode.
    for (int i = 0; i < 4; ++i) {
        panels[i] = new QLabel;
        panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels[i]->setFrameShape(QFrame::StyledPanel);
        panels[i]->setFrameShadow(QFrame::Sunken);
        // Names of files, media and workorders may hold angle brackets or ampersands; as plain
        // text they show literally instead of being read as markup.
        panels[i]->setTextFormat(Qt::PlainText);
        // A QLabel has no click signal, so eventFilter watches for the mouse release and turns it
        // into a panel click.
        panels[i]->installEventFilter(this);
        // The message panel takes all the spare width. The others are permanent widgets, which Qt
        // places at the right and does not cover with temporary messages.
        if (i == 0)
            bar->addWidget(panels[i], 1);
        else
            bar->addPermanentWidget(panels[i]);
    }
    // Room for eight wide letters, so that short mode texts coming and going do not shift the
    // neighbouring panels.
    panels[3]->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("WWWWWWWW")));
    setStatusBar(bar);
}

void MDIForm1::buildImmediateStrip() {
    m_immediate = new QWidget;
    m_immediate->setObjectName(QStringLiteral("picImmediate"));
    // The strip must be able to take the focus: it receives the keys whenever no sheet window is
    // active.
    m_immediate->setFocusPolicy(Qt::StrongFocus);
    m_immediate->installEventFilter(this);
    const auto makeLabel = [this](const char *name, int index) {
        auto *label = new QLabel(m_immediate);
        label->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    // Two rows of three labels. For a media, row 0 carries the devices and the media type, row 1
    // the places, ports and protocols.
    for (int i = 0; i < 2; ++i) {
        lblSource[i] = makeLabel("lblSource", i + 1);
        lblMedia[i] = makeLabel("lblMedia", i + 1);
        lblDest[i] = makeLabel("lblDest", i + 1);
    }
    ProgressBar1 = new QProgressBar(m_immediate);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    // 2.5 lines of the window's text.
    m_immediate->setFixedHeight(int(2.5 * QFontMetrics(font()).height()));
}

// Lays the labels out round the middle of the strip. With a width of 800, 15 twips to the pixel
// and a widest media label of 100, the gap is 20 + 100 = 120: sources end at 340, destinations
// begin at 460, and the media label fills 350 to 450.
void MDIForm1::reposition_immediate() {
    const int width = m_immediate->width();
    const int twipGap = int(300 / win::TwipsPerPixelX());
    int middle = 0;
    // The wider of the two media labels sets the gap for both rows, so the source and destination
    // columns line up one above the other.
    for (QLabel *label : lblMedia) {
        label->adjustSize();
        middle = std::max(middle, label->width());
    }
    const int gap = twipGap + middle;
    for (int i = 0; i < 2; ++i) {
        for (QLabel *label : {lblSource[i], lblDest[i]})
            label->adjustSize();
        const int top = i * lblMedia[i]->height();
        lblMedia[i]->move((width - lblMedia[i]->width()) / 2, top);
        lblSource[i]->move((width - gap) / 2 - lblSource[i]->width(), top);
        lblDest[i]->move((width + gap) / 2, top);
    }
    // One pixel larger than the strip on each side, so the bar's outermost edge is clipped away.
    // It lies over the labels, which is why ShowProgress raises it.
    ProgressBar1->setGeometry(-1, -1, width + 2, m_immediate->height() + 2);
}

void MDIForm1::changeEvent(QEvent *event) {
    // MDIForm_Activate: without an active sheet window the strip takes the keys, so that
    // F6 and the menu keys work.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_area->activeSubWindow())
        m_immediate->setFocus(Qt::OtherFocusReason);
    QMainWindow::changeEvent(event);
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event) {
    // Resizes and key releases are handled and then passed on, but a key press ends here:
    // returning true keeps the strip and its parents from acting on it again.
    if (watched == m_immediate && event->type() == QEvent::Resize) {
        reposition_immediate();
    } else if (watched == m_immediate && event->type() == QEvent::KeyPress) {
        picImmediate_KeyDown(static_cast<QKeyEvent *>(event));
        return true;
    } else if (watched == m_immediate && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        MenuBarKeyUp(key->key(), int(key->modifiers()));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i)
            if (watched == panels[i])
                StatusBar1_PanelClick(i + 1);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::MDIForm_Load() {
    kvcomm::KVSetMDIFormHWnd(this);
    // The menus come before anything that shows a message or refreshes menu entries. Until then
    // there may be no bar, which the key and hover handlers test for.
    m_program.menus.InitMenuBar();
    reposition_immediate();
    fill_in_immediate_display(nullptr);
    // From here on focusMainWindow and focusOnNext act; before this, and again after
    // MDIForm_Unload, they do nothing.
    m_immediateReady = true;
    setWindowTitle(kv::applicationTitle());
    ShowWorkorderStatus(QString());
    try {
        modMedia &media = m_program.model.Media;
        // Setting the media to the value it already has is done for its effect, which is to show
        // it. A failure is logged and the start goes on without it.
        media.SetCurrentMedia(media.GetCurrentMedia());
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("no current media to show: %1").arg(e.description()));
    }
    RestoreMainWindowPosition();
    show();
    // Owned once the main window is on the screen, which the window system needs to keep
    // the splash above it.
    if (m_program.splash->isShown())
        m_program.splash->ShowOwnedBy(this);
    QString status;
    // Started by a client, the program opens no first-run or helper windows and no design by
    // itself. It only names the caller in the status line, or a general text if the caller gave no
    // name.
    if (m_program.automationStart) {
        status = kv::GetResString(
            2386, {m_program.strCallerName.isEmpty() ? kv::GetResString(2262) : m_program.strCallerName});
    } else {
        m_program.helpers->OpenFirstRunWindows();
        m_program.helpers->RestoreHelperWindows();
        for (const QString &file : m_program.varRecoverFiles) {
            // A restored design is saved under a new name.
            if (cDesignSheet *design = OpenDesignSheet(file, false))
                design->setStrFileName(kv::GetResString(2206, {design->ID()}));
        }
        if (!m_program.varRecoverFiles.isEmpty())
            UnloadSplash();
        // Opened in addition to any restored designs, not in their place.
        if (!m_program.commandLine.isEmpty())
            OpenDesignSheet(m_program.commandLine, false);
        // Counts the sheets really open, so a file that failed to open above still leads to this
        // call and the user does not start with an empty frame.
        if (m_program.sheets.DesignSheets.Count() == 0)
            OpenDesignSheet(QString(), false);
        status = kv::GetResString(2385);
    }
    ShowStatusMessage(status);
    m_program.model.states.SetState(ST_META_SELECT);
    // The designs opened above were activated before there was a tool: the entries that
    // follow the select tool (Freeform Text, Add Scale, Background) show now.
    RefreshMenuState();
}

void MDIForm1::RestoreMainWindowPosition() {
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1024, 768);
    // The largest size is the screen's free area, but never below the minimum, or the two limits
    // would contradict each other on a small screen.
    setMaximumSize(screen.size().expandedTo(kMinimumSize));
    // Without a stored place: three quarters of the screen, centred. The size is set
    // here, before the first show, so that the window does not grow to its size hint
    // round the place centred for Qt's default size.
    resize(std::max(kMinimumSize.width(), screen.width() * 3 / 4),
           std::max(kMinimumSize.height(), screen.height() * 3 / 4));
    // Centres by subtracting the window's own centre. On a free area of 1920 by 1040 from the
    // origin the size is 1440 by 780, and (959, 519) minus (719, 389) puts the corner at (240,
    // 130).
    const QRect frame(QPoint(), size());
    move(screen.center() - frame.center());
    // Comes last, so that a stored place replaces the default just set.
    kv::RestoreFormPosition(*this, false);
}

// ---- menu clicks

void MDIForm1::barMenu_Click(const QString &toolName) {
    // While the wait state is on, a click is ignored without even its sound. A click dropped by
    // the debounce further down has already been heard.
    if (m_program.model.states.booWaitIcon)
        return;
    win::PlaySystemSound(QStringLiteral("MenuCommand"));
    // A click within the debounce after a command returned (also one queued while the
    // command ran) is dropped.
    if (mbTimer->isActive())
        return;
    m_program.commands->DispatchCommand(toolName);
    // The exit command starts no debounce. If the user then decides to stay, the next click is
    // taken at once.
    if (toolName.compare(QLatin1String("miFileExit"), Qt::CaseInsensitive) != 0)
        mbTimer->start(kDebounceMs);
}

void MDIForm1::barMenu_ComboSelChange(const QString &toolName) {
    kv::RunTraced({u"MDIForm1", u"+barMenu_ComboSelChange"},
                  [&] { m_program.menus.MorphComboChoice(toolName); });
}

void MDIForm1::barMenu_BandOpen(const QString &) {
    win::PlaySystemSound(QStringLiteral("MenuPopup"));
}

void MDIForm1::barMenu_MenuItemEnter(const QString &) {
    // Without a bar the text is empty, which clears the status line instead of leaving the
    // previous description there.
    const bars::Bar *bar = m_program.menus.bar();
    ShowStatusMessage(bar ? bar->hoveredDescription() : QString());
}

void MDIForm1::barMenu_MenuItemExit(const QString &) {
    ShowStatusMessage(QString());
}

void MDIForm1::barMenu_GotFocus() {
    booMenuBarFocus = true;
}

void MDIForm1::barMenu_LostFocus() {
    booMenuBarFocus = false;
}

// ---- the menus' state, kept by the command layer

void MDIForm1::RefreshMenuState() {
    m_program.menus.RefreshMenuState();
}

void MDIForm1::ShowRecentFiles() {
    m_program.menus.ShowRecentFiles();
}

void MDIForm1::RefreshDrawTools() {
    m_program.menus.RefreshDrawTools();
}

void MDIForm1::ShowRemoveJunctionItem(bool visible) {
    m_program.menus.ShowRemoveJunctionItem(visible);
}

void MDIForm1::AddMorphChoice(const QString &text) {
    m_program.menus.AddMorphChoice(text);
}

void MDIForm1::Popup(PopupMenu menu, QWidget *form, float x, float y) {
    m_program.menus.Popup(menu, form, x, y);
}

void MDIForm1::SetMenusForForm(QWidget *form) {
    m_program.menus.SetMenusForForm(form);
}

void MDIForm1::SetMenusForNoSheet() {
    m_program.menus.SetMenusForNoSheet();
}

// Keys of a sheet form with its shift bits (1 Shift, 2 Ctrl, 4 Alt), for the accelerators.
static Qt::KeyboardModifiers modifiersOfShiftBits(int shift) {
    // Each bit is tested by itself, so 3 gives Shift with Ctrl, 4 gives Alt alone and 0 no
    // modifier.
    Qt::KeyboardModifiers modifiers;
    if (shift & 1)
        modifiers |= Qt::ShiftModifier;
    if (shift & 2)
        modifiers |= Qt::ControlModifier;
    if (shift & 4)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

void MDIForm1::MenuBarKeyDown(int keyCode, int shift) {
    if (bars::Bar *bar = m_program.menus.bar())
        bar->keyDown(keyCode, modifiersOfShiftBits(shift));
}

void MDIForm1::MenuBarKeyUp(int keyCode, int shift) {
    if (bars::Bar *bar = m_program.menus.bar())
        bar->keyUp(keyCode, modifiersOfShiftBits(shift));
}

// ---- status line

void MDIForm1::repaintStatusBar() {
    ++m_statusRepaints;
    // repaint draws immediately, where update would wait for the event loop; a message therefore
    // appears even while a long command keeps the loop from running.
    statusBar()->repaint();
}

void MDIForm1::ShowStatusMessage(const QString &text) {
    // A repeated text costs no repaint. The comparison ignores case, so a message that differs
    // from the last one only in case is not shown.
    if (text.compare(strLastStatusText, Qt::CaseInsensitive) == 0)
        return;
    // During the start the message goes to the splash as well. If the splash fails it is logged
    // and unloaded, and the panel below still gets the text.
    if (m_program.splash->isShown()) {
        try {
            m_program.splash->setStatusMsg(text);
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("error %1 writing status message to splash screen.").arg(e.number()));
            m_program.splash->Unload();
        }
    }
    panels[0]->setText(text);
    repaintStatusBar();
    strLastStatusText = text;
}

void MDIForm1::ShowProgress(int percent) {
    // Zero is the signal to take the bar away. Other values are clamped, so 130 shows as 100, and
    // a negative value shows an empty bar instead of hiding it.
    if (percent == 0) {
        ProgressBar1->hide();
        return;
    }
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    ProgressBar1->show();
    ProgressBar1->raise();
}

void MDIForm1::ShowModeText(const QString &text) {
    // The same shortcut as for messages, with its own memory. An empty text clears the panel.
    if (text.compare(strLastModeText, Qt::CaseInsensitive) == 0)
        return;
    panels[3]->setText(text);
    repaintStatusBar();
    strLastModeText = text;
}

void MDIForm1::ShowWorkorderStatus(const QString &name) {
    if (name.isEmpty()) {
        panels[2]->setText(kv::GetResString(3013));
        panels[2]->setToolTip(controls::PlainTextToolTip(kv::GetResString(3014)));
    } else {
        panels[2]->setText(name);
        // The name becomes part of a tooltip, which Qt would otherwise read as rich text if it
        // looked like markup.
        panels[2]->setToolTip(controls::PlainTextToolTip(kv::GetResString(3015, {name})));
    }
}

void MDIForm1::ShowCurrentMedia(const QString &shortName, const QString &longName) {
    panels[1]->setText(shortName);
    panels[1]->setToolTip(controls::PlainTextToolTip(longName));
}

void MDIForm1::StatusBar1_PanelClick(int panel) {
    // Panels are counted from 1 here. Clicks on the message and mode panels do nothing.
    if (panel == 2) {
        m_program.helpers->ShowMediaPalette();
    } else if (panel == 3) {
        // The start-workorder dialog for the design of the active sheet window.
        auto *form = qobject_cast<frmChild *>(ActiveForm());
        // ActiveForm may be null or some other form, and the cast gives null in both cases.
        // Without a design there is nothing to start a workorder for.
        cDesignSheet *design = form && form->SheetWindow ? form->SheetWindow->DesignSheet() : nullptr;
        if (!design)
            return;
        m_program.designFiles->StartWorkorder(*design);
        // Reads the active workorder back from the design's log whatever the dialog's outcome, so
        // a cancelled dialog leaves the panel showing what is really active.
        ShowWorkorderStatus(design->KFWLog ? design->KFWLog->ActiveWorkorder() : QString());
    }
}

// ---- helper windows

cHelperWindow &MDIForm1::newHelper(HelperForm &form, std::optional<int> index) {
    return m_helpers.newHelper(form, index);
}

void MDIForm1::removeHelper(const cHelperWindow &helper) {
    m_helpers.removeHelper(helper);
}

QWidget *MDIForm1::DockLeftPosition() {
    // Must be read before NewSplit, which may bring the splitter into view. The width is set only
    // on that first opening: an edge 1000 wide is split into 240 and 760, and later docks keep the
    // width the user dragged.
    const bool opening = SSSplitter1->isHidden();
    QWidget *holder = m_dock->NewSplit();
    if (holder && opening)
        m_dockEdge->setSizes({kDockWidth, std::max(1, m_dockEdge->width() - kDockWidth)});
    return holder;
}

void MDIForm1::releaseDockPosition(QWidget *holder) {
    m_dock->RemoveSplit(holder);
}

void MDIForm1::focusMainWindow() {
    if (!m_immediateReady)
        return;
    activateWindow();
    // The active sheet form gets the keys back; the strip stands in when no sheet is open.
    if (QWidget *form = ActiveForm())
        form->setFocus(Qt::OtherFocusReason);
    else
        m_immediate->setFocus(Qt::OtherFocusReason);
}

// A tool's description, shown as the pointer enters it, goes to the status line's first
// panel like every other message, so that the next one replaces it: the status bar's own
// message would cover the panel, and the command's words, until the pointer left the tool.
bool MDIForm1::event(QEvent *event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // An empty tip, as sent when the pointer leaves a tool, changes nothing, so the last
        // message stays. Returning true keeps QMainWindow from putting the tip into the status bar
        // itself.
        if (!tip.isEmpty())
            ShowStatusMessage(tip);
        return true;
    }
    return QMainWindow::event(event);
}

// The unpinned helper windows move with the main window, kept in their room. Moves of a
// maximised window do not count, and its place before maximising stays the last one: a
// main window stored maximised is maximised by the window manager after the start has put
// the helper windows back, and following that would carry them up and left at every start.
void MDIForm1::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    keepHelpersClear();
    // Returning here leaves m_lastFramePos as it was, so the next move of the restored window is
    // measured from its last normal place.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QPoint now = pos();
    // The first normal move only records the place, since there is nothing yet to measure from.
    // After that a move from (100, 100) to (130, 90) shifts the helpers by 30 and -10.
    if (m_lastFramePos && now != *m_lastFramePos && !m_helpers.items().isEmpty()) {
        const kv::WindowRoom room = kv::RoomOf(*m_helpers.items().first()->Form().widget());
        const QPoint delta = now - *m_lastFramePos;
        // Without a valid room the helpers stay put, but the new place is still recorded, so the
        // skipped distance is not added to the next move.
        if (room.available.isValid())
            m_helpers.moveAll(delta.x(), delta.y(), room);
    }
    m_lastFramePos = now;
}

void MDIForm1::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    keepHelpersClear();
}

// The helper windows came back before the window manager framed this window, and a
// maximised window's menus lie where they did not: the free ones leave the title bar,
// menus and toolbar now.
void MDIForm1::keepHelpersClear() {
    // Before the window manager adds its frame the two rectangles are equal. The first difference
    // triggers one correction and m_framed then remembers it; a maximised window is corrected at
    // every move and resize.
    const bool framed = frameGeometry() != geometry();
    if ((framed && !m_framed) || isMaximized())
        m_helpers.keepAllInRoom();
    m_framed = m_framed || framed;
}

// ---- F6

QWidget *MDIForm1::nextFocusTarget(QWidget *form) const {
    // Only tells which forms take part. The order of the cycle is that of loadedForms, not of this
    // list.
    static const char *const cycle[] = {"frmSheetNotes", "frmNavigator",   "frmMedPal",
                                        "frmProtPal",    "frmDvcDatabase", "frmQuickLook"};
    const auto inCycle = [](const QWidget *w) {
        return std::any_of(std::begin(cycle), std::end(cycle), [w](const char *name) {
            return w->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        });
    };
    const QList<QWidget *> loaded = m_program.helpers->loadedForms();
    // From the form after frm, without wrapping round; from the first when frm is none of them.
    qsizetype start = 0;
    // With frmNavigator, another form and frmQuickLook loaded, F6 in the first starts at 1 and
    // finds frmQuickLook. From frmQuickLook the search starts past the end, and the focus goes on
    // to the sheet.
    if (form && inCycle(form) && loaded.contains(form))
        start = loaded.indexOf(form) + 1;
    for (qsizetype i = start; i < loaded.size(); ++i)
        if (loaded[i] && inCycle(loaded[i]))
            return loaded[i];
    if (QMdiSubWindow *sub = m_area->activeSubWindow())
        return sub->widget();
    return m_immediate;
}

void MDIForm1::focusOnNext(QWidget *form) {
    if (!m_immediateReady)
        return;
    kv::LogTrace(QStringLiteral("focusOnNext"));
    RefreshMenuState();
    QWidget *target = nextFocusTarget(form);
    // A free helper is a window of its own, and setFocus alone would not bring the keyboard to a
    // window that is not active.
    target->activateWindow();
    target->setFocus(Qt::TabFocusReason);
}

void MDIForm1::picImmediate_KeyDown(QKeyEvent *event) {
    if (event->key() == Qt::Key_F6) {
        // The main window is not one of the cycle's forms, so the search begins at the first
        // loaded helper.
        focusOnNext(this);
        return;
    }
    MenuBarKeyDown(event->key(), int(event->modifiers()));
    kv::LogTrace(QStringLiteral("picImmediate:OnKeyDown"));
}

// ---- lock

void MDIForm1::LockApplication(bool lock) {
    m_locked = lock;
    // Disabling a top-level window disables everything inside it, so no control needs separate
    // treatment. This window is among them.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->setEnabled(!lock);
    if (lock) {
        ShowStatusMessage(kv::GetResString(2401));
        ShowModeText(kv::GetResString(2402));
        m_program.model.states.SetState(ST_Locked);
    } else {
        ShowStatusMessage(kv::GetResString(2403));
        // Clears the lock text from the mode panel; ResetToBaseState below then leaves the locked
        // state.
        ShowModeText(QString());
        m_program.model.states.ResetToBaseState();
    }
}

void MDIForm1::UnloadSplash() {
    if (m_program.splash->isShown())
        m_program.splash->UnloadWhenSeen();
}

// ---- immediate strip

namespace {

// The strip's texts, read through the framework: what cannot be read (a member a kind
// lacks, an end of a media that is gone) shows as nothing.
template <class Read> auto readOrNothing(Read read) -> decltype(read()) {
    // Only a VbError is turned into an empty value of the type read, such as an empty string or a
    // null pointer. Other exceptions pass through.
    try {
        return read();
    } catch (const vb::VbError &) {
        return {};
    }
}

// Each member is guarded separately, so one that cannot be read leaves a gap in the line and the
// rest still shows.
QString deviceMember(const kvf::FrameworkDevice &device, const char *member) {
    return readOrNothing([&] { return device.Member(QLatin1String(member)).toString(); });
}

QString itemMember(const ItemActual &actual, const char *member) {
    return readOrNothing([&] { return actual.Member(QLatin1String(member)).toString(); });
}

QString portText(const kvf::PortPtr &port) {
    return port ? port->PortNumDisplayString(3) : QString();
}

} // namespace

QString MDIForm1::LocationText(const kvf::DevicePtr &device) {
    if (!device)
        return {};
    // Both parts are read under one guard, so if either fails there is no text at all. "B2" and
    // "Room 4" give "B2 Room 4", and trimming removes the space when one is empty.
    const QString text = readOrNothing([&] {
        const kvf::DeviceFieldGroup place = device->SheetData();
        return (place.value(QStringLiteral("MapLocation")).toString() + QLatin1Char(' ') +
                place.value(QStringLiteral("UserLocation")).toString())
            .trimmed();
    });
    // The caption is added only in front of a real place, so it never stands alone.
    return text.isEmpty() ? QString() : kv::GetResString(564) + QLatin1Char(' ') + text;
}

void MDIForm1::clearImmediate() {
    for (int i = 0; i < 2; ++i) {
        lblSource[i]->clear();
        lblMedia[i]->clear();
        lblDest[i]->clear();
    }
}

void MDIForm1::fill_in_immediate_display(cScreenObject *item) {
    // A strip hidden in a visible window is not filled. While the window itself is not yet shown
    // the work goes on, which the call in MDIForm_Load relies on.
    if (!m_immediate->isVisible() && isVisible())
        return;
    clearImmediate();
    if (ItemActual *actual = item ? item->objActual() : nullptr) {
        // All four values go into one arg call, which replaces them in a single pass; a name that
        // contains "%2" is therefore shown as it is.
        lblSource[0]->setText(
            QStringLiteral("[%1] %2 %3 %4")
                .arg(itemMember(*actual, "DeviceCategory"), itemMember(*actual, "ManufacturerTag"),
                     itemMember(*actual, "NickName"), itemMember(*actual, "deviceIdentifier")));
        lblSource[1]->setText(
            (itemMember(*actual, "MapLocation") + QLatin1Char(' ') + itemMember(*actual, "UserLocation"))
                .trimmed());
    }
    // The labels' widths follow their texts, so they are placed again after every change,
    // including a mere clearing.
    reposition_immediate();
}

void MDIForm1::fill_in_immediate_display(SheetSegment *segment) {
    if (!m_immediate->isVisible() && isVisible())
        return;
    clearImmediate();
    // A null segment, one without a media, or a media without its framework object leaves the
    // strip empty.
    DesignMedia *meta = segment ? segment->MetaMedia() : nullptr;
    const kvf::MediaPtr media = meta ? meta->kfwMedia() : nullptr;
    if (media) {
        // A media whose ends are gone still shows its type and protocols: each end that
        // cannot be read shows nothing.
        const kvf::DevicePtr source = readOrNothing([&] { return media->Device1(); });
        const kvf::DevicePtr dest = readOrNothing([&] { return media->Device2(); });
        if (source)
            lblSource[0]->setText(
                QStringLiteral("[%1] %2 %3 %4")
                    .arg(deviceMember(*source, "DeviceCategory"), deviceMember(*source, "ManufacturerTag"),
                         deviceMember(*source, "NickName"), deviceMember(*source, "deviceIdentifier")));
        // The source reads place then port, and the destination below reads port then place, so
        // both ports stand next to the media in the middle. The device lines mirror each other in
        // the same way.
        lblSource[1]->setText(LocationText(source) + QLatin1Char(' ') +
                              readOrNothing([&] { return portText(media->Connector1()); }));
        lblMedia[0]->setText(readOrNothing([&] { return media->MediaLongTypeString(); }));
        // The whole line shares one guard: a failed read empties it rather than leaving half of
        // it. An unrealized media shows a fixed text in place of its protocols, and a length is
        // added only when above zero.
        lblMedia[1]->setText(readOrNothing([&] {
            QString protocols = media->MediaIsRealized() ? media->GetPhysicalProtocol() + QLatin1Char(' ') +
                                                               media->GetLogicalProtocol()
                                                         : kv::GetResString(2399);
            if (media->MediaLength() > 0)
                protocols += QLatin1Char(' ') + media->GetMediaLengthString(media->MediaUnits());
            return protocols;
        }));
        if (dest)
            lblDest[0]->setText(
                QStringLiteral("%1 %2 %3 [%4]")
                    .arg(deviceMember(*dest, "deviceIdentifier"), deviceMember(*dest, "ManufacturerTag"),
                         deviceMember(*dest, "NickName"), deviceMember(*dest, "DeviceCategory")));
        lblDest[1]->setText(readOrNothing([&] { return portText(media->Connector2()); }) + QLatin1Char(' ') +
                            LocationText(dest));
    }
    reposition_immediate();
}

// ---- the rest of the shell the items ask for

QWidget *MDIForm1::ActiveForm() const {
    QMdiSubWindow *sub = m_area->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

QSize MDIForm1::innerSize() const {
    // Converts pixels to twips, each axis with its own factor: at 15 twips to the pixel an area
    // 800 wide gives 12000.
    return QSize(int(m_area->width() * win::TwipsPerPixelX()), int(m_area->height() * win::TwipsPerPixelY()));
}

QImage MDIForm1::handlePicture(bool enabled) const {
    QImage picture(17, 17, QImage::Format_RGB32);
    picture.fill(palette().color(enabled ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    return picture;
}

float MDIForm1::hitTolerance() const {
    // Five pixels expressed in twips, 75 at 15 twips to the pixel, so the reach of the mouse is
    // the same on the screen at other resolutions.
    return 5 * win::TwipsPerPixelX();
}

cDesignSheet *MDIForm1::OpenDesignSheet(const QString &fileName, bool noWorkorder) {
    return m_program.OpenDesignSheet(fileName, noWorkorder);
}

// ---- File > Open

void MDIForm1::miFileOpen_Click() {
    kv::FileDialog dialog(this, kv::GetResString(2529), kv::settings().sheetFolder);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(designSheetNameFilters());
    dialog.setDefaultSuffix(QStringLiteral("kds"));
    // Cancelling the dialog leaves everything as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString name = dialog.selectedFiles().constFirst();
    if (!name.isEmpty())
        OpenDesignSheet(name, false);
}

// ---- shut-down

bool MDIForm1::ConfirmCloseWithClient() {
    // True means the program stays open, false lets the close go on. The count is not reset here:
    // the first attempt only informs and refuses, and each later one asks, with No as the default
    // button.
    ++intCloseAttempts;
    if (intCloseAttempts == 1) {
        kv::MsgBox(kv::GetResString(4062));
        return true;
    }
    kv::LogMessage(QStringLiteral("double-check automation attempt %1").arg(intCloseAttempts));
    if (kv::MsgBox(kv::GetResString(4063), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) ==
        kv::vbYes) {
        kv::LogMessage(QStringLiteral(
            "customer confirmed closing over our explicit objections. what are you gonna do?"));
        return false;
    }
    kv::LogMessage(QStringLiteral("saner heads have prevailed."));
    return true;
}

// Asks all the questions before anything is closed. Any refusal returns false at once, and the
// window, its designs and the stored settings stay as they are, apart from designs already saved
// or checkpointed.
bool MDIForm1::MDIForm_QueryUnload() {
    if (m_program.pendingDialogs.booValidationLoaded())
        m_program.pendingDialogs.UnloadErrorDisplay();
    if (m_program.clients->intClientCount() > 0 && ConfirmCloseWithClient())
        return false;
    for (const std::shared_ptr<cDesignSheet> &design : m_program.sheets.DesignSheets.values()) {
        kvf::FrameworkDesignSheet *sheet = design->KVDesignSheet();
        bool changed = false;
        try {
            // A design without a framework sheet, or one whose state cannot be read, counts as
            // unchanged and raises no question.
            changed = sheet && sheet->DirtySinceCheckpoint();
        } catch (const vb::VbError &) {
            changed = false;
        }
        if (!changed)
            continue;
        const QString name = QFileInfo(design->strFileName()).fileName();
        const int answer = kv::MsgBox(kv::GetResString(2083, {name}), kv::vbYesNoCancel | kv::vbQuestion);
        if (answer == kv::vbCancel)
            return false;
        if (answer == kv::vbYes) {
            bool saved = false;
            try {
                // An exception and a plain false both end the shut-down; only the exception also
                // shows its description here.
                saved = m_program.designFiles->Save(*design);
            } catch (const vb::VbError &e) {
                kv::LogMessage(
                    QStringLiteral("error %1 saving %2: %3").arg(e.number()).arg(name, e.description()));
                kv::MsgBox(e.description(), kv::vbExclamation);
            }
            // A design that was not written keeps the program open and stays changed.
            if (!saved)
                return false;
        }
        // Reached after Yes and after No alike. If a later question is cancelled, the next attempt
        // does not ask about this design again unless it has changed since. The sheet is not null
        // here, because changed could not be true without one.
        sheet->Checkpoint();
    }
    // A true answer means the user cancelled.
    if (m_program.helpers->AskToSavePalettes())
        return false;
    // A start by a client did not restore the helper windows, so saving their state now would
    // replace the user's stored arrangement. The save has to precede CloseForShutdown, which
    // closes them.
    if (!m_program.automationStart)
        m_program.helpers->SaveHelperWindows();
    kv::SaveFormPosition(*this);
    kv::SaveAllSettings();
    m_program.helpers->CloseForShutdown();
    // The toolbars are written only when something about them has changed.
    if (m_program.menus.booMenuDirty)
        m_program.menus.SaveUserToolbars();
    return true;
}

void MDIForm1::MDIForm_Unload() {
    // This window is left out because its own closeEvent is what is running.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    // Lets a further close event through without questions. The flags are set before the signal
    // goes out, so whoever receives it finds the window already marked as unloaded.
    m_unloaded = true;
    m_immediateReady = false;
    emit unloaded();
}

void MDIForm1::closeEvent(QCloseEvent *event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    // All questions are settled before the first design is unloaded, so a cancelled close loses no
    // open sheet.
    if (!MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    // The designs close now; their windows may still refuse.
    for (const std::shared_ptr<cDesignSheet> &design : m_program.sheets.DesignSheets.values()) {
        // A refusal stops before MDIForm_Unload sets its flags, so the window remains in use and
        // the next attempt to close runs through the questions again.
        if (!design->Unload()) {
            event->ignore();
            return;
        }
    }
    MDIForm_Unload();
    event->accept();
}

} // namespace kvdesign
