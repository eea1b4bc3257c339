// frmChildZoom.cpp - the drawing form's zoom and sheet size. A zoom rescales every item,
// shape, media segment, wiring domain and the scale bar of the window with the drawing
// area's updates locked, so that a zoom of a large sheet repaints once; nothing is
// written to the framework, which keeps unzoomed positions.
#include "design/model/ShellServices.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetExtents.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Fonts.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "platform/controls/StackingBatch.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QGuiApplication>
#include <cmath>

namespace kvdesign {

namespace {

struct ZoomStep {
    vb::Single from; // the lowest zoom of the row (zooming in), the highest (zooming out)
    vb::Single to;
    const char *status;
};

// Zooming in: the first row whose zoom is at most the current one.
constexpr ZoomStep kZoomIn[] = {
    {1.8f, 2.0f, "200%"}, {1.6f, 1.8f, "180%"}, {1.4f, 1.6f, "160%"}, {1.2f, 1.4f, "140%"},
    {1.0f, 1.2f, "120%"}, {0.8f, 1.0f, "100%"}, {0.6f, 0.8f, "80%"},  {0.4f, 0.6f, "60%"},
};
// Zooming out: the first row whose zoom is at least the current one.
constexpr ZoomStep kZoomOut[] = {
    {0.6f, 0.4f, "40%"},  {0.8f, 0.6f, "60%"},  {1.0f, 0.8f, "80%"},  {1.2f, 1.0f, "100%"},
    {1.4f, 1.2f, "120%"}, {1.6f, 1.4f, "140%"}, {1.8f, 1.6f, "160%"}, {2.0f, 1.8f, "180%"},
};

// Shows the hourglass for its lifetime and then the pointer shown before.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

bool frmChild::IsZoomMin() const {
    return (m_zoom == 0 ? 1 : m_zoom) <= 0.4f;
}

bool frmChild::IsZoomMax() const {
    return (m_zoom == 0 ? 1 : m_zoom) >= 2.0f;
}

void frmChild::miViewZoomIn_Click() {
    KV_TRACE(u"MDICHILD", u"-miViewZoomIn_Click");
    const vb::Single z = m_zoom == 0 ? 1 : m_zoom;
    if (z >= 2.0f) {
        m_context.Beep();
        return;
    }
    ZoomStep step{0, 1.0f, "100%"}; // below the lowest step, back to 100 %
    for (const ZoomStep &row : kZoomIn)
        if (z >= row.from) {
            step = row;
            break;
        }
    setSngZoomFactor(step.to);
    m_context.shell().ShowStatusMessage(QLatin1String(step.status));
}

void frmChild::miViewZoomOut_Click() {
    KV_TRACE(u"MDICHILD", u"-miViewZoomOut_Click");
    const vb::Single z = m_zoom == 0 ? 1 : m_zoom;
    if (z <= 0.4f) {
        m_context.Beep();
        return;
    }
    ZoomStep step{0, 1.0f, "100%"}; // above the highest step, back to 100 %
    for (const ZoomStep &row : kZoomOut)
        if (z <= row.from) {
            step = row;
            break;
        }
    setSngZoomFactor(step.to);
    m_context.shell().ShowStatusMessage(QLatin1String(step.status));
}

void frmChild::setSngZoomFactor(vb::Single z) {
    KV_TRACE(u"MDICHILD", u"-sngZoomFactor");
    // A zoom of 0 stands for "not set"; no other value below or at 0 can be drawn.
    if (!(z > 0) || !std::isfinite(z))
        vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("Invalid zoom factor %1.").arg(z));
    WaitCursor wait;
    bool locked = false;
    // Whatever happens, the view port is laid out, the drawing area unlocked and the
    // arranger brought up to date, also when the zoom did not change.
    const auto finish = [this, &locked] {
        Form_Resize();
        if (locked)
            unlockUpdates();
        if (Arranger)
            Arranger->UpdateSelect();
    };
    try {
        if (z != m_zoom) {
            if (m_zoom != 0)
                locked = lockUpdates();
            zoomTo(z);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void frmChild::zoomTo(vb::Single z) {
    const vb::Single f = m_zoom == 0 ? 1 : m_zoom;
    const double r = double(z) / double(f);
    if (cSheetWindow *window = SheetWindow) {
        for (const std::shared_ptr<cShape> &shape : window->ShapesCollection) {
            shape->setZoomFactor(z);
            if (controls::Control *control = shape->myShape())
                Move_ShapeHandles(*control);
        }
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            if (item->Control()) // an item without a control has nothing to scale
                item->setZoomFactor(z);
        // The rectangle of a selection of several items scales with them, so that the
        // bounds read back from it fit the items at the new zoom.
        shpSelected->Move(shpSelected->Left() * r, shpSelected->Top() * r, shpSelected->Width() * r,
                          shpSelected->Height() * r);
        window->intAddToSelectedItems(nullptr, false, false, true, true);
    }
    for (const std::shared_ptr<cWireDomain> &domain : floorPlan->WireCollection)
        domain->setZoomFactor(z);
    if (SheetWindow && SheetWindow->booScaleLoaded())
        rescaleScale(r, z);
    if (SheetWindow) {
        // Each media goes to the back again, mostly in the order in which they already lie:
        // the calls are kept, and carried out only when they change the order.
        const controls::StackingBatch stacking(picWorkarea);
        for (const std::shared_ptr<SheetSegment> &segment : SheetWindow->Medias)
            segment->setZoomFactor(z);
    }
    m_zoom = z;
    setWorkareaSize(imgHidden->Width() * z, imgHidden->Height() * z);
    if (booBackgroundLoaded)
        paintBackground(z);
    if (kv::settings().showGrid)
        m_context.backgrounds->DrawScreenGrid(*this, true);
}

void frmChild::rescaleScale(double r, vb::Single z) {
    lblScale->Move(lblScale->Left() * r, lblScale->Top() * r, lblScale->Width() * r, lblScale->Height() * r);
    QFont font = lblScale->Font();
    font.setPointSizeF(kv::BaseFontSize() * double(z));
    lblScale->setFont(font);
    scaleBox->Move(lblScale->Left(), lblScale->Top() + lblScale->Height(), lblScale->Width());
    controls::Shape *left = (*shpScaleMarker)[0];
    controls::Shape *right = (*shpScaleMarker)[1];
    left->Move(scaleBox->Left() - double(vb::CLng(left->Width())) / 2,
               scaleBox->Top() + scaleBox->Height() - left->Height());
    left->ZOrder(0);
    right->Move(left->Left() + lblScale->Width(), left->Top());
    right->ZOrder(0);
}

// The background picture covers the drawing area at every size: it is drawn stretched
// where the area is exposed, never scaled as a whole (a large plan at zoom 2 would take
// hundreds of megabytes).
void frmChild::paintBackground(vb::Single) {
    picWorkarea->setPicture(imgHidden->Picture());
    picWorkarea->setStretchPicture(true);
}

void frmChild::setWorkareaSize(double width, double height) {
    if (width == picWorkarea->Width() && height == picWorkarea->Height())
        return;
    picWorkarea->Move(picWorkarea->Left(), picWorkarea->Top(), width, height);
    picWorkarea_Resize();
}

void frmChild::SetSize(vb::Integer &intSize) {
    KV_TRACE(u"MDICHILD", u"-SetSize");
    if (intSize == 0) {
        switch (m_context.screenPixels.width()) {
        case 800:
            intSize = 2;
            break;
        case 1024:
            intSize = 3;
            break;
        case 1152:
            intSize = 4;
            break;
        default:
            intSize = 1;
        }
    }
    // The extents come in twips of the drawing area at the current zoom; the sheet size is
    // unzoomed, so the extents are brought to zoom 1 before they are compared with it.
    const vb::Single z = m_zoom == 0 ? 1 : m_zoom;
    vb::Single right = 0, bottom = 0;
    if (SheetWindow) {
        const modPrint::SheetExtents e = modPrint::GetSheetExtents(*SheetWindow, true, false);
        right = (e.LowX + e.Width) / z;
        bottom = (e.LowY + e.Height) / z;
    }
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    static constexpr int kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864},
                                        {480, 640}, {600, 800}, {768, 1024}, {864, 1152}};
    double width = 0, height = 0;
    if (intSize >= 1 && intSize <= 8) {
        width = kSizes[intSize - 1][0] * tx;
        height = kSizes[intSize - 1][1] * ty;
    } else if (intSize == 9) { // fitted to the items
        width = std::max(120 * tx, double(right)) + 20 * tx;
        height = std::max(120 * ty, double(bottom)) + 20 * ty;
        kv::LogTrace(QStringLiteral("resized workarea to %1 x %2").arg(width).arg(height));
    }
    imgHidden->Move(0, 0, std::max(width, double(right)), std::max(height, double(bottom)));
    setWorkareaSize(imgHidden->Width() * z, imgHidden->Height() * z);
    Form_Resize();
    if (SheetWindow)
        SheetWindow->NotifySize();
}

} // namespace kvdesign
