// ImportViewer.cpp - opening, drawing and the commands of the viewer.
#include "dxf/viewer/ImportViewer.h"

#include "dxf/Feedback.h"
#include "dxf/render/RenderTarget.h"
#include "dxf/viewer/ColorDepth.h"
#include "dxf/viewer/LayerRows.h"
#include "dxf/viewer/ViewerUi.h"
#include "foundation/Program.h"
#include "foundation/ScreenPointer.h"
#include "foundation/Settings.h"
#include "platform/vb/Conversions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <cmath>

namespace kvdxf {

namespace {

// Pixel positions of the mouse as whole numbers, as the zoom box keeps them.
int whole(double value) {
    try {
        // CInt rounds halves to the even number and raises an overflow outside -32768 to 32767.
        return vb::CInt(value);
    } catch (const vb::VbError &) {
        // A drag far outside the picture is held at the nearest limit, so 40000 becomes 32767
        // instead of ending the mouse event with an error.
        return value < 0 ? -32768 : 32767;
    }
}

} // namespace

// The reader and the renderer are built on m_tables and m_reporter. Members are initialised in the
// order of their declaration, so those two have to be declared ahead of them in the class.
ImportViewer::ImportViewer(ViewerUi &ui, Feedback &feedback, ScreenPointer &pointer)
    : m_ui(ui), m_feedback(feedback), m_reporter(feedback), m_reader(m_tables, m_reporter),
      m_renderer(m_tables, m_reporter, &pointer) {
    // The handler keeps the address of this viewer, so the viewer must stay where it was
    // constructed.
    m_picture.setRefreshHandler([this] { m_ui.refreshPicture(); });
}

QString ImportViewer::title() const {
    return kv::applicationTitle();
}

// Stands at the head of commands that would touch the tables or the picture. A true result means
// the caller must return at once; the refusal goes to the trace log and the user sees no message.
bool ImportViewer::refused(const char *command) {
    if (!busy())
        return false;
    m_feedback.logTrace(
        QStringLiteral("%1 refused while a drawing is read or drawn").arg(QLatin1String(command)));
    return true;
}

void ImportViewer::FileOpen(bool ShowDialog) {
    if (refused("Open"))
        return;
    m_picture.Cls();
    m_ui.refreshPicture();
    setGear1Visible(false);
    // The picture has been cleared by now, so a cancelled dialog or a failed load leaves an empty
    // picture with the zoom buttons disabled.
    booPictureLoaded = OpenDXFFile(ShowDialog);
    m_ui.setZoomButtonsEnabled(booPictureLoaded);
}

// With OpenFile false the file in CurrentDXFFile is read again without a dialog. Exceptions
// derived from std::exception end here as a message and a false result, so callers just test the
// return value.
bool ImportViewer::OpenDXFFile(bool OpenFile) {
    m_renderer.UseLayerColors = true;
    try {
        if (OpenFile) {
            // The filter "DXF File|*.DXF|(*.*)|*.*"; file names on this system keep
            // their case, so both spellings of the extension count.
            const QString filter =
                m_feedback.text(txtDxfFilter) + QStringLiteral(" (*.DXF *.dxf);;(*.*) (*)");
            const QString chosen =
                m_ui.chooseDxfFile(kv::settings().bitmapFolder, m_feedback.text(txtOpenTitle), filter);
            if (chosen.isEmpty()) { // cancelled: no message
                m_ui.setCaption(title());
                return false;
            }
            CurrentDXFFile = chosen;
        }
        // Reached with an empty name when a reload is asked for before a file was chosen. The
        // handler below turns the error into the general message.
        if (CurrentDXFFile.isEmpty())
            vb::raise(vb::Err::BadFileName);
        const kv::WaitPointer busy;
        if (!m_tables.InitDB(true, &m_reporter)) {
            m_feedback.logMessage(QStringLiteral("Could not initialize internal databases..."));
            m_feedback.showMessage(m_feedback.text(txtInitFailed), vb::vbCritical);
            return false;
        }
        bool loaded = false;
        {
            // The rollback clears the loading flag at the end of this block even if the reader
            // throws; otherwise later commands would stay refused. The block closes before the
            // drawing starts.
            const QScopedValueRollback loading(m_loading, true);
            loaded = m_reader.LoadDXF(CurrentDXFFile, m_ui.progress());
        }
        if (!loaded) { // the reader has said why
            m_ui.setCaption(title());
            return false;
        }
        m_renderer.NewWindow = m_tables.DrawingExtents;
        m_picture.Cls();
        m_renderer.Zoom(m_tables.DrawingExtents, m_picture);
        m_ui.refreshPicture();
        m_ui.setCaption(title() + QStringLiteral(" [") + CurrentDXFFile + QStringLiteral("]"));
        return true;
    } catch (const std::exception &) {
        m_feedback.showMessage(m_feedback.text(txtOpenFailed), vb::vbCritical);
        m_ui.setCaption(title());
        return false;
    }
}

// Clears first because Zoom draws onto what is there. The window on screen is not refreshed here;
// callers that need it do so afterwards.
void ImportViewer::renderAt(const WorldWindow &window) {
    m_picture.Cls();
    m_renderer.Zoom(window, m_picture);
}

// Draws the current view again at the present picture size. Going back to the full extents is the
// job of mnuZoomReset_Click.
void ImportViewer::ZoomReset() {
    if (!booPictureLoaded || refused("Redraw"))
        return;
    // A copy, because renderAt takes its window by reference and Zoom may change ViewWindow while
    // it is still being read.
    const WorldWindow window = m_renderer.ViewWindow;
    renderAt(window);
}

void ImportViewer::mnuFileExit_Click(int Index) {
    if (refused("Exit"))
        return;
    // Just the choice is recorded here: index 1 means cancel, other values mean the import goes
    // on.
    booImportCancel = Index == 1;
}

void ImportViewer::mnuEditCopy_Click() {
    if (refused("Copy"))
        return;
    const QImage &image = shownImage();
    if (image.isNull())
        vb::raise(vb::Err::InvalidCall, QStringLiteral("There is no picture to copy."));
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        vb::raise(vb::Err::InvalidCall, QStringLiteral("The clipboard cannot be reached."));
    clipboard->setImage(image);
}

// The window is given the address of m_reduced, so the copy has to be filled before this is called
// with true. Hiding it frees the copy, and shownImage then returns the rendered picture again.
void ImportViewer::setGear1Visible(bool visible) {
    m_gear1Visible = visible;
    if (!visible)
        m_reduced = QImage();
    m_ui.showReducedPicture(visible ? &m_reduced : nullptr);
}

const QImage &ImportViewer::shownImage() const {
    return m_gear1Visible ? m_reduced : m_picture.image();
}

void ImportViewer::SaveBitmap(const QString &path) {
    SaveBitmapFile(shownImage(), path);
}

// The size has to be set before the redraw, which scales the view to it. Without a loaded drawing
// ZoomReset does nothing, and the empty picture is still refreshed.
void ImportViewer::resizePicture(QSize pixels) {
    m_picture.setSize(pixels);
    m_ui.pictureResized();
    ZoomReset();
    m_ui.refreshPicture();
}

void ImportViewer::mnuFileSaveAsBitmap_Click() {
    if (refused("Save As Bitmap"))
        return;
    const kv::WaitPointer busy;
    // The filter "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*" in the dialog's own form,
    // where "all files" are "*": names here need no dot.
    QStringList filters;
    const QStringList parts = m_feedback.text(txtBitmapFilter).split(QLatin1Char('|'));
    // The pieces come in pairs of description and pattern; a last piece without a partner is
    // ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        QString description = parts[i];
        description.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        // A description that already ends in its pattern stays as it is: "Bitmaps (*.bmp)" is
        // kept, while "Bitmaps" would become "Bitmaps (*.bmp)". The replacement above lets "All
        // files (*)" pass the same test for the pattern "*".
        filters << (description.endsWith(QStringLiteral("(%1)").arg(pattern))
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, pattern));
    }
    const QString name =
        m_ui.chooseBitmapFile(m_feedback.text(txtBitmapTitle), filters.join(QStringLiteral(";;")));
    if (!name.isEmpty())
        SaveBitmap(name);
}

void ImportViewer::mnuOptionReduceChoice_Click(int Index) {
    if (refused("Color Depth") || Index < 0 || Index > 3)
        return;
    const kv::WaitPointer busy;
    m_ui.setReduceChecked(Index);
    if (Index == reduceDefault) {
        setGear1Visible(false);
    } else {
        // Every choice starts again from the rendered picture.
        m_reduced = ReduceColors(m_picture.image(), Index);
        // Must follow the assignment, since the window is handed the address of the copy.
        setGear1Visible(true);
    }
}

void ImportViewer::mnuOptionSize_Click() {
    if (refused("Picture Size"))
        return;
    setGear1Visible(false);
    m_ui.showSizeDialog();
    m_ui.pictureResized();
}

void ImportViewer::mnuOptionForecolor_Click() {
    if (refused("Edit Layers"))
        return;
    setGear1Visible(false);
    if (!booPictureLoaded)
        return;
    const int layers = m_tables.NumLayers();
    if (layers == 0) {
        m_feedback.showMessage(m_feedback.text(txtNoLayers), vb::vbInformation);
        return;
    }
    if (layers > kMaxEditableLayers) {
        m_feedback.logMessage(QStringLiteral("Cannot edit layers: layer count > 2000"));
        m_feedback.showMessage(m_feedback.text(txtTooManyLayers), vb::vbInformation);
        return;
    }
    m_ui.showLayerDialog();
}

void ImportViewer::mnuHelpAbout_Click() {
    m_ui.showAbout();
}

void ImportViewer::mnuOptionColor_Click() {
    if (refused("Background Color"))
        return;
    setGear1Visible(false);
    const std::optional<QColor> chosen = m_ui.chooseColor(m_picture.backColor());
    // Nothing is redrawn when the dialog was cancelled or the same colour was chosen again.
    if (!chosen || !chosen->isValid() || *chosen == m_picture.backColor())
        return;
    m_picture.setBackColor(*chosen);
    m_picture.Cls();
    if (booPictureLoaded) {
        // Copied for the same reason as in ZoomReset; the new background appears without losing
        // the current zoom.
        const WorldWindow window = m_renderer.ViewWindow;
        m_renderer.Zoom(window, m_picture);
    }
    m_ui.refreshPicture();
}

void ImportViewer::mnuOptionProperties_Click() {
    if (refused("Properties") || !booPictureLoaded)
        return;
    m_reader.DisplayStats(CurrentDXFFile);
}

void ImportViewer::mnuZoomReset_Click() {
    if (refused("Reset Extents"))
        return;
    setGear1Visible(false);
    if (!booPictureLoaded)
        return;
    renderAt(m_tables.DrawingExtents);
    m_ui.refreshPicture();
}

// First step of the zoom box. It arms the box, a mouse press starts the drag, moves stretch it and
// the release zooms; Escape takes back the arming.
void ImportViewer::mnuZoomPlus_Click() {
    if (refused("Zoom Larger"))
        return;
    setGear1Visible(false);
    if (!booPictureLoaded)
        return;
    m_ui.setMagnifierPointer(true);
    m_magPlusPressed = true;
    m_ui.setMagPlusPressed(true);
    booZoomBoxArmed = true;
}

void ImportViewer::mnuZoomMinus_Click() {
    if (refused("Zoom Smaller"))
        return;
    setGear1Visible(false);
    if (!booPictureLoaded)
        return;
    // Halves the scale about the middle of the picture, so the centre of the view stays in place.
    m_renderer.StationaryZoom(m_picture.ScaleWidth() / 2.0f, m_picture.ScaleHeight() / 2.0f, 50, m_picture);
}

void ImportViewer::mnuHelpHelp_Click() {
    m_ui.showHelp(kViewerHelpFile, kViewerHelpContext);
}

void ImportViewer::Toolbar1_ButtonClick(const QString &key) {
    if (key == QLatin1String("Open"))
        FileOpen(true);
    else if (key == QLatin1String("Resize"))
        mnuOptionSize_Click();
    else if (key == QLatin1String("MagNormal"))
        mnuZoomReset_Click();
    else if (key == QLatin1String("MagPlus"))
        mnuZoomPlus_Click();
    else if (key == QLatin1String("MagMinus"))
        mnuZoomMinus_Click();
    else
        m_feedback.logMessage(QStringLiteral("unsupported toolbar button: ") + key);
}

void ImportViewer::escapePressed() {
    // The pressed button is the sign that the zoom box is armed; without it Escape has nothing to
    // undo.
    if (!m_magPlusPressed)
        return;
    m_magPlusPressed = false;
    m_ui.setMagPlusPressed(false);
    booZoomBoxArmed = false;
    m_ui.setMagnifierPointer(false);
}

void ImportViewer::Picture1_MouseDown(double X, double Y) {
    if (!booZoomBoxArmed || refused("Zoom box"))
        return;
    // Disarmed as soon as the drag starts, so one use of the button gives one box. Both corners
    // start at the same pixel, which makes a release without movement a box of size zero.
    booZoomBoxArmed = false;
    intBoxStartX = intBoxEndX = whole(X);
    intBoxStartY = intBoxEndY = whole(Y);
    booZoomBoxDragging = true;
}

void ImportViewer::Picture1_MouseMove(double X, double Y) {
    if (!booZoomBoxDragging)
        return;
    intBoxEndX = whole(X);
    intBoxEndY = whole(Y);
    // The corners are sorted because the user may drag up or to the left.
    m_ui.showRubberBand(
        QRect(QPoint(std::min(intBoxStartX, intBoxEndX), std::min(intBoxStartY, intBoxEndY)),
              QPoint(std::max(intBoxStartX, intBoxEndX), std::max(intBoxStartY, intBoxEndY))));
}

void ImportViewer::Picture1_MouseUp(double X, double Y) {
    if (!booZoomBoxDragging)
        return;
    // The pointer, button, band and drag flag are reset before the size is examined, so the early
    // returns below leave no half-finished box behind.
    m_ui.setMagnifierPointer(false);
    m_magPlusPressed = false;
    m_ui.setMagPlusPressed(false);
    m_ui.showRubberBand(QRect());
    booZoomBoxDragging = false;

    const int left = std::min(intBoxEndX, intBoxStartX), right = std::max(intBoxEndX, intBoxStartX);
    const int top = std::min(intBoxEndY, intBoxStartY), bottom = std::max(intBoxEndY, intBoxStartY);
    // One side under 15 pixels is enough to count as a click, so a long flat box of 200 by 10
    // pixels also zooms about the release point.
    if (right - left < 15 || bottom - top < 15) {
        // A click, or a box too small to mean one: 200 % about the release point.
        m_renderer.StationaryZoom(float(X), float(Y), 200, m_picture);
        return;
    }
    const float scale = m_renderer.ViewScale;
    // The scale is the divisor below, and zero would give infinite edges.
    if (scale == 0.0f)
        return;
    const WorldWindow view = m_renderer.ViewWindow;
    const int height = Renderer::spanOf(m_picture.ScaleHeight());
    WorldWindow box;
    // Pixels become drawing units: with a scale of 2 and a view starting at 100, pixel 50 gives 50
    // / 2 + 100 = 125.
    box.Left = float(left / double(scale) + view.Left);
    box.Right = float(right / double(scale) + view.Left);
    // Pixels count downwards and drawing units upwards, so the distance from the lower edge is
    // used. With a height of 400, a scale of 2 and a view bottom of 0, pixel 100 becomes 150 and
    // pixel 300 becomes 50.
    box.Top = float((height - top) / double(scale) + view.Bottom);
    box.Bottom = float((height - bottom) / double(scale) + view.Bottom);
    // Near 1000000 neighbouring floats are 0.0625 apart, so a box 0.01 wide can end up with equal
    // edges.
    if (!Renderer::hasArea(box)) {
        // Deeper than single precision can show: the view stays as it is.
        m_feedback.logTrace(QStringLiteral("zoom box too small to draw; view kept"));
        return;
    }
    m_renderer.NewWindow = box;
    renderAt(box);
    m_ui.refreshPicture();
    // ZoomReset draws from ViewWindow, so a later resize starts again from the box the user drew.
    m_renderer.ViewWindow = box; // the box as drawn, not the window fitted to the picture
}

} // namespace kvdxf
