// frmClone.cpp - the Clone Device dialog.
#include "design/dialogs/frmClone.h"

#include "design/dialogs/CloneChoices.h"
#include "design/dialogs/DialogParts.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Builds the dialog, starts it from the program settings and turns clicks and typing into changes
// of the previews, the copy count and those settings. Form_Activate() has to run before each
// showing, because it clears the flags of the last one and supplies the device picture; answer()
// is read after closing. Text1 and UpDown1 show the same count and update each other, with
// m_rewriting stopping the echo. The naming choice is stored at the click, while layout and
// spacing reach the settings only with OK.
constexpr kv::Caption kCloneCaptions[] = {
    {"frmClone", 2145},    {"Label1(0)", 2144},  {"LabelTop", 2130},    {"LabelBottom", 2129},
    {"SSFrame2", 2134},    {"Option1(0)", 2138}, {"Option1(1)", 2137},  {"Option1(2)", 2136},
    {"Option1(3)", 2135},  {"SSFrame1", 2139},   {"Option2(0)", 2143},  {"Option2(1)", 2142},
    {"Option2(2)", 2141},  {"Option2(3)", 2140}, {"Command1(0)", 2132}, {"Command1(1)", 2133},
    {"Command1(3)", 2131},
};

// The palette is copied, changed in one role and set again, so the label keeps its other colours.
// The colour shows because the preview boxes are made with autoFillBackground on.
void fillBox(QWidget *box, const QColor &color) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, color);
    box->setPalette(palette);
}

} // namespace

frmClone::frmClone(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Beep([] { QApplication::beep(); }) {
    setObjectName(QStringLiteral("frmClone"));

    Label1[0] = new QLabel(this);
    Label1[0]->setObjectName(QStringLiteral("Label1(0)"));
    Label1[0]->setTextFormat(Qt::PlainText);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(60);
    Text1->installEventFilter(this);
    UpDown1 = new QScrollBar(Qt::Vertical, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // The lower end is 1, since there is no cloning of zero copies by this control. Text1_Change()
    // clamps to the same two limits before it moves the bar.
    UpDown1->setRange(1, kMostClones);
    UpDown1->setInvertedControls(true);
    // With the appearance inverted, the minimum lies at the bottom and higher counts towards the
    // top.
    UpDown1->setInvertedAppearance(true);
    UpDown1->setFixedHeight(Text1->sizeHint().height());
    // While Text1_Change() moves the bar, m_rewriting holds this back; otherwise the clamped bar
    // value would overwrite what is being typed. When the user moves the bar to 5, the text
    // becomes 5, Text1_Change() sets the bar to 5 again, and as nothing changes there the exchange
    // ends.
    connect(UpDown1, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_rewriting)
            Text1->setText(QString::number(value));
    });
    // textChanged also fires for text set by code, so a move of the scroll bar passes through the
    // same check as typing.
    connect(Text1, &QLineEdit::textChanged, this, [this] {
        kv::RunTraced({u"FRMCLONE", u"+Text1_Change"}, [&] { Text1_Change(); });
    });

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFixedSize(kv::TwipsSize(2000, 1500));
    Picture2->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The picture and its labels are in no layout; Form_Activate() places LocImg and LabelTop once
    // the picture size is known.
    LocImg = new QLabel(Picture2);
    LocImg->setObjectName(QStringLiteral("LocImg"));
    LabelTop = new QLabel(Picture2);
    LabelTop->setObjectName(QStringLiteral("LabelTop"));
    LabelTop->setTextFormat(Qt::PlainText);
    LabelTop->setAlignment(Qt::AlignCenter);
    LabelBottom = new QLabel(Picture2);
    LabelBottom->setObjectName(QStringLiteral("LabelBottom"));
    LabelBottom->setTextFormat(Qt::PlainText);
    LabelBottom->setAlignment(Qt::AlignCenter);
    LabelBottom->hide(); // the sample identifier goes above the device

    SSFrame2 = new QGroupBox(this);
    SSFrame2->setObjectName(QStringLiteral("SSFrame2"));
    auto *names = new QVBoxLayout(SSFrame2);
    SSFrame1 = new QGroupBox(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    auto *layouts = new QGridLayout(SSFrame1);
    // Each pass makes naming choice i, spacing choice i and layout box i. Box i owns the images 2
    // * i and 2 * i + 1, so box 3 holds images 6 and 7; reposition_samples() relies on the same
    // numbering.
    for (int i = 0; i < 4; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(SSFrame2);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        names->addWidget(Option1[std::size_t(i)]);
        // clicked, unlike toggled, is not emitted by setChecked(), so checking the stored choices
        // during loading does not run the handlers.
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMCLONE", u"+Option1_Click"}, [&] { Option1_Click(i); });
        });
        Option2[std::size_t(i)] = new QRadioButton(SSFrame1);
        Option2[std::size_t(i)]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        layouts->addWidget(Option2[std::size_t(i)], i, 0);
        connect(Option2[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMCLONE", u"+Option2_Click"}, [&] { Option2_Click(i); });
        });
        auto *box = new QLabel(SSFrame1);
        box->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        box->setFixedSize(kv::TwipsSize(kClonePreviewBox, kClonePreviewBox));
        box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        box->setAutoFillBackground(true);
        // A QLabel has no click signal, so presses on a box are picked up in eventFilter().
        box->installEventFilter(this);
        Picture1[std::size_t(i)] = box;
        for (int k = 0; k < 2; ++k) {
            auto *image = new QLabel(box);
            image->setObjectName(QStringLiteral("Image2(%1)").arg(2 * i + k));
            image->setScaledContents(true);
            image->resize(kv::TwipsSize(kClonePreviewImage, kClonePreviewImage));
            image->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it is one on its box
            Image2[std::size_t(2 * i + k)] = image;
        }
    }
    auto *boxes = new QHBoxLayout;
    for (QLabel *box : Picture1)
        boxes->addWidget(box);
    layouts->addLayout(boxes, 0, 1, 4, 1);

    auto *buttons = new QVBoxLayout;
    // Index 2 is left out here and in the tab order below, so Command1[2] stays null and must not
    // be used.
    for (int i : {0, 1, 3})
        Command1[std::size_t(i)] =
            addCommandButton(this, i, buttons, u"FRMCLONE", [this](int index) { Command1_Click(index); });
    Command1[0]->setDefault(true);
    buttons->addStretch();

    auto *count = new QHBoxLayout;
    count->addWidget(Label1[0]);
    count->addWidget(Text1);
    count->addWidget(UpDown1);
    count->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addLayout(count, 0, 0, 1, 2);
    grid->addWidget(Picture2, 1, 0);
    grid->addWidget(SSFrame2, 1, 1);
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->addWidget(SSFrame1, 2, 0, 1, 3);
    // The two option groups were made side by side: Tab takes one group, then the other.
    QWidget *previous = Text1;
    for (const auto &group : {Option1, Option2})
        for (QRadioButton *option : group) {
            setTabOrder(previous, option);
            previous = option;
        }
    for (int i : {0, 1, 3}) {
        setTabOrder(previous, Command1[std::size_t(i)]);
        previous = Command1[std::size_t(i)];
    }

    // Load.
    kv::ApplyDialogFont(*this, true);
    // The table goes by object names such as Label1(0), so the controls have to be made and named
    // before this call.
    kv::SetCaptions(*this, kCloneCaptions);
    booDone = false;
    strSampleName = kv::LoadResText(2125);
    // The size is settled after font and captions, which both affect it, and before the dialog is
    // placed.
    adjustSize();
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOverMDI(this);
    const kv::ProgramSettings &settings = kv::settings();
    // Clamping keeps a stored value outside 0 to 3 from indexing past the four buttons: 7 checks
    // the last one, -1 the first.
    Option2[std::size_t(std::clamp(settings.intCloneTightness, 0, 3))]->setChecked(true);
    Option1[std::size_t(std::clamp(settings.intCloneNameOption, 0, 3))]->setChecked(true);
    reposition_samples(settings.intCloneTightness);
    markLayout(std::clamp(settings.intCloneLayout, 0, 3));
    kv::SetHelpKey(*this, {Command1[3]});
}

frmClone::~frmClone() {
    kv::SaveFormPosition(*this);
}

// The dialog can be shown repeatedly, so both flags are cleared first; a booCancelled left from an
// earlier showing would make answer() report a cancel.
void frmClone::Form_Activate(const QImage &picture) {
    booCancelled = false;
    booDone = false;
    const QPixmap pixmap = QPixmap::fromImage(picture);
    for (QLabel *image : Image2)
        image->setPixmap(pixmap);
    LocImg->setPixmap(pixmap);
    LocImg->resize(pixmap.size());
    // Centred in its box, with the sample identifier just above it.
    LocImg->move((Picture2->width() - LocImg->width()) / 2, (Picture2->height() - LocImg->height()) / 2);
    // The label ends 2 pixels above the picture but never starts above the box. With a label 15
    // high, a picture top of 40 gives 23, while a picture top of 10 would give -7 and is held at
    // 0.
    LabelTop->setGeometry(0, std::max(0, LocImg->y() - LabelTop->sizeHint().height() - 2), Picture2->width(),
                          LabelTop->sizeHint().height());
    refreshSample();
}

// Only accept() gives the Accepted result. Esc rejects the dialog without passing through
// Command1_Click(), and the test of result() catches that case too.
int frmClone::answer() const {
    return CloneAnswer(Text1->text(), booCancelled || result() != QDialog::Accepted);
}

// Each box keeps its own layout and takes the common spacing, so a change of spacing moves all
// eight images. The offsets are in twips and are converted to pixels for move().
void frmClone::reposition_samples(int spacing) {
    for (int box = 0; box < 4; ++box)
        for (int k = 0; k < 2; ++k) {
            const QPoint at = ClonePreviewOffset(box, spacing, k);
            Image2[std::size_t(2 * box + k)]->move(kv::TwipsPoint(at.x(), at.y()));
        }
}

// The marked box is white and the others take the button colour. The choice stays in m_layout
// until OK, so cancelling leaves the stored layout alone.
void frmClone::markLayout(int box) {
    m_layout = box;
    for (int i = 0; i < 4; ++i)
        fillBox(Picture1[std::size_t(i)], i == box ? QColor(Qt::white) : palette().color(QPalette::Button));
}

void frmClone::refreshSample() {
    int option = 0;
    for (int i = 0; i < 4; ++i)
        if (Option1[std::size_t(i)]->isChecked())
            option = i;
    LabelTop->setText(CloneSampleLabel(option, strSampleName));
}

// Setting the button again makes a direct call of this method act like a click.
void frmClone::Option1_Click(int Index) {
    // The naming choice holds at once, even when the dialog is cancelled afterwards.
    kv::settings().intCloneNameOption = Index;
    Option1[std::size_t(Index)]->setChecked(true);
    refreshSample();
}

// Only the preview changes here; OK finds the spacing from the button that is checked.
void frmClone::Option2_Click(int Index) {
    Option2[std::size_t(Index)]->setChecked(true);
    reposition_samples(Index);
}

void frmClone::Picture1_MouseDown(int Index) {
    markLayout(Index);
}

// The early return stops the nested call that setText() below would cause.
void frmClone::Text1_Change() {
    if (m_rewriting)
        return;
    const CopyCountText count = ReadCopyCount(Text1->text());
    if (count.beep && Beep)
        Beep();
    // When ReadCopyCount() gives back a different text, it replaces the typed one and is selected,
    // so the next digit typed starts afresh.
    if (count.text != Text1->text()) {
        m_rewriting = true;
        Text1->setText(count.text);
        Text1->selectAll();
        m_rewriting = false;
    }
    m_rewriting = true;
    // Only the bar is clamped, not the text: a value of 0 puts the bar at 1 and leaves the box as
    // it is.
    UpDown1->setValue(std::clamp(int(kv::JValue(count.text)), 1, kMostClones));
    m_rewriting = false;
}

void frmClone::Command1_Click(int Index) {
    switch (Index) {
    case 0: {
        kv::ProgramSettings &settings = kv::settings();
        // The settings are written before accept(), so they are up to date as soon as the dialog
        // reports its result.
        settings.intCloneLayout = m_layout;
        for (int i = 0; i < 4; ++i)
            if (Option2[std::size_t(i)]->isChecked())
                settings.intCloneTightness = i;
        booCancelled = false;
        booDone = true;
        accept();
        break;
    }
    case 1:
        booCancelled = true;
        booDone = true;
        reject();
        break;
    default:
        kv::OpenHelp(kv::Help::Clone, this);
        break;
    }
}

// The title bar's close button counts as Cancel; the flags are set before the base class rejects
// the dialog.
void frmClone::closeEvent(QCloseEvent *event) {
    booCancelled = true;
    booDone = true;
    QDialog::closeEvent(event);
}

bool frmClone::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i)
            if (watched == Picture1[std::size_t(i)])
                kv::RunTraced({u"FRMCLONE", u"+Picture1_MouseDown"}, [&] { Picture1_MouseDown(i); });
    } else if (watched == Text1 && event->type() == QEvent::FocusIn) {
        // Selecting waits for the next turn of the event loop, because the box still has to handle
        // this focus event, and a mouse press that caused it would drop the selection. Text1 as
        // context cancels the call if the box is gone.
        QTimer::singleShot(0, Text1, [this] { Text1->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
