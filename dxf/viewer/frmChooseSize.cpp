// frmChooseSize.cpp - layout, pre-selection and buttons of the size dialog.
#include "dxf/viewer/frmChooseSize.h"

#include "dxf/Feedback.h"
#include "dxf/viewer/ImportViewer.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/MessageBox.h"
#include "foundation/SizePresets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kvdxf {

namespace {

// Lets the user choose a preset picture size and hands the choice to the viewer. The constructor
// builds the preset panel and the row of buttons, gives them object names, and runs Form_Load
// last, because the captions are assigned to finished widgets by those names. Form_Load then
// preselects an option from the picture's present size. OK alone writes to the viewer; Cancel
// leaves the picture as it is.
constexpr kv::Caption kChooseSizeCaptions[] = {
    {"frmChooseSize", txtDrawingSize},
    {"lblOrientation0", txtLandscape},
    {"lblOrientation1", txtPortrait},
    {"cmd1_0", txtOK},
    {"cmd1_1", txtCancel},
    {"cmd1_2", txtHelp},
};

} // namespace

frmChooseSize::frmChooseSize(ImportViewer &viewer, Feedback &texts, QWidget *owner)
    : QDialog(owner), m_viewer(viewer), m_texts(texts) {
    setObjectName(QStringLiteral("frmChooseSize"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *column = new QVBoxLayout(this);
    // No option is selected in the layout: the group allows none until one is clicked.
    presets = new kv::SizePresetPanel(
        [](const char *base, int index) {
            return QStringLiteral("%1%2").arg(QLatin1String(base)).arg(index);
        },
        this);
    presets->Image1[0]->setObjectName(QStringLiteral("Image1_0"));
    presets->Image1[1]->setObjectName(QStringLiteral("Image1_1"));
    optSize = presets->optSize;
    column->addWidget(presets);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmd1_%1").arg(i));
        // Push buttons in a QDialog are auto-default, so a focused Cancel or Help would take the
        // Enter key; with that off, Enter stays with OK, the default set below.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmd1_Click(i); });
        cmd1[std::size_t(i)] = button;
        buttons->addWidget(button);
    }
    cmd1[0]->setDefault(true);
    column->addLayout(buttons);

    Form_Load();
}

void frmChooseSize::Form_Load() {
    kv::ApplySystemFont(*this, true, kv::FontSizing::BaseSize);
    SetCaptions();
    // Font and captions come first because they decide the size computed here, and centring needs
    // the final size.
    adjustSize();
    kv::CenterOnScreen(this);
    const QSize current = m_viewer.picture().size();
    presets->select(kv::PreselectedOption(float(current.width()), float(current.height())));
}

void frmChooseSize::SetCaptions() {
    kv::SetCaptions(*this, kChooseSizeCaptions, [this](int id) { return m_texts.text(id); });
}

// The picture is resized before accept(), so the new size is in place when exec() returns to the
// opener. Help leaves the dialog open.
void frmChooseSize::cmd1_Click(int Index) {
    switch (Index) {
    case 0: {
        // With nothing chosen the first size serves.
        m_viewer.resizePicture(kv::PresetSize(std::max(presets->selected(), 0)));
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
