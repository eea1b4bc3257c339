// frmImport.cpp - the viewer window: its make-up, its load, and the forwarding of
// menus, toolbar, mouse and keys to the viewer's commands.
#include "dxf/viewer/frmImport.h"

#include "dxf/ErrorReporter.h"
#include "dxf/viewer/PictureBox.h"
#include "dxf/viewer/ViewerIcons.h"
#include "dxf/viewer/frmAbout.h"
#include "dxf/viewer/frmChooseSize.h"
#include "dxf/viewer/frmLayer.h"
#include "foundation/FileDialog.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/Help.h"
#include "foundation/Program.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QHideEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

namespace kvdxf {

namespace {

// Menu captions by control name, from the string table.
constexpr kv::Caption kMenuCaptions[] = {
    {"mnuFile", 1026},
    {"MnuFileOpen", 1027},
    {"mnuFileSaveAsBitmap", 1028},
    {"mnuFileExit0", 1029},
    {"mnuFileExit1", 1054},
    {"mnuFileExit2", 1030},
    {"mnuEdit", 1031},
    {"mnuEditCopy", 1032},
    {"mnuOptionS", 1033},
    {"mnuOptionForecolor", 1034},
    {"mnuOptionReduce", 1055},
    {"mnuOptionReduceChoice0", 1056},
    {"mnuOptionReduceChoice1", 1057},
    {"mnuOptionReduceChoice2", 1058},
    {"mnuOptionReduceChoice3", 1059},
    {"mnuOptionColor", 1035},
    {"mnuOptionSize", 1036},
    {"mnuOptionProperties", 1048},
    {"mnuZoom", 1037},
    {"mnuZoomReset", 1038},
    {"mnuZoomPlus", 1039},
    {"mnuZoomMinus", 1040},
    {"mnuHelp", 1041},
    {"mnuHelpHelp", 1042},
    {"mnuHelpAbout", 1043},
};

// Toolbar buttons by key with their tooltips; empty keys are separators.
struct Button {
    // One string with four uses: object name, action data, icon lookup and the argument of the
    // viewer's Toolbar1_ButtonClick. A renamed key must also be renamed in setZoomButtonsEnabled
    // and setMagPlusPressed.
    const char *key;
    int tooltip;
};
constexpr Button kButtons[] = {{"Open", 1016},      {"", 0},           {"Resize", 1017},  {"", 0},
                               {"MagNormal", 1018}, {"MagPlus", 1019}, {"MagMinus", 1020}};

// The design's client area, 8505 x 5535 twips.
constexpr int kClientWidthTwips = 8505, kClientHeightTwips = 5535;

} // namespace

// Without a bar from setBar, this and setValue do nothing, so the reader can report progress
// before the window has built its widgets.
void ProgressBarLoad::setVisible(bool visible) {
    if (m_bar)
        m_bar->setVisible(visible);
}

// The fraction is cut off, not rounded: 99.9 shows as 99. QProgressBar ignores a value outside the
// range 0 to 100 set by the window.
void ProgressBarLoad::setValue(float percent) {
    if (m_bar)
        m_bar->setValue(int(percent));
}

// Keeps the window responsive during a load, but also delivers clicks and close requests in the
// middle of it. That is why mnuFileExit_Click and closeEvent ask m_viewer.busy() first.
void ProgressBarLoad::processEvents() {
    QCoreApplication::processEvents();
}

// The viewer receives this window as its ViewerUi while the widgets are still null; they are
// created in the body. m_feedback is declared before m_viewer in the class, so it already exists
// when the viewer is given it. The order in the body matters too: widgets, menus and toolbar
// first, Form_Load last.
frmImport::frmImport(const ViewerStart &start, QWidget *parent)
    : QMainWindow(parent), m_viewer(*this, m_feedback, m_feedback),
      m_startedByAutomation(start.byAutomation) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowIcon(viewerIcon());
    // Has to be set before Form_Load, which opens this file at once when an automation caller
    // started the window.
    m_viewer.CurrentDXFFile = start.dxfFile;

    vsViewPort1 = new QScrollArea(this);
    vsViewPort1->setObjectName(QStringLiteral("vsViewPort1"));
    vsViewPort1->setAlignment(Qt::AlignCenter); // a picture smaller than the view is centred
    vsViewPort1->setBackgroundRole(QPalette::Dark);
    Picture1 = new PictureBox(m_viewer.picture());
    // The scroll area takes ownership of the picture box, which was created without a parent.
    vsViewPort1->setWidget(Picture1);
    setCentralWidget(vsViewPort1);
    // As a child of the picture the label scrolls with it, so position 0, 0 keeps the two aligned.
    Gear1 = new QLabel(Picture1);
    Gear1->setObjectName(QStringLiteral("Gear1"));
    Gear1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Gear1->hide();
    // Also a child of the picture, so the boxes given to showRubberBand are in picture coordinates
    // and need no correction for scrolling.
    m_rubberBand = new QRubberBand(QRubberBand::Rectangle, Picture1);
    m_rubberBand->setObjectName(QStringLiteral("rubberBand"));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // A permanent widget is not covered by temporary status messages; the stretch of 1 lets it
    // take the free width.
    statusBar()->addPermanentWidget(ProgressBar1, 1);
    m_progress.setBar(ProgressBar1);

    buildMenus();
    buildToolbar();

    Picture1->onMouseDown = [this](double x, double y) {
        handle("Form_MouseDown", [&] { m_viewer.Picture1_MouseDown(x, y); });
    };
    Picture1->onMouseMove = [this](double x, double y) {
        handle("Form_MouseMove", [&] { m_viewer.Picture1_MouseMove(x, y); });
    };
    Picture1->onMouseUp = [this](double x, double y) {
        handle("Form_MouseUp", [&] { m_viewer.Picture1_MouseUp(x, y); });
    };
    // Escape reaches the window whatever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { m_viewer.escapePressed(); });

    // Needs everything built above: it measures the bars, captions the menus, finds toolbar
    // actions by name and may load and draw a file.
    Form_Load();
}

frmImport::~frmImport() = default;

// reportName is the name an error is reported under and need not match the method called: the
// mouse handlers report as Form_MouseDown and the like. The reporter lives for this one call, and
// the command runs synchronously, so callers may capture locals by reference.
template <typename Command> void frmImport::handle(const char *reportName, Command &&command) {
    ErrorReporter(m_feedback).run(reportName, QStringLiteral("DXFMain"), std::forward<Command>(command));
}

// The item starts without text; SetCaptions fills it in later by object name, so a new item also
// needs a row in kMenuCaptions.
QAction *frmImport::addItem(QMenu *menu, const char *name, QKeySequence shortcut) {
    QAction *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

void frmImport::buildMenus() {
    auto menu = [this](const char *name) {
        QMenu *m = menuBar()->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        // The title's action gets a name of its own, such as mnuFileTitle beside mnuFile, so that
        // a lookup by name can tell the action from its menu.
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Title"));
        return m;
    };
    mnuFile = menu("mnuFile");
    MnuFileOpen = addItem(mnuFile, "MnuFileOpen", QKeySequence(Qt::CTRL | Qt::Key_O));
    m_bitmapSeparator = mnuFile->addSeparator();
    mnuFileSaveAsBitmap = addItem(mnuFile, "mnuFileSaveAsBitmap", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile->addSeparator();
    for (int i = 0; i < 3; ++i) {
        // The temporary byte array lives until the end of this full expression, and addItem copies
        // the name into a QString, so the pointer is not used after the array is gone.
        mnuFileExit[i] = addItem(mnuFile, QStringLiteral("mnuFileExit%1").arg(i).toLatin1().constData());
        connect(mnuFileExit[i], &QAction::triggered, this, [this, i] { mnuFileExit_Click(i); });
    }
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuFile_Click(); });
    connect(MnuFileOpen, &QAction::triggered, this,
            [this] { handle("MnuFileOpen_Click", [&] { FileOpen(true); }); });
    // The bitmap commands report their failures and the program goes on.
    connect(mnuFileSaveAsBitmap, &QAction::triggered, this,
            [this] { handle("mnuFileSaveAsBitmap_Click", [&] { m_viewer.mnuFileSaveAsBitmap_Click(); }); });

    mnuEdit = menu("mnuEdit");
    mnuEditCopy = addItem(mnuEdit, "mnuEditCopy", QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(mnuEditCopy, &QAction::triggered, this,
            [this] { handle("mnuEditCopy_Click", [&] { m_viewer.mnuEditCopy_Click(); }); });

    mnuOptionS = menu("mnuOptionS");
    mnuOptionForecolor = addItem(mnuOptionS, "mnuOptionForecolor", QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuOptionReduce = mnuOptionS->addMenu(QString());
    mnuOptionReduce->setObjectName(QStringLiteral("mnuOptionReduce"));
    for (int i = 0; i < 4; ++i) {
        mnuOptionReduceChoice[i] =
            addItem(mnuOptionReduce, QStringLiteral("mnuOptionReduceChoice%1").arg(i).toLatin1().constData());
        // No action group links the four choices. Qt flips just the clicked one; setReduceChecked
        // and mnuoptions_Click set all four together so that one tick remains.
        mnuOptionReduceChoice[i]->setCheckable(true);
        connect(mnuOptionReduceChoice[i], &QAction::triggered, this, [this, i] {
            handle("mnuOptionReduceChoice_Click", [&] { m_viewer.mnuOptionReduceChoice_Click(i); });
        });
    }
    mnuOptionS->addSeparator();
    mnuOptionColor = addItem(mnuOptionS, "mnuOptionColor", QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuOptionSize = addItem(mnuOptionS, "mnuOptionSize");
    mnuOptionProperties = addItem(mnuOptionS, "mnuOptionProperties");
    connect(mnuOptionS, &QMenu::aboutToShow, this, [this] { mnuoptions_Click(); });
    connect(mnuOptionColor, &QAction::triggered, this,
            [this] { handle("mDBackgroundColor_Click", [&] { m_viewer.mnuOptionColor_Click(); }); });
    connect(mnuOptionForecolor, &QAction::triggered, this,
            [this] { handle("mDLayers_Click", [&] { m_viewer.mnuOptionForecolor_Click(); }); });
    connect(mnuOptionSize, &QAction::triggered, this,
            [this] { handle("mnuOptionSize_Click", [&] { m_viewer.mnuOptionSize_Click(); }); });
    connect(mnuOptionProperties, &QAction::triggered, this,
            [this] { handle("mnuOptionProperties_Click", [&] { m_viewer.mnuOptionProperties_Click(); }); });

    mnuZoom = menu("mnuZoom");
    mnuZoomReset = addItem(mnuZoom, "mnuZoomReset", QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuZoomPlus = addItem(mnuZoom, "mnuZoomPlus", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuZoomMinus = addItem(mnuZoom, "mnuZoomMinus", QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(mnuZoom, &QMenu::aboutToShow, this, [this] { mnuZoom_Click(); });
    connect(mnuZoomReset, &QAction::triggered, this,
            [this] { handle("mnuZoomReset_Click", [&] { m_viewer.mnuZoomReset_Click(); }); });
    connect(mnuZoomPlus, &QAction::triggered, this,
            [this] { handle("mnuZoomPlus_Click", [&] { m_viewer.mnuZoomPlus_Click(); }); });
    connect(mnuZoomMinus, &QAction::triggered, this,
            [this] { handle("mnuZoomMinus_Click", [&] { m_viewer.mnuZoomMinus_Click(); }); });

    mnuHelp = menu("mnuHelp");
    mnuHelpHelp = addItem(mnuHelp, "mnuHelpHelp", QKeySequence(Qt::Key_F1));
    mnuHelpAbout = addItem(mnuHelp, "mnuHelpAbout");
    connect(mnuHelpHelp, &QAction::triggered, this,
            [this] { handle("mnuHelpHelp_Click", [&] { m_viewer.mnuHelpHelp_Click(); }); });
    connect(mnuHelpAbout, &QAction::triggered, this,
            [this] { handle("mnuHelpAbout_Click", [&] { m_viewer.mnuHelpAbout_Click(); }); });
}

void frmImport::buildToolbar() {
    Toolbar1 = addToolBar(QString());
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    for (const Button &button : kButtons) {
        const QString key = QString::fromLatin1(button.key);
        if (key.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction *action = Toolbar1->addAction(QString());
        // Form_Load and the zoom button setters find the action again by this name.
        action->setObjectName(key);
        action->setData(key);
        if (key == QLatin1String("MagPlus"))
            action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, key, action] {
            handle("Toolbar1_ButtonClick", [&] { m_viewer.Toolbar1_ButtonClick(key); });
            // Qt has already flipped the check mark when triggered arrives, so the mark is
            // overwritten with the viewer's real state. If the command did not arm the zoom box,
            // the button springs back.
            if (action->isCheckable()) // pressed only while the zoom box is armed
                action->setChecked(m_viewer.zoomBoxArmed());
        });
    }
}

void frmImport::SetCaptions() {
    kv::SetCaptions(*this, kMenuCaptions, [this](int id) { return m_feedback.text(id); });
}

// Runs once, at the end of construction. Font, captions, title and starting picture are set before
// the optional load, because the load draws into that picture and can replace the title through
// setCaption.
void frmImport::Form_Load() {
    const kv::WaitPointer busy;
    // The design measures the client area alone, so the heights of menu, toolbar and status bar
    // are added. At 96 dpi a pixel is 15 twips, which makes the area 567 x 369 pixels.
    resize(kv::TwipsToPixelsX(kClientWidthTwips),
           kv::TwipsToPixelsY(kClientHeightTwips) + menuBar()->sizeHint().height() +
               Toolbar1->sizeHint().height() + statusBar()->sizeHint().height());
    kv::CenterOnScreen(this);
    kv::ApplySystemFont(*this, true, kv::FontSizing::BaseSize);
    SetCaptions();
    setWindowTitle(kv::applicationTitle());

    // Read after ApplySystemFont, so that text drawn into the picture starts from the font the
    // window now uses.
    m_viewer.picture().setFont(Picture1->font());
    m_viewer.picture().setSize(QSize(640, 480));
    // Brings the picture box, the overlay and the scroll steps to the new size before a file can
    // be drawn.
    Picture1_Resize();

    // Started by the user, only "Exit" leaves the viewer.
    mnuFileExit[0]->setVisible(m_startedByAutomation);
    mnuFileExit[1]->setVisible(m_startedByAutomation);
    mnuFileExit[2]->setVisible(!m_startedByAutomation);
    // For a caller the load opens the caller's file, without the open dialog.
    if (m_startedByAutomation)
        handle("Form_Load", [&] { FileOpen(false); });
    // The zoom buttons work on a drawing only, as after any open: a viewer started without
    // one shows them disabled rather than as buttons that do nothing.
    setZoomButtonsEnabled(m_viewer.booPictureLoaded);

    for (const Button &button : kButtons) {
        const QString key = QString::fromLatin1(button.key);
        if (key.isEmpty())
            continue;
        // Found for every key that is not empty, since buildToolbar made the actions from the same
        // table.
        QAction *action = findChild<QAction *>(key);
        action->setIcon(toolbarImage(key));
        action->setText(m_feedback.text(button.tooltip));
        action->setToolTip(m_feedback.text(button.tooltip));
    }
}

// Refits the view after the picture changed size; the viewer reaches it through pictureResized. A
// page step is a quarter of the part that does not fit, a single step a third of that. With a 640
// x 480 picture in a 440 x 360 view the page steps are 50 and 30, the single steps 16 and 10. A
// picture smaller than the view gives a negative difference, which is raised to 1.
void frmImport::Picture1_Resize() {
    Picture1->followPictureSize();
    Gear1->setGeometry(0, 0, Picture1->width(), Picture1->height());
    const QSize content = Picture1->size(), view = vsViewPort1->viewport()->size();
    const int largeX = std::max(1, (content.width() - view.width()) / 4);
    const int largeY = std::max(1, (content.height() - view.height()) / 4);
    vsViewPort1->horizontalScrollBar()->setPageStep(largeX);
    vsViewPort1->horizontalScrollBar()->setSingleStep(std::max(1, largeX / 3));
    vsViewPort1->verticalScrollBar()->setPageStep(largeY);
    vsViewPort1->verticalScrollBar()->setSingleStep(std::max(1, largeY / 3));
}

// Catches nothing itself: the menu item and Form_Load wrap the call in handle, and any other
// caller receives the errors.
void frmImport::FileOpen(bool ShowDialog) {
    m_viewer.FileOpen(ShowDialog);
}

// Runs just before the menu appears, so the state is taken fresh from the viewer and a load does
// not have to update the item.
void frmImport::mnuFile_Click() {
    mnuFileSaveAsBitmap->setEnabled(m_viewer.booPictureLoaded);
}

// Background colour and size stay available without a drawing; the other entries act on a loaded
// one. While no reduced copy is showing, the tick is put back on the last choice, index 3.
void frmImport::mnuoptions_Click() {
    const bool loaded = m_viewer.booPictureLoaded;
    mnuOptionForecolor->setEnabled(loaded);
    mnuOptionProperties->setEnabled(loaded);
    mnuOptionReduce->setEnabled(loaded);
    mnuOptionColor->setEnabled(true);
    mnuOptionSize->setEnabled(true);
    if (!m_viewer.booGear1Visible())
        for (int i = 0; i < 4; ++i)
            mnuOptionReduceChoice[i]->setChecked(i == 3);
}

void frmImport::mnuZoom_Click() {
    for (QAction *item : {mnuZoomReset, mnuZoomPlus, mnuZoomMinus})
        item->setEnabled(m_viewer.booPictureLoaded);
}

// The viewer handles the index before hide(), because hiding runs onHidden and a caller may read
// the outcome right then. Standalone, close() follows and leads through closeEvent to Form_Unload.
void frmImport::mnuFileExit_Click(int Index) {
    if (m_viewer.busy())
        return;
    m_viewer.mnuFileExit_Click(Index);
    hide();
    if (!m_startedByAutomation)
        close();
}

void frmImport::closeEvent(QCloseEvent *event) {
    // A load or render in progress cannot be left half done.
    if (m_viewer.busy()) {
        m_feedback.logTrace(QStringLiteral("close refused while a drawing is read or drawn"));
        event->ignore();
        return;
    }
    if (m_startedByAutomation) {
        // The close box counts as "Exit and Return to Caller": the window only hides,
        // so the caller can still read the picture.
        event->ignore();
        // Set before hide() for the same reason as in mnuFileExit_Click: onHidden runs inside that
        // call.
        m_viewer.booImportCancel = false;
        hide();
        return;
    }
    event->accept();
    Form_Unload();
}

void frmImport::hideEvent(QHideEvent *event) {
    QMainWindow::hideEvent(event);
    // A spontaneous event comes from the window system, as when the window is minimised, and must
    // not end the caller's modal showing. onHidden may be empty, so it is tested before the call.
    if (!event->spontaneous() && onHidden)
        onHidden();
}

// Called once the close is accepted. The loop leaves out this window, which is already closing and
// would otherwise enter closeEvent again.
void frmImport::Form_Unload() {
    if (m_startedByAutomation)
        return;
    // Standalone, the viewer's unload ends the program with every other window.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
}

// Cancelling returns an empty string. A name typed without an extension gets the default one, so
// "plan" comes back as "plan.DXF".
QString frmImport::chooseDxfFile(const QString &folder, const QString &title, const QString &filter) {
    kv::FileDialog dialog(this, title, folder, filter);
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("DXF"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// The optional keeps a cancelled dialog apart from every real colour, black included.
std::optional<QColor> frmImport::chooseColor(const QColor &current) {
    QColorDialog dialog(current, this);
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.currentColor();
}

// The keys must be among those in kButtons, as the found action is used directly.
void frmImport::setZoomButtonsEnabled(bool enabled) {
    for (const char *key : {"MagNormal", "MagPlus", "MagMinus"})
        findChild<QAction *>(QString::fromLatin1(key))->setEnabled(enabled);
}

// setChecked does not emit triggered, so the viewer can change the button's look without starting
// the command again.
void frmImport::setMagPlusPressed(bool pressed) {
    findChild<QAction *>(QStringLiteral("MagPlus"))->setChecked(pressed);
}

void frmImport::setMagnifierPointer(bool magnifier) {
    if (magnifier)
        Picture1->setCursor(magnifierCursor());
    else
        Picture1->unsetCursor();
}

// A null box, such as a default QRect, means that no zoom box is being drawn and hides the band.
void frmImport::showRubberBand(const QRect &box) {
    if (box.isNull()) {
        m_rubberBand->hide();
        return;
    }
    m_rubberBand->setGeometry(box);
    m_rubberBand->show();
}

void frmImport::refreshPicture() {
    // repaint() draws at once, whereas update() would wait for the event loop, which does not run
    // while a command holds control.
    Picture1->repaint();
}

void frmImport::showHelp(const QString &helpFile, int context) {
    kv::OpenHelp(helpFile, context, this);
}

QString frmImport::chooseBitmapFile(const QString &title, const QString &filter) {
    kv::FileDialog dialog(this, title, QString(), filter);
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before an existing file is replaced
    // Accepts a name that does not exist yet, unlike the ExistingFile mode used for opening.
    // Cancelling gives an empty string here too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// A null pointer removes the overlay and shows the normal picture again. Otherwise the pixmap
// takes its own copy of the pixels, so the image need not outlive the call.
void frmImport::showReducedPicture(const QImage *image) {
    if (!image) {
        Gear1->hide();
        Gear1->clear();
        return;
    }
    Gear1->setPixmap(QPixmap::fromImage(*image));
    Gear1->setGeometry(0, 0, Picture1->width(), Picture1->height());
    Gear1->show();
    Gear1->raise();
}

// Ticks the given choice and clears the others; an index outside 0 to 3 leaves none ticked. No
// triggered signal results, so the viewer can call this from within the command itself.
void frmImport::setReduceChecked(int index) {
    for (int i = 0; i < 4; ++i)
        mnuOptionReduceChoice[std::size_t(i)]->setChecked(i == index);
}

// The dialog applies the chosen size to the viewer itself, so the result of exec() is not needed.
void frmImport::showSizeDialog() {
    frmChooseSize dialog(m_viewer, m_feedback, this);
    dialog.exec();
}

void frmImport::showLayerDialog() {
    frmLayer dialog(m_viewer, m_feedback, this);
    // Filled before the dialog is shown and after its constructor, which loads the on and off
    // texts that the rows use.
    dialog.fillGrid();
    dialog.exec();
}

void frmImport::showAbout() {
    frmAbout box(m_feedback, this);
    box.exec();
}

} // namespace kvdxf
