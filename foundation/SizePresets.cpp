// SizePresets.cpp - the preset sizes, their pre-selection and their panel.
#include "foundation/SizePresets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Offers eight fixed sizes as radio buttons in two boxes and translates between sizes and option
// numbers. The option number ties everything together: it is the index into this table, the index
// into optSize and the button's id in the group. Options 0 to 3 are landscape and 4 to 7 the same
// sizes turned upright, so a change of order here must also be made in PreselectedOption and must
// suit the panel's split into fours. Where no option applies, -1 is used.
constexpr std::array<QSize, kPresetCount> kPresets{QSize(640, 480),  QSize(800, 600), QSize(1024, 768),
                                                   QSize(1152, 864), QSize(480, 640), QSize(600, 800),
                                                   QSize(768, 1024), QSize(864, 1152)};

// A small white sheet lying on its long side or standing on its short side.
QPixmap orientationPicture(bool landscape) {
    const QSize sheet = landscape ? QSize(40, 28) : QSize(28, 40);
    QPixmap pixmap(44, 44);
    // A new pixmap starts with undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // Centres the sheet: the landscape one starts at (2, 8), the upright one at (8, 2).
    painter.drawRect(QRect(QPoint((44 - sheet.width()) / 2, (44 - sheet.height()) / 2), sheet));
    return pixmap;
}

} // namespace

// A number outside the table, including the -1 for no choice, gives 640 x 480.
QSize PresetSize(int option) {
    return option >= 0 && option < kPresetCount ? kPresets[std::size_t(option)] : kPresets[0];
}

// Width alone decides except for 1024 and 864, which also need their exact height: 800 x 500 gives
// 1, but 1024 x 700 gives -1.
int PreselectedOption(float widthPixels, float heightPixels) {
    // Compared exactly, in this order.
    if (widthPixels == 640.0f)
        return 0;
    if (widthPixels == 800.0f)
        return 1;
    if (widthPixels == 1024.0f && heightPixels == 768.0f)
        return 2;
    if (widthPixels == 1152.0f)
        return 3;
    if (widthPixels == 480.0f)
        return 4;
    if (widthPixels == 600.0f)
        return 5;
    if (widthPixels == 768.0f)
        return 6;
    if (widthPixels == 864.0f && heightPixels == 1152.0f)
        return 7;
    return -1;
}

// The lowest selected number wins if several flags are set.
int ChosenOption(const std::array<bool, kPresetCount> &selected) {
    for (int i = 0; i < kPresetCount; ++i)
        if (selected[std::size_t(i)])
            return i;
    return -1;
}

// The widgets belong to their Qt parents; the member arrays only keep pointers for later access.
SizePresetPanel::SizePresetPanel(const Namer &name, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (int g = 0; g < 2; ++g) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(name("lblOrientation", g));
        lblOrientation[std::size_t(g)] = frame;
        auto *inside = new QHBoxLayout(frame);
        auto *picture = new QLabel(frame);
        picture->setObjectName(name("Image1", g));
        picture->setPixmap(orientationPicture(g == 0));
        picture->setAlignment(Qt::AlignTop);
        Image1[std::size_t(g)] = picture;
        inside->addWidget(picture);
        auto *options = new QVBoxLayout;
        // Box 0 takes options 0 to 3, box 1 takes 4 to 7.
        for (int i = g * 4; i < g * 4 + 4; ++i) {
            const QSize size = PresetSize(i);
            auto *option =
                new QRadioButton(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()), frame);
            option->setObjectName(name("optSize", i));
            // Radio buttons exclude each other on their own only within one parent, so this shared
            // group is what keeps a single choice across both boxes.
            m_group->addButton(option, i);
            optSize[std::size_t(i)] = option;
            options->addWidget(option);
        }
        inside->addLayout(options);
        inside->addStretch();
        row->addWidget(frame);
    }
}

int SizePresetPanel::selected() const {
    std::array<bool, kPresetCount> checked{};
    for (int i = 0; i < kPresetCount; ++i)
        checked[std::size_t(i)] = optSize[std::size_t(i)]->isChecked();
    return ChosenOption(checked);
}

void SizePresetPanel::select(int option) {
    if (option >= 0 && option < kPresetCount) {
        // The exclusive group unchecks the previous button by itself.
        optSize[std::size_t(option)]->setChecked(true);
        return;
    }
    // A button group that allows no choice only while it is not exclusive.
    m_group->setExclusive(false);
    for (QRadioButton *button : optSize)
        button->setChecked(false);
    // Restored so that the next choice again unchecks the others.
    m_group->setExclusive(true);
}

} // namespace kv
