// frmTxtEdit.cpp - the free text editor.
#include "design/dialogs/frmTxtEdit.h"

#include "design/dialogs/ColorSwatches.h"
#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "foundation/Fonts.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Label.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Gives nullptr both for no item and for an item whose object is not a cLabel, so callers need a
// single test.
cLabel *textLabel(cScreenObject *item) {
    return item ? dynamic_cast<cLabel *>(item->objActual()) : nullptr;
}

} // namespace

// Builds the controls with neutral values only; setActiveDevice must follow to load an item. The
// order matters towards the end: the font is applied and the position restored once all the
// controls exist.
frmTxtEdit::frmTxtEdit(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmTxtEdit"));
    setWindowTitle(kv::LoadResText(3541));

    Frame4 = new QGroupBox(kv::LoadResText(3527), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Text1 = new QPlainTextEdit(Frame4);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setMinimumHeight(90);
    (new QVBoxLayout(Frame4))->addWidget(Text1);

    Frame1_1 = new QGroupBox(kv::LoadResText(3530), this);
    Frame1_1->setObjectName(QStringLiteral("Frame1(1)"));
    auto *options = new QVBoxLayout(Frame1_1);
    // The resource numbers run against the index: box 0 (border) takes 3533, box 1 (background)
    // 3532 and box 2 (lines) 3531.
    const int checkTexts[3] = {3533, 3532, 3531};
    for (int i = 0; i < 3; ++i) {
        chkDevice[size_t(i)] = new QCheckBox(kv::LoadResText(checkTexts[i]), Frame1_1);
        chkDevice[size_t(i)]->setObjectName(QStringLiteral("chkDevice(%1)").arg(i));
        options->addWidget(chkDevice[size_t(i)]);
        // The handler reaches Frame2_1, Line1 and lblSample, which are created further down, so no
        // box may be toggled before the constructor has made them.
        connect(chkDevice[size_t(i)], &QCheckBox::toggled, this, [this] {
            kv::RunTraced({u"FRMTXTEDIT", u"+chkDevice_Click"}, [&] { chkDevice_Click(); });
        });
    }
    chkDevice[2]->hide(); // carried through unchanged
    auto *alignRow = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    // The buttons stand in the order left, centre, right, while their indexes are the label's
    // alignment codes: 0 left, 1 right, 2 centre, as in showSample's table. That is why 2 comes
    // before 1.
    for (const int i : {0, 2, 1}) {
        rbnAlignment[size_t(i)] = new QToolButton(Frame1_1);
        rbnAlignment[size_t(i)]->setObjectName(QStringLiteral("rbnAlignment(%1)").arg(i));
        rbnAlignment[size_t(i)]->setCheckable(true);
        rbnAlignment[size_t(i)]->setIcon(alignmentIcon(i));
        group->addButton(rbnAlignment[size_t(i)], i);
        alignRow->addWidget(rbnAlignment[size_t(i)]);
        // clicked fires for the user's clicks but not for setChecked, so loading an item does not
        // come through here; setActiveDevice sets m_alignment itself.
        connect(rbnAlignment[size_t(i)], &QToolButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMTXTEDIT", u"+rbnAlignment_Click"}, [&] {
                m_alignment = i;
                showSample();
            });
        });
    }
    alignRow->addStretch();
    options->addLayout(alignRow);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setMinimumSize(220, 90);
    auto *sample = new QVBoxLayout(Picture1);
    lblSample = new QLabel(kv::LoadResText(3526), Picture1);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setWordWrap(true);
    Line1 = new QFrame(Picture1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->hide();
    sample->addStretch();
    sample->addWidget(lblSample, 0, Qt::AlignCenter);
    sample->addWidget(Line1);
    sample->addStretch();

    Frame2_0 = new ColorSwatches(kv::LoadResText(3534), QStringLiteral("Frame2(0)"),
                                 QStringLiteral("picTxtColor"), QStringLiteral("shpTxtColor"), this);
    Frame2_1 = new ColorSwatches(kv::LoadResText(3535), QStringLiteral("Frame2(1)"),
                                 QStringLiteral("picBackColor"), QStringLiteral("shpBackColor"), this);
    Frame2_0->onPress = [this](int i) {
        m_foreColor = standardColor(i);
        showSample();
    };
    Frame2_1->onPress = [this](int i) {
        m_backColor = standardColor(i);
        showSample();
    };

    Frame2_2 = new QGroupBox(kv::LoadResText(3536), this);
    Frame2_2->setObjectName(QStringLiteral("Frame2(2)"));
    auto *font = new QGridLayout(Frame2_2);
    for (int i = 0; i < 2; ++i) {
        lblFont[size_t(i)] = new QLabel(Frame2_2);
        lblFont[size_t(i)]->setObjectName(QStringLiteral("lblFont(%1)").arg(i));
        lblFont[size_t(i)]->setTextFormat(Qt::PlainText);
        lblFont[size_t(i)]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        lblFont[size_t(i)]->setMinimumWidth(i == 0 ? 150 : 40);
        // QLabel has no double-click signal, so eventFilter watches for it and opens the font
        // choice.
        lblFont[size_t(i)]->installEventFilter(this);
    }
    cmdSetFont = new QPushButton(kv::LoadResText(3537), Frame2_2);
    cmdSetFont->setObjectName(QStringLiteral("cmdSetFont"));
    cmdSetFont->setFixedWidth(32);
    // Otherwise Enter would open the font choice while this button has the focus, instead of
    // pressing the default button.
    cmdSetFont->setAutoDefault(false);
    font->addWidget(lblFont[0], 0, 0, 1, 2);
    font->addWidget(lblFont[1], 1, 0);
    font->addWidget(cmdSetFont, 1, 1);
    connect(cmdSetFont, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FRMTXTEDIT", u"+cmdSetFont_Click"}, [&] { cmdSetFont_Click(); });
    });

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *unused = new QVBoxLayout(Frame3);
    for (int i = 0; i < 2; ++i) {
        Command3[size_t(i)] = new QPushButton(kv::LoadResText(3528 + i), Frame3);
        Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
        unused->addWidget(Command3[size_t(i)]);
    }
    Frame3->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command2[size_t(i)] = new QPushButton(kv::LoadResText(3538 + i), this);
        Command2[size_t(i)]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        buttons->addWidget(Command2[size_t(i)]);
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMTXTEDIT", u"+Command2_Click"}, [&] { Command2_Click(i); });
        });
    }
    Command2[0]->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Frame4, 0, 0, 1, 2);
    grid->addWidget(Frame1_1, 1, 0);
    grid->addWidget(Picture1, 1, 1);
    grid->addWidget(Frame2_0, 2, 0, 1, 2);
    grid->addWidget(Frame2_1, 3, 0, 1, 2);
    grid->addWidget(Frame2_2, 4, 0);
    grid->addLayout(buttons, 4, 1, Qt::AlignBottom);

    kv::ApplyDialogFont(*this, true);
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOnScreen(this);
    // Black on white, the same values m_foreColor and m_backColor start with, so markers and
    // members agree before an item is loaded.
    SyncColors(0, 0xFFFFFF);
    kv::SetHelpKey(*this, {Command2[2]});
}

frmTxtEdit::~frmTxtEdit() {
    kv::SaveFormPosition(*this);
}

void frmTxtEdit::SyncColors(vb::Long foreColor, vb::Long backColor) {
    Frame2_0->SyncColor(foreColor);
    Frame2_1->SyncColor(backColor);
}

// Loads the item's label into the controls and the private members that writeBack later reads. The
// item is kept as a plain pointer and must outlive its use here. It is stored even if it has no
// label; the controls then keep their earlier contents, and writeBack changes nothing.
void frmTxtEdit::setActiveDevice(cScreenObject *item) {
    m_item = item;
    cLabel *label = textLabel(item);
    controls::Label *c = label ? label->labelControl() : nullptr;
    if (!c)
        return;
    // Each setChecked that changes a box runs chkDevice_Click at once, while colours and font are
    // still the previous ones. The sample drawn then is provisional; the calls at the end redraw
    // it from the full state.
    chkDevice[0]->setChecked(c->BorderStyle() == 1);
    chkDevice[1]->setChecked(c->BackStyle() == 1);
    chkDevice[2]->setChecked(item->booHorzLines());
    Text1->setPlainText(c->Caption());
    m_alignment = c->Alignment();
    for (int i = 0; i < 3; ++i)
        rbnAlignment[size_t(i)]->setChecked(m_alignment == i);
    // The label's own colours stay, whether or not a swatch has them.
    m_foreColor = controls::toVbColor(c->ForeColor());
    m_backColor = controls::toVbColor(c->BackColor());
    SyncColors(m_foreColor, m_backColor);
    m_font = c->Font();
    lblFont[0]->setText(fontCaption(m_font.family(), m_font.bold(), m_font.italic()));
    lblFont[1]->setText(QString::number(m_font.pointSizeF()));
    showSample();
    // Needed although the boxes are connected, because toggled fires only on a change. In a new
    // dialog a label with BackStyle 0 leaves box 1 unchecked as it was, and without this call the
    // background swatches would stay enabled.
    chkDevice_Click();
}

// Redraws the preview from the members and check boxes, not from the label, so it shows the
// pending choices before anything is written. Whatever changes one of these values has to call it
// afterwards.
void frmTxtEdit::showSample() {
    QFont font = m_font;
    lblSample->setFont(font);
    QPalette palette = lblSample->palette();
    palette.setColor(QPalette::WindowText, controls::fromVbColor(m_foreColor));
    palette.setColor(QPalette::Window, controls::fromVbColor(m_backColor));
    lblSample->setPalette(palette);
    // Without the fill the background colour set above has no effect and the white of Picture1
    // shows through, which is how a transparent label looks.
    lblSample->setAutoFillBackground(chkDevice[1]->isChecked());
    lblSample->setFrameStyle(chkDevice[0]->isChecked() ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    static constexpr Qt::Alignment kAlign[3] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    // The clamp keeps the table index in range: a code of 5 is shown as 2, centred. Only the
    // preview is limited; m_alignment keeps its value and is what writeBack stores.
    lblSample->setAlignment(kAlign[std::clamp(m_alignment, 0, 2)] | Qt::AlignVCenter);
    lblSample->adjustSize();
}

void frmTxtEdit::chkDevice_Click() {
    const bool opaque = chkDevice[1]->isChecked();
    // Only the swatches are switched off. m_backColor is kept, so checking the box again brings
    // back the same colour, and writeBack stores it even for a transparent label.
    Frame2_1->setEnabled(opaque);
    Frame2_1->setMarkerVisible(opaque);
    Line1->setVisible(chkDevice[2]->isChecked());
    showSample();
}

void frmTxtEdit::cmdSetFont_Click() {
    // An empty chooseFont counts as no choice and leaves the font as it is.
    const std::optional<QFont> chosen = chooseFont ? chooseFont(this, m_font) : std::nullopt;
    if (!chosen)
        return;
    // Only the four properties that writeBack stores are taken over. Anything else in the chosen
    // font, such as underline, is dropped, so the preview does not promise what the label will not
    // get.
    m_font.setFamily(chosen->family());
    m_font.setPointSizeF(chosen->pointSizeF());
    m_font.setBold(chosen->bold());
    m_font.setItalic(chosen->italic());
    lblFont[0]->setText(fontCaption(m_font.family(), m_font.bold(), m_font.italic()));
    lblFont[1]->setText(QString::number(m_font.pointSizeF()));
    showSample();
}

bool frmTxtEdit::writeBack() {
    // Empty text is confirmed before the first write, so a refusal leaves the label untouched.
    if (Text1->toPlainText().isEmpty() &&
        kv::MsgBox(kv::LoadResText(3525), kv::vbOKCancel | kv::vbQuestion) != kv::vbOK)
        return false;
    cLabel *label = textLabel(m_item);
    // With nothing to write the answer is still true, otherwise OK could not close the dialog.
    if (!label)
        return true;
    label->setCaption(Text1->toPlainText());
    label->setBorderStyle(chkDevice[0]->isChecked() ? 1 : 0);
    label->setBackStyle(chkDevice[1]->isChecked() ? 1 : 0);
    m_item->setBooHorzLines(chkDevice[2]->isChecked());
    label->setForeColor(m_foreColor);
    label->setBackColor(m_backColor);
    label->setFontName(m_font.family());
    // The flag is raised for the size change alone and lowered on both ways out. If setFontSize
    // throws, the catch lowers it and passes the error on; the caption, colours and font name
    // written before that stay written.
    m_item->FontSizeChangeEnabled = true;
    try {
        label->setFontSize(vb::Single(m_font.pointSizeF()));
    } catch (...) {
        m_item->FontSizeChangeEnabled = false;
        throw;
    }
    m_item->FontSizeChangeEnabled = false;
    label->setFontBold(m_font.bold());
    label->setFontItalic(m_font.italic());
    label->setAlignment(m_alignment);
    return true;
}

void frmTxtEdit::Command2_Click(int Index) {
    switch (Index) {
    case 0:
        // A refused write keeps the dialog open with the user's entries.
        if (writeBack())
            done(QDialog::Accepted);
        break;
    case 1:
        done(QDialog::Rejected);
        break;
    case 2:
        kv::OpenHelp(kv::Help::FreeformText, this);
        break;
    }
}

// Closing by the title bar offers to save whenever there is text, whether or not it was changed.
// With empty text the window closes without a question and nothing is written.
void frmTxtEdit::closeEvent(QCloseEvent *event) {
    if (m_closing || Text1->toPlainText().isEmpty()) {
        event->accept();
        return;
    }
    // The close is refused first and the dialog then ended through done(), so that it gets a
    // proper result code.
    event->ignore();
    kv::RunTraced({u"FRMTXTEDIT", u"+Form_QueryUnload"}, [&] {
        if (kv::MsgBox(kv::LoadResText(2007), kv::vbYesNo | kv::vbQuestion) == kv::vbYes) {
            // The text is not empty on this path, so writeBack does not ask its own question.
            if (writeBack())
                done(QDialog::Accepted);
        } else {
            // No means closing without saving, not staying in the dialog.
            done(QDialog::Rejected);
        }
    });
}

bool frmTxtEdit::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == lblFont[0] || watched == lblFont[1]) && event->type() == QEvent::MouseButtonDblClick) {
        kv::RunTraced({u"FRMTXTEDIT", u"+lblFont_DblClick"}, [&] { cmdSetFont_Click(); });
        // The double click is used up here; all other events go on to the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
