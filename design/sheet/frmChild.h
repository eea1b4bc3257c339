// frmChild.h - the drawing form of a sheet window: an MDI child that shows the sheet as
// a drawing. Its drawing area picWorkarea lies in the scrolling view port vsViewPort1,
// over a drop shadow on a grey ground; every item control lies on the drawing area and
// comes from one of the form's control arrays through its factories. The form keeps the
// zoom and the sheet size; the canvas attaches its mouse, key and drop handlers and its
// command methods (reached by name) when the form is made (SheetContext.formAttachers).
//
// The zoom rescales the controls themselves: the scene's unit stays the twip at the
// window's zoom, as the items keep their geometry.
#pragma once

#include "design/model/FloorPlan.h"
#include "design/model/MediaWindow.h"
#include "design/model/SheetParts.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QElapsedTimer>
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QGraphicsScene;
class QMdiSubWindow;
class QTimer;

namespace controls {
class ViewPort;
}

namespace kvdesign {

class Arranger;
class SheetContext;
class cShape;
class cSheetWindow;

class frmChild : public QWidget, public MediaControlFactory {
    Q_OBJECT
public:
    // Makes the form hidden, with its controls, and loads it (Form_Load).
    explicit frmChild(SheetContext &context);
    ~frmChild() override;

    SheetContext &context() const { return m_context; }
    // The number of live drawing forms of the program.
    static int liveCount();
    // The drawing form that shows a control; nullptr for a control on none.
    static frmChild *fromControl(const controls::Control *control);
    // The MDI window that holds the form; nullptr when it opened as a window of its own.
    QMdiSubWindow *subWindow() const;
    // The form's window: its MDI window, or the form itself.
    QWidget *formWindow() const;

    // --- controls ---
    controls::ViewPort *vsViewPort1;
    controls::PictureBox *picWorkarea;
    // Control arrays on the drawing area; element 0 of each is a hidden template.
    controls::ControlArray<controls::Image> *imgDevice;   // item pictures
    controls::ControlArray<controls::Label> *lblLocked;   // free texts and labels
    controls::ControlArray<controls::Line> *Line1;        // media lines
    controls::ControlArray<controls::Line> *Line2;        // media highlight lines
    controls::ControlArray<controls::Image> *imgHandle;   // media line handles
    controls::ControlArray<controls::Image> *imgJunction; // media bend junctions
    controls::ControlArray<controls::Image> *picHandle;   // tracker handles
    controls::ControlArray<controls::Shape> *shpItem;     // item markers
    controls::ControlArray<controls::Image> *arrangeHandle;
    controls::ControlArray<controls::Image> *ShapeHandle;
    controls::ControlArray<controls::Shape> *shpShape;  // freeform shapes
    controls::ControlArray<controls::Image> *WirePoint; // wiring-domain points
    // The rectangle around a selection of several items: drawn over every control,
    // translucent, and never in the way of the mouse.
    controls::Shape *shpSelected;
    controls::Label *lblScale;
    controls::Shape *scaleBox;
    controls::ControlArray<controls::Shape> *shpScaleMarker; // the scale bar's end marks 0 and 1
    controls::Image *imgNotes;                               // the sheet-notes mark
    // Outside the drawing area.
    controls::Shape *shpShadow;
    // Holds the background picture and, by its size, the unzoomed sheet size.
    controls::Image *imgHidden;
    QTimer *NextTimer; // the keyboard's 100 ms debounce

    // --- public variables ---
    cSheetWindow *SheetWindow = nullptr;
    // The map of a mapped floor plan: its locations and wiring domains with their marks.
    std::unique_ptr<FloorPlan> floorPlan;
    // The routes media follow between the wiring domains when shown as wired: the floor
    // plan's.
    WiringRoutes *wiringRoutes = nullptr;
    bool UseMapLocations = false;
    bool booViewOffpage = false;
    bool booViewWireframes = false;
    vb::Integer intHighlightCounter = 0;
    bool booBackgroundLoaded = false; // a background picture is painted on the drawing area
    std::unique_ptr<kvdesign::Arranger> Arranger;
    vb::Single sngLastX = 0, sngLastY = 0; // the last pointer position, kept by the canvas

    // --- public members ---
    vb::Single ViewWidth() const; // the drawing area, zoomed twips
    vb::Single ViewHeight() const;
    bool IsZoomMin() const;
    bool IsZoomMax() const;
    // The zoom: 0 until first set, and read as 1 by everything but this get. The let
    // rescales the sheet; a zoom that is not a positive number is error 380.
    vb::Single sngZoomFactor() const { return m_zoom; }
    void setSngZoomFactor(vb::Single z);
    vb::Integer SelectionCount() const;
    vb::Integer ItemCount() const;
    // The control factories: each loads the next element of its array and returns it.
    controls::LightLine *NewHighlight(controls::LinePainter *painter) override;
    void releaseHighlight(controls::LightLine *ctlControlToDelete) override; // NewHighlight set
    controls::PlainLine NewPlainHighlight() override;
    controls::ControlArrayBase *highlightArray() override;
    controls::LightLine *NewHighlightFrom(controls::LinePainter *painter,
                                          const controls::PlainLine &plain) override;
    // A line control of Line1 (a freeform line); a media's lines are light elements of
    // Line1 from NewMediaLine, drawn by the media's painter from NewLinePainter.
    controls::Line *NewLine();
    controls::LinePainter *NewLinePainter() override;
    controls::LightLine *NewMediaLine(controls::LinePainter *painter) override;
    controls::Element<controls::Image> NewMediaHandle() override;
    controls::Element<controls::Image> NewJunction() override;
    // nullptr (and a log line) when no handle can be loaded.
    controls::Image *NewHandle();
    void releaseHandle(controls::Image *picHandleToDelete); // NewHandle let
    controls::Image *NewImage();
    controls::Label *NewLabel(bool booVisible) override;
    controls::Shape *NewMarker(const controls::Control &item, bool varExpanded);
    // The sheet size: 1 to 8 the sizes of the table, 9 fitted to the items, 0 chosen from
    // the screen (the choice is written back), anything else 0 x 0; never smaller than
    // the items.
    void SetSize(vb::Integer &intSize);

    // --- freeform shapes ---
    controls::Shape *NewShape();
    controls::Image *NewShapeHandle();
    // A new cShape of the window's ShapesCollection for a shape or line control, at the
    // form's zoom, keyed "S" or "L" and the control's index.
    std::shared_ptr<cShape> AddToShapeCollection(controls::Control &control);
    // The handles of a shape (four) or line (two): selected gives them the look of the
    // current shape's; handlesVisible defaults to selected.
    void Load_Handles(controls::Control &control, bool selected = false, std::optional<bool> handlesVisible = {});
    // Centres each handle on its point: a line's ends, a shape's corners clockwise from
    // the top left.
    void Move_ShapeHandles(controls::Control &control);
    // Gives every handle of the form the plain look, then the control's own handles the
    // look of selected and brings them to the front; visibility stays.
    void Show_ShapeHandles(controls::Control &control, bool selected);
    void Unshow_ShapeHandles();
    // value True hides every shape handle of the form; False shows them all, plain.
    void Hide_ShapeHandles(bool value);
    // The corner that stays while a handle is dragged.
    QPointF Opposite_Corner(const controls::Control &handle) const;
    // The corner (x2, y2) brought to a square on (x1, y1), in the same quadrant.
    static QPointF SquareIt(double x2, double y2, double x1, double y1);
    // The look of the current shape's handles (selected) and of all others.
    static const QImage &ShapeHandlePicture(bool selected);
    // The indexes of a control's handles, from its Tag.
    static QList<int> handleIndexes(const controls::Control &control);
    QList<controls::Image *> shapeHandlesOf(const controls::Control &control) const;
    // The shape or line control a handle belongs to; nullptr for none.
    controls::Control *handleOwner(const controls::Control &handle) const;
    // Unloads a shape or line control and exactly its own handles.
    void unloadShapeControls(controls::Control &control);

    // --- command methods, reached by name ---
    void miViewZoomIn_Click();
    void miViewZoomOut_Click();
    void addCommand(const QString &name, std::function<void()> handler);
    // A command method of a tool group, called with the tool's index.
    void addIndexedCommand(const QString &name, std::function<void(int)> handler);
    bool hasCommand(const QString &name) const;
    // Runs a command method by name (without regard to case); error 438 for none.
    void CallCommand(const QString &name);
    void CallCommand(const QString &name, int Index);

    // --- lifecycle events ---
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void vsViewPort1_Scroll();
    void picWorkarea_Resize();
    void vsViewPort1_GotFocus();
    void vsviewport1_MouseUp(int Button, int Shift, float X, float Y);
    void imgNotes_Click();
    void Able_NotesWindow(bool enabled);
    void NextTimer_Timer();
    void Form_QueryUnload(bool &Cancel, int UnloadMode);
    void Form_Unload();
    // Unloads the form from code (UnloadMode 1): it cannot refuse, and it is deleted.
    void unloadFromCode();

    // The window-update lock of the drawing area: lockUpdates is true when this call took
    // the lock (false while it is held already); unlockUpdates lets it go.
    bool lockUpdates();
    void unlockUpdates();
    bool updatesLocked() const { return m_locked; }
    // Form_Unload ran: the form is on its way out and takes nothing back.
    bool isUnloaded() const { return m_unloaded; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void zoomTo(vb::Single z);
    void rescaleScale(double ratio, vb::Single z);
    void paintBackground(vb::Single z);
    void setWorkareaSize(double width, double height);
    // Form_Activate and Form_Deactivate, once for each change.
    void activationChanged(bool active);

    SheetContext &m_context;
    QGraphicsScene *m_scene;
    vb::Single m_zoom = 0;
    bool m_locked = false;
    bool m_loaded = false;   // Form_Load ran
    bool m_unloaded = false; // Form_Unload ran
    bool m_active = false;
    QHash<QString, std::function<void()>> m_commands; // by folded name
    QHash<QString, std::function<void(int)>> m_indexedCommands;
    QElapsedTimer m_lastViewPortFocus;
    // Running indexes of the factories.
    int m_imageIndex = 0, m_labelIndex = 0, m_handleIndex = 0, m_highlightIndex = 0, m_lineIndex = 0,
        m_mediaHandleIndex = 0, m_junctionIndex = 0, m_markerIndex = 0, m_shapeIndex = 0, m_shapeHandleIndex = 0;
};

} // namespace kvdesign
