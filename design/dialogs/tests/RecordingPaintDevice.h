// RecordingPaintDevice.h - a paint device for tests of prints: an A4 page at 72 dots per
// inch that keeps the texts painted on each page, in painting order, instead of pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>

namespace kvdialogstest {

class RecordingPaintDevice : public QPaintDevice {
public:
    RecordingPaintDevice() : m_engine(this) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }
    // QPrinter::newPage's part: what follows is painted on a new page.
    bool newPage() {
        pages.append(QStringList());
        return true;
    }
    QList<QStringList> pages{QStringList()};

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 595;
        case PdmHeight:
            return 842;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingPaintDevice *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override {
            m_device->pages.last().append(item.text());
        }
        Type type() const override { return User; }

    private:
        RecordingPaintDevice *m_device;
    };
    Engine m_engine;
};

} // namespace kvdialogstest
