// PageRecorder.h - a paint device of 1440 dots to the inch whose painting becomes the
// recorded operations of a page (RecordedDocument.h): code that paints with QPainter
// (the sheet painter) draws on a printed page in twips, and the page stays recorded
// drawing rather than a bitmap. Fonts set in points come out at their size.
//
// What QPainter can do beyond the operations is approximated: transformations are
// applied to the geometry as it is recorded (rotated shapes become paths), clipping,
// opacity and composition modes are not kept.
#pragma once

#include "platform/print/RecordedDocument.h"

#include <QPaintDevice>

#include <functional>
#include <memory>

namespace print {

class RecordingEngine;

class PageRecorder : public QPaintDevice {
public:
    // Each operation painted goes to `sink`, with its style and picture already indexed
    // in `document`.
    PageRecorder(RecordedDocument &document, QSizeF pageTwips, std::function<void(DrawOp)> sink);
    ~PageRecorder() override;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_page;
    std::unique_ptr<RecordingEngine> m_engine;
};

} // namespace print
