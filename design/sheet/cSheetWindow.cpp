// cSheetWindow.cpp - a sheet window's life, title, size, activation, version-2
// cross-reference and the settings it writes, and what its items ask of it (its items:
// SheetItems.cpp; its selection: Selection.cpp).
#include "design/sheet/cSheetWindow.h"

#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/FormWindows.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SpreadsheetForms.h"
#include "design/sheet/cTracker.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/common/Identity.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBoundaryFinder>

namespace kvdesign {

namespace {

int g_liveWindows = 0;

// The frame and the navigator elide a window's title to their width, which takes time
// that grows with the title: a title read from a file is shown up to a length no frame
// shows in full, cut where a character (a surrogate pair, a letter with its accents)
// ends.
QString captionOf(const QString &title) {
    constexpr int longest = 260;
    if (title.size() <= longest)
        return title;
    // The finder reads its whole text: it is given the part up to the cut and the whole
    // character after it (a surrogate pair, a skin tone after an emoji), which decides
    // whether the cut ends a character.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title.left(longest + 2));
    finder.setPosition(longest);
    qsizetype cut = finder.isAtBoundary() ? longest : finder.toPreviousBoundary();
    if (cut <= 0) // one character of hundreds of accents: cut it, but not a surrogate pair
        cut = title.at(longest - 1).isHighSurrogate() ? longest - 1 : longest;
    return title.left(cut);
}

bool isTopSheetID(const QString &id) {
    return id.compare(QLatin1String("1"), Qt::CaseInsensitive) == 0;
}

// The window of the main window's active form: its MDI window in an MDI area.
QWidget *activeFormWindow(const SheetContext &context) {
    if (context.mdiArea)
        return context.mdiArea->activeSubWindow();
    return context.shell().ActiveForm();
}

} // namespace

cSheetWindow::cSheetWindow(SheetContext &context) : m_context(context) {
    ++g_liveWindows;
}

cSheetWindow::~cSheetWindow() {
    --g_liveWindows;
    if (m_form) // a window dropped without UnloadSheet still takes its form along
        m_form->SheetWindow = nullptr;
    if (SpreadsheetView *grid = SpreadsheetForm())
        grid->setSheetWindow(nullptr);
}

int cSheetWindow::liveCount() {
    return g_liveWindows;
}

frmChild &cSheetWindow::form() const {
    if (!m_form)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The sheet window has no drawing form."));
    return *m_form;
}

// --- lifecycle ---

void cSheetWindow::InitForm(const QString &strKey, int NewWindowState) {
    int activeState = 0;
    vb::ResumeNext([&] { activeState = formWindowState(activeFormWindow(m_context)); });
    vb::ResumeNext([&] {
        const kv::ProgramSettings &s = kv::settings();
        FudgePercentforMediaLength = vb::CInt(s.distanceFudgePercent);
        UsePtToPtforMediaLength = s.distancePointToPoint;
        UseLineSegmentsforMediaLength = s.distanceUsingSegments;
    });
    m_form = new frmChild(m_context);
    m_form->SheetWindow = this;
    int formState = 0;
    if (!isTopSheetID(strKey)) {
        vb::ResumeNext([&] { setTitle(strKey); });
        formState = NewWindowState;
    } else {
        vb::ResumeNext([&] { setTitle(kv::GetResString(2206, {m_context.designNumber})); });
    }
    vb::ResumeNext([&] {
        vb::Integer size = vb::CInt(kv::settings().startSheetSize);
        m_form->SetSize(size);
        kv::settings().startSheetSize = size; // an automatic choice is remembered
    });
    vb::ResumeNext([&] {
        // An MDI window becomes the active one when it is shown, and then takes the state
        // the active window had: shown in that state at once, it is not minimised and
        // restored first, each of which lays out the area's minimised windows and passes
        // the focus through the widgets of every window in it.
        QWidget *window = m_form->formWindow();
        const bool becomesActive = m_context.mdiArea && window != m_form;
        showFormInState(window, becomesActive ? activeState : formState);
        if (QWidget *active = activeFormWindow(m_context))
            if (formWindowState(active) != activeState)
                showFormInState(active, activeState);
    });
    vb::ResumeNext([&] {
        m_form->Arranger->setSheetWindow(this);
        m_form->setSngZoomFactor(1);
    });
}

QString cSheetWindow::DisplayTitle() const {
    return captionOf(m_title);
}

void cSheetWindow::setTitle(const QString &title) {
    m_title = isTopSheetID(m_id) ? kv::FileNameOnly(title) : title;
    if (m_form)
        m_form->setWindowTitle(DisplayTitle());
    // Either view names the file the window saves to: a switch hands its caption on.
    if (SpreadsheetView *grid = SpreadsheetForm())
        grid->form()->setWindowTitle(DisplayTitle());
    if (m_design && m_context.navigator->loaded())
        m_design->Update_Navigator();
    // Labels that show the sheet's title follow it.
    if (m_design && m_context.model.labels) {
        for (const std::shared_ptr<cSheetWindow> &window : m_design->SheetWindows)
            for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects) {
                const auto *offpage = dynamic_cast<const cOffpage *>(item->objActualPtr().get());
                if (offpage && offpage->AssociatedSheet == this)
                    m_context.model.labels->SerializeLabels(*item, item->SerialString());
            }
    }
    const QString collection = isTopSheetID(m_id) ? kv::GetResString(4036) : DisplayTitle();
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects)
        if (item->intType() == sotDevice || item->intType() == sotAggie)
            item->setCollection(collection);
}

cSheetWindow *cSheetWindow::ParentWindow() const {
    return isTopSheetID(m_id) ? nullptr : m_parent;
}

vb::Single cSheetWindow::zoomFactor() const {
    const vb::Single z = m_form ? m_form->sngZoomFactor() : 1;
    return z == 0 ? 1 : z;
}

float cSheetWindow::sngZoomFactor() const {
    return m_form ? m_form->sngZoomFactor() : 0;
}

// The hidden image keeps the unzoomed size at every zoom; reading and writing it here
// keeps every caller in unzoomed twips whatever the window's zoom.
vb::Single cSheetWindow::SheetWidth() const {
    return m_form ? vb::Single(m_form->imgHidden->Width()) : 0;
}

vb::Single cSheetWindow::SheetHeight() const {
    return m_form ? vb::Single(m_form->imgHidden->Height()) : 0;
}

void cSheetWindow::setSheetWidth(vb::Single width) {
    frmChild &f = form();
    if (f.booBackgroundLoaded)
        return;
    f.imgHidden->setWidth(width);
    f.picWorkarea->setWidth(width * zoomFactor());
    NotifySize();
}

void cSheetWindow::setSheetHeight(vb::Single height) {
    frmChild &f = form();
    if (f.booBackgroundLoaded)
        return;
    f.imgHidden->setHeight(height);
    f.picWorkarea->setHeight(height * zoomFactor());
    NotifySize();
}

void cSheetWindow::Activate() {
    if (m_design)
        m_design->Activate();
    kvcomm::KVSetCurrentSheet(m_title);
    Navigator &nav = *m_context.navigator;
    if (!nav.loaded())
        return;
    const bool resetting = nav.booResetting();
    nav.setBooResetting(true);
    kv::LogTrace(QStringLiteral("in cSheetWindow.Activate for window ") +
                 (m_form ? m_form->windowTitle() : QString()));
    if (m_design) {
        vb::ResumeNext([&] { nav.SelectNode(m_design->NavigatorTree, NavigatorNode); });
        vb::ResumeNext([&] { nav.BringTreeToFront(m_design->NavigatorTree); });
    }
    nav.setBooResetting(resetting);
}

// --- the version-2 cross-reference ---

namespace {
constexpr int kHighestVer2Index = 32767;
}

cScreenObject *cSheetWindow::ver2Xref(vb::Integer index) const {
    if (index < 0 || size_t(index) >= m_ver2Xref.size()) {
        kv::LogMessage(QStringLiteral("ver2Xref called with invalid index. index = %1, ubound = %2")
                           .arg(index)
                           .arg(qsizetype(m_ver2Xref.size()) - 1));
        return nullptr;
    }
    return m_ver2Xref[size_t(index)];
}

void cSheetWindow::setVer2Xref(vb::Integer index, cScreenObject *item) {
    // An index from a damaged file could ask for any amount of memory: only the indexes
    // a version-2 sheet can have are taken.
    if (index < 0 || index > kHighestVer2Index)
        vb::raise(vb::Err::Subscript, QStringLiteral("ver2Xref index %1 is out of range.").arg(index));
    if (size_t(index) >= m_ver2Xref.size())
        m_ver2Xref.resize(size_t(index) + 11, nullptr); // up to index + 10
    m_ver2Xref[size_t(index)] = item;
}

// --- forms ---

frmChild *cSheetWindow::DesignForm() const {
    return m_form;
}

SpreadsheetView *cSheetWindow::SpreadsheetForm() const {
    return m_gridForm ? m_grid : nullptr;
}

QWidget *cSheetWindow::ActiveForm() const {
    if (m_activeState == asSpreadSheet && SpreadsheetForm())
        return m_gridForm;
    return m_form;
}

void cSheetWindow::UnloadSheet() {
    if (SpreadsheetView *grid = SpreadsheetForm()) {
        grid->setSheetWindow(nullptr);
        grid->unloadFromCode();
    }
    m_grid = nullptr;
    m_gridForm = nullptr;
    if (m_form) {
        m_form->SheetWindow = nullptr;
        m_form->unloadFromCode();
        m_form = nullptr;
    }
    CollectionWindows.Clear();
    NavigatorNode = 0;
    SelectedItems.Clear();
    m_activeItem = nullptr;
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects)
        item->Clear(true, true); // the controls went with the form
    ScreenObjects.Clear();
    ShapesCollection.Clear();
    for (const std::shared_ptr<SheetSegment> &segment : Medias)
        segment->releaseParents();
    Medias.Clear();
    AssociatedScreenObject = nullptr;
    KFWDevice.reset();
    m_parent = nullptr;
    m_design = nullptr;
    m_activeMedia.reset();
    std::fill(m_ver2Xref.begin(), m_ver2Xref.end(), nullptr);
}

// --- settings ---

void cSheetWindow::NotifySize() {
    if (!booInitComplete || !KFWDevice || !m_form)
        return;
    const auto store = [this](const QString &name, double twips) {
        const QString text = vb::NumberText(vb::Single(twips));
        if (KFWDevice->GetProperty(name) != text)
            KFWDevice->SetProperty(name, text);
    };
    store(QStringLiteral("SheetWidth"), m_form->imgHidden->Width());
    store(QStringLiteral("SheetHeight"), m_form->imgHidden->Height());
}

void cSheetWindow::InitPrintSettingsFromDefault() {
    const kv::PrintLayout &d = kv::settings().PrintLayoutDefaults;
    shtPrtHeaderLeft = d.LeftHeader;
    shtPrtHeaderCenter = d.CenterHeader;
    shtPrtHeaderRight = d.RightHeader;
    shtPrtFooterLeft = d.LeftFooter;
    shtPrtFooterCenter = d.CenterFooter;
    shtPrtFooterRight = d.RightFooter;
    shtPrtForceLandscape = d.Landscape;
    shtPrtCenterOutput = d.CenterOutput;
    shtPrtExpandToFill = d.ExpandToFill;
    shtPrtBorderAround = d.BorderAround;
    shtPrtPageBorder = vb::CInt(d.Borders);
    shtPrtHeaderFontname = d.Font;
    shtPrtHeaderFontsize = d.FontSize;
    shtPrtHeaderFontBold = d.Bold;
    shtPrtHeaderFontItalic = d.Italic;
    shtPrtHeaderFontUnderline = d.Underline;
}

QString cSheetWindow::strSheetNotes() const {
    return KFWDevice ? KFWDevice->GetProperty(QStringLiteral("SheetNotes")) : QString();
}

// --- what the items ask of their window ---

controls::PictureBox *cSheetWindow::workArea() {
    return m_form ? m_form->picWorkarea : nullptr;
}

controls::Shape *cSheetWindow::NewMarker(controls::Control &itemControl) {
    return form().NewMarker(itemControl, false);
}

controls::Label *cSheetWindow::NewLabelControl() {
    return form().NewLabel(true);
}

QList<ConnectedSegment *> cSheetWindow::connectedSegments() {
    QList<ConnectedSegment *> list;
    for (const std::shared_ptr<SheetSegment> &segment : Medias)
        list.append(segment.get());
    return list;
}

std::unique_ptr<ItemTracker> cSheetWindow::NewTracker(cScreenObject &item) {
    auto tracker = std::make_unique<cTracker>(m_context.shell());
    tracker->setScreenObject(item);
    return tracker;
}

} // namespace kvdesign
