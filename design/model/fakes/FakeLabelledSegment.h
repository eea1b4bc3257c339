// FakeLabelledSegment.h - a media segment for the label tests: a handle point, a zoom, a
// framework media and a window, with labels made by the property-name catalogue.
#pragma once

#include "design/model/ItemLabel.h"

namespace kvdesign {
class ItemParent;
class cPropertyName;
} // namespace kvdesign

namespace kvdesign::fakes {

class FakeLabelledSegment : public LabelledSegment {
public:
    FakeLabelledSegment(cPropertyName &names, ItemParent &window) : m_names(names), m_window(&window) {}
    ~FakeLabelledSegment() override;

    vb::Single MediaHandleX() const override { return handleX; }
    vb::Single MediaHandleY() const override { return handleY; }
    vb::Single zoomFactor() const override { return zoom; }
    std::shared_ptr<kvf::FrameworkMedia> labelMedia() const override { return media; }
    controls::Label *NewLabelControl() override;

    QString SerialString() const override { return m_serialString; }
    void setSerialString(const QString &text) override { m_serialString = text; }
    void AddLabelFromSerialString(const QString &text) override;
    void RemoveLabel(const ItemLabel &label) override;

    vb::Single handleX = 0, handleY = 0;
    vb::Single zoom = 1;
    std::shared_ptr<kvf::FrameworkMedia> media;

private:
    cPropertyName &m_names;
    ItemParent *m_window;
    QString m_serialString;
};

} // namespace kvdesign::fakes
