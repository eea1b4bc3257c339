// WindowPlacement.h - placing windows and controls, dragging a window by its inner
// area, painting a frame of a picture strip on a button, and asking the keyboard
// and mouse.
//
// Controls are QWidgets. Positions are in twips, as the callers compute them: a
// widget's left, top, width and height in twips are its pixels times the screen's
// twips per pixel (ScreenMetrics.h), and a computed position in twips is rounded to
// the nearest pixel when the widget is moved. A top-level window is measured and
// moved by its frame (where the window manager puts it), a child widget by its
// geometry in its parent. Null widgets are ignored.
#pragma once

#include <QImage>
#include <QPalette>
#include <QString>
#include <Qt>
#include <optional>

class QWidget;

namespace kv {

// The main multiple-document window: the first top-level QMainWindow whose central
// widget is or holds a QMdiArea; nullptr when there is none.
QWidget *FindMDIForm();

// Moves a window to the middle of its screen; with one direction only, it moves only
// that way.
void CenterOnScreen(QWidget *form, Qt::Orientations directions = Qt::Horizontal | Qt::Vertical);
// Centres a window over the main multiple-document window, or on the screen when
// there is none (or the window is that main window).
void CenterOverMDI(QWidget *form);
// Moves ctl so that its centre lies on over's centre; over may have another parent.
void CenterOver(QWidget *ctl, QWidget *over);
// ctl's left = over's left + over's width / 2 - ctl's width / 2; its top stays.
void CenterHorizontallyOver(QWidget *ctl, QWidget *over);

// Left + width / 2 and top + height / 2 in twips; 0 for no widget.
double CenterXOf(const QWidget *control);
double CenterYOf(const QWidget *control);
// The same centre plus one pixel's worth of twips when it is not a whole multiple of
// 4 twips; end points of media segments and junctions are placed on it. The forms
// taking twips serve items that keep their own twips (drawing controls).
double AdjustedCenterX(const QWidget *control);
double AdjustedCenterY(const QWidget *control);
double AdjustedCenterX(double leftTwips, double widthTwips);
double AdjustedCenterY(double topTwips, double heightTwips);

// Lets the user drag a window by its inner area (a window without a title bar): the
// pointer is reset and the mouse released while the window system moves it.
void DragForm(QWidget *form);

// One frame of a picture strip of framesAcross x framesDown frames, ANDed onto the
// button-face colour (white becomes the face), with a raised (true) or sunken
// (false) 3-D border or none. Frame 0 is the top left; frames count along the rows.
QImage ButtonFaceImage(const QImage &source, int frameIndex, int framesAcross, int framesDown,
                       std::optional<bool> raised = std::nullopt, const QPalette &palette = QPalette());
// Puts that picture on a button (its icon, at the frame's size) or a label.
void PaintButtonFace(QWidget *target, int frameIndex, const QImage &source, int framesAcross, int framesDown,
                     std::optional<bool> raised = std::nullopt);

// "SHIFT" or "CONTROL" (any case): true while that key is down; any other name is
// never down.
bool IsKeyDown(const QString &keyName);
bool IsLeftButtonUp();

// Puts a window into the band of windows kept on top (or takes it out) without
// moving or sizing it, and activates it when it is shown.
void SetTopMost(QWidget *form, bool onTop);

} // namespace kv
