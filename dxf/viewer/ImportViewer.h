// ImportViewer.h - what lies under the viewer window: the drawing tables, the reader
// and the renderer with their picture, the viewer's state, opening and first drawing
// a file, the redraw at the current zoom, and the commands of the menus, toolbar and
// zoom box. The window only forwards its events here.
#pragma once

#include "dxf/DrawingTables.h"
#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "dxf/render/Picture.h"
#include "dxf/render/Renderer.h"
#include "dxf/viewer/ViewerTexts.h"
#include "foundation/HelpContexts.h"

#include <QImage>
#include <QPoint>
#include <QString>

namespace kvdxf {

class Feedback;
class ScreenPointer;
class ViewerUi;

// The help file of the viewer and its topic.
inline const QString kViewerHelpFile = kv::helpContext(kv::Help::DxfViewer).file.toString();
constexpr int kViewerHelpContext = kv::helpContext(kv::Help::DxfViewer).context;

class ImportViewer {
public:
    ImportViewer(ViewerUi &ui, Feedback &feedback, ScreenPointer &pointer);

    // Program-wide: the path of the DXF file on display.
    QString CurrentDXFFile;
    // Public state of the window.
    bool booPictureLoaded = false; // a drawing has been read and rendered
    bool booImportCancel = false;  // the user left through "Cancel Import"
    // A colour-reduced copy is shown over the picture (`Gear1`); setting it shows or hides it.
    bool booGear1Visible() const { return m_gear1Visible; }
    void setGear1Visible(bool visible);
    // What the viewer shows: the reduced copy while it is shown, else the picture.
    const QImage &shownImage() const;
    // Writes what is shown as a Windows bitmap; vb::VbError (75) when it cannot.
    void SaveBitmap(const QString &path);

    // Opens CurrentDXFFile (after the open dialog when ShowDialog) into a cleared picture.
    void FileOpen(bool ShowDialog);
    // Reads and first draws a file; True when a drawing was read.
    bool OpenDXFFile(bool OpenFile);
    // Draws the drawing again at the current zoom, fitted to the picture's size.
    void ZoomReset();

    // Gives the picture a new size in pixels and draws the drawing again at it.
    void resizePicture(QSize pixels);

    // Commands. Each one is refused while a file is read or drawn (busy()).
    void mnuFileSaveAsBitmap_Click();
    void mnuFileExit_Click(int Index);
    void mnuEditCopy_Click();
    void mnuOptionColor_Click();
    void mnuOptionProperties_Click();
    void mnuOptionReduceChoice_Click(int Index);
    void mnuOptionSize_Click();
    void mnuOptionForecolor_Click(); // Edit Layers
    void mnuHelpAbout_Click();
    void mnuZoomReset_Click();
    void mnuZoomPlus_Click();
    void mnuZoomMinus_Click();
    void mnuHelpHelp_Click();
    void Toolbar1_ButtonClick(const QString &key);
    // Escape disarms the zoom box.
    void escapePressed();

    // The zoom box on the picture, in its pixels.
    void Picture1_MouseDown(double X, double Y);
    void Picture1_MouseMove(double X, double Y);
    void Picture1_MouseUp(double X, double Y);
    bool zoomBoxArmed() const { return booZoomBoxArmed; }
    bool zoomBoxDragging() const { return booZoomBoxDragging; }

    // True while a file is read or drawn: the event pump of the reader lets commands
    // arrive then, and they are refused.
    bool busy() const { return m_loading || m_renderer.rendering(); }

    Picture &picture() { return m_picture; }
    Renderer &renderer() { return m_renderer; }
    DrawingTables &tables() { return m_tables; }
    Feedback &feedback() { return m_feedback; }

private:
    bool refused(const char *command);
    void renderAt(const WorldWindow &window);
    QString title() const;

    ViewerUi &m_ui;
    Feedback &m_feedback;
    DrawingTables m_tables;
    ErrorReporter m_reporter;
    DxfReader m_reader;
    Renderer m_renderer;
    Picture m_picture;
    bool m_loading = false;
    bool m_gear1Visible = false;
    QImage m_reduced; // the colour-reduced copy of the picture

    bool booZoomBoxArmed = false;
    bool booZoomBoxDragging = false;
    bool m_magPlusPressed = false;
    int intBoxStartX = 0, intBoxStartY = 0, intBoxEndX = 0, intBoxEndY = 0;
};

} // namespace kvdxf
