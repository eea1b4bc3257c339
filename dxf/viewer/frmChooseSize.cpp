// frmChooseSize.cpp - layout, pre-selection and buttons of the size dialog.
#include "dxf/viewer/frmChooseSize.h"

#include "dxf/Feedback.h"
#include "dxf/viewer/ImportViewer.h"
#include "dxf/viewer/PictureSizes.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/MessageBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace kvdxf {

namespace {

constexpr kv::Caption kChooseSizeCaptions[] = {
    {"frmChooseSize", txtDrawingSize},
    {"lblOrientation0", txtLandscape},
    {"lblOrientation1", txtPortrait},
    {"cmd1_0", txtOK},
    {"cmd1_1", txtCancel},
    {"cmd1_2", txtHelp},
};

// A small sheet on its long side or its short side, for the group's picture.
QPixmap orientationPicture(bool landscape) {
    const QSize sheet = landscape ? QSize(40, 28) : QSize(28, 40);
    QPixmap pixmap(44, 44);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint((44 - sheet.width()) / 2, (44 - sheet.height()) / 2), sheet));
    return pixmap;
}

} // namespace

frmChooseSize::frmChooseSize(ImportViewer &viewer, Feedback &texts, QWidget *owner)
    : QDialog(owner), m_viewer(viewer), m_texts(texts) {
    setObjectName(QStringLiteral("frmChooseSize"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *grid = new QGridLayout(this);
    // No option is selected in the layout: the group allows none until one is clicked.
    auto *group = new QButtonGroup(this);
    for (int g = 0; g < 2; ++g) {
        Image1[std::size_t(g)] = new QLabel(this);
        Image1[std::size_t(g)]->setObjectName(QStringLiteral("Image1_%1").arg(g));
        Image1[std::size_t(g)]->setPixmap(orientationPicture(g == 0));
        lblOrientation[std::size_t(g)] = new QLabel(this);
        lblOrientation[std::size_t(g)]->setObjectName(QStringLiteral("lblOrientation%1").arg(g));
        grid->addWidget(Image1[std::size_t(g)], 0, g * 2);
        grid->addWidget(lblOrientation[std::size_t(g)], 0, g * 2 + 1);
    }
    for (int i = 0; i < kPresetCount; ++i) {
        const QSize size = PresetSize(i);
        auto *option = new QRadioButton(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()), this);
        option->setObjectName(QStringLiteral("optSize%1").arg(i));
        group->addButton(option, i);
        optSize[std::size_t(i)] = option;
        grid->addWidget(option, 1 + i % 4, (i / 4) * 2 + 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmd1_%1").arg(i));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmd1_Click(i); });
        cmd1[std::size_t(i)] = button;
        buttons->addWidget(button);
    }
    cmd1[0]->setDefault(true);
    grid->addLayout(buttons, 5, 0, 1, 4);

    Form_Load();
}

void frmChooseSize::Form_Load() {
    kv::ApplySystemFont(*this, true, kv::FontSizing::BaseSize);
    SetCaptions();
    adjustSize();
    kv::CenterOnScreen(this);
    const QSize current = m_viewer.picture().size();
    const int preselected = PreselectedOption(float(current.width()), float(current.height()));
    if (preselected >= 0)
        optSize[std::size_t(preselected)]->setChecked(true);
}

void frmChooseSize::SetCaptions() {
    kv::SetCaptions(*this, kChooseSizeCaptions, [this](int id) { return m_texts.text(id); });
}

void frmChooseSize::cmd1_Click(int Index) {
    switch (Index) {
    case 0: {
        std::array<bool, kPresetCount> selected{};
        for (int i = 0; i < kPresetCount; ++i)
            selected[std::size_t(i)] = optSize[std::size_t(i)]->isChecked();
        m_viewer.resizePicture(PresetSize(ChosenOption(selected)));
        accept();
        break;
    }
    case 1:
        reject();
        break;
    default:
        kv::MsgBox(QStringLiteral("help"), kv::vbOKOnly);
        break;
    }
}

} // namespace kvdxf
