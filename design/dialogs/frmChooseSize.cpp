// frmChooseSize.cpp - the Sheet Size dialog over the active sheet form.
#include "design/dialogs/frmChooseSize.h"

#include "design/model/ShellServices.h"
#include "design/sheet/frmChild.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/SizePresets.h"
#include "foundation/TraceGuard.h"
#include "platform/controls/PictureBox.h"
#include "platform/win/ScreenTwips.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Sets the size of the active drawing form from a choice of presets or a fit to its items. The
// preset panel supplies the first radio buttons and the dialog adds one more to the same group, so
// one choice holds across them all. Form_Load preselects the option that matches the present size,
// and the first command button passes the choice to the form. The form is fetched from the shell
// each time and not kept.
constexpr kv::Caption kSheetSizeCaptions[] = {
    {"frmChooseSize", 3029}, {"lblOrientation(0)", 3027}, {"lblOrientation(1)", 3028}, {"optSize(0)", 3026},
    {"optSize(1)", 3025},    {"optSize(2)", 3024},        {"optSize(3)", 3023},        {"optSize(4)", 3022},
    {"optSize(5)", 3021},    {"optSize(6)", 3020},        {"optSize(7)", 3019},        {"optSize(8)", 4032},
    {"cmd1(0)", 3018},       {"cmd1(1)", 3017},           {"cmd1(2)", 3016},
};

// The option's place after the presets, which take the indices from 0, so kv::kPresetCount must
// not exceed it.
constexpr int kFitToItems = 8;

frmChild *drawingForm(const ShellServices &shell) {
    // Null when no form is active or when the active one is of another kind.
    return dynamic_cast<frmChild *>(shell.ActiveForm());
}

} // namespace

frmChooseSize::frmChooseSize(ShellServices &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_shell(shell) {
    setObjectName(QStringLiteral("frmChooseSize"));
    auto *column = new QVBoxLayout(this);
    // Names the panel's controls in the form the caption table uses, such as optSize(3).
    presets = new kv::SizePresetPanel(
        [](const char *base, int index) {
            return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
        },
        this);
    column->addWidget(presets);
    // Takes the panel's buttons into the dialog's own array, so chosen() can walk all the options
    // alike.
    for (int i = 0; i < kv::kPresetCount; ++i)
        optSize[std::size_t(i)] = presets->optSize[std::size_t(i)];
    optSize[kFitToItems] = new QRadioButton(this);
    optSize[kFitToItems]->setObjectName(QStringLiteral("optSize(8)"));
    presets->group()->addButton(optSize[kFitToItems], kFitToItems);
    column->addWidget(optSize[kFitToItems]);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmd1[std::size_t(i)] = new QPushButton(this);
        cmd1[std::size_t(i)]->setObjectName(QStringLiteral("cmd1(%1)").arg(i));
        // Without this a focused button would become the default one, and Enter would press it
        // instead of the first button.
        cmd1[std::size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmd1[std::size_t(i)]);
        connect(cmd1[std::size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMCHOOSESIZE", u"+cmd1_Click"}, [&] { cmd1_Click(i); });
        });
    }
    cmd1[0]->setDefault(true);
    column->addLayout(buttons);
    Form_Load();
    kv::SetHelpKey(*this, {cmd1[2]});
}

frmChooseSize::~frmChooseSize() {
    kv::SaveFormPosition(*this);
}

void frmChooseSize::Form_Load() {
    KV_TRACE(u"FRMCHOOSESIZE", u"+Form_Load");
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kSheetSizeCaptions);
    if (QWidget *main = m_shell.mainWindow())
        setWindowIcon(main->windowIcon());
    adjustSize();
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOnScreen(this);
    // The work area's size at its zoom: a zoomed sheet matches no preset.
    if (frmChild *form = drawingForm(m_shell)) {
        // The work area is measured in twips: at 15 twips to a pixel, a width of 12240 is 816
        // pixels.
        const double perPixel = win::TwipsPerPixelX();
        presets->select(kv::PreselectedOption(float(form->picWorkarea->Width() / perPixel),
                                              float(form->picWorkarea->Height() / perPixel)));
    }
}

// The result is the option's index, or -1 when none is checked, as can happen when the present
// size matches no preset.
int frmChooseSize::chosen() const {
    for (int i = 0; i < int(optSize.size()); ++i)
        if (optSize[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

void frmChooseSize::cmd1_Click(int Index) {
    switch (Index) {
    case 0: {
        const int option = chosen();
        // With nothing chosen the dialog still closes as accepted, but the sheet keeps its size.
        if (option >= 0) {
            frmChild *form = drawingForm(m_shell);
            if (!form) {
                // The spreadsheet form has no drawing area to size: the dialog stays.
                kv::LogMessage(QStringLiteral("Error in frmChooseSize.cmd1_Click -- the active form cannot "
                                              "change the sheet size"));
                return;
            }
            // Size codes count from 1, so the first preset is passed as 1 and the fit to items as
            // 9.
            vb::Integer code = vb::Integer(option + 1);
            form->SetSize(code);
        }
        accept();
        break;
    }
    case 1:
        reject();
        break;
    default:
        kv::OpenHelp(kv::Help::SheetSize, this);
        break;
    }
}

} // namespace kvdesign
