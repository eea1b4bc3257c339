// LabelPreview.h - the preview of the label layout dialogs: a white picture box with the
// item's picture (or, for a media segment, a sketch of the segment and its label point)
// and copies of the item's labels placed around it. The preview holds its labels as an
// item holds its own, so a label list can be read into it and written from it; it is the
// form on which its labels make their controls.
#pragma once

#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"

#include <QGraphicsScene>
#include <QList>
#include <memory>

namespace kvdesign {

class cLabel;
class cPropertyName;

class LabelPreview : public LabelOwner, public ItemParent {
public:
    // What the labels gather around: an item's picture, or a media segment's label point.
    enum class Owner { ItemPicture, MediaPoint };
    LabelPreview(cPropertyName &catalogue, Owner owner);
    ~LabelPreview() override;

    cPropertyName &catalogue() const { return m_catalogue; }
    // The control every preview label is placed around (imgActiveDvc or imgDummy).
    controls::Control &ownerControl() const;
    QList<cLabel *> labels() const;
    cLabel *label(const QString &id) const;
    // The label whose control has this index in lblLocked.
    cLabel *labelOfControl(int index) const;

    // The font size new label controls take (the label font size, times the segment's
    // zoom in the media dialog).
    double newLabelFontSize = 8;

    // A copy of one of the item's labels, writing its size times scale.
    cLabel &populateDeviceLabels(const cLabel &source, float scale);
    // A new label reading caption, on the first free place; scale 1.
    cLabel &AddLabel(const QString &caption);
    // A new label at the centre reading caption (the media dialog's label).
    cLabel &AddCentredLabel(const QString &caption);
    void removeAll();

    // --- the label holder's members
    QString SerialString() const override { return m_serialString; }
    void setSerialString(const QString &text) override { m_serialString = text; }
    void AddLabelFromSerialString(const QString &text) override;
    void RemoveLabel(const ItemLabel &label) override;

    // --- the form the labels make their controls on
    bool isSheetWindow() const override { return false; }
    QString ID() const override { return QString(); }
    QString Title() const override { return QString(); }
    float sngZoomFactor() const override { return 1; }
    PictureCache *DesignSheet() override { return nullptr; }
    controls::PictureBox *workArea() override { return Picture1; }
    controls::Shape *NewMarker(controls::Control &) override { return nullptr; }
    controls::Label *NewLabelControl() override; // NewLabel
    int ActiveState() const override { return 0; }
    void Reorder() override {}
    QList<ConnectedSegment *> connectedSegments() override { return {}; }
    std::unique_ptr<ItemTracker> NewTracker(cScreenObject &) override { return nullptr; }
    bool isActiveItem(const cScreenObject &) const override { return false; }

    // The selection frame around a label control, 3 pixels out, shown or hidden.
    void Reframe(controls::Control *control, bool visible);

    QGraphicsScene scene;
    controls::PictureBox *Picture1;
    controls::Image *imgActiveDvc = nullptr; // the item dialog's owner control
    controls::Image *imgDummy = nullptr;     // the media dialog's owner control
    controls::Line *Line2 = nullptr;         // the media dialog's segment
    controls::ControlArray<controls::Line> Line1;
    controls::Shape *shpCurrentLabel;
    controls::Shape *shpDrag;                          // the outline that follows a dragged label
    controls::ControlArray<controls::Label> lblLocked; // element 0: the hidden template

    static constexpr double kWidth = 5415, kHeight = 2295;

private:
    std::shared_ptr<cLabel> makeLabel();

    cPropertyName &m_catalogue;
    QString m_serialString;
    int m_lastIndex = 0; // the label control counter
};

} // namespace kvdesign
