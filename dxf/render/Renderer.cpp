// Renderer.cpp - the walk of the item order and the zoom about a point.
#include "dxf/render/Renderer.h"

#include "dxf/ErrorReporter.h"
#include "dxf/Geometry.h"
#include "dxf/SingleMath.h"
#include "dxf/render/RenderTarget.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QScopedValueRollback>
#include <cmath>
#include <limits>

namespace kvdxf {

namespace {

// Long arithmetic: a sum beyond 32 bits is error 6.
int addLong(int a, int b) {
    const qint64 sum = qint64(a) + b;
    if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
        vb::raise(vb::Err::Overflow);
    return int(sum);
}

} // namespace

Renderer::Renderer(DrawingTables &tables, ErrorReporter &reporter, ScreenPointer *pointer)
    : m_tables(tables), m_reporter(reporter), m_pointer(pointer), m_faults(reporter) {
    m_engine.setFaultSink([this](const DrawFault &fault) {
        m_faults.report(fault.procedure, QStringLiteral("dxfeng"), fault.error);
    });
}

void Renderer::hourglass() {
    if (m_pointer)
        m_pointer->hourglass();
}

void Renderer::normalPointer() {
    if (m_pointer)
        m_pointer->normal();
}

int Renderer::spanOf(int pixels) {
    return pixels > 1 ? pixels - 1 : pixels;
}

bool Renderer::hasArea(const WorldWindow &window) {
    return window.Left - window.Right != 0.0f && window.Bottom - window.Top != 0.0f;
}

bool Renderer::Zoom(const WorldWindow &Window, RenderTarget &Target) {
    Feedback &feedback = m_reporter.feedback();
    if (m_tables.NumEntities() == 0) {
        feedback.showMessage(feedback.text(txtNoEntities), vb::vbInformation);
        return false;
    }
    const QScopedValueRollback busy(m_rendering, true);
    hourglass();

    // Fit the window to the picture's shape: Left and Bottom stay, one side grows.
    try {
        ViewWidth = Target.ScaleWidth();
        ViewHeight = Target.ScaleHeight();
        WorldWindow w = Window;
        float ww = std::fabs(single::sub(w.Right, w.Left));
        float wh = std::fabs(single::sub(w.Top, w.Bottom));
        // A window of no height cannot be fitted any more than one of no width.
        if (ww == 0.0f || wh == 0.0f) {
            feedback.showMessage(feedback.text(txtBadExtents), vb::vbInformation);
            normalPointer();
            return false;
        }
        if (ViewHeight == 0)
            vb::raise(vb::Err::DivisionByZero);
        // The window spans the pixels from the first to the last (spanX, spanY): its
        // right and bottom edges fall on the picture's last column and row, not one beyond.
        const int spanX = spanOf(ViewWidth), spanY = spanOf(ViewHeight);
        const float r = single::of(double(ww) / double(wh));
        ViewAspect = single::of(double(spanX) / double(spanY));
        if (ViewAspect < r) {
            wh = single::of(double(ww) / double(ViewAspect));
            w.Top = single::add(w.Bottom, wh);
        } else {
            ww = single::mul(wh, ViewAspect);
            w.Right = single::add(w.Left, ww);
        }
        ViewWindow = w;
        ViewScale = single::of(double(spanX) / double(ww));
        m_engine.Initialize(spanY, w.Left, w.Bottom, ViewScale);
    } catch (const vb::VbError &e) {
        normalPointer();
        m_reporter.ReportError(QStringLiteral("Zoom"), QStringLiteral("DXFIN"), e);
        return false;
    }

    // The surface is given back however the walk ends.
    struct Drawing {
        RenderTarget &target;
        ~Drawing() { target.endDrawing(); }
    } drawing{Target};
    Canvas &dc = Target.beginDrawing();
    m_faults.startRender();
    const int count = m_tables.NumEntities();
    // The picture is shown growing about every 500 items.
    const float step = single::of(50000.0 / count);
    float next = step;
    int drawn = 0;
    try {
        m_tables.forEachItem([&](const auto &item) {
            ++drawn;
            const float done = single::of(double(drawn) / count * 100.0);
            if (done > next) {
                next = single::add(next, step);
                Target.Refresh();
            }
            try {
                drawItem(item, dc);
            } catch (const DrawFault &fault) {
                // The item is left out; drawing it from a pixel 0 would draw nonsense.
                m_faults.report(fault.procedure, QStringLiteral("dxfeng"), fault.error);
            } catch (const vb::VbError &e) {
                if (e.number() != vb::Err::Overflow) // an overflow skips only its item
                    throw;
            }
        });
    } catch (const vb::VbError &e) {
        Target.Refresh();
        normalPointer();
        if (e.number() != vb::Err::Subscript) // a subscript error ends the render silently
            m_reporter.ReportError(QStringLiteral("Zoom"), QStringLiteral("DXFIN"), e);
        return false;
    }
    Target.Refresh();
    normalPointer();
    return true;
}

void Renderer::drawItem(const LineRecord &r, Canvas &dc) {
    if (!LayerField(r.Layer))
        return;
    const PixelRect p{Px(r.X1), Py(r.Y1), Px(r.X2), Py(r.Y2)};
    const RgbColor color = EntityColor(r.Layer, r.Color);
    if (visible(p))
        DxfEngine::DrawLine(dc, p, 1, color, r.LineType);
}

void Renderer::drawItem(const PolySegmentRecord &r, Canvas &dc) {
    if (!LayerField(r.Layer))
        return;
    const PixelRect p{Px(r.X1), Py(r.Y1), Px(r.X2), Py(r.Y2)};
    const RgbColor color = EntityColor(r.Layer, r.Color);
    const int width = std::max(1, int(vb::CLng(double(single::mul(r.Width, ViewScale)))));
    if (visible(p))
        DxfEngine::DrawLine(dc, p, width, color, penSolid);
}

void Renderer::drawItem(const ArcRecord &r, Canvas &dc) {
    if (!LayerField(r.Layer))
        return;
    const PixelRect box{Px(single::sub(r.CenterX, r.Radius)), Py(single::add(r.CenterY, r.Radius)),
                        Px(single::add(r.CenterX, r.Radius)), Py(single::sub(r.CenterY, r.Radius))};
    const RgbColor color = EntityColor(r.Layer, r.Color);
    if (r.StartAngle == r.EndAngle) {
        if (visible(box))
            DxfEngine::DrawEllipse(dc, box, color, r.LineType);
        return;
    }
    const float a1 = Radians(r.StartAngle), a2 = Radians(r.EndAngle);
    auto at = [&](float a) {
        return QPoint(Px(single::of(double(r.CenterX) + double(r.Radius) * std::cos(double(a)))),
                      Py(single::of(double(r.CenterY) + double(r.Radius) * std::sin(double(a)))));
    };
    const QPoint start = at(a1), end = at(a2);
    if (std::abs(qint64(start.x()) - end.x()) < 1 && std::abs(qint64(start.y()) - end.y()) < 1)
        return; // both ends on one pixel
    if (visible(box))
        DxfEngine::DrawArc(dc, box, start, end, color, r.LineType);
}

void Renderer::drawItem(const SolidRecord &r, Canvas &dc) {
    if (!LayerField(r.Layer))
        return;
    // Solids skip the visibility test; the surface clips them.
    const int corners[8] = {Px(r.X1), Py(r.Y1), Px(r.X2), Py(r.Y2), Px(r.X3), Py(r.Y3), Px(r.X4), Py(r.Y4)};
    DxfEngine::DrawSolid(dc, corners, EntityColor(r.Layer, r.Color));
}

void Renderer::drawItem(const TextRecord &r, Canvas &dc) {
    if (!LayerField(r.Layer))
        return;
    const int h = m_engine.CvtTxtHt(r.Height, r.WidthFactor);
    if (h == 50000 || h < 2)
        return;
    const int left = Px(r.X), base = Py(r.Y);
    const QString text = r.Text.trimmed();
    // Measured in the surface's own font, as the visibility test always has been.
    const int w = DxfEngine::CalcTxtWidth(dc, text);
    const int t = DxfEngine::CalcTxtHeight(dc, text);
    const PixelRect rect{left, addLong(base, t), addLong(left, w), base};
    const RgbColor color = EntityColor(r.Layer, r.Color);
    if (visible(rect))
        m_engine.DrawText(dc, text, left, base, h, r.Rotation, r.Justify, color, r.FaceName.trimmed());
}

int Renderer::LayerField(int Layer) const {
    if (m_tables.NumLayers() == 0)
        return -1; // a drawing without a layer table is drawn whole
    try {
        return m_tables.Layers[Layer].State;
    } catch (const std::exception &) {
        return -1;
    }
}

RgbColor Renderer::EntityColor(int Layer, RgbColor Color) const {
    if (!UseLayerColors || Color != 0)
        return Color;
    try {
        return m_tables.Layers[Layer].Color;
    } catch (const std::exception &) {
        return 0;
    }
}

TestRect Renderer::MakeTestRect(const PixelRect &Rect) {
    TestRect test{qint64(Rect.X1) + 1, qint64(Rect.Y1) + 1, Rect.X2, Rect.Y2};
    if (qint64(Rect.X1) + 1 == Rect.X2)
        test.X1 = qint64(Rect.X1) - 1;
    if (qint64(Rect.Y1) + 1 == Rect.Y2)
        test.Y1 = qint64(Rect.Y1) - 1;
    return test;
}

bool Renderer::visible(const PixelRect &rect) const {
    const TestRect t = MakeTestRect(rect);
    const qint64 left = std::min(t.X1, t.X2), right = std::max(t.X1, t.X2);
    const qint64 top = std::min(t.Y1, t.Y2), bottom = std::max(t.Y1, t.Y2);
    return left < right && top < bottom && left < ViewWidth && right > 0 && top < ViewHeight && bottom > 0;
}

bool Renderer::StationaryZoom(float X, float Y, int Percent, RenderTarget &Target) {
    WorldWindow window;
    try {
        if (Percent == 0 || ViewScale == 0.0f || Target.ScaleWidth() == 0 || Target.ScaleHeight() == 0)
            vb::raise(vb::Err::DivisionByZero);
        const double cx = double(X) / ViewScale + ViewWindow.Left;
        const double cy = ViewWindow.Bottom + (double(spanOf(ViewHeight)) - Y) / ViewScale;
        const double factor = 100.0 / Percent;
        const double width = factor * (double(ViewWindow.Right) - ViewWindow.Left);
        const double height = factor * (double(ViewWindow.Top) - ViewWindow.Bottom);
        const double fx = double(X) / spanOf(Target.ScaleWidth()),
                     fy = double(Y) / spanOf(Target.ScaleHeight());
        window.Left = single::of(cx - fx * width);
        window.Right = single::of(cx + (1 - fx) * width);
        window.Top = single::of(cy + fy * height);
        window.Bottom = single::of(cy - (1 - fy) * height);
    } catch (const vb::VbError &e) {
        normalPointer();
        m_reporter.ReportError(QStringLiteral("StationaryZoom"), QStringLiteral("Dxfin275"), e);
        return false;
    }
    if (!hasArea(window)) {
        // Zoomed in so far that single precision cannot tell the sides apart: keep
        // the view and the picture instead of clearing it to nothing.
        m_reporter.feedback().logTrace(QStringLiteral("zoom window too small to draw; view kept"));
        normalPointer();
        return false;
    }
    NewWindow = window;
    Target.Cls();
    Zoom(NewWindow, Target);
    Target.Refresh();
    ViewWindow = NewWindow; // the window as computed, not the fitted one
    normalPointer();
    return true;
}

} // namespace kvdxf
