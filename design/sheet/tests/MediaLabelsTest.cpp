// Tests of labels on media segments and offpage connectors of a real sheet window with the
// property-name catalogue installed: media labels gather around the handle square, show
// their media's fields, follow redraws, moves and zoom, and keep their sizes; a new
// offpage connector shows the offpage default label.
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/sheet/ExtendedMedia.h"
#include "design/sheet/tests/MediaFixture.h"

namespace kvsheettest {
namespace {

class MediaLabels : public MediaTest {
protected:
    void SetUp() override {
        catalogue.install(model);
        MediaTest::SetUp();
    }
    void TearDown() override {
        model.labels = &labels;
        model.newFreeText = nullptr;
    }
    static cLabel &labelOf(LabelOwner &owner, int index = 1) {
        return static_cast<cLabel &>(*owner.Labels.Item(index));
    }
    static QPointF centreOf(const cLabel &label) {
        return {label.Left() + label.Width() / 2, label.Top() + label.Height() / 2};
    }
    cPropertyName catalogue;
};

const QString kMediaList = QStringLiteral("0:<59>[Arial; S=10 BOLD CENTER D=0 B=16777215 F=0]~"
                                          "6:<61>[Arial; S=8 CENTER D=3 B=16777215 F=255]~");

TEST_F(MediaLabels, MediaLabelsAreCentredOnTheHandleAndShowTheirMedia) {
    cScreenObject *a = device(2000, 2000);
    cScreenObject *b = device(6000, 4000);
    cMediaSegment *segment = connect(*a, *b);
    const kvf::MediaPtr media = segment->labelMedia();
    ASSERT_NE(media, nullptr);
    media->setCaption(QStringLiteral("Backbone"));
    media->SetMediaLength(120, 1);
    catalogue.SerializeLabels(*segment, kMediaList);
    ASSERT_EQ(segment->Labels.Count(), 2);
    cLabel &name = labelOf(*segment), &length = labelOf(*segment, 2);
    EXPECT_EQ(name.Caption(), QStringLiteral("Backbone"));
    EXPECT_EQ(length.Caption(), media->GetMediaLengthString(media->MediaUnits()));
    EXPECT_EQ(name.FontSize(), 10); // a label list keeps its sizes on media too
    EXPECT_EQ(name.Control()->Tag(), QStringLiteral("Media") + name.ID());
    EXPECT_EQ(catalogue.SerializeLabels(*segment), kMediaList);
    EXPECT_EQ(segment->KFWChildMedia()->GetProperty(QStringLiteral("LabelString")), kMediaList);
    const QPointF handle(segment->MediaHandleX(), segment->MediaHandleY());
    EXPECT_EQ(centreOf(name), handle);
    // Below the 90-twip square, with no gap whatever the label says.
    EXPECT_DOUBLE_EQ(length.Top(), handle.y() + 45);
    EXPECT_DOUBLE_EQ(length.Left() + length.Width() / 2, handle.x());

    // A redraw shows the media's fields again; a moved end moves the labels.
    media->setCaption(QStringLiteral("Uplink"));
    segment->Redraw(false);
    EXPECT_EQ(name.Caption(), QStringLiteral("Uplink"));
    b->Move({8000, 6000});
    EXPECT_EQ(centreOf(name), QPointF(segment->MediaHandleX(), segment->MediaHandleY()));
    EXPECT_NE(centreOf(name), handle);
}

TEST_F(MediaLabels, MediaLabelsFollowTheZoomAndKeepTheUnzoomedSize) {
    cScreenObject *a = device(2000, 2000);
    cScreenObject *b = device(6000, 2000);
    cMediaSegment *segment = connect(*a, *b);
    catalogue.SerializeLabels(*segment, kMediaList);
    cLabel &name = labelOf(*segment);
    form->setSngZoomFactor(2);
    EXPECT_EQ(name.labelControl()->Font().pointSizeF(), 20);
    EXPECT_EQ(centreOf(name), QPointF(segment->MediaHandleX(), segment->MediaHandleY()));
    EXPECT_EQ(catalogue.SerializeLabels(*segment), kMediaList);
    // A label added while zoomed shows at the zoom at once.
    catalogue.SerializeLabels(*segment, kMediaList + QStringLiteral("2:x[Arial; S=9 CENTER D=0 B=0 F=0]~"));
    EXPECT_EQ(labelOf(*segment, 3).labelControl()->Font().pointSizeF(), 18);
    form->setSngZoomFactor(1);
    EXPECT_EQ(name.labelControl()->Font().pointSizeF(), 10);
    EXPECT_EQ(labelOf(*segment, 3).labelControl()->Font().pointSizeF(), 9);
}

TEST_F(MediaLabels, ANewOffpageConnectorShowsTheOffpageDefault) {
    std::shared_ptr<cSheetWindow> inner = design->NewWindow(0);
    inner->setParentWindow(top.get());
    top->CollectionWindows.Add(inner, inner->ID());
    inner->setTitle(QStringLiteral("Basement"));
    cScreenObject *connector = ExtendedMedia::FindOrCreateOffpage(*top, *inner);
    ASSERT_NE(connector, nullptr);
    ASSERT_EQ(connector->Labels.Count(), 1);
    EXPECT_EQ(labelOf(*connector).Caption(), QStringLiteral("Offpage\r\nBasement"));
    EXPECT_EQ(connector->SerialString(), kv::GetOffpageLabelString());
    EXPECT_EQ(labelOf(*connector).FontSize(), 8);
}

} // namespace
} // namespace kvsheettest
