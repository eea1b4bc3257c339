// cScreenObjectGeometry.cpp - the sheet item's place and size: Move and its limits, the
// grid snap, resizing and the aspect ratio, extents, zoom, and what follows every change.
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"

#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "design/model/KVXMDPub.h"
#include "design/model/PicturePixels.h"
#include "foundation/Fonts.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <cmath>

namespace kvdesign {

namespace {

// Places, sizes and zooms a sheet item by working directly on its control, in twips at the current
// zoom. The public setters change the control first and then call afterGeometryChange, which
// sharpens the picture, moves the tracker, marker and labels after the control, and tells the
// wrapped object. Zooming takes the same path but skips that last step. The cached zoom and the
// control geometry remembered with it are shared state: sizes at zoom 1 are worked out by dividing
// by that zoom, so it has to match the control before the follow-up runs. Non-finite input is
// turned into an overflow error.
vb::Single finite(vb::Single value) {
    if (!std::isfinite(value))
        vb::raise(vb::Err::Overflow);
    return value;
}

} // namespace

// --- geometry ---

vb::Single cScreenObject::Left() const {
    return vb::Single(control().Left());
}
vb::Single cScreenObject::Top() const {
    return vb::Single(control().Top());
}
vb::Single cScreenObject::Width() const {
    return vb::Single(control().Width());
}
vb::Single cScreenObject::Height() const {
    return vb::Single(control().Height());
}

// The four plain setters neither clamp to the container nor snap to the grid; Move does both.
void cScreenObject::setLeft(vb::Single value) {
    control().setLeft(value);
    afterGeometryChange(true);
}
void cScreenObject::setTop(vb::Single value) {
    control().setTop(value);
    afterGeometryChange(true);
}
void cScreenObject::setWidth(vb::Single value) {
    control().setWidth(value);
    afterGeometryChange(true);
}
void cScreenObject::setHeight(vb::Single value) {
    control().setHeight(value);
    afterGeometryChange(true);
}

// Without a control this logs and answers 0, whereas Left and Width raise error 91.
vb::Single cScreenObject::CenterX() const {
    if (const controls::Control *c = Control())
        return vb::Single(c->Left()) + vb::Single(c->Width()) / 2;
    kv::LogMessage(QStringLiteral("cScreenObject.CenterX: the item has no control."));
    return 0;
}

vb::Single cScreenObject::CenterY() const {
    if (const controls::Control *c = Control())
        return vb::Single(c->Top()) + vb::Single(c->Height()) / 2;
    kv::LogMessage(QStringLiteral("cScreenObject.CenterY: the item has no control."));
    return 0;
}

// Centring on one axis places the control's centre at the value; while snapping is on,
// the control then goes to the nearest grid point like every other placed item.
void cScreenObject::setCenterX(vb::Single x) {
    controls::Control &c = control();
    // finite runs before the control is touched, so a bad value leaves the item where it was. The
    // result is not clamped to the container, unlike in Center.
    c.setLeft(finite(x) - vb::Single(c.Width()) / 2);
    if (onSheetWindow() && kv::settings().snapGrid)
        KVXMDPub::SnapToGrid(c, parentZoom());
    afterGeometryChange(true);
}

void cScreenObject::setCenterY(vb::Single y) {
    controls::Control &c = control();
    c.setTop(finite(y) - vb::Single(c.Height()) / 2);
    if (onSheetWindow() && kv::settings().snapGrid)
        KVXMDPub::SnapToGrid(c, parentZoom());
    afterGeometryChange(true);
}

// Limits one coordinate (axis 0 is horizontal, 1 vertical) so that the item stays inside its
// container. With a container 1000 wide and an item 300 wide, position 900 becomes 700 and -50
// becomes 0. Without a container only the lower limit of 0 holds.
vb::Single cScreenObject::clampCoordinate(vb::Single position, vb::Single size, int axis) const {
    if (axis != 0 && axis != 1)
        return 0;
    const controls::Control *container = control().Container();
    const vb::Single low = std::max(position, vb::Single(0));
    if (!container)
        return low;
    const vb::Single room = vb::Single(axis == 0 ? container->Width() : container->Height());
    // A control larger than its container so gets a negative position.
    return std::min(low, room - size);
}

void cScreenObject::moveControl(double left, double top, double width, double height) {
    control().Move(left, top, width, height);
}

// Puts the centre at the point as far as the container allows. Unlike setCenterX and setCenterY it
// does not snap, so the item may end up between grid points.
void cScreenObject::Center(vb::Single x, vb::Single y) {
    const vb::Single w = Width(), h = Height();
    const vb::Single left = clampCoordinate(finite(x) - w / 2, w, 0);
    const vb::Single top = clampCoordinate(finite(y) - h / 2, h, 1);
    control().Move(left, top);
    afterGeometryChange(true);
}

void cScreenObject::Move(const QVariantList &loc) {
    if (loc.isEmpty() || loc.size() > 4)
        vb::raise(vb::Err::InvalidCall, QStringLiteral("Invalid parameters on cScreenObject.Move"));
    controls::Control &c = control();
    vb::Single v[4] = {};
    // All values are converted before the control is moved, so one that fails to convert leaves
    // the item unchanged.
    for (qsizetype i = 0; i < loc.size(); ++i)
        v[i] = vb::CSng(vb::CDbl(loc[i])); // NaN and infinities are an overflow
    const vb::Single w = vb::Single(c.Width()), h = vb::Single(c.Height());
    switch (loc.size()) {
    case 1:
        c.setLeft(clampCoordinate(v[0], w, 0));
        break;
    case 2:
        c.Move(clampCoordinate(v[0], w, 0), clampCoordinate(v[1], h, 1));
        break;
    case 3:
        // The limit is worked out with the new width, not the present one; otherwise an item that
        // grows in this call could stick out of its container.
        c.Move(clampCoordinate(v[0], v[2], 0), clampCoordinate(v[1], h, 1), v[2]);
        break;
    default:
        c.Move(clampCoordinate(v[0], v[2], 0), clampCoordinate(v[1], v[3], 1), v[2], v[3]);
    }
    // Snapping comes after the clamping and works on the control itself, so the final position can
    // differ from the values passed in.
    if (onSheetWindow() && kv::settings().snapGrid)
        KVXMDPub::SnapToGrid(c, parentZoom());
    Refresh_Connected_Lines();
    afterGeometryChange(true);
}

void cScreenObject::Resize(vb::Single factor) {
    finite(factor);
    // A text item is scaled through its font, not its box. Factor 0 gives the base font size at
    // the sheet's zoom; any other factor multiplies the present size, so 1.5 turns 10 points into
    // 15.
    if (m_type == sotText) {
        if (auto *label = dynamic_cast<controls::Label *>(Control())) {
            QFont font = label->Font();
            font.setPointSizeF(factor == 0 ? kv::BaseFontSize() * parentZoom() : font.pointSizeF() * factor);
            label->setFont(font);
        }
        if (ItemActual *actual = objActual())
            actual->Save();
    } else if (m_type == sotDevice || m_type == sotCollection || m_type == sotAggie || m_type == sotPicture ||
               m_type == sotOffpage) {
        const vb::Single w = Width(), h = Height();
        vb::Single nw = w * factor, nh = h * factor;
        if (factor == 0) {
            // The default height is a fixed number of pixels turned into twips at the sheet's
            // zoom; the width follows from the picture's proportions.
            nh = kDefaultItemPixels * vb::Single(win::TwipsPerPixelY()) * parentZoom();
            nw = vb::Single(OriginalAspect()) * nh;
        }
        // Half the difference goes to each side, so the centre stays put: a width of 600 with
        // factor 1.5 becomes 900 and the left edge moves 150 to the left.
        moveControl(Left() + (w - nw) / 2, Top() + (h - nh) / 2, nw, nh);
        // Only the default size takes its proportions from the picture shown; a plain factor keeps
        // those of the box, so there is nothing to note.
        if (factor == 0)
            noteProportionsTaken();
    }
    afterGeometryChange(true);
}

// Width divided by height of the image in the control. 0 means unknown: no image control, or a
// picture without height.
double cScreenObject::OriginalAspect() const {
    const auto *image = dynamic_cast<const controls::Image *>(Control());
    if (!image)
        return 0;
    const QSizeF natural = image->naturalSize();
    return natural.height() > 0 ? natural.width() / natural.height() : 0;
}

void cScreenObject::ResetAspectRatio() {
    const double aspect = OriginalAspect();
    controls::Control *c = Control();
    // Without a picture there is no aspect to keep, and the control stays as it is.
    if (c && aspect > 0 && std::isfinite(aspect) && c->Height() > 0) {
        const double ratio = c->Width() / c->Height();
        // Compared as Single, so that a difference beyond Single precision does not resize the
        // item.
        if (vb::Single(aspect) != vb::Single(ratio)) {
            // The longer side is kept and the other follows. A box of 600 by 600 with aspect 2
            // keeps its width and becomes 600 by 300.
            if (c->Height() > c->Width())
                c->setWidth(vb::Single(c->Height() * aspect));
            else
                c->setHeight(vb::Single(c->Width() / aspect));
            c->update();
        }
        noteProportionsTaken();
    }
    afterGeometryChange(true);
}

// The size is kept at zoom 1 so that a later zoom does not look like a resize by the user. With a
// real picture the note is dropped, and a later arrival leaves the box alone.
void cScreenObject::noteProportionsTaken() {
    if (m_picture && m_picture->Picture().isStandIn() && Control())
        m_standInBox = unzoomedSize();
    else
        m_standInBox.reset();
}

void cScreenObject::takeProportionsOf(const QSize &natural) {
    if (natural.height() > 0)
        takeArrivedProportions(double(natural.width()) / natural.height());
}

void cScreenObject::takeArrivedProportions(double aspect) {
    // The note is cleared on the first call, whatever the outcome, so a box is corrected at most
    // once.
    const std::optional<QSizeF> box = std::exchange(m_standInBox, std::nullopt);
    const controls::Control *c = Control();
    if (!box || !c || !onSheetWindow())
        return;
    // A box the user resized since keeps the size given it. A twip apart is the rounding
    // of a zoom.
    const QSizeF now = unzoomedSize();
    if (std::abs(now.width() - box->width()) > 1 || std::abs(now.height() - box->height()) > 1)
        return;
    if (!(aspect > 0) || !std::isfinite(aspect))
        return;
    // As ResetAspectRatio fits a box, about the centre it was placed at.
    double width = c->Width(), height = c->Height();
    if (height > width)
        width = height * aspect;
    else
        height = width / aspect;
    const double centreX = c->Left() + c->Width() / 2, centreY = c->Top() + c->Height() / 2;
    // Going through Move clamps, snaps and saves the new box. A 600 by 600 box centred at 1000,
    // 1000 with aspect 1.5 becomes 600 by 400 at 700, 800, before any snapping.
    Move({centreX - width / 2, centreY - height / 2, width, height});
}

// A control 3000 wide at zoom 1.5 gives 2000. The zoom used is the item's own, not the one its
// window may already have moved on to.
QSizeF cScreenObject::unzoomedSize() {
    const controls::Control &c = control();
    const double zoom = zoomFactor();
    return {c.Width() / zoom, c.Height() / zoom};
}

// The extents cover the item together with its labels, which may reach beyond the control. Labels
// without a control are left out.
vb::Single cScreenObject::LowExtentX() const {
    double low = control().Left();
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        if (const controls::Control *lc = label->Control())
            low = std::min(low, lc->Left());
    return vb::Single(low);
}

vb::Single cScreenObject::LowExtentY() const {
    double low = control().Top();
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        if (const controls::Control *lc = label->Control())
            low = std::min(low, lc->Top());
    return vb::Single(low);
}

vb::Single cScreenObject::HighExtentX() const {
    const controls::Control &c = control();
    double high = c.Left() + c.Width();
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        if (const controls::Control *lc = label->Control())
            high = std::max(high, lc->Left() + lc->Width());
    return vb::Single(high);
}

vb::Single cScreenObject::HighExtentY() const {
    const controls::Control &c = control();
    double high = c.Top() + c.Height();
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        if (const controls::Control *lc = label->Control())
            high = std::max(high, lc->Top() + lc->Height());
    return vb::Single(high);
}

// The Restore values come from the wrapped object, not from the control; without such an object
// this is error 91.
vb::Single cScreenObject::RestoreLeft() const {
    return actual().RestoreLeft();
}
vb::Single cScreenObject::RestoreTop() const {
    return actual().RestoreTop();
}
vb::Single cScreenObject::RestoreWidth() const {
    return actual().RestoreWidth();
}
vb::Single cScreenObject::RestoreHeight() const {
    return actual().RestoreHeight();
}

// --- zoom ---

vb::Single cScreenObject::parentZoom() const {
    if (!m_parent || !m_parent->isSheetWindow())
        return 1;
    const vb::Single z = m_parent->sngZoomFactor();
    return z == 0 || !std::isfinite(z) ? 1 : z; // a zoom of 0 was not set yet
}

vb::Single cScreenObject::zoomFactor() {
    if (m_type == sotText)
        return actual().zoomFactor();
    if (m_cachedZoom != 0)
        return vb::Single(m_cachedZoom);
    // The 1 is not cached here, so the zoom of a parent set later is still picked up.
    if (!m_parent)
        return 1;
    m_cachedZoom = parentZoom();
    return vb::Single(m_cachedZoom);
}

// Scales from the geometry remembered at the cached zoom, unless the control has been moved or
// sized since; then its present geometry becomes the base. From zoom 1 to 2, a left of 100 becomes
// 200.
void cScreenObject::setZoomFactor(vb::Single zoom) {
    finite(zoom);
    if (zoom == 0)
        zoom = 1;
    // A text item leaves zooming to its wrapped object, so the cached zoom and geometry here are
    // not used for it.
    if (m_type == sotText) {
        actual().setZoomFactor(zoom);
        return;
    }
    controls::Control &c = control();
    bool changed;
    if (m_cachedZoom != 0) {
        changed = c.Left() != m_zoomLeft || c.Top() != m_zoomTop || c.Width() != m_zoomWidth ||
                  c.Height() != m_zoomHeight;
    } else {
        m_cachedZoom = parentZoom();
        changed = true;
    }
    if (changed) {
        m_zoomLeft = c.Left();
        m_zoomTop = c.Top();
        m_zoomWidth = c.Width();
        m_zoomHeight = c.Height();
    }
    // An unmoved item at the same zoom needs nothing. A moved one goes on with a factor of 1,
    // which brings its labels and marker along.
    if (!changed && double(zoom) == m_cachedZoom)
        return;
    const double f = zoom / m_cachedZoom;
    c.Move(m_zoomLeft * f, m_zoomTop * f, m_zoomWidth * f, m_zoomHeight * f);
    // Read back from the control rather than taken from the products, so that any rounding by the
    // control is not mistaken for a move next time.
    m_zoomLeft = c.Left();
    m_zoomTop = c.Top();
    m_zoomWidth = c.Width();
    m_zoomHeight = c.Height();
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        label->setZoomFactor(zoom);
    // Has to be set before afterGeometryChange, because the pixels wanted for the picture are
    // worked out from the control's size divided by this zoom.
    m_cachedZoom = zoom;
    afterGeometryChange(false); // a zoom is not a change of the framework object
}

// --- after every geometry change ---

void cScreenObject::afterGeometryChange(bool saveIt) {
    keepPictureSharp();
    if (m_tracker)
        m_tracker->Position();
    placeMarker();
    placeLabels();
    if (saveIt)
        savePosition();
}

QSize cScreenObject::picturePixels() {
    if (!Control())
        return DefaultItemPixels();
    // At the item's own zoom, which a zoom sets before it moves the item.
    return SheetItemPixels(unzoomedSize());
}

// Only a picture held at reduced size on a sheet window can need more pixels. It is shown again
// only when sharpen reports a change.
void cScreenObject::keepPictureSharp() {
    if (!m_picture || !Control() || !onSheetWindow() || !m_picture->Picture().isReduced())
        return;
    // A pixel short of a side is the rounding of a box to pixels (a picture read to cover
    // the box the item had before it took the picture's proportions), not a coarser picture.
    if (m_picture->sharpen(picturePixels() - QSize(1, 1)))
        showPicture(m_marked);
}

void cScreenObject::showArrivedPicture() {
    showPicture(m_marked);
    takeArrivedProportions(OriginalAspect());
    keepPictureSharp();
}

// The marker shows 4 pixels around the control (horizontal pixels on both axes).
void cScreenObject::placeMarker() {
    const controls::Control *c = Control();
    if (!m_marker || !c)
        return;
    const double px = win::TwipsPerPixelX();
    // With 15 twips to a pixel the marker starts 60 twips up and to the left and is 120 twips
    // wider and higher than the control.
    m_marker->Move(c->Left() - 4 * px, c->Top() - 4 * px, c->Width() + 8 * px, c->Height() + 8 * px);
}

void cScreenObject::placeLabels() {
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        label->MoveIntoPosition();
}

// A free picture is saved as a whole, while the other kinds are only told that their position
// changed. An item whose kind is not set yet writes nothing.
void cScreenObject::savePosition() {
    switch (m_type) {
    case sotDevice:
    case sotCollection:
    case sotText:
    case sotAggie:
    case sotOffpage:
        if (ItemActual *actual = objActual())
            actual->notify_position();
        break;
    case sotPicture:
        if (ItemActual *actual = objActual())
            actual->Save();
        break;
    default:
        break;
    }
}

} // namespace kvdesign
