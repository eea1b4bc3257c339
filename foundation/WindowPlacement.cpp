// WindowPlacement.cpp - window and control placement over QWidget geometry.
#include "foundation/WindowPlacement.h"

#include "foundation/FormKit.h"
#include "foundation/ScreenMetrics.h"
#include "foundation/WindowRoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace kv {

namespace {

// A widget's outer rectangle in the coordinates that move() takes; a window not shown
// yet by the size and frame it will have.
QRect outerRect(const QWidget *w) {
    return w->isWindow() ? IntendedFrame(*w) : w->geometry();
}

// over's outer rectangle in the coordinates in which ctl is moved.
QRect rectInSpaceOf(const QWidget *over, const QWidget *ctl) {
    // Two windows, or two children of one parent, already share coordinates; any other pair has to
    // meet in screen coordinates.
    if (over->isWindow() == ctl->isWindow() &&
        (over->isWindow() || over->parentWidget() == ctl->parentWidget()))
        return outerRect(over);
    const QRect global = over->isWindow()
                             ? over->frameGeometry()
                             : QRect(over->parentWidget()->mapToGlobal(over->pos()), over->size());
    // The screen's origin seen from the parent is the shift needed: with the parent at (100, 50)
    // it is (-100, -50), and a rectangle at (130, 70) lands at (30, 20).
    return ctl->isWindow() ? global : global.translated(ctl->parentWidget()->mapFromGlobal(QPoint(0, 0)));
}

void moveTwips(QWidget *w, double leftTwips, double topTwips) {
    w->move(TwipsPoint(leftTwips, topTwips));
}

QRect screenRect(const QWidget *form) {
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // Without any screen the area is empty, at the origin.
    return screen ? screen->geometry() : QRect();
}

// Centres a window over an area of the screen (pixels) in the directions asked, then
// keeps it in its room (WindowRoom.h); the arithmetic runs in twips.
void centreWindowOver(QWidget *form, const QRect &area, Qt::Orientations directions) {
    const QRect r = outerRect(form);
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    // At 15 twips a pixel, a window 400 wide over an area 1920 wide at 0 gets (28800 - 6000) / 2 =
    // 11400 twips, which is 760 pixels. A direction not asked for keeps its present coordinate.
    const double left = directions & Qt::Horizontal
                            ? area.x() * tx + (area.width() * tx - r.width() * tx) / 2.0
                            : double(r.x()) * tx;
    const double top = directions & Qt::Vertical
                           ? area.y() * ty + (area.height() * ty - r.height() * ty) / 2.0
                           : double(r.y()) * ty;
    moveTwips(form, left, top);
    KeepInRoom(*form);
    KeepInRoomWhenShown(*form);
}

// A centre on a multiple of 4 twips stays; any other moves by a pixel. Media lay out
// hundreds of thousands of ends at a restyle, so the test avoids fmod: a quarter of a
// number of 4 or more is exact, and it is whole exactly when the number is a multiple of 4.
double adjusted(double centre, int twipsPerPixel) {
    // 6000 gives 1500 and stays; 6002 gives 1500.5 and becomes 6017 at 15 twips a pixel. The
    // result of a move need not be a multiple of 4 itself.
    const bool onFour = std::abs(centre) < 4.0 ? centre == 0.0
                                               : std::isfinite(centre) && centre * 0.25 == std::trunc(centre * 0.25);
    return onFour ? centre : centre + twipsPerPixel;
}

} // namespace

// Searches the top-level widgets afresh at each call and takes the first main window whose central
// widget is, or contains, an MDI area; null when there is none.
QWidget *FindMDIForm() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const auto *main = qobject_cast<QMainWindow *>(w);
        const QWidget *central = main ? main->centralWidget() : nullptr;
        // The area may share the central widget with a dock area and a status strip.
        if (central && (qobject_cast<const QMdiArea *>(central) || central->findChild<QMdiArea *>()))
            return w;
    }
    return nullptr;
}

void CenterOnScreen(QWidget *form, Qt::Orientations directions) {
    if (form)
        centreWindowOver(form, screenRect(form), directions);
}

void CenterOverMDI(QWidget *form) {
    if (!form)
        return;
    QWidget *main = FindMDIForm();
    // The main window centred over its own frame would not move, so it goes by the screen, as does
    // any form while no main window exists.
    if (!main || main == form)
        CenterOnScreen(form);
    else
        centreWindowOver(form, main->frameGeometry(), Qt::Horizontal | Qt::Vertical);
}

void CenterOver(QWidget *ctl, QWidget *over) {
    if (!ctl || !over)
        return;
    // The target is expressed in the coordinates ctl moves in, so the two may have different
    // parents.
    const QRect o = rectInSpaceOf(over, ctl);
    const QRect c = outerRect(ctl);
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    // Halves are kept as fractions until the conversion: x 10, width 101 and a control 50 wide
    // give 35.5 pixels, or 532.5 twips at 15 a pixel. Unlike the centring of forms above, no
    // KeepInRoom follows.
    moveTwips(ctl, (o.x() + o.width() / 2.0 - c.width() / 2.0) * tx,
              (o.y() + o.height() / 2.0 - c.height() / 2.0) * ty);
}

void CenterHorizontallyOver(QWidget *ctl, QWidget *over) {
    if (!ctl || !over)
        return;
    const QRect o = rectInSpaceOf(over, ctl);
    const QRect c = outerRect(ctl);
    const int tx = TwipsPerPixelX();
    // The move sets both coordinates, so the control's own y is passed back in twips to keep its
    // height on the form.
    moveTwips(ctl, (o.x() + o.width() / 2.0 - c.width() / 2.0) * tx, double(c.y()) * TwipsPerPixelY());
}

double CenterXOf(const QWidget *control) {
    if (!control)
        return 0;
    // The centre of a child counts from its parent and that of a window from the screen, so
    // centres compare directly only between controls of one parent.
    const QRect r = outerRect(control);
    return (r.x() + r.width() / 2.0) * TwipsPerPixelX();
}

double CenterYOf(const QWidget *control) {
    if (!control)
        return 0;
    const QRect r = outerRect(control);
    return (r.y() + r.height() / 2.0) * TwipsPerPixelY();
}

double AdjustedCenterX(double leftTwips, double widthTwips) {
    // A left of 1000 and a width of 505 give 1252.5, which is no multiple of 4 and becomes 1267.5
    // at 15 twips a pixel.
    return adjusted(leftTwips + widthTwips / 2.0, TwipsPerPixelX());
}

double AdjustedCenterY(double topTwips, double heightTwips) {
    return adjusted(topTwips + heightTwips / 2.0, TwipsPerPixelY());
}

double AdjustedCenterX(const QWidget *control) {
    return control ? adjusted(CenterXOf(control), TwipsPerPixelX()) : 0;
}

double AdjustedCenterY(const QWidget *control) {
    return control ? adjusted(CenterYOf(control), TwipsPerPixelY()) : 0;
}

void DragForm(QWidget *form) {
    if (!form)
        return;
    QWidget *window = form->window();
    // Without a cursor of its own the window reports an inherited one; setting that afterwards
    // would pin it to the window, so it is put back only if it was the window's own.
    const bool hadCursor = window->testAttribute(Qt::WA_SetCursor);
    const QCursor previous = window->cursor();
    window->unsetCursor();
    // A widget still holding the mouse would keep receiving its moves, so the grab ends before the
    // window system takes over the drag.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // A window has no handle before its native window is created; nothing is dragged then.
    if (QWindow *handle = window->windowHandle())
        handle->startSystemMove();
    if (hadCursor)
        window->setCursor(previous);
}

QImage ButtonFaceImage(const QImage &source, int frameIndex, int framesAcross, int framesDown,
                       std::optional<bool> raised, const QPalette &palette) {
    // Counts below 1 are taken as 1, which also keeps the divisions below from dividing by zero.
    const int across = qMax(1, framesAcross), down = qMax(1, framesDown);
    const int w = source.width() / across, h = source.height() / down;
    // An empty source, or more frames than pixels in a direction, gives a null image.
    if (w <= 0 || h <= 0)
        return {};
    QImage face(w, h, QImage::Format_RGB32);
    face.fill(palette.color(QPalette::Button));
    const int index = qMax(0, frameIndex);
    // Frames are numbered from 0 along each row: with 4 across and frames of 16 x 16, index 5 is
    // column 1 of row 1, at (16, 16).
    const QRect frame((index % across) * w, (index / across) * h, w, h);
    QPainter p(&face);
    // The picture is combined bit by bit with the button colour: white source pixels let that
    // colour through and black ones stay black.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(QPoint(0, 0), source.convertToFormat(QImage::Format_RGB32), frame);
    // No value means no edge at all; true draws light at the left and top and dark at the right
    // and bottom, false the reverse.
    if (raised) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QColor light = palette.color(QPalette::Light), dark = palette.color(QPalette::Shadow);
        p.setPen(*raised ? light : dark);
        p.drawLine(0, *raised ? h - 2 : h - 1, 0, 0); // raised: from two pixels above the bottom
        p.drawLine(0, 0, w - 1, 0);
        // The second colour is drawn last and so takes the shared corners at the top right and
        // bottom left.
        p.setPen(*raised ? dark : light);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(0, h - 1, w - 1, h - 1);
    }
    return face;
}

void PaintButtonFace(QWidget *target, int frameIndex, const QImage &source, int framesAcross, int framesDown,
                     std::optional<bool> raised) {
    if (!target)
        return;
    const QPixmap picture = QPixmap::fromImage(
        ButtonFaceImage(source, frameIndex, framesAcross, framesDown, raised, target->palette()));
    // A target that is neither a button nor a label is left as it was.
    if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->setIcon(QIcon(picture));
        // A button scales an icon down to its icon size, so that size has to follow the picture.
        button->setIconSize(picture.size());
    } else if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setPixmap(picture);
    }
}

bool IsKeyDown(const QString &keyName) {
    const QString key = keyName.toUpper();
    // Asks the system for the keys held at this moment; the modifiers Qt remembers from its last
    // event could lag behind.
    const Qt::KeyboardModifiers down = QGuiApplication::queryKeyboardModifiers();
    if (key == QLatin1String("SHIFT"))
        return down.testFlag(Qt::ShiftModifier);
    if (key == QLatin1String("CONTROL"))
        return down.testFlag(Qt::ControlModifier);
    return false;
}

bool IsLeftButtonUp() {
    // Qt updates this state as it handles mouse events, so a loop waiting for the release has to
    // let events be processed.
    return !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

void SetTopMost(QWidget *form, bool onTop) {
    if (!form)
        return;
    QWidget *window = form->window();
    const bool shown = window->isVisible();
    // Read before the flag changes, because the window may be created anew and lose its place.
    const QRect where = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop); // hides the window
    window->setGeometry(where);
    // A window that was hidden gets the flag but stays hidden.
    if (shown) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

} // namespace kv
