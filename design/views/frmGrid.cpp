// frmGrid.cpp - the spreadsheet form: its controls, layout, tabs and loading notice.
#include "design/views/frmGrid.h"

#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/FormWindows.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/ToolWindows.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/views/SpreadsheetColumns.h"
#include "foundation/Fonts.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Grid.h"
#include "platform/controls/Timer.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <cmath>

namespace kvdesign {

namespace {

constexpr int kPortLoadDelayMs = 100;
constexpr int kAutosizeText = 3697;
constexpr int kRefreshText = 3698;
constexpr int kUnsortText = 2954;
constexpr int kDblClickText = 3691;
constexpr int kLoadingText = 4057;
// Indexed by tab. Tab, Grid1 and txtInput share one index, so the order here must match the order
// in which the fill receives the grid models.
constexpr int kTabTexts[3] = {3624, 3625, 3626};

// Rounds to the nearest pixel: at 15 twips to the pixel, 60 twips give 4 pixels and 100 give 7.
int pixelsX(double twips) {
    return int(std::lround(twips / win::TwipsPerPixelX()));
}
int pixelsY(double twips) {
    return int(std::lround(twips / win::TwipsPerPixelY()));
}
double twipsX(int pixels) {
    return double(pixels) * win::TwipsPerPixelX();
}

} // namespace

// Order matters here: missing services get their defaults first, then the controls are made, then
// the fill over their models, then the signals whose handlers use the fill. Form_Load comes last
// because it switches to the first tab and so runs those handlers.
frmGrid::frmGrid(SheetContext &context, GridFormServices services, QWidget *parent)
    : QWidget(parent), m_context(context), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmGrid"));
    if (!m_services.newTimer)
        m_services.newTimer = controls::makeQtTimer;
    if (!m_services.letEventsRun)
        m_services.letEventsRun = [] { QCoreApplication::processEvents(); };
    if (m_services.lockPicture.isNull())
        m_services.lockPicture =
            QPixmap::fromImage(frmExtraResources::picture(QStringLiteral("imgLocked"), 0));

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setDrawBase(true);
    for (int g = 0; g < 3; ++g) {
        Grid1[size_t(g)] = new controls::Grid(this);
        Grid1[size_t(g)]->setObjectName(QStringLiteral("Grid1_%1").arg(g));
    }
    picInputArea = new QWidget(this);
    picInputArea->setObjectName(QStringLiteral("picInputArea"));
    lblRowCol = new QLabel(picInputArea);
    lblRowCol->setObjectName(QStringLiteral("lblRowCol"));
    for (int g = 0; g < 3; ++g) {
        txtInput[size_t(g)] = new QLineEdit(picInputArea);
        txtInput[size_t(g)]->setObjectName(QStringLiteral("txtInput_%1").arg(g));
    }
    txtDblClick = new QLineEdit(picInputArea);
    txtDblClick->setObjectName(QStringLiteral("txtDblClick"));
    txtDblClick->setReadOnly(true);
    txtDblClick->hide();
    imgLocked = new QLabel(picInputArea);
    imgLocked->setObjectName(QStringLiteral("imgLocked"));
    imgLocked->setScaledContents(true);
    Command1 = new QPushButton(picInputArea);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdRefresh = new QPushButton(picInputArea);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    chkAutosize = new QCheckBox(picInputArea);
    chkAutosize->setObjectName(QStringLiteral("chkAutosize"));
    chkAutosize->setChecked(true);
    Loading = new QLineEdit(this);
    Loading->setObjectName(QStringLiteral("Loading"));
    Loading->setReadOnly(true);
    Loading->setAlignment(Qt::AlignCenter);
    Loading->hide();
    Timer1 = m_services.newTimer();

    // The cast has to be written here: SpreadsheetUi is a private base, and make_unique, being
    // outside the class, could not convert to it. The grids are child widgets deleted by QWidget's
    // destructor, after the members, so they outlive the fill.
    m_fill = std::make_unique<SpreadsheetFill>(std::array<controls::GridModel *, 3>{&Grid1[0]->gridModel(),
                                                                                    &Grid1[1]->gridModel(),
                                                                                    &Grid1[2]->gridModel()},
                                               m_context.model.states, static_cast<SpreadsheetUi &>(*this));

    Timer1->onTimeout = [this] { kv::RunTraced({u"FRMGRID", u"+Timer1_Timer"}, [this] { Timer1_Timer(); }); };
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] {
        kv::RunTraced({u"FRMGRID", u"+TabStrip1_Click"}, [this] { TabStrip1_Click(); });
    });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FRMGRID", u"+cmdRefresh_Click"}, [this] { cmdRefresh_Click(); });
    });
    for (int g = 0; g < 3; ++g)
        connect(Grid1[size_t(g)], &controls::Grid::enterCell, this, [this, g] {
            // An enterCell from a grid that is not on show is dropped, so it cannot put its cell
            // into the input strip.
            if (g == intCurGrid())
                kv::RunTraced({u"FRMGRID", u"+Grid1_EnterCell"}, [&] { Grid1_EnterCell(g); });
        });

    connectCommands();
    connectEditing();

    kv::RunTraced({u"FRMGRID", u"+Form_Load"}, [this] { Form_Load(); });
}

// The timer's callback captures this form, so it is stopped before the members go.
frmGrid::~frmGrid() {
    m_fill->setSheetWindow(nullptr);
    if (Timer1)
        Timer1->stop();
}

void frmGrid::Form_Load() {
    // Font and captions are set before set_intl_sizes, which measures the texts to place the
    // controls.
    kv::ApplyDialogFont(*this, true);
    initfrmGridCaptions_();
    // The first addTab makes tab 0 current, so TabStrip1_Click already runs once inside this loop;
    // selectFirstTab runs it again when the form is set up.
    for (int g = 0; g < 3; ++g)
        TabStrip1->addTab(kv::GetResString(kTabTexts[g]) + QString(8, u' '));
    imgLocked->setPixmap(m_services.lockPicture);
    imgLocked->hide();
    set_intl_sizes();
    m_fill->booPortsLoading = false;
    m_fill->booPortsForeground = false;
    m_fill->booStopPortLoad = false;
    Loading->hide();
    selectFirstTab();
}

void frmGrid::initfrmGridCaptions_() {
    chkAutosize->setText(kv::GetResString(kAutosizeText));
    cmdRefresh->setText(kv::GetResString(kRefreshText));
    Command1->setText(kv::GetResString(kUnsortText));
}

// Lays the input strip out from left to right, each control starting where the one before ends.
// Positions are summed in twips and rounded only when set, so rounding errors do not add up along
// the row. With a font 16 pixels high at 15 twips to the pixel, h is 240 + 60 = 300 twips or 20
// pixels, and the buttons are 1.2 * 300 = 360 twips or 24 pixels high.
void frmGrid::set_intl_sizes() {
    // Measured in twips with the input strip's font, as the strip was designed.
    const QFontMetrics fm(picInputArea->font());
    const double h = twipsX(fm.height()) + 60;
    auto textWidth = [&](const QString &text) { return twipsX(fm.horizontalAdvance(text)); };
    // The sample text sets a least width for the cell label; a label that is already wider keeps
    // its width.
    const double rowColWidth = std::max(twipsX(lblRowCol->width()), textWidth(QStringLiteral("R200 C500")));
    lblRowCol->setGeometry(0, pixelsY(60), pixelsX(rowColWidth), pixelsY(h));
    const double inputLeft = rowColWidth;
    const double inputWidth = twipsX(txtInput[0]->width());
    // The three boxes lie on top of each other; TabStrip1_Click shows the one that belongs to the
    // current tab.
    for (QLineEdit *box : txtInput)
        box->setGeometry(pixelsX(inputLeft), pixelsY(60), pixelsX(inputWidth), pixelsY(h));
    txtDblClick->setGeometry(txtInput[0]->geometry());
    txtDblClick->setText(kv::GetResString(kDblClickText));
    const double lockLeft = inputLeft + inputWidth;
    imgLocked->setGeometry(pixelsX(lockLeft), pixelsY(60), pixelsX(h), pixelsY(h));
    const double unsortLeft = lockLeft + h;
    const double unsortWidth = 1.5 * textWidth(Command1->text() + QString(9, u' '));
    Command1->setGeometry(pixelsX(unsortLeft), pixelsY(60), pixelsX(unsortWidth), pixelsY(1.2 * h));
    const double refreshLeft = unsortLeft + unsortWidth;
    const double refreshWidth = 1.5 * textWidth(cmdRefresh->text() + QString(9, u' '));
    cmdRefresh->setGeometry(pixelsX(refreshLeft), pixelsY(60), pixelsX(refreshWidth), pixelsY(1.2 * h));
    const double autosizeLeft = refreshLeft + refreshWidth + 60;
    chkAutosize->setGeometry(pixelsX(autosizeLeft), pixelsY(60),
                             pixelsX(textWidth(chkAutosize->text() + QString(10, u' '))), pixelsY(1.2 * h));
    // Button height plus the 60 twips above it. Form_Resize takes this height as given, so the
    // strip must be sized here first.
    picInputArea->resize(picInputArea->width(), pixelsY(1.2 * h + 60));
}

void frmGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    kv::RunTraced({u"FRMGRID", u"+Form_Resize"}, [this] { Form_Resize(); });
}

// Gives all three grids the same rectangle, hidden ones too, so a tab change needs no new layout.
// QRect::bottom() is the last row inside, hence the + 1: in a form 400 high with 24 for the tabs
// and 28 for the strip, the grids start at 52 and are 348 high. The max keeps heights from going
// negative in a very small form.
void frmGrid::Form_Resize() {
    // The grids take the tab strip's client area below the input strip.
    const int tabHeight = TabStrip1->sizeHint().height();
    TabStrip1->setGeometry(0, 0, width(), tabHeight);
    const QRect client(0, tabHeight, width(), std::max(0, height() - tabHeight));
    picInputArea->setGeometry(client.left(), client.top(), client.width(), picInputArea->height());
    const int gridTop = picInputArea->geometry().bottom() + 1;
    for (controls::Grid *g : Grid1)
        g->setGeometry(client.left(), gridTop, client.width(), std::max(0, client.bottom() + 1 - gridTop));
    update();
}

// Tests isHidden rather than isVisible: a grid told to show counts as current even while the form
// itself is not on screen. Gives -1 when all three are hidden.
int frmGrid::intCurGrid() const {
    for (int g = 0; g < 3; ++g)
        if (!Grid1[size_t(g)]->isHidden())
            return g;
    return -1;
}

void frmGrid::selectFirstTab() {
    {
        // Qt emits no currentChanged when tab 0 is already current, so the handler is called by
        // hand; the blocker prevents a second run when the tab does change.
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(0);
    }
    TabStrip1_Click();
}

// Shows the grid and input box of the current tab before anything else, because intCurGrid reads
// the current grid from what is shown. Ports are filled on demand: while booPortsLoaded is false,
// a visit to their tab puts up the notice and fills them in the foreground. With no current tab
// (-1), everything is hidden and no cell is entered.
void frmGrid::TabStrip1_Click() {
    const int shown = TabStrip1->currentIndex();
    for (int g = 0; g < 3; ++g) {
        const bool visible = g == shown;
        Grid1[size_t(g)]->setVisible(visible);
        txtInput[size_t(g)]->setVisible(visible);
        if (visible)
            Grid1[size_t(g)]->raise();
        else
            Grid1[size_t(g)]->lower();
    }
    if (shown != PortGrid) {
        hideLoadingNotice();
        if (m_context.model.states.st_state != ST_Printing) // a print keeps its state while it fills the view
            m_context.model.states.SetState(ST_Select);
    } else if (!m_fill->booPortsLoaded) {
        showLoadingNotice();
        m_fill->PopulatePorts(false);
    }
    // The newly shown grid need not emit enterCell by itself, so its cell is entered here to bring
    // the input strip into step.
    if (shown >= 0)
        Grid1_EnterCell(shown);
}

// Makes the timer a one-shot. It stops before the fill runs: stopping afterwards would cancel a
// restart that the fill requested through startPortTimer.
void frmGrid::Timer1_Timer() {
    Timer1->stop();
    m_fill->Timer1_Timer();
}

void frmGrid::cmdRefresh_Click() {
    populateDetails();
}

void frmGrid::populateDetails() {
    m_fill->populateDetails();
}

bool frmGrid::RemoveMediaRow(SheetSegment &segment) {
    return m_fill->RemoveMediaRow(segment);
}

// Does nothing without a sheet window, so an activation that arrives after unloadFromCode has let
// go of it leaves menus and notes alone.
void frmGrid::Form_Activate() {
    KV_TRACE(u"FRMGRID", u"-Form_Activate");
    cSheetWindow *window = SheetWindow();
    if (!window)
        return;
    ShellServices &shell = m_context.model.shell;
    shell.SetMenusForForm(this);
    window->Activate();
    Able_NotesWindow(true);
    cDesignSheet *design = window->DesignSheet();
    shell.ShowWorkorderStatus(design && design->KFWLog ? design->KFWLog->ActiveWorkorder() : QString());
    hideLoadingNotice();
}

// When disabled, the notes window gets a general caption and no text; when enabled, the caption
// carries this form's title. A notes window that is not loaded is left alone.
void frmGrid::Able_NotesWindow(bool enabled) {
    SheetNotesWindow &notes = *m_context.sheetNotes;
    if (!notes.loaded())
        return;
    notes.setCaption(enabled ? kv::GetResString(2474, {windowTitle()}) : kv::GetResString(2475));
    notes.setNotes(enabled && SheetWindow() ? SheetWindow()->strSheetNotes() : QString(), enabled);
}

// Timer, window and port load are let go before the deletion. With no load running, the window is
// deleted from here; otherwise m_unloadPending hands the deletion to portLoadEnded. Either way the
// window disappears at once.
void frmGrid::unloadFromCode() {
    Form_Unload();
    Timer1->stop();
    m_fill->setSheetWindow(nullptr);
    m_fill->stopPortLoad();
    m_windowToDelete = windowOfForm(this);
    m_windowToDelete->hide();
    // A port load on the call stack returns first; deleting the form under it would
    // leave the load running on a form that is gone.
    if (m_fill->portLoadRunning())
        m_unloadPending = true;
    else
        m_windowToDelete->deleteLater();
}

void frmGrid::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"FRMGRID", u"+Form_QueryUnload"}, [&] { Form_QueryUnload(*event); });
}

// The form stays while its window lives: a close from its close box is a switch back to
// the drawing, and a port load stops on the way. Once the sheet window has let go of it,
// the form closes.
void frmGrid::Form_QueryUnload(QCloseEvent &event) {
    if (!SheetWindow()) {
        event.accept();
        return;
    }
    m_fill->stopPortLoad();
    ObjectDialogs &dialogs = m_context.model.dialogs;
    if (dialogs.booValidationLoaded())
        dialogs.UnloadErrorDisplay();
    // Drawing ends before the switch; other states are left as they are.
    if (m_context.model.states.st_state == ST_Draw)
        m_context.model.states.SetState(ST_Select);
    // An ignored close event keeps the widget open, so the switch below still has a form to work
    // with.
    event.ignore();
    miViewSpreadsheet_Click();
}

// --- SpreadsheetUi

void frmGrid::letEventsRun() {
    m_services.letEventsRun();
}

// Finishes an unload that had to wait for the load. Without a pending unload, or with a load still
// running, nothing happens. deleteLater is needed because the fill making this call belongs to the
// form being deleted.
void frmGrid::portLoadEnded() {
    if (m_unloadPending && !m_fill->portLoadRunning()) {
        m_unloadPending = false;
        m_windowToDelete->deleteLater();
    }
}

void frmGrid::startPortTimer() {
    Timer1->start(kPortLoadDelayMs);
}

void frmGrid::enableMainWindow() {
    m_context.model.shell.setEnabled(true);
    // The switch to this view disabled the main window before the form showed, so the
    // form could not become the active window then: it does now, so that the menus act
    // on it and its tab strip's Alt keys reach it.
    if (!isVisible())
        return;
    // The cast gives null when the form does not sit directly in an MDI window; activation and
    // menu refresh are then skipped, but the focus is still set.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && m_context.mdiArea) {
        m_context.mdiArea->setActiveSubWindow(sub);
        // The menus were refreshed for the drawing form still active at the switch.
        m_context.model.shell.RefreshMenuState();
    }
    // Focus already inside the form, for instance in an input box, is left there. With no focus
    // widget at all isAncestorOf gives false, so the current grid takes the focus.
    if (!isAncestorOf(QApplication::focusWidget()))
        if (const int g = intCurGrid(); g >= 0)
            Grid1[size_t(g)]->setFocus();
}

// Lets the grid paint once before repainting is paused: the events run in between deliver that
// paint, and the rows filled in later are not drawn one by one. setPortGridBusy(false) lifts the
// pause.
void frmGrid::showLoadingNotice() {
    controls::Grid &ports = *Grid1[PortGrid];
    ports.setRepaintPaused(false);
    ports.show();
    ports.raise();
    m_services.letEventsRun();
    ports.setRepaintPaused(true);
    Loading->setText(kv::GetResString(kLoadingText));
    // Puts the notice just right of the last tab: tabs of 80, 70 and 60 pixels and a gap of 120
    // twips (8 pixels at 15 twips each) place it at 218.
    int tabsWidth = 0;
    for (int t = 0; t < TabStrip1->count(); ++t)
        tabsWidth += TabStrip1->tabRect(t).width();
    Loading->setGeometry(tabsWidth + pixelsX(120), TabStrip1->y() + pixelsY(30), 3 * Command1->width(),
                         Loading->sizeHint().height());
    Loading->show();
    Loading->raise();
}

void frmGrid::hideLoadingNotice() {
    Loading->hide();
}

// Builds the text anew on each call, so the arrow does not pile up. m_blink starts false, so the
// first call shows the plain text and the second adds the arrow.
void frmGrid::blinkLoadingNotice() {
    m_blink = !m_blink;
    const QString text = kv::GetResString(kLoadingText);
    Loading->setText(m_blink ? text : text + QStringLiteral(" <==="));
}

// Disabling and the repaint pause go together; a call with true needs a later one with false, or
// the grid stays disabled and undrawn.
void frmGrid::setPortGridBusy(bool busy) {
    Grid1[PortGrid]->setEnabled(!busy);
    Grid1[PortGrid]->setRepaintPaused(busy);
}

void frmGrid::enableInputBox(int grid) {
    txtInput[size_t(grid)]->setEnabled(true);
}

void frmGrid::fitColumns(int grid) {
    controls::Grid &g = *Grid1[size_t(grid)];
    // Without columns the last index would be -1, which is no range to size.
    if (g.columns() == 0)
        return;
    g.autoSize(0, g.columns() - 1);
    // Adds five percent of room to each fitted width: 80 becomes 84, and 75 becomes 78.75, rounded
    // to 79.
    controls::GridModel &m = g.gridModel();
    for (int c = 0; c < m.columns(); ++c)
        m.setColumnWidth(c, int(std::lround(m.columnWidth(c) * 1.05)));
}

} // namespace kvdesign
