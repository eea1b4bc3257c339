// LabelPreview.cpp - the preview's controls and its labels.
#include "design/dialogs/LabelPreview.h"

#include "design/dialogs/LabelLines.h"
#include "design/model/cLabel.h"
#include "foundation/Fonts.h"
#include "foundation/modResource.h"
#include "platform/win/ScreenTwips.h"

#include <QPen>
#include <algorithm>

namespace kvdesign {

namespace {

// Builds the preview as one picture box holding an owner control, four guide lines along that
// control's edges and two hidden frames, then places labels around the owner. New labels start in
// makeLabel, which ties them to the owner control and to this preview; the preview hands out their
// controls through NewLabelControl, leaving element 0 of lblLocked as the hidden template. A label
// joins the Labels collection under its ID once its caption and place are set, and the ID is later
// looked up as the index of its control. Removing a label takes it from the collection and unloads
// its control.
const QColor kGuideGrey(192, 192, 192);

// Element 0 must be loaded before the first call, since index 0 is only fetched; the other indexes
// are loaded here, so each is passed once.
controls::Line *guideLine(controls::ControlArray<controls::Line> &lines, int index, QLineF line) {
    controls::Line *guide = index == 0 ? lines[0] : lines.Load(index);
    guide->setLine(line);
    guide->setBorderStyle(3); // dotted
    guide->setBorderColor(kGuideGrey);
    guide->setVisible(true);
    return guide;
}

} // namespace

LabelPreview::LabelPreview(cPropertyName &catalogue, Owner owner)
    : Picture1(new controls::PictureBox), Line1(QStringLiteral("Line1"), Picture1),
      lblLocked(QStringLiteral("lblLocked"), Picture1), m_catalogue(catalogue) {
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->Move(0, 0, kWidth, kHeight);
    Picture1->setBackColor(Qt::white);
    scene.addItem(Picture1);
    scene.setSceneRect(0, 0, kWidth, kHeight);

    // The guides mark the edges of the owner control across the whole preview.
    QRectF ownerRect;
    if (owner == Owner::ItemPicture) {
        imgActiveDvc = new controls::Image(Picture1);
        imgActiveDvc->setObjectName(QStringLiteral("imgActiveDvc"));
        imgActiveDvc->setStretch(true);
        // The guides for this square fall at x 2280 and 3255 (2280 + 975) and at y 720 and 1695
        // (720 + 975).
        ownerRect = QRectF(2280, 720, 975, 975);
        imgActiveDvc->Move(ownerRect.left(), ownerRect.top(), ownerRect.width(), ownerRect.height());
        imgActiveDvc->setVisible(true);
    } else {
        Line2 = new controls::Line(Picture1);
        Line2->setObjectName(QStringLiteral("Line2"));
        // Both ends lie outside the box, at y 2400 below its height of 2295 and at y -120 above
        // its top, so the segment crosses the whole preview.
        Line2->setLine(QLineF(1560, 2400, 4080, -120));
        Line2->setBorderWidth(7);
        Line2->setBorderColor(kGuideGrey);
        Line2->setVisible(true);
        imgDummy = new controls::Image(Picture1);
        imgDummy->setObjectName(QStringLiteral("imgDummy"));
        ownerRect = QRectF(2640, 1080, 255, 255);
        imgDummy->Move(ownerRect.left(), ownerRect.top(), ownerRect.width(), ownerRect.height());
        imgDummy->setVisible(true);
    }
    Line1.Load(0);
    guideLine(Line1, 0, QLineF(ownerRect.left(), 0, ownerRect.left(), kHeight));
    guideLine(Line1, 1, QLineF(ownerRect.right(), 0, ownerRect.right(), kHeight));
    guideLine(Line1, 2, QLineF(0, ownerRect.top(), kWidth, ownerRect.top()));
    guideLine(Line1, 3, QLineF(0, ownerRect.bottom(), kWidth, ownerRect.bottom()));

    shpCurrentLabel = new controls::Shape(Picture1);
    shpCurrentLabel->setObjectName(QStringLiteral("shpCurrentLabel"));
    shpCurrentLabel->setBorderWidth(3);
    shpCurrentLabel->setBorderColor(QColor(Qt::lightGray));
    shpCurrentLabel->setVisible(false);
    shpDrag = new controls::Shape(Picture1);
    shpDrag->setObjectName(QStringLiteral("shpDrag"));
    shpDrag->setBorderStyle(3);
    shpDrag->setVisible(false);

    // Stays invisible for good: labels get the elements from 1 up, and their font size comes from
    // newLabelFontSize, not from the 8.25 points given here.
    controls::Label *lblTemplate = lblLocked.Load(0);
    lblTemplate->setCaption(kv::LoadResText(2438));
    lblTemplate->setForeColor(Qt::black);
    lblTemplate->setBackColor(Qt::white);
    lblTemplate->setBackStyle(controls::Label::vbTransparent);
    lblTemplate->setAlignment(controls::Label::vbCenter);
    lblTemplate->setAutoSize(true);
    QFont font(kv::LabelFontName());
    font.setPointSizeF(8.25);
    lblTemplate->setFont(font);
    lblTemplate->setVisible(false);
    newLabelFontSize = kv::LabelFontSize();
}

LabelPreview::~LabelPreview() {
    // Labels is inherited, so left to itself it would be destroyed after this class's own scene
    // and lblLocked; clearing it here releases the labels while their controls still exist.
    Labels.Clear();
}

controls::Control &LabelPreview::ownerControl() const {
    // The constructor creates exactly one of the two images, so a null imgActiveDvc means imgDummy
    // is set.
    return imgActiveDvc ? static_cast<controls::Control &>(*imgActiveDvc) : *imgDummy;
}

QList<cLabel *> LabelPreview::labels() const {
    QList<cLabel *> list;
    // The downcast holds because the labels this class puts in the collection come from makeLabel,
    // which creates cLabel objects.
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        list.append(static_cast<cLabel *>(label.get()));
    return list;
}

cLabel *LabelPreview::label(const QString &id) const {
    const auto found = Labels.Find(id);
    return found ? static_cast<cLabel *>(found->get()) : nullptr;
}

cLabel *LabelPreview::labelOfControl(int index) const {
    return label(QString::number(index));
}

controls::Label *LabelPreview::NewLabelControl() {
    // Raised before use, so the first label control gets index 1 and the template keeps 0.
    // Removing a single label does not lower the counter, so a freed index is not handed out again
    // until removeAll.
    controls::Label *control = lblLocked.Load(++m_lastIndex);
    QFont font = control->Font();
    font.setFamily(kv::LabelFontName());
    font.setPointSizeF(newLabelFontSize);
    control->setFont(font);
    control->ZOrder(0);
    control->setVisible(true);
    return control;
}

std::shared_ptr<cLabel> LabelPreview::makeLabel() {
    auto label = std::make_shared<cLabel>(m_catalogue);
    // The owner and the form are set before the caller gives the label a caption or a place. The
    // label is not in Labels yet; adding it is the caller's step.
    label->setMama(ownerControl(), *this, 0);
    return label;
}

cLabel &LabelPreview::populateDeviceLabels(const cLabel &source, float scale) {
    std::shared_ptr<cLabel> copy = makeLabel();
    copy->CloneFrom(source);
    // Set after the clone, so that the scale asked for stands whatever CloneFrom brought over from
    // the source.
    copy->setSerialScale(scale);
    Labels.Add(copy, copy->ID());
    return *copy;
}

cLabel &LabelPreview::AddLabel(const QString &caption) {
    std::shared_ptr<cLabel> label = makeLabel();
    label->setCaption(caption);
    QList<vb::Integer> used;
    QList<QRectF> taken;
    // The new label joins the collection only at the end, so it is not compared with itself here.
    // A label without a control still uses up its place but has no rectangle to avoid.
    for (const cLabel *other : labels()) {
        used.append(other->Position());
        if (const controls::Control *control = other->Control())
            taken.append(control->geometry());
    }
    // A label wider than the picture, centred above or below it, reaches over the corners
    // beside it: the first free place clear of every other label, else the first free one.
    const auto clearOfOthers = [&] {
        // Read afresh on each call, because the loop below moves the label between calls.
        // Rectangles that merely share an edge do not count as intersecting.
        const QRectF placed = label->Control()->geometry();
        return std::none_of(taken.begin(), taken.end(),
                            [&](const QRectF &r) { return r.intersects(placed); });
    };
    // The fallback when no free place is clear. With 1 and 3 used it is 2; if 2 then overlaps a
    // neighbour and 4 does not, the loop changes it to 4. With all eight used it stays 0, the
    // centre.
    vb::Integer chosen = labellines::firstFreePosition(used);
    // Without a control there is no rectangle to test, so the loop is skipped and the fallback
    // stands.
    for (vb::Integer place = 1; place <= 8 && label->Control(); ++place) {
        if (used.contains(place))
            continue;
        // The label is really moved to each candidate place, since its rectangle can only be
        // measured there.
        label->setPosition(place);
        if (clearOfOthers()) {
            chosen = place;
            break;
        }
    }
    // Needed after a search without success, which leaves the label at the last place tried and
    // not at the fallback.
    label->setPosition(chosen);
    Labels.Add(label, label->ID());
    return *label;
}

cLabel &LabelPreview::AddCentredLabel(const QString &caption) {
    std::shared_ptr<cLabel> label = makeLabel();
    label->setCaption(caption);
    label->setPosition(0);
    Labels.Add(label, label->ID());
    return *label;
}

void LabelPreview::AddLabelFromSerialString(const QString &text) {
    if (text.isEmpty())
        return;
    std::shared_ptr<cLabel> label = makeLabel();
    label->setCaption(kv::LoadResText(2439));
    addLabelReading(label, text);
}

void LabelPreview::RemoveLabel(const ItemLabel &label) {
    // The ID and control are read first: Remove may release the last shared owner, after which the
    // label reference must not be used.
    const QString id = label.ID();
    controls::Control *control = label.Control();
    if (Labels.Contains(id))
        Labels.Remove(id);
    if (control && control->array() == &lblLocked && lblLocked.isLoaded(control->Index()))
        lblLocked.Unload(control->Index());
}

void LabelPreview::removeAll() {
    // Items count from 1, so this removes from the last to the first: 3, 2, 1 for three labels.
    while (Labels.Count() > 0)
        RemoveLabel(*Labels.Item(Labels.Count()));
    shpCurrentLabel->setVisible(false);
    // The counter can restart because the labels and their controls are gone; the next control is
    // index 1 again.
    m_lastIndex = 0;
}

void LabelPreview::Reframe(controls::Control *control, bool visible) {
    // With a null control the frame keeps its last position and size, and only its visibility
    // changes.
    if (control) {
        // The margin is in twips: at 15 twips per pixel it is 45 on each side, which adds 90 to
        // the width.
        const double grow = 3 * win::TwipsPerPixelX();
        shpCurrentLabel->Move(control->Left() - grow, control->Top() - grow, control->Width() + 2 * grow,
                              control->Height() + 2 * grow);
    }
    shpCurrentLabel->setVisible(visible);
}

} // namespace kvdesign
