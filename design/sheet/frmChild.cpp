// frmChild.cpp - the drawing form: its controls, factories, lifecycle events and command
// table (its zoom and sheet size: frmChildZoom.cpp).
#include "design/sheet/frmChild.h"

#include "design/model/ModelContext.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/ScrollBars.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Fonts.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowRoom.h"
#include "foundation/modResource.h"
#include "platform/controls/Colors.h"
#include "platform/controls/LineDrawing.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QCloseEvent>
#include <QGraphicsScene>
#include <QHideEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <limits>

namespace kvdesign {

namespace {

int g_liveForms = 0;

// An event procedure without a handler of its own lets its errors reach its caller; when
// Qt is the caller they are reported here, as an error that leaves an event procedure.
template <class Body> void fromQt(Body &&body) noexcept {
    static constexpr kv::TraceSite kEvent{u"MDICHILD", u"+(event)"};
    kv::RunTraced(kEvent, std::forward<Body>(body));
}

template <class T>
controls::ControlArray<T> *newArray(const char *name, controls::PictureBox *container, QObject *owner) {
    auto *array = new controls::ControlArray<T>(QLatin1String(name), container, owner);
    array->Load(0); // the hidden template of every element
    return array;
}

} // namespace

namespace {

// A sheet window that opens, is restored or activated lies whole in the view of the area
// (a new collection window's first place is where its icon stood, at the bottom): moved
// the shortest way, and made smaller when it is larger than the view.
void keepInView(QMdiSubWindow *sub, const QMdiArea *area) {
    if (!area || !sub->isVisible() || sub->isMinimized() || sub->isMaximized())
        return;
    const QRect view = area->viewport()->rect();
    if (view.isEmpty())
        return;
    QRect frame = sub->geometry();
    frame.setSize(frame.size().boundedTo(view.size()));
    const QRect placed = kv::PlaceInRoom(frame, {view, {}});
    if (placed != sub->geometry())
        sub->setGeometry(placed);
}

} // namespace

frmChild::frmChild(SheetContext &context) : m_context(context), m_scene(new QGraphicsScene(this)) {
    ++g_liveForms; // Form_Initialize
    setObjectName(QStringLiteral("frmChild"));
    // The scene's index holds only its few top-level items: the controls lie in the work
    // area, which clips them, and such items are left out. The view port keeps its own
    // scene rectangle, so a fixed one here spares the scene measuring every control after
    // each change; and a shallow index spares each paint a walk through the tens of
    // thousands of empty parts that Qt would make for a sheet of that many controls.
    // Nothing may connect to the scene's changed(): a whole repaint (repaintViewsWhole)
    // would then reach the views as this 1 x 1 rectangle only, and leave stale pixels.
    m_scene->setSceneRect(0, 0, 1, 1);
    m_scene->setBspTreeDepth(1);
    resize(640, 480);
    buildControls();
    floorPlan = std::make_unique<FloorPlan>(*WirePoint, [this] { return double(m_zoom); });
    wiringRoutes = floorPlan.get();
    if (context.mdiArea) {
        QMdiSubWindow *sub = context.mdiArea->addSubWindow(this);
        // The form has no layout to ask for a size: it opens at its own, within the area.
        sub->resize(QSize(640, 480).boundedTo(context.mdiArea->size()).expandedTo(QSize(200, 150)));
        sub->hide();
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this, sub](Qt::WindowStates, Qt::WindowStates now) {
                    activationChanged(now & Qt::WindowActive);
                    keepInView(sub, m_context.mdiArea);
                });
    }
    Form_Load();
    for (const std::function<void(frmChild &)> &attach : context.formAttachers)
        attach(*this);
}

frmChild::~frmChild() {
    --g_liveForms; // Form_Terminate
    if (m_context.currentDrawingForm == this)
        m_context.currentDrawingForm = nullptr;
}

int frmChild::liveCount() {
    return g_liveForms;
}

frmChild *frmChild::fromControl(const controls::Control *control) {
    if (!control || !control->scene())
        return nullptr;
    return qobject_cast<frmChild *>(control->scene()->parent());
}

QMdiSubWindow *frmChild::subWindow() const {
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QWidget *frmChild::formWindow() const {
    if (QMdiSubWindow *sub = subWindow())
        return sub;
    return const_cast<frmChild *>(this);
}

void frmChild::buildControls() {
    vsViewPort1 = new controls::ViewPort(m_scene, this);
    vsViewPort1->setObjectName(QStringLiteral("vsViewPort1"));
    vsViewPort1->view()->setBackgroundBrush(QColor(128, 128, 128));
    vsViewPort1->view()->installEventFilter(this);
    vsViewPort1->view()->viewport()->installEventFilter(this);
    connect(vsViewPort1, &controls::ViewPort::Scroll, this, [this] {
        if (m_loaded)
            vsViewPort1_Scroll();
    });

    shpShadow = new controls::Shape;
    shpShadow->setObjectName(QStringLiteral("shpShadow"));
    shpShadow->setBackStyle(1);
    shpShadow->setBackColor(QColor(64, 64, 64));
    shpShadow->setBorderStyle(0);
    m_scene->addItem(shpShadow);

    picWorkarea = new controls::PictureBox;
    picWorkarea->setObjectName(QStringLiteral("picWorkarea"));
    picWorkarea->setBackColor(Qt::white);
    picWorkarea->setFlag(QGraphicsItem::ItemIsFocusable);
    picWorkarea->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    m_scene->addItem(picWorkarea);

    imgHidden = new controls::Image;
    imgHidden->setObjectName(QStringLiteral("imgHidden"));
    imgHidden->setStretch(true);
    imgHidden->setVisible(false);
    m_scene->addItem(imgHidden);

    imgDevice = newArray<controls::Image>("imgDevice", picWorkarea, this);
    (*imgDevice)[0]->setStretch(true);
    (*imgDevice)[0]->Move(0, 0, 480, 480);
    lblLocked = newArray<controls::Label>("lblLocked", picWorkarea, this);
    {
        controls::Label &t = *(*lblLocked)[0];
        t.setBackStyle(controls::Label::vbTransparent);
        t.setAlignment(controls::Label::vbCenter);
        t.setAutoSize(true);
        QFont font(kv::LabelFontName());
        font.setPointSizeF(8.25);
        t.setFont(font);
    }
    Line1 = newArray<controls::Line>("Line1", picWorkarea, this);
    Line2 = newArray<controls::Line>("Line2", picWorkarea, this);
    (*Line2)[0]->setBorderColor(Qt::yellow);
    (*Line2)[0]->setBorderWidth(3);
    imgHandle = newArray<controls::Image>("imgHandle", picWorkarea, this);
    (*imgHandle)[0]->Move(0, 0, 90, 90);
    (*imgHandle)[0]->setBorderStyle(1);
    imgJunction = newArray<controls::Image>("imgJunction", picWorkarea, this);
    (*imgJunction)[0]->Move(0, 0, 90, 90);
    (*imgJunction)[0]->setBorderStyle(1);
    picHandle = newArray<controls::Image>("picHandle", picWorkarea, this);
    (*picHandle)[0]->setStretch(true);
    (*picHandle)[0]->Move(0, 0, 75, 75);
    shpItem = newArray<controls::Shape>("shpItem", picWorkarea, this);
    arrangeHandle = newArray<controls::Image>("arrangeHandle", picWorkarea, this);
    (*arrangeHandle)[0]->Move(0, 0, 90, 90);
    ShapeHandle = newArray<controls::Image>("ShapeHandle", picWorkarea, this);
    (*ShapeHandle)[0]->Move(0, 0, 90, 90);
    shpShape = newArray<controls::Shape>("shpShape", picWorkarea, this);
    WirePoint = newArray<controls::Image>("WirePoint", picWorkarea, this);
    (*WirePoint)[0]->Move(0, 0, 135, 135);

    shpSelected = new controls::Shape(picWorkarea);
    shpSelected->setObjectName(QStringLiteral("shpSelected"));
    shpSelected->setFillStyle(controls::Shape::vbFSSolid);
    shpSelected->setFillColor(QColor(255, 255, 0, 64));
    shpSelected->setBorderStyle(3); // dotted
    // Above every control brought to the front, which count up from 0 one by one.
    shpSelected->setZValue(std::numeric_limits<qreal>::max() / 2);
    shpSelected->setVisible(false);

    lblScale = new controls::Label(picWorkarea);
    lblScale->setObjectName(QStringLiteral("lblScale"));
    lblScale->setBorderStyle(1);
    lblScale->setAlignment(controls::Label::vbCenter);
    // One line of the caption over the bar, clear of the sheet-notes mark in the corner,
    // which would cover the start of the caption: the scale's number.
    lblScale->Move(360, 0, 1440, 255);
    lblScale->setVisible(false);
    scaleBox = new controls::Shape(picWorkarea);
    scaleBox->setObjectName(QStringLiteral("scaleBox"));
    scaleBox->Move(0, 0, 1440, 60);
    scaleBox->setVisible(false);
    shpScaleMarker =
        new controls::ControlArray<controls::Shape>(QStringLiteral("shpScaleMarker"), picWorkarea, this);
    for (int i = 0; i < 2; ++i)
        shpScaleMarker->Load(i)->Move(0, 0, 60, 335);
    imgNotes = new controls::Image(picWorkarea);
    imgNotes->setObjectName(QStringLiteral("imgNotes"));
    imgNotes->setStretch(true);
    imgNotes->Move(0, 0, 240, 240);
    imgNotes->setVisible(false);
    connect(imgNotes, &controls::Control::Click, this, [this] { imgNotes_Click(); });

    NextTimer = new QTimer(this);
    NextTimer->setObjectName(QStringLiteral("NextTimer"));
    NextTimer->setInterval(100);
    connect(NextTimer, &QTimer::timeout, this, [this] { fromQt([this] { NextTimer_Timer(); }); });
}

// --- control factories ---

namespace {

// The next free index of array after index, going round past the highest index an array
// may hold, so that elements unloaded by long editing are used again: media make and
// unload lines, handles and highlights on every redraw. Error 340 only when every index
// is loaded.
int nextFreeIndex(const controls::ControlArrayBase &array, int &index) {
    constexpr int kHighestIndex = 32767;
    for (int tried = 0; tried < kHighestIndex; ++tried) {
        index = index >= kHighestIndex ? 1 : index + 1;
        if (!array.isLoaded(index))
            return index;
    }
    vb::raise(vb::Err::ControlArrayElementMissing,
              QStringLiteral("Every element of %1 is loaded.").arg(array.Name()));
}

template <class T> T *loadNextFree(controls::ControlArray<T> &array, int &index) {
    return array.Load(nextFreeIndex(array, index));
}

// A light line holding the next free index of lines, with the look of its template, drawn
// by painter in layer.
controls::LightLine *lightAt(controls::ControlArray<controls::Line> &lines, int index,
                             controls::LinePainter *painter, controls::LightLine::Layer layer) {
    auto *line = new controls::LightLine(painter, layer);
    line->setArrayIndex(&lines, index);
    if (const auto *first = static_cast<const controls::Line *>(lines.templateControl()))
        line->copyLookFrom(*first);
    return line;
}

controls::LightLine *loadNextLight(controls::ControlArray<controls::Line> &lines, int &index,
                                   controls::LinePainter *painter, controls::LightLine::Layer layer) {
    const int free = nextFreeIndex(lines, index);
    lines.reserveIndex(free);
    return lightAt(lines, free, painter, layer);
}

} // namespace

controls::Image *frmChild::NewImage() {
    controls::Image *image = loadNextFree(*imgDevice, m_imageIndex);
    image->ZOrder(0);
    const double z = m_zoom == 0 ? 1 : m_zoom;
    image->Move(image->Left(), image->Top(), image->Width() * z, image->Height() * z);
    return image;
}

controls::Label *frmChild::NewLabel(bool booVisible) {
    controls::Label *label = loadNextFree(*lblLocked, m_labelIndex);
    label->setVisible(booVisible);
    label->ZOrder(0);
    const QString wanted = kv::GetResString(9);
    QFont font = label->Font();
    font.setFamily(wanted);
    font.setPointSizeF(kv::GetResString(10).toDouble());
    label->setFont(font);
    if (label->Font().family().compare(wanted, Qt::CaseInsensitive) != 0)
        kv::LogMessage(QStringLiteral("my attempt to change font to %1 failed... font is %2")
                           .arg(wanted, label->Font().family()));
    return label;
}

controls::Image *frmChild::NewHandle() {
    if (m_handleIndex % 8 == 0)
        m_handleIndex = 0;
    try {
        controls::Image *h = loadNextFree(*picHandle, m_handleIndex);
        h->ZOrder(0);
        return h;
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("NewHandle could not load a handle. %1: %2").arg(e.number()).arg(e.description()));
        return nullptr;
    }
}

void frmChild::releaseHandle(controls::Image *picHandleToDelete) {
    controls::UnloadControl(picHandleToDelete);
}

controls::LightLine *frmChild::NewHighlight(controls::LinePainter *painter) {
    controls::LightLine *line = loadNextLight(*Line2, m_highlightIndex, painter, controls::LightLine::Under);
    line->setBorderColor(controls::fromVbColor(m_context.lngHighlightColor()));
    return line;
}

void frmChild::releaseHighlight(controls::LightLine *ctlControlToDelete) {
    delete ctlControlToDelete;
}

controls::PlainLine frmChild::NewPlainHighlight() {
    controls::PlainLine plain;
    plain.index = nextFreeIndex(*Line2, m_highlightIndex);
    Line2->reserveIndex(plain.index);
    if (const auto *first = static_cast<const controls::Line *>(Line2->templateControl())) {
        plain.style = quint8(first->BorderStyle());
        plain.width = qint16(std::max(1, first->BorderWidth())); // as a light line takes it
    }
    plain.color = controls::fromVbColor(m_context.lngHighlightColor()).rgba();
    return plain;
}

controls::ControlArrayBase *frmChild::highlightArray() {
    return Line2;
}

controls::LightLine *frmChild::NewHighlightFrom(controls::LinePainter *painter,
                                                const controls::PlainLine &plain) {
    controls::LightLine *line = lightAt(*Line2, plain.index, painter, controls::LightLine::Under);
    line->setBorderStyle(plain.style);
    line->setBorderWidth(plain.width);
    line->setBorderColor(QColor::fromRgba(plain.color));
    line->setLine(plain.line);
    line->setVisible(plain.visible);
    return line;
}

// A media's lines run from an item's centre across its picture, and the painter takes no
// mouse: a press on the picture takes the item, and one on the bare drawing area finds
// the nearest media there.
controls::LinePainter *frmChild::NewLinePainter() {
    return new controls::LinePainter(picWorkarea);
}

controls::LightLine *frmChild::NewMediaLine(controls::LinePainter *painter) {
    return loadNextLight(*Line1, m_lineIndex, painter, controls::LightLine::Over);
}

controls::Line *frmChild::NewLine() {
    // Lines leave the mouse to what lies under them, as the media's do.
    controls::Line *line = loadNextFree(*Line1, m_lineIndex);
    line->setAcceptedMouseButtons(Qt::NoButton);
    return line;
}

controls::Element<controls::Image> frmChild::NewMediaHandle() {
    return imgHandle->LoadRecord(nextFreeIndex(*imgHandle, m_mediaHandleIndex));
}

controls::Element<controls::Image> frmChild::NewJunction() {
    return imgJunction->LoadRecord(nextFreeIndex(*imgJunction, m_junctionIndex));
}

controls::Shape *frmChild::NewShape() {
    return loadNextFree(*shpShape, m_shapeIndex);
}

controls::Image *frmChild::NewShapeHandle() {
    return loadNextFree(*ShapeHandle, m_shapeHandleIndex);
}

controls::Shape *frmChild::NewMarker(const controls::Control &item, bool varExpanded) {
    controls::Shape *marker = loadNextFree(*shpItem, m_markerIndex);
    const double d = varExpanded ? 2.0 * win::TwipsPerPixelX() : 0;
    marker->Move(item.Left() - d, item.Top() - d, item.Width() + 2 * d, item.Height() + 2 * d);
    return marker;
}

// --- accessors ---

vb::Single frmChild::ViewWidth() const {
    return vb::Single(picWorkarea->Width());
}

vb::Single frmChild::ViewHeight() const {
    return vb::Single(picWorkarea->Height());
}

vb::Integer frmChild::SelectionCount() const {
    return SheetWindow ? vb::Integer(SheetWindow->SelectedItems.Count()) : vb::Integer(0);
}

vb::Integer frmChild::ItemCount() const {
    return SheetWindow ? vb::Integer(SheetWindow->ScreenObjects.Count()) : vb::Integer(0);
}

// --- command methods ---

void frmChild::addCommand(const QString &name, std::function<void()> handler) {
    m_commands.insert(name.toCaseFolded(), std::move(handler));
}

void frmChild::addIndexedCommand(const QString &name, std::function<void(int)> handler) {
    m_indexedCommands.insert(name.toCaseFolded(), std::move(handler));
}

bool frmChild::hasCommand(const QString &name) const {
    return m_commands.contains(name.toCaseFolded()) || m_indexedCommands.contains(name.toCaseFolded());
}

void frmChild::CallCommand(const QString &name) {
    const auto it = m_commands.constFind(name.toCaseFolded());
    if (it == m_commands.constEnd())
        vb::raise(vb::Err::NoSuchMember,
                  QStringLiteral("Object doesn't support this property or method: %1").arg(name));
    (*it)();
}

void frmChild::CallCommand(const QString &name, int Index) {
    const auto it = m_indexedCommands.constFind(name.toCaseFolded());
    if (it == m_indexedCommands.constEnd())
        vb::raise(vb::Err::NoSuchMember,
                  QStringLiteral("Object doesn't support this property or method: %1").arg(name));
    (*it)(Index);
}

// --- window-update lock ---

bool frmChild::lockUpdates() {
    if (m_locked)
        return false;
    m_locked = true;
    vsViewPort1->view()->viewport()->setUpdatesEnabled(false);
    return true;
}

void frmChild::unlockUpdates() {
    if (!m_locked)
        return;
    m_locked = false;
    vsViewPort1->view()->viewport()->setUpdatesEnabled(true);
}

// --- lifecycle events ---

void frmChild::Form_Load() {
    KV_TRACE(u"MDICHILD", u"+Form_Load");
    try {
        kv::ApplyDialogFont(*this, true);
        lblScale->setCaption(kv::GetResString(2223));
        imgNotes->setPicture(frmExtraResources::picture(QStringLiteral("imgNotes"), 0));
        imgNotes->setVisible(false);
        Arranger = m_context.newArranger(*this);
        addCommand(QStringLiteral("miViewZoomIn_Click"), [this] { miViewZoomIn_Click(); });
        addCommand(QStringLiteral("miViewZoomOut_Click"), [this] { miViewZoomOut_Click(); });
        m_loaded = true;
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmChild::Form_Activate() {
    KV_TRACE(u"MDICHILD", u"-Form_Activate");
    if (!SheetWindow)
        return;
    ShellServices &shell = m_context.shell();
    shell.SetMenusForForm(this);
    cDesignSheet *design = SheetWindow->DesignSheet();
    shell.ShowWorkorderStatus(design && design->KFWLog ? design->KFWLog->ActiveWorkorder() : QString());
    SheetWindow->Activate();
    Able_NotesWindow(true);
    States &states = m_context.states();
    if (states.st_state == ST_ConnectOffpage || states.st_state == ST_GroupConnect) {
        // An offpage or group connection goes on in this window.
        kv::LogTrace(QStringLiteral("not resetting state..."));
        if (frmChild *previous = m_context.currentDrawingForm; previous && previous != this)
            previous->picWorkarea->update();
    } else if (states.st_state != ST_LoadingFile) {
        // A window activated while a file loads (a collection's window the load makes, or
        // one a message box gives back) leaves the state to the load, which keeps its
        // connections from being announced or logged until its end.
        states.ResetToBaseState();
    }
    m_context.currentDrawingForm = this;
    if (m_context.quickLook->loaded())
        m_context.quickLook->setSheetWindow(SheetWindow);
    shell.UnloadSplash();
    shell.RefreshMenuState();
}

void frmChild::Form_Deactivate() {
    KV_TRACE(u"MDICHILD", u"+Form_Deactivate");
    try {
        m_context.shell().SetMenusForNoSheet();
        Able_NotesWindow(false);
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmChild::Form_Resize() {
    KV_TRACE(u"MDICHILD", u"+Form_Resize");
    try {
        ScrollBars::SizeViewPort(*this, *picWorkarea, *shpShadow, *vsViewPort1);
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmChild::vsViewPort1_Scroll() {
    KV_TRACE(u"MDICHILD", u"+vsViewPort1_Scroll");
    try {
        ScrollBars::SizeViewPort(*this, *picWorkarea, *shpShadow, *vsViewPort1);
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmChild::picWorkarea_Resize() {
    KV_TRACE(u"MDICHILD", u"-picWorkarea_Resize");
    if (SheetWindow)
        vb::ResumeNext([this] { SheetWindow->NotifySize(); });
}

void frmChild::vsViewPort1_GotFocus() {
    KV_TRACE(u"MDICHILD", u"-vsViewPort1_GotFocus");
    vb::ResumeNext([this] {
        // Only now and then, so that a click that gives the view port the focus on purpose
        // keeps it there.
        if ((!m_lastViewPortFocus.isValid() || m_lastViewPortFocus.elapsed() > 2000) &&
            m_context.currentDrawingForm == this)
            picWorkarea->setFocus();
        m_lastViewPortFocus.start();
    });
}

void frmChild::vsviewport1_MouseUp(int Button, int, float, float) {
    KV_TRACE(u"MDICHILD", u"-vsviewport1_MouseUp");
    const vb::Integer state = m_context.states().st_state;
    if (Button != controls::vbRightButton || state == ST_Draw || state == ST_Validation)
        return;
    if (booBackgroundLoaded)
        m_context.shell().Popup(PopupMenu::mnuScreenBackground, this, -1, 0);
    else
        vb::ResumeNext([this] { m_context.model.dialogs.ChooseSize(); });
}

void frmChild::imgNotes_Click() {
    KV_TRACE(u"MDICHILD", u"+imgNotes_Click");
    try {
        m_context.sheetNotes->ShowOverMainWindow();
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmChild::Able_NotesWindow(bool enabled) {
    KV_TRACE(u"MDICHILD", u"-Able_NotesWindow");
    SheetNotesWindow &notes = *m_context.sheetNotes;
    if (!notes.loaded())
        return;
    notes.setCaption(enabled ? kv::GetResString(2474, {windowTitle()}) : kv::GetResString(2475));
    notes.setNotes(enabled && SheetWindow ? SheetWindow->strSheetNotes() : QString(), enabled);
}

void frmChild::NextTimer_Timer() {
    KV_TRACE(u"MDICHILD", u"-NextTimer_Timer");
    NextTimer->stop();
}

void frmChild::Form_QueryUnload(bool &Cancel, int UnloadMode) {
    KV_TRACE(u"MDICHILD", u"+Form_QueryUnload");
    try {
        m_context.model.colMarkedObjects.ClearMarkedObjects();
        if (m_context.quickLook->loaded())
            m_context.quickLook->Reset();
        States &states = m_context.states();
        states.removePendingPort(); // added only to start a connection, it goes with it
        if (m_context.model.dialogs.booValidationLoaded())
            m_context.model.dialogs.UnloadErrorDisplay();
        if (states.st_state == ST_Draw)
            states.SetState(ST_Select);
        if (cSheetWindow *window = SheetWindow) {
            window->setObjActiveItem(nullptr);
            window->SelectedItems.Clear();
            cDesignSheet *design = window->DesignSheet();
            if (UnloadMode != 1 && design) {
                if (window->ID().compare(QLatin1String("1"), Qt::CaseInsensitive) != 0) {
                    formWindow()->hide(); // a collection window only hides
                    Cancel = true;
                    states.ResetToBaseState();
                } else if (!design->Unload()) { // closes this form too
                    Cancel = true;
                    states.ResetToBaseState();
                }
            }
        }
        m_context.shell().ShowRecentFiles();
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmChild::Form_Unload() {
    KV_TRACE(u"MDICHILD", u"+Form_Unload");
    try {
        m_unloaded = true;
        m_context.undoStore->PurgeDeletedItems();
        if (m_context.currentDrawingForm == this) {
            ShellServices &shell = m_context.shell();
            shell.SetMenusForNoSheet();
            Able_NotesWindow(false);
            shell.ShowWorkorderStatus(QString());
            m_context.states().ResetToBaseState();
            m_context.currentDrawingForm = nullptr;
        }
        floorPlan->WireCollection.Clear();
        floorPlan->LocationCollection.Clear();
        Arranger.reset();
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmChild::unloadFromCode() {
    if (m_unloaded)
        return;
    bool cancel = false;
    Form_QueryUnload(cancel, 1);
    Form_Unload();
    m_unloaded = true;
    formWindow()->hide();
    formWindow()->deleteLater();
}

// --- Qt's events ---

void frmChild::closeEvent(QCloseEvent *event) {
    if (m_unloaded) { // unloaded from code while it was asked
        event->accept();
        return;
    }
    bool cancel = false;
    Form_QueryUnload(cancel, 0);
    if (cancel) {
        event->ignore();
        return;
    }
    if (!m_unloaded)
        Form_Unload();
    event->accept();
    if (!subWindow()) // an MDI window deletes itself with the form
        deleteLater();
}

void frmChild::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !subWindow())
        activationChanged(isActiveWindow());
}

void frmChild::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // A form hidden by the program (the view switch hides it) is no longer the one the
    // user works in; a minimised one still is.
    if (!event->spontaneous() && !formWindow()->isMinimized())
        activationChanged(false);
}

void frmChild::activationChanged(bool active) {
    if (active == m_active || m_unloaded)
        return;
    m_active = active;
    if (active)
        fromQt([this] { Form_Activate(); });
    else
        Form_Deactivate();
}

void frmChild::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_loaded)
        Form_Resize();
}

bool frmChild::eventFilter(QObject *watched, QEvent *event) {
    if (watched == vsViewPort1->view() && event->type() == QEvent::FocusIn) {
        fromQt([this] { vsViewPort1_GotFocus(); });
    } else if (watched == vsViewPort1->view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A release on the grey ground around the drawing area is the view port's own.
        auto *mouse = static_cast<QMouseEvent *>(event);
        QGraphicsItem *hit = vsViewPort1->view()->itemAt(mouse->position().toPoint());
        if (!hit || hit == shpShadow) {
            const QPointF twips = vsViewPort1->view()->toTwips(mouse->position().toPoint());
            const int button = mouse->button() == Qt::RightButton  ? controls::vbRightButton
                               : mouse->button() == Qt::LeftButton ? controls::vbLeftButton
                                                                   : controls::vbMiddleButton;
            fromQt([&] { vsviewport1_MouseUp(button, 0, float(twips.x()), float(twips.y())); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvdesign
