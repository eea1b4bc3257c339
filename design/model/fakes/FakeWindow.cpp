// FakeWindow.cpp - the window, picture cache and labels of the tests.
#include "design/model/fakes/FakeWindow.h"

#include "design/model/cItemPicture.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "platform/framework/FrameworkDesignSheet.h"

namespace kvdesign::fakes {

namespace {
bool sameKey(const QVariant &wanted, const QVariant &held) {
    return wanted.isValid() && held.isValid() &&
           wanted.toString().compare(held.toString(), Qt::CaseInsensitive) == 0;
}
} // namespace

std::shared_ptr<cItemPicture> FakePictureCache::FindPicture(const PictureKey &key) {
    // Any one matching key is enough and list order decides: an earlier picture matching by
    // ver2Index wins over a later one matching by DBIndex.
    for (const std::shared_ptr<cItemPicture> &p : pictures)
        if (sameKey(key.DBIndex, p->DBIndex) || sameKey(key.GDIRef, p->Picture().cacheKey()) ||
            sameKey(key.DMIndex, p->DMIndex) || sameKey(key.ver2Index, p->ver2Index))
            return p;
    return nullptr;
}

std::shared_ptr<cItemPicture> FakePictureCache::AddPicture(const pictures::ShownPicture &picture,
                                                           const PictureKey &key) {
    auto p = std::make_shared<cItemPicture>();
    p->DBIndex = key.DBIndex;
    p->ver2Index = key.ver2Index;
    p->setPicture(picture);
    // A given DMIndex means the picture already has its row, so nothing is stored. Otherwise the
    // sheet stores it, and the picture is set again with that row as its source.
    if (key.DMIndex.isValid()) {
        p->DMIndex = key.DMIndex;
    } else if (sheet) {
        const int index = sheet->StorePicture(picture);
        p->DMIndex = index;
        p->setPicture(picture.withSource(sheet->PictureRow(index)));
    }
    pictures.append(p);
    return p;
}

FakeWindow::FakeWindow(const QString &id, bool sheetWindow)
    : id(id), sheetWindow(sheetWindow), picWorkarea(new controls::PictureBox),
      Image1(QStringLiteral("Image1"), picWorkarea), shpMarker(QStringLiteral("shpMarker"), picWorkarea),
      lblLocked(QStringLiteral("lblLocked"), picWorkarea) {
    // The scene owns the work area from here. It is declared before the control arrays, so it is
    // destroyed after them.
    scene.addItem(picWorkarea);
    picWorkarea->Move(0, 0, 12000, 9000);
    // Element 0 stays loaded, so newImage hands out 1, 2 and so on.
    controls::Image *model = Image1.Load(0); // the form's hidden model of every item
    model->setStretch(true);
    model->Move(0, 0, 480, 480);
    controls::Label *label = lblLocked.Load(0);
    label->setVisible(false);
    label->setBackStyle(controls::Label::vbTransparent);
    label->setAlignment(controls::Label::vbCenter);
    label->setAutoSize(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    label->setFont(font);
}

FakeWindow::~FakeWindow() = default;

controls::Image *FakeWindow::newImage() {
    return Image1.Load(Image1.UBound() + 1);
}

controls::Shape *FakeWindow::NewMarker(controls::Control &) {
    return shpMarker.Load(shpMarker.UBound() + 1);
}

controls::Label *FakeWindow::NewLabelControl() {
    controls::Label *label = lblLocked.Load(lblLocked.UBound() + 1);
    // The template is hidden, so a new label has to be shown explicitly.
    label->setVisible(true);
    return label;
}

// The pointers are borrowed: segments keeps ownership, and removing one there leaves a dangling
// pointer in a list handed out earlier.
QList<ConnectedSegment *> FakeWindow::connectedSegments() {
    QList<ConnectedSegment *> list;
    for (const auto &s : segments)
        list.append(s.get());
    return list;
}

std::unique_ptr<ItemTracker> FakeWindow::NewTracker(cScreenObject &) {
    trackerLog.append(QStringLiteral("new tracker"));
    return std::make_unique<FakeTracker>(trackerLog);
}

FakeLabel::FakeLabel(const QString &id, controls::Control &mama)
    : m_id(id), m_mama(&mama), m_control(new controls::Label(mama.Container())) {
    m_control->Move(0, 0, 600, 200);
}

FakeLabel::~FakeLabel() {
    // The QPointer is null if the control has already been destroyed, for instance with its
    // container, and deleting null does nothing.
    delete m_control.data();
}

void FakeLabel::CloneFrom(const ItemLabel &source) {
    // The cast is unchecked, so the source must be a FakeLabel too.
    setSerialString(static_cast<const FakeLabel &>(source).text);
}

void FakeLabel::setSerialString(const QString &value) {
    text = value;
    m_control->setCaption(value);
}

void FakeLabel::MoveIntoPosition() {
    ++placed;
    // Puts the label right under its control, left edges in line: top 100 and height 480 give 580.
    m_control->Move(m_mama->Left(), m_mama->Top() + m_mama->Height());
}

std::shared_ptr<ItemLabel> FakeLabels::NewLabel(cScreenObject &, controls::Control &mama) {
    return std::make_shared<FakeLabel>(QStringLiteral("Label%1").arg(++made), mama);
}

void FakeLabels::RefreshLabels(cScreenObject &item) {
    refreshed.append(item.ID);
}

void FakeLabels::SerializeLabels(cScreenObject &item, const QString &labelString) {
    serialized.append(item.ID + QStringLiteral(": ") + labelString);
}

std::shared_ptr<ItemLabel> FakeLabels::NewMediaLabel(cMediaSegment &segment) {
    // The first terminus is dereferenced, so the segment must have one. The numbering goes on from
    // NewLabel, so IDs do not repeat within one FakeLabels.
    return std::make_shared<FakeLabel>(QStringLiteral("Label%1").arg(++made), *segment.Terminus1());
}

void FakeLabels::RefreshLabels(cMediaSegment &segment) {
    refreshed.append(segment.ID());
}

void FakeLabels::SerializeLabels(LabelledSegment &, const QString &labelString) {
    // The prefix is the same for every segment, so lines differ only by their label string.
    serialized.append(QStringLiteral("segment: ") + labelString);
}

} // namespace kvdesign::fakes
