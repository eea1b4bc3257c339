/*
 * Keeps the main window's helper windows in a registry and places each one: free on the screen,
 * pinned, or docked in a holder that the HelperHost supplies. Dock() saves geometry, pin, parent
 * and window flags before it reparents the form, reDock() fits the form to the holder, and
 * unDock() puts the saved state back. booDocked and the pin decide what a move of the main window
 * does, so moveAll() shifts only free, unpinned windows. SerialString() writes place, docking and
 * pin as a layout string, and setSerialString() applies one.
 */
#include "design/palettes/cHelperWindow.h"

#include "design/palettes/HelperLayout.h"
#include "foundation/Log.h"
#include "foundation/WindowRoom.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QWidget>
#include <cstdlib>

namespace kvdesign {

namespace {

constexpr int helperNearPixels = 10; // closer than this counts as the same place
constexpr int helperStepPixels = 25; // how far a window steps aside
constexpr int helperDockMargin = 5;  // the form's own border hidden in its holder

// Whole on the screen and clear of the main window's menus and toolbars.
QRect helperInRoom(const QWidget *form, const QRect &rect) {
    return kv::PlaceInRoom(rect, kv::RoomOf(*form));
}

} // namespace

cHelperWindow::cHelperWindow(HelperForm &form, QString id, HelperHost &host, colHelperWindows &registry)
    : ID(std::move(id)), m_form(form), m_host(host), m_registry(registry) {}

void cHelperWindow::setNoMove(bool pinned) {
    m_noMove = pinned;
    m_form.showPinned(pinned);
    m_form.widget()->update();
}

// Tests the form's object name, not ID: newHelper() adds the index of a multi-instance form to ID
// only, so every palette instance matches here.
bool cHelperWindow::isPalette() const {
    return m_form.widget()->objectName().compare(QLatin1String("frmPalette"), Qt::CaseInsensitive) == 0;
}

QString cHelperWindow::SerialString() const {
    const QWidget *form = m_form.widget();
    const int tx = win::TwipsPerPixelX();
    const int ty = win::TwipsPerPixelY();
    // A docked window is written with the place it had before docking and its pin then.
    const QPoint place = booDocked ? m_savedGeometry.topLeft() : form->pos();
    HelperWindowState state;
    state.formName = form->objectName();
    state.docked = booDocked;
    // Dock() sets the pin itself, so while docked the pin that held before is in m_savedNoMove.
    state.moveable = !(booDocked ? m_savedNoMove : m_noMove);
    state.place = QRectF(place.x() * tx, place.y() * ty, form->width() * tx, form->height() * ty);
    state.rolledUp = m_form.booRolledUp();
    state.fileOrFilter = m_form.layoutTail();
    const QString layout = helperLayoutString(state);
    kv::LogTrace(QStringLiteral("serial string <%1>").arg(layout));
    return layout;
}

void cHelperWindow::setSerialString(const QString &layout) {
    const HelperLayout parsed = parseHelperLayout(layout);
    QWidget *form = m_form.widget();
    if (!parsed.docked && parsed.place) {
        const int tx = win::TwipsPerPixelX();
        const int ty = win::TwipsPerPixelY();
        const QRectF &p = *parsed.place;
        // Twips back to pixels: at 15 twips per pixel a stored width of 3000 gives 200. The lower
        // bound of 1 keeps a zero or negative size from collapsing the form.
        const QSize size(qMax(1, qRound(p.width() / tx)), qMax(1, qRound(p.height() / ty)));
        form->resize(size);
        // The stored left and top are the frame's, as written, and move() takes the frame's.
        const QRect frame(QPoint(qRound(p.left() / tx), qRound(p.top() / ty)),
                          kv::IntendedFrame(*form).size());
        form->move(helperInRoom(form, frame).topLeft());
        form->update();
    }
    // Docking comes before the pin, because Dock() pins the window and would overwrite a pin set
    // earlier.
    if (parsed.docked && !booDocked)
        Dock();
    setNoMove(!parsed.moveable);
}

// The position is read anew for each other window, so steps add up: with others at (100, 100) and
// (125, 125), in that order, a window at (100, 100) ends at (150, 150).
void cHelperWindow::UniquePosition() {
    QWidget *form = m_form.widget();
    for (const cHelperWindow *other : m_registry.items()) {
        if (other == this)
            continue;
        const QPoint here = form->pos();
        const QPoint there = other->m_form.widget()->pos();
        // Both distances must be under 10 pixels; windows in one row or column but further apart
        // on the other axis stay put.
        if (std::abs(there.x() - here.x()) < helperNearPixels &&
            std::abs(there.y() - here.y()) < helperNearPixels)
            form->move(here + QPoint(helperStepPixels, helperStepPixels));
    }
    // A window at the screen's edge would step off it, its close image out of reach.
    form->move(helperInRoom(form, kv::IntendedFrame(*form)).topLeft());
}

void cHelperWindow::Dock() {
    if (booDocked)
        return;
    if (isPalette())
        m_form.setRolledUp(false);
    // Without a holder the window stays free; nothing has been saved or reparented yet.
    QWidget *holder = m_host.DockLeftPosition();
    if (!holder) {
        m_host.ShowStatusMessage(kv::LoadResText(2122));
        return;
    }
    QWidget *form = m_form.widget();
    // Geometry and pin are saved before setNoMove() and setParent() change them; unDock() relies
    // on these values.
    m_savedGeometry = form->geometry();
    m_savedNoMove = m_noMove;
    setNoMove(true);
    holder->setVisible(true);
    m_formerParent = form->parentWidget();
    m_formerFlags = form->windowFlags();
    // Qt::Widget turns the top-level window into a plain child of the holder. setParent() also
    // hides the form, hence the show() further down.
    form->setParent(holder, Qt::Widget);
    picParent = holder;
    booDocked = true;
    // Needs picParent and booDocked already set, since reDock() returns at once without them.
    reDock();
    form->show();
    m_form.showDockedName(true);
}

void cHelperWindow::reDock() {
    if (!booDocked || !picParent)
        return;
    QWidget *form = m_form.widget();
    const QRect inner = picParent->contentsRect();
    // For an inner width of 200 the form is 210 wide and starts at -5, so 5 pixels are cut off on
    // the left and on the right. The height grows by dockedNameTop() as well.
    form->setGeometry(-helperDockMargin, -helperDockMargin, inner.width() + 2 * helperDockMargin,
                      inner.height() + m_form.dockedNameTop() + 2 * helperDockMargin);
}

void cHelperWindow::unDock() {
    if (!booDocked)
        return;
    QWidget *form = m_form.widget();
    // The former flags make the form a window of its own again, so this precedes setGeometry(),
    // whose saved values were taken from the free window.
    form->setParent(m_formerParent, m_formerFlags);
    form->setGeometry(m_savedGeometry);
    // The QPointer is null if the holder was destroyed meanwhile; then there is no position to
    // release.
    if (picParent)
        m_host.releaseDockPosition(picParent);
    setNoMove(m_savedNoMove);
    m_form.showDockedName(false);
    booDocked = false;
    form->show();
    m_form.Form_Resize();
}

void cHelperWindow::MoveDelta(int dx, int dy, const kv::WindowRoom &room) {
    QWidget *form = m_form.widget();
    // Done before the test below, so docked and pinned windows are shown too, though not moved.
    form->setVisible(true);
    if (booDocked || m_noMove)
        return;
    const QRect moved = kv::PlaceInRoom(QRect(form->pos() + QPoint(dx, dy), form->frameSize()), room);
    form->move(moved.topLeft());
}

void cHelperWindow::KeepInRoom() {
    QWidget *form = m_form.widget();
    if (!booDocked && form->isWindow())
        kv::KeepInRoom(*form);
}

void cHelperWindow::Hide() {
    m_form.widget()->hide();
}

cHelperWindow &colHelperWindows::newHelper(HelperForm &form, std::optional<int> index) {
    QString id = form.widget()->objectName();
    if (index)
        id += QString::number(*index);
    // IDs are compared without regard to case, and the check comes before the insertion, so a
    // duplicate leaves the registry unchanged.
    for (const auto &item : m_items)
        if (item->ID.compare(id, Qt::CaseInsensitive) == 0)
            throw vb::VbError(vb::Err::DuplicateKey);
    // Each helper is held by its own unique_ptr, so the returned reference stays valid when the
    // vector grows. It ends with removeHelper().
    m_items.push_back(std::make_unique<cHelperWindow>(form, id, m_host, *this));
    return *m_items.back();
}

void colHelperWindows::removeHelper(const cHelperWindow &helper) {
    // Matches by address and destroys the helper, so the caller's reference must not be used
    // afterwards.
    std::erase_if(m_items, [&](const auto &item) { return item.get() == &helper; });
}

QList<cHelperWindow *> colHelperWindows::items() const {
    QList<cHelperWindow *> list;
    for (const auto &item : m_items)
        list << item.get();
    return list;
}

QList<QWidget *> colHelperWindows::loadedForms() const {
    QList<QWidget *> forms;
    for (const auto &item : m_items)
        forms << item->Form().widget();
    return forms;
}

QStringList colHelperWindows::serialStrings() const {
    QStringList layouts;
    for (const auto &item : m_items)
        layouts << item->SerialString();
    return layouts;
}

void colHelperWindows::moveAll(int dx, int dy, const kv::WindowRoom &room) {
    for (const auto &item : m_items)
        item->MoveDelta(dx, dy, room);
}

void colHelperWindows::keepAllInRoom() {
    for (const auto &item : m_items)
        item->KeepInRoom();
}

void colHelperWindows::holderResized(const QWidget *holder) {
    // picParent outlives unDock(), so booDocked must be tested too, or a freed window would count
    // as part of its old holder.
    for (const auto &item : m_items)
        if (item->booDocked && item->picParent == holder)
            item->reDock();
}

} // namespace kvdesign
