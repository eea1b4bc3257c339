/*
 * Builds the scene of a device palette and hands out the images and labels its items use. The
 * constructor sets up the white contents picture and a hidden element 0 in each control array;
 * later elements are loaded from index 1 upwards. A change of height goes through
 * setContentsHeight to picContents_Resize, which first calls the contentsResized hook and then
 * lays the grid lines again.
 */
#include "design/palettes/PaletteSurface.h"

#include "foundation/Fonts.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QGraphicsScene>

namespace kvdesign {

namespace {

constexpr double kGridCell = 960;       // twips
constexpr double kGridWidth = 5040;     // twips: the horizontal lines' length
constexpr double kContentsWidth = 2370; // twips: the window's 2400 less its border

// Moves last forward to the first index not yet loaded and loads it. Because last is the caller's
// own counter and is only raised, an index given out once is not given out again, even if its
// element has been unloaded since. With last at 0 the first try is index 1, which leaves the model
// at 0 alone. Once 32767 is passed an error is raised.
template <class T> T *loadAfter(controls::ControlArray<T> &array, int &last) {
    constexpr int kHighestIndex = 32767;
    while (last < kHighestIndex) {
        ++last;
        if (!array.isLoaded(last))
            return array.Load(last);
    }
    vb::raise(vb::Err::ControlArrayElementMissing,
              QStringLiteral("Every element of %1 is loaded.").arg(array.Name()));
}

} // namespace

PaletteSurface::PaletteSurface() : m_scene(new QGraphicsScene(&m_owner)) {
    m_contents = new controls::PictureBox;
    m_contents->setObjectName(QStringLiteral("picContents"));
    m_contents->setBackColor(Qt::white);
    // The horizontal lines are 5040 twips long and the picture only 2370 wide, and the lowest line
    // can lie below its bottom edge; this clipping cuts off what sticks out.
    m_contents->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    m_contents->Move(0, 0, kContentsWidth, kGridCell);
    m_scene->addItem(m_contents);

    m_horz = new controls::ControlArray<controls::Line>(QStringLiteral("linHorz"), m_contents, &m_owner);
    controls::Line *model = m_horz->Load(0);
    model->setLine(QLineF(0, kGridCell, kGridWidth, kGridCell));
    model->setVisible(false);
    m_vert = new controls::Line(m_contents);
    m_vert->setObjectName(QStringLiteral("linVert"));
    m_vert->setLine(QLineF(kGridCell, 0, kGridCell, kGridCell));
    m_vert->setVisible(false);

    m_images = new controls::ControlArray<controls::Image>(QStringLiteral("imgDevice"), m_contents, &m_owner);
    controls::Image *image = m_images->Load(0);
    image->setStretch(true);
    // Centred across the 960-twip cell, 240 + 480 + 240, and starting at 360, so it stays below
    // the caption label, which ends at 210.
    image->Move(240, 360, 480, 480);
    image->setVisible(false);

    m_labels = new controls::ControlArray<controls::Label>(QStringLiteral("lblLocked"), m_contents, &m_owner);
    controls::Label *label = m_labels->Load(0);
    label->setBackStyle(controls::Label::vbTransparent);
    label->setAlignment(controls::Label::vbCenter);
    QFont font = QApplication::font();
    font.setPointSize(kv::BaseFontSize());
    label->setFont(font);
    label->Move(0, 0, 945, 210);
    label->setVisible(false);
}

PaletteSurface::~PaletteSurface() = default;

controls::Image *PaletteSurface::NewImage() {
    controls::Image *image = loadAfter(*m_images, m_lastImage);
    image->ZOrder(0);
    return image;
}

controls::Label *PaletteSurface::NewLabel(bool visible) {
    controls::Label *label = loadAfter(*m_labels, m_lastLabel);
    label->setVisible(visible);
    label->ZOrder(0);
    return label;
}

double PaletteSurface::contentsHeight() const {
    return m_contents->Height();
}

void PaletteSurface::setContentsHeight(double twips) {
    // The same height again does not run picContents_Resize, so the grid stays as it is.
    if (twips == m_contents->Height())
        return;
    m_contents->Move(m_contents->Left(), m_contents->Top(), m_contents->Width(), twips);
    picContents_Resize();
}

void PaletteSurface::picContents_Resize() {
    contentsResized();
    const double height = m_contents->Height();
    double lastButOne = kGridCell;
    int index = 0;
    for (double y = kGridCell; y <= height + kGridCell; y += kGridCell) {
        ++index;
        // Line n lies at n * 960, so lines loaded for an earlier height are reused and only the
        // additional ones are loaded.
        controls::Line *line = m_horz->isLoaded(index) ? m_horz->Item(index) : m_horz->Load(index);
        line->setLine(QLineF(0, y, kGridWidth, y));
        line->setVisible(true);
        if (y + kGridCell <= height + kGridCell)
            lastButOne = y;
    }
    // The vertical line ends at the last horizontal line that is not below the contents. For a
    // height of 2000 the lines are at 960, 1920 and 2880, and it ends at 1920; for a height of 0
    // there is one line, and it ends at 960.
    m_vert->setLine(QLineF(kGridCell, 0, kGridCell, index > 1 ? lastButOne : kGridCell));
    m_vert->setVisible(true);
}

} // namespace kvdesign
