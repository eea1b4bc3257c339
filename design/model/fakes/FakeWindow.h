// FakeWindow.h - a window for items in tests: a real scene with a work area and the
// drawing form's control arrays, a picture cache over a framework sheet, trackers, media
// segments and labels that remember what was asked of them.
#pragma once

#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace kvdesign::fakes {

class FakeTracker : public ItemTracker {
public:
    explicit FakeTracker(QStringList &log) : m_log(log) {}
    void Position() override { m_log.append(QStringLiteral("Position")); }
    void Show() override { m_log.append(QStringLiteral("Show")); }
    void Hide() override { m_log.append(QStringLiteral("Hide")); }
    void setVisible(bool visible) override {
        m_log.append(visible ? QStringLiteral("Visible: True") : QStringLiteral("Visible: False"));
    }
    void setMultiplesSelected(bool multiples) override {
        m_log.append(multiples ? QStringLiteral("MultiplesSelected: True")
                               : QStringLiteral("MultiplesSelected: False"));
    }

private:
    QStringList &m_log;
};

class FakeSegment : public ConnectedSegment {
public:
    FakeSegment(controls::Control *end1, controls::Control *end2) : m_end1(end1), m_end2(end2) {}
    controls::Control *Terminus1() const override { return m_end1; }
    controls::Control *Terminus2() const override { return m_end2; }
    void Redraw(bool) override { ++redraws; }
    void setVisible(bool v) override { visible = v; }
    int redraws = 0;
    bool visible = false;

private:
    controls::Control *m_end1, *m_end2;
};

// The picture cache of a design: finds by any key given, stores new pictures in the
// framework sheet's picture table unless a DMIndex is given.
class FakePictureCache : public PictureCache {
public:
    std::shared_ptr<cItemPicture> FindPicture(const PictureKey &key) override;
    std::shared_ptr<cItemPicture> AddPicture(const pictures::ShownPicture &picture,
                                             const PictureKey &key) override;
    void DrawLater(const std::shared_ptr<cItemPicture> &picture) override { drawnLater.append(picture); }
    kvf::FrameworkDesignSheet *KVDesignSheet() override { return sheet; }
    pictures::PictureFit ItemPictureFit() const override { return pictures::PictureFit::Covering; }

    kvf::FrameworkDesignSheet *sheet = nullptr;
    QList<std::shared_ptr<cItemPicture>> pictures;
    QList<std::shared_ptr<cItemPicture>> drawnLater; // as asked, in order
};

class FakeWindow : public ItemParent {
public:
    explicit FakeWindow(const QString &id = QStringLiteral("1"), bool sheetWindow = true);
    ~FakeWindow() override;

    // A new element of Image1, stretched and hidden, as the sheet window makes for items.
    controls::Image *newImage();

    bool isSheetWindow() const override { return sheetWindow; }
    QString ID() const override { return id; }
    QString Title() const override { return title; }
    float sngZoomFactor() const override { return zoom; }
    PictureCache *DesignSheet() override { return &pictures; }
    controls::PictureBox *workArea() override { return picWorkarea; }
    controls::Shape *NewMarker(controls::Control &itemControl) override;
    controls::Label *NewLabelControl() override;
    int ActiveState() const override { return activeState; }
    void Reorder() override { ++reorders; }
    QList<ConnectedSegment *> connectedSegments() override;
    std::unique_ptr<ItemTracker> NewTracker(cScreenObject &item) override;
    bool isActiveItem(const cScreenObject &item) const override { return &item == activeItem; }

    QString id;
    QString title = QStringLiteral("Second Floor");
    bool sheetWindow;
    float zoom = 1;
    int activeState = 0;
    int reorders = 0;
    const cScreenObject *activeItem = nullptr;
    QStringList trackerLog;
    std::vector<std::unique_ptr<FakeSegment>> segments;
    FakePictureCache pictures;

    QGraphicsScene scene;
    controls::PictureBox *picWorkarea;
    controls::ControlArray<controls::Image> Image1;
    controls::ControlArray<controls::Shape> shpMarker;
    controls::ControlArray<controls::Label> lblLocked; // element 0: the form's label template
};

// Labels that remember what was asked of them.
class FakeLabel : public ItemLabel {
public:
    FakeLabel(const QString &id, controls::Control &mama);
    ~FakeLabel() override;
    QString ID() const override { return m_id; }
    controls::Control *Control() const override { return m_control; }
    void CloneFrom(const ItemLabel &source) override;
    QString SerialString() const override { return text; }
    void setSerialString(const QString &text) override;
    void MoveIntoPosition() override;
    void setZoomFactor(float zoom) override { this->zoom = zoom; }

    QString text;
    float zoom = 1;
    int placed = 0;

private:
    QString m_id;
    controls::Control *m_mama;
    QPointer<controls::Label> m_control;
};

class FakeLabels : public LabelServices {
public:
    std::shared_ptr<ItemLabel> NewLabel(cScreenObject &item, controls::Control &mama) override;
    void RefreshLabels(cScreenObject &item) override;
    void SerializeLabels(cScreenObject &item, const QString &labelString) override;
    std::shared_ptr<ItemLabel> NewMediaLabel(cMediaSegment &segment) override;
    void RefreshLabels(cMediaSegment &segment) override;
    void SerializeLabels(LabelledSegment &segment, const QString &labelString) override;

    QStringList refreshed; // IDs of the items and segments whose labels were refreshed
    QStringList
        serialized; // "Image3: <label string>" for each SerializeLabels ("segment 7: ..." for segments)
    int made = 0;
};

} // namespace kvdesign::fakes
