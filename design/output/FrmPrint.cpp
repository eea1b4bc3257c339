// FrmPrint.cpp - the Print Preview window.
#include "design/output/FrmPrint.h"

#include "design/output/LogoPicture.h"
#include "design/output/PreviewSteps.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/ErrorMessages.h"
#include "foundation/FileDialog.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenPointer.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/KeyCodes.h"
#include "platform/print/PreviewView.h"
#include "platform/print/PrintDialog.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

namespace kvdesign {

namespace {

// Shows printable pages in a dialog where the user can zoom, page, print and change the page or
// printer setup. The pages, the zoom, the current page and the printer belong to the surface of
// vsPrinter1; the handlers change that surface and read it back for the title, the zoom box and
// the status text. Drawing a sheet and asking for the page setup are left to callbacks in
// PrintPreviewServices, called with this form. PrintPreviewWindow creates the form on demand and
// carries the printer choice from one form to the next. A form ends through Unload, which marks it
// first and deletes it later, so a marked form is replaced and not reused.
constexpr kv::Caption kFrmPrintCaptions[] = {
    {"FrmPrint", 3770},     {"PreviousPage", 3765},     {"NextPage", 3766},  {"Layout", 3767},
    {"PrinterSetup", 3768}, {"PrintSheetButton", 3769}, {"PrintPage", 3764},
};

// Compared with the result of controls::vbKeyCode, so these are Visual Basic key codes and not
// Qt::Key values.
constexpr int kPreviewKeyPageUp = 33;
constexpr int kPreviewKeyPageDown = 34;

// The bar's controls: name, left and width in twips.
struct PreviewBarPlace {
    int left, width;
};
// Neighbours within a group overlap by 15 twips, one pixel at 15 twips per pixel, so that their
// borders share a line: kPreviousPlace ends at 495 and kNextPlace starts at 480. A gap of 105
// twips parts the groups, as between 2775, where kZoomOutPlace ends, and 2880. Widening one place
// means moving those to its right.
constexpr PreviewBarPlace kPreviousPlace{0, 495}, kNextPlace{480, 495}, kZoomInPlace{1080, 375},
    kComboPlace{1440, 975}, kZoomOutPlace{2400, 375}, kLayoutPlace{2880, 1335}, kSetupPlace{4200, 1335},
    kPrintPlace{5520, 1335}, kPrintPagePlace{6840, 1335};
// The least height of the bar, 21 pixels at 15 twips per pixel; Form_Resize takes more when the
// Layout button's size hint asks for it.
constexpr int kPreviewPanelTwips = 315;

// Uses the horizontal scale, so it suits lefts and widths but not heights. Fractions of a pixel
// are dropped: at 15 twips per pixel 495 gives 33.
int previewBarPixels(int twips) {
    return twips / win::TwipsPerPixelX();
}

// The height of 1 is a placeholder until Form_Resize stretches the bar's children. Auto-default is
// off because a dialog would otherwise let Enter, pressed in the zoom box for instance, click one
// of these buttons. The object names are the ones that kFrmPrintCaptions lists.
QPushButton *previewBarButton(QWidget *bar, const char *name, PreviewBarPlace place) {
    auto *button = new QPushButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(previewBarPixels(place.left), 0, previewBarPixels(place.width), 1);
    return button;
}

} // namespace

// Offers the choice of a printer or a file but no selection, page range or current page, since
// what gets printed is decided by the preview's own buttons. False means that the user cancelled.
bool showPrinterSetupDialog(QPrinter &printer, QWidget *parent) {
    print::PrintDialog dialog(&printer, parent, kv::MayWriteOutputFile);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

// The order matters: Form_Load works on the surface of a view that buildControls creates, and
// filling the zoom box before connectControls keeps its text changes from reaching the zoom
// handlers.
FrmPrint::FrmPrint(PrintPreviewServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services)) {
    // printerSetup gets a default here and is called without a check later on; the other callbacks
    // may be empty and are tested before each call.
    if (!m_services.printerSetup)
        m_services.printerSetup = [](QPrinter &printer) {
            return showPrinterSetupDialog(printer, kv::DialogOwner());
        };
    buildControls();
    connectControls();
    Form_Load();
}

FrmPrint::~FrmPrint() = default;

print::PrintSurface &FrmPrint::surface() {
    return vsPrinter1->surface();
}

// Belongs to a second view that buildControls creates and hides; the user does not see what is
// drawn on it.
print::PrintSurface &FrmPrint::hiddenSurface() {
    return vsPrinter2->surface();
}

void FrmPrint::buildControls() {
    setObjectName(QStringLiteral("FrmPrint"));
    SSPanel2 = new QFrame(this);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setFrameShape(QFrame::StyledPanel);
    PreviousPage = previewBarButton(SSPanel2, "PreviousPage", kPreviousPlace);
    NextPage = previewBarButton(SSPanel2, "NextPage", kNextPlace);
    ZoomIn = previewBarButton(SSPanel2, "ZoomIn", kZoomInPlace);
    ZoomIn->setIcon(QIcon(QStringLiteral(":/kvdesign/preview/ZoomIn.svg")));
    Combo1 = new QComboBox(SSPanel2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // Offers 20% to 200% in steps of 20, ten entries; the box is editable, so other values can be
    // typed.
    for (int percent = 20; percent <= 200; percent += 20)
        Combo1->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Adding the first item to an empty combo box selects it. The selection and the text are
    // cleared again because Form_Activate takes an empty box as the sign that no zoom has been set
    // yet.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Combo1->setGeometry(previewBarPixels(kComboPlace.left), 0, previewBarPixels(kComboPlace.width), 1);
    ZoomOut = previewBarButton(SSPanel2, "ZoomOut", kZoomOutPlace);
    ZoomOut->setIcon(QIcon(QStringLiteral(":/kvdesign/preview/ZoomOut.svg")));
    Layout = previewBarButton(SSPanel2, "Layout", kLayoutPlace);
    PrinterSetup = previewBarButton(SSPanel2, "PrinterSetup", kSetupPlace);
    PrintSheetButton = previewBarButton(SSPanel2, "PrintSheetButton", kPrintPlace);
    PrintPage = previewBarButton(SSPanel2, "PrintPage", kPrintPagePlace);
    // Stays hidden until Form_Activate finds more than one page; with a single page, printing the
    // page and printing everything would come to the same.
    PrintPage->setVisible(false);

    vsPrinter1 = new print::PreviewView(this);
    vsPrinter1->setObjectName(QStringLiteral("vsPrinter1"));
    vsPrinter1->setFocusPolicy(Qt::StrongFocus);
    SSPanel1 = new QLabel(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    vsPrinter2 = new print::PreviewView(this);
    vsPrinter2->setObjectName(QStringLiteral("vsPrinter2"));
    vsPrinter2->setVisible(false);
    imgHandCursor = new QLabel(this);
    imgHandCursor->setObjectName(QStringLiteral("imgHandCursor"));
    imgHandCursor->setVisible(false);

    // The window sees the paging keys before its controls do.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void FrmPrint::connectControls() {
    // Wraps a handler so that it runs under RunTraced with its own trace name. The returned lambda
    // takes no arguments, which lets it serve signals that carry one, such as clicked(bool) and
    // activated(int).
    const auto traced = [this](const char16_t *name, void (FrmPrint::*handler)()) {
        return [this, name, handler] { kv::RunTraced({u"PRNTPREV", name}, [&] { (this->*handler)(); }); };
    };
    connect(PreviousPage, &QPushButton::clicked, this,
            traced(u"+PreviousPage_Click", &FrmPrint::PreviousPage_Click));
    connect(NextPage, &QPushButton::clicked, this, traced(u"+NextPage_Click", &FrmPrint::NextPage_Click));
    connect(ZoomIn, &QPushButton::clicked, this, traced(u"+ZoomIn_Click", &FrmPrint::ZoomIn_Click));
    connect(ZoomOut, &QPushButton::clicked, this, traced(u"+ZoomOut_Click", &FrmPrint::ZoomOut_Click));
    connect(Layout, &QPushButton::clicked, this, traced(u"+Layout_Click", &FrmPrint::Layout_Click));
    connect(PrinterSetup, &QPushButton::clicked, this,
            traced(u"+PrinterSetup_Click", &FrmPrint::PrinterSetup_Click));
    connect(PrintSheetButton, &QPushButton::clicked, this,
            traced(u"+PrintSheetButton_Click", &FrmPrint::PrintSheetButton_Click));
    connect(PrintPage, &QPushButton::clicked, this, traced(u"+PrintPage_Click", &FrmPrint::PrintPage_Click));
    connect(Combo1, &QComboBox::activated, this, traced(u"+Combo1_Click", &FrmPrint::Combo1_Click));
    // Fires for each edit of the text, so a typed zoom is tried without waiting for Enter. The
    // flag keeps out the changes that myZoom makes itself; without it, writing the text would call
    // myZoom again from within.
    connect(Combo1, &QComboBox::editTextChanged, this, [this] {
        if (!m_settingZoomText)
            kv::RunTraced({u"PRNTPREV", u"+Combo1_Change"}, [&] { Combo1_Change(); });
    });
    connect(vsPrinter1, &print::PreviewView::mouseDown, this,
            traced(u"+vsPrinter1_MouseDown", &FrmPrint::vsPrinter1_MouseDown));
    connect(vsPrinter1, &print::PreviewView::mouseUp, this,
            traced(u"+vsPrinter1_MouseUp", &FrmPrint::vsPrinter1_MouseUp));
}

// --- loading and unloading

void FrmPrint::Form_Load() {
    kv::RunTraced({u"PRNTPREV", u"+Form_Load"}, [&] {
        kv::WaitPointer hourglass;
        kv::ApplyDialogFont(*this, true);
        initFrmPrintCaptions_();
        // The progress window stays off: the surface never shows one.
        surface().progress.shown = false;
        // The name also serves setupPrinter, which proposes it as the file name of a PDF.
        surface().setDocumentName(kv::LoadResText(3756));
        update_printername();
        loadLogo();
        // Without a saved position the window opens at 600 by 400, centred on the primary screen.
        // With an available area of 1920 by 1040 at the origin, the centres are (959, 519) and
        // (299, 199), so it moves to (660, 320).
        if (!kv::RestoreFormPosition(*this, false)) {
            resize(600, 400);
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
        }
    });
}

void FrmPrint::initFrmPrintCaptions_() {
    kv::SetCaptions(*this, kFrmPrintCaptions);
}

void FrmPrint::loadLogo() {
    // The picture file is read only when there is a callback to take it.
    if (m_services.setLogo)
        m_services.setLogo(LoadLogoPicture(kv::settings().PrintLayoutDefaults.LogoFilename));
}

// Reached through Unload, whose flag makes it run once per form; the position is saved while the
// window still exists.
void FrmPrint::Form_Unload() {
    kv::RunTraced({u"PRNTPREV", u"+Form_Unload"}, [&] {
        kv::SaveFormPosition(*this);
        if (m_services.ResetToBaseState)
            m_services.ResetToBaseState();
    });
}

void FrmPrint::showModal() {
    exec();
}

// Can be called by the owner, by closeEvent or after a failed rebuild. The flag is set before
// anything else, so a close event caused by done() finds the work taken and returns.
void FrmPrint::Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    Form_Unload();
    if (isVisible())
        QDialog::done(QDialog::Rejected);
    // Deletion waits until control is back in the event loop, so callers further up the stack,
    // such as printerSetupSteps, can still finish with this object.
    deleteLater();
}

void FrmPrint::closeEvent(QCloseEvent *event) {
    QDialog::closeEvent(event);
    Unload();
}

// --- showing

void FrmPrint::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A printer chosen for the surface after the load shows in the caption too.
    update_printername();
    // Laid out before Form_Activate, so that the view has its size when the first zoom is set.
    Form_Resize();
    kv::RunTraced({u"PRNTPREV", u"+Form_Activate"}, [&] { Form_Activate(); });
}

// Runs at every show, but the 40% start applies only while the zoom box is empty, so a window
// shown again keeps the user's zoom.
void FrmPrint::Form_Activate() {
    if (Combo1->currentText().isEmpty())
        myZoom(40);
    kv::SetDefaultPointer();
    if (surface().pageCount() > 1)
        PrintPage->setVisible(true);
}

void FrmPrint::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    kv::RunTraced({u"PRNTPREV", u"+Form_Resize"}, [&] { Form_Resize(); });
}

// Stacks the bar, the preview and the status line, with the bar and the status line equally high.
// In a window 400 high with a panel of 25, the preview starts at 25 and is 350 high, and the
// status line starts at 375. The lower bound of 0 stops a very small window from giving the
// preview a negative height.
void FrmPrint::Form_Resize() {
    const int panel = std::max(kPreviewPanelTwips / win::TwipsPerPixelY(), Layout->sizeHint().height());
    SSPanel2->setGeometry(0, 0, width(), panel);
    // Direct children only: the combo box has inner widgets of its own, which must not be
    // stretched to the bar. Lefts and widths stay as buildControls set them.
    for (QWidget *control : SSPanel2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setGeometry(control->x(), 0, control->width(), panel);
    const int top = SSPanel2->height();
    vsPrinter1->setGeometry(0, top, width(), std::max(0, height() - 2 * top));
    SSPanel1->setGeometry(0, height() - top, width(), top);
}

// --- zoom

void FrmPrint::myZoom(double Percent) {
    kv::WaitPointer hourglass;
    if (PreviewSteps::ZoomTaken(Percent)) {
        surface().setZoom(Percent);
        m_settingZoomText = true;
        // Read back from the surface and not taken from Percent, so the box shows the zoom that
        // the surface really holds.
        Combo1->setEditText(QStringLiteral("%1%").arg(PreviewSteps::WholeZoom(surface().zoom())));
        m_settingZoomText = false;
        vsPrinter1->setFocus();
    }
    SSPanel1->setText(kv::GetResString(3763, {PreviewSteps::WholeZoom(surface().zoom())}));
}

void FrmPrint::Combo1_Click() {
    myZoom(PreviewSteps::TypedZoom(Combo1->currentText()));
}

void FrmPrint::Combo1_Change() {
    myZoom(PreviewSteps::TypedZoom(Combo1->currentText()));
}

void FrmPrint::ZoomIn_Click() {
    // Steps from the surface's zoom, not from the box, whose text may be half typed.
    myZoom(PreviewSteps::ZoomInStep(surface().zoom()));
}

void FrmPrint::ZoomOut_Click() {
    myZoom(PreviewSteps::ZoomOutStep(surface().zoom()));
}

// Page Up and Page Down zoom in and out here; they do not turn pages. The shift state is not used.
void FrmPrint::Form_KeyDown(int KeyCode, int) {
    if (KeyCode == kPreviewKeyPageUp)
        ZoomIn_Click();
    else if (KeyCode == kPreviewKeyPageDown)
        ZoomOut_Click();
}

// Installed on the child widgets by buildControls, so the two keys work whichever of them has the
// focus.
bool FrmPrint::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int code = controls::vbKeyCode(*static_cast<QKeyEvent *>(event));
        if (code == kPreviewKeyPageUp || code == kPreviewKeyPageDown) {
            const int shift = controls::vbShiftOf(*static_cast<QKeyEvent *>(event));
            kv::RunTraced({u"PRNTPREV", u"+Form_KeyDown"}, [&] { Form_KeyDown(code, shift); });
            // Swallows the key; otherwise the focused control would act on it too, with the zoom
            // box stepping through its list or the view scrolling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- paging and the mouse

void FrmPrint::showPagingText() {
    // Called after the page has been set, since it reads the page number back from the surface. It
    // replaces the zoom text in the same status line.
    SSPanel1->setText(kv::GetResString(3759, {surface().previewPage(), surface().pageCount()}));
    vsPrinter1->setFocus();
}

void FrmPrint::PreviousPage_Click() {
    surface().setPreviewPage(PreviewSteps::PreviousPageOf(surface().previewPage()));
    showPagingText();
}

void FrmPrint::NextPage_Click() {
    surface().setPreviewPage(PreviewSteps::NextPageOf(surface().previewPage(), surface().pageCount()));
    showPagingText();
}

// The cursor goes on the viewport, the widget that lies under the mouse in a scrolling view. The
// status line stays blank after the release until the next zoom or page step writes to it.
void FrmPrint::vsPrinter1_MouseDown() {
    vsPrinter1->viewport()->setCursor(Qt::ClosedHandCursor);
    SSPanel1->clear();
}

void FrmPrint::vsPrinter1_MouseUp() {
    vsPrinter1->viewport()->unsetCursor();
}

// --- printing, page setup and printer setup

namespace {

// Without any printer, not even the PDF file printer (which asks for its file when it
// prints), there is nowhere to print to until the printer setup chooses a place.
bool printsNowhere(const print::PrintSurface &surface) {
    return !surface.hasPrinter();
}

} // namespace

void FrmPrint::update_printername() {
    // Without a printer there is no name to give: the caption says there is none.
    if (printsNowhere(surface()))
        setWindowTitle(kv::LoadResText(3770) + QStringLiteral(" -- ") + kv::LoadResText(3243));
    else
        setWindowTitle(kv::GetResString(3753, {surface().deviceName(), surface().port()}));
}

namespace {

// A printer that fails while the pages go out is the user's to know of, as in every other
// print: user error 151, and the window stays.
template <class Print> void printPagesHeld(Print &&print) {
    try {
        print();
    } catch (const vb::VbError &error) {
        // Errors other than the printer's are not handled here and go on to the caller.
        if (error.number() != vb::Err::Printer)
            throw;
        kv::ShowUserError(151, {}, {}, error.number());
    }
}

} // namespace

// Printing with nowhere to print to asks for the printer first, as the printer setup does;
// false when the planner cancels.
bool FrmPrint::printerToPrintOn() {
    if (!printsNowhere(surface()))
        return true;
    // The lambda puts the normal pointer back while the dialog is open. Orientation is left alone
    // here, unlike in PrinterSetup_Click, which presets it from the sheet.
    const bool chosen = setupPrinter([this](QPrinter &printer) {
        kv::DefaultPointerScope arrow;
        return m_services.printerSetup(printer);
    });
    update_printername();
    return chosen;
}

void FrmPrint::PrintPage_Click() {
    if (!printerToPrintOn())
        return;
    printPagesHeld([this] { surface().Action(print::ActionPrintPage); });
}

// Of the calls to PrintSheet, this one alone passes true as its third argument; the rebuilds of
// the preview in Layout_Click and printerSetupSteps pass false. The focus returns to the preview
// on both ways out.
void FrmPrint::PrintSheetButton_Click() {
    if (!printerToPrintOn()) {
        vsPrinter1->setFocus();
        return;
    }
    cSheetWindow *window = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    // A spreadsheet's pages, and pages with no sheet window behind them (a report), are
    // already the printed pages; a design sheet is drawn again at the printer's resolution.
    if (!window || window->ActiveState() == asSpreadSheet)
        printPagesHeld([this] { surface().Action(print::ActionPrintAll); });
    else if (window && m_services.PrintSheet)
        m_services.PrintSheet(*this, *window, true, false);
    vsPrinter1->setFocus();
}

void FrmPrint::Layout_Click() {
    // Cleared before the page setup opens, so a change left over from an earlier visit cannot
    // cause a rebuild. The pages are built again only if the flag is set by the time showPageSetup
    // returns.
    changeflag = false;
    if (m_services.showPageSetup)
        m_services.showPageSetup(*this);
    {
        kv::WaitPointer hourglass;
        cSheetWindow *window = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
        if (changeflag && window) {
            if (window->ActiveState() == asSpreadSheet) {
                if (m_services.RenderGrid)
                    m_services.RenderGrid(*this, *window);
            } else {
                // The orientation is settled before the sheet is drawn, because the drawing
                // depends on the page's shape.
                if (m_services.ForceOrientation)
                    m_services.ForceOrientation(*this, *window);
                if (m_services.PrintSheet)
                    m_services.PrintSheet(*this, *window, false, false);
            }
        }
    }
    vsPrinter1->setFocus();
}

// Runs the given dialog on the surface's printer or, when there is none, on a new PDF printer. The
// new one belongs to this method until the dialog is accepted; on cancel it is destroyed and the
// surface never hears of it.
bool FrmPrint::setupPrinter(const std::function<bool(QPrinter &)> &dialog) {
    std::unique_ptr<QPrinter> fresh;
    QPrinter *printer = surface().printer();
    if (printsNowhere(surface())) {
        fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
        fresh->setOutputFormat(QPrinter::PdfFormat);
        // Proposes a file in the user's home folder: a document named Plan gives Plan.pdf there.
        fresh->setOutputFileName(QDir::home().filePath(surface().documentName() + QStringLiteral(".pdf")));
        printer = fresh.get();
    }
    if (!dialog(*printer))
        return false;
    // A new printer is handed over with its ownership. Otherwise the dialog has worked on the
    // surface's own printer, and the surface has to be told that its settings may differ.
    if (fresh)
        surface().adoptPrinter(std::move(fresh));
    else
        surface().printerChanged();
    // Called after the surface has taken the printer, because the listener set by
    // PrintPreviewWindow::Load reads the choice from the surface.
    if (printerChosen)
        printerChosen();
    return true;
}

void FrmPrint::PrinterSetup_Click() {
    cSheetWindow *window = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    const bool preferLandscape = window && window->shtPrtForceLandscape;
    const bool accepted = setupPrinter([&](QPrinter &printer) {
        // Set before the dialog opens, so that it starts from the sheet's orientation; with no
        // sheet window it starts from portrait.
        printer.setPageOrientation(preferLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        kv::DefaultPointerScope arrow;
        return m_services.printerSetup(printer);
    });
    if (!accepted) {
        vsPrinter1->setFocus();
        return;
    }
    try {
        // Without a sheet window there is nothing to draw again, so only the title follows the new
        // printer.
        if (window)
            printerSetupSteps(*window);
        else
            update_printername();
    } catch (const vb::VbError &error) {
        kv::ShowUserError(151, {}, {}, error.number());
    } catch (const std::exception &) {
        kv::ShowUserError(151, {}, {}, int(vb::Err::Internal));
    }
    vsPrinter1->setFocus();
}

// After the printer setup: the sheet may take the printer's orientation, and the preview
// is built again.
void FrmPrint::printerSetupSteps(cSheetWindow &window) {
    const bool printerLandscape = surface().orientation() == print::Landscape;
    // Asks only when printer and sheet disagree. With a portrait sheet and a landscape printer,
    // text 3761 is filled with the printer's name and put into question 3762. Yes makes the sheet
    // landscape; No leaves its setting as it was. The preview is rebuilt after either answer.
    if (printerLandscape != window.shtPrtForceLandscape) {
        kv::LogTrace(QStringLiteral("user changed printer orientation"));
        const QString change = kv::GetResString(printerLandscape ? 3761 : 3760, {surface().deviceName()});
        // The lambda limits the normal pointer to the time that the question is on the screen.
        const int answer = [&] {
            kv::DefaultPointerScope arrow;
            return kv::MsgBox(kv::GetResString(3762, {change}), kv::vbYesNo | kv::vbQuestion);
        }();
        if (answer == kv::vbYes) {
            window.shtPrtForceLandscape = printerLandscape;
            surface().setOrientation(printerLandscape ? print::Landscape : print::Portrait);
            kv::LogTrace(QStringLiteral("resetting sheet's preferred orientation for consistency..."));
        } else {
            kv::LogTrace(QStringLiteral("A foolish consistency is the hobgoblin of little minds."));
        }
    }
    kv::WaitPointer hourglass;
    if (m_services.ForceOrientation)
        m_services.ForceOrientation(*this, window);
    // Without a PrintSheet callback this counts as built, so the window stays open. A callback
    // that returns false closes the preview.
    const bool built = m_services.PrintSheet ? m_services.PrintSheet(*this, window, false, true) : true;
    if (!built)
        Unload();
    // Still valid after Unload, which only schedules the deletion.
    update_printername();
}

// --- the one window

PrintPreviewWindow::PrintPreviewWindow(PrintPreviewServices services, QWidget *parent)
    : m_services(std::move(services)), m_parent(parent) {}

// Deletes the form at once, even one already waiting for its delayed deletion. This also ends the
// printerChosen callback, which holds a pointer to this object.
PrintPreviewWindow::~PrintPreviewWindow() {
    delete m_form.data();
}

// Returns the current form or makes a new one. A form that is unloading still exists for a moment
// but is about to be deleted, so it is passed over.
FrmPrint &PrintPreviewWindow::Load() {
    if (m_form && !m_form->unloading())
        return *m_form;
    m_form = new FrmPrint(m_services, m_parent);
    FrmPrint *form = m_form.data();
    // A remembered PDF file goes before a remembered printer name; with neither, the new surface
    // keeps the printer it starts with.
    if (!m_pdfFile.isEmpty())
        form->surface().usePdfFile(m_pdfFile);
    else if (!m_printerName.isEmpty())
        form->surface().usePrinter(m_printerName);
    // The constructor wrote the title before the remembered printer was set, so it is written
    // again.
    form->update_printername();
    // Copies the choice out of the form, which will not outlive its closing, for the next Load to
    // use. A surface without a printer leaves an empty name.
    form->printerChosen = [this, form] {
        m_pdfFile = form->surface().pdfFile();
        m_printerName = form->surface().printer() ? form->surface().printer()->printerName() : QString();
    };
    return *form;
}

// Gives null for a form that is unloading as well as for none, and unlike Load never creates one.
FrmPrint *PrintPreviewWindow::loaded() const {
    return m_form && !m_form->unloading() ? m_form.data() : nullptr;
}

void PrintPreviewWindow::Unload() {
    if (FrmPrint *form = loaded())
        form->Unload();
}

} // namespace kvdesign
