// LabelLayoutBody.cpp - the main panel of the label layout dialogs: preview, active label
// and its settings (the contents panels: LabelContentsPanel.cpp).
#include "design/dialogs/LabelLayoutBody.h"

#include "design/dialogs/ColorSwatches.h"
#include "design/model/cLabel.h"
#include "foundation/Fonts.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/TwipsView.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Runs the main panel of the label layout dialogs, where labels are added, placed on a preview and
// styled. m_active is the state the parts share: setting controls write to that label, and
// ActiveLabel both changes it and copies the label's values back into the controls. Mouse signals
// from the preview pick and drag labels, and a drop ends in Picture1_DragDrop. Code that removes
// the active label must then call ActiveLabel with another label or null, so that no control
// writes to a label that is gone.
constexpr double kDragStartPixels = 3;

template <class W> W *make(QWidget *parent, const QString &name) {
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}

QString indexed(const char *name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

// The stack has to exist before the build calls, which add their panels to it. The settings are
// switched off last, because that touches controls buildMain makes.
LabelLayoutBody::LabelLayoutBody(cPropertyName &catalogue, Kind kind, QWidget *parent)
    : QWidget(parent), preview(catalogue, kind == Kind::Item ? LabelPreview::Owner::ItemPicture
                                                             : LabelPreview::Owner::MediaPoint),
      m_kind(kind) {
    m_panels = new QStackedLayout(this);
    m_panels->setContentsMargins(0, 0, 0, 0);
    buildMain();
    buildContents();
    buildAdvanced();
    connectPreview();
    showPanel(picMain);
    enableLabelSettings(false);
}

// Clears the labels while the preview and its scene are still whole; members are destroyed after
// this body.
LabelLayoutBody::~LabelLayoutBody() {
    preview.Labels.Clear();
}

void LabelLayoutBody::buildMain() {
    picMain = make<QWidget>(this, QStringLiteral("picMain"));
    m_panels->addWidget(picMain);
    auto *outer = new QVBoxLayout(picMain);
    topRow = new QHBoxLayout;
    outer->addLayout(topRow);

    auto *previewRow = new QHBoxLayout;
    outer->addLayout(previewRow);
    previewView = new controls::TwipsView(&preview.scene, picMain);
    previewView->setObjectName(QStringLiteral("Picture1"));
    previewView->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    previewView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    previewView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The preview's size is in twips, so it is turned into pixels, and the frame is added on both
    // sides to leave the whole preview visible without scroll bars.
    previewView->setFixedSize(
        int(LabelPreview::kWidth / win::TwipsPerPixelX()) + 2 * previewView->frameWidth(),
        int(LabelPreview::kHeight / win::TwipsPerPixelY()) + 2 * previewView->frameWidth());
    previewRow->addWidget(previewView, 0, Qt::AlignTop);
    sideColumn = new QVBoxLayout;
    previewRow->addLayout(sideColumn);
    const int labelButtons[3] = {2439, 2440, 2441};
    // The media dialog gets button 2 alone, the one for the contents; buttons 0 and 1, which add
    // and remove labels, are left null there.
    for (int i = m_kind == Kind::Item ? 0 : 2; i < 3; ++i) {
        Command1[size_t(i)] = make<QPushButton>(picMain, indexed("Command1", i));
        Command1[size_t(i)]->setText(kv::LoadResText(labelButtons[i]));
        Command1[size_t(i)]->setAutoDefault(false);
        sideColumn->addWidget(Command1[size_t(i)]);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"LAYOUT", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }

    optionsRow = new QHBoxLayout;
    outer->addLayout(optionsRow);
    Frame1_0 = make<QGroupBox>(picMain, indexed("Frame1", 0));
    Frame1_0->setTitle(kv::LoadResText(2433));
    auto *options = new QVBoxLayout(Frame1_0);
    const int checkTexts[2] = {2434, 2435};
    for (int i = 0; i < 2; ++i) {
        chkLabel[size_t(i)] = make<QCheckBox>(Frame1_0, indexed("chkLabel", i));
        chkLabel[size_t(i)]->setText(kv::LoadResText(checkTexts[i]));
        options->addWidget(chkLabel[size_t(i)]);
        // clicked is sent for the user's clicks and not for setChecked, so ActiveLabel can set the
        // box without writing back to the label. The same holds for the alignment buttons below.
        connect(chkLabel[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            kv::RunTraced({u"LAYOUT", u"+chkLabel_Click"}, [&] {
                if (!m_active)
                    return;
                if (i == 0) {
                    m_active->setBorderStyle(on ? 1 : 0);
                } else {
                    m_active->setBackStyle(on ? 1 : 0);
                    // The background colours matter only while the background is drawn, so their
                    // swatches follow this box.
                    Frame2_1->setEnabled(on);
                    Frame2_1->setMarkerVisible(on);
                }
            });
        });
    }
    auto *alignRow = new QHBoxLayout;
    auto *alignGroup = new QButtonGroup(this);
    for (const int i : {0, 2, 1}) { // shown left, centre, right
        rbnAlignment[size_t(i)] = make<QToolButton>(Frame1_0, indexed("rbnAlignment", i));
        rbnAlignment[size_t(i)]->setCheckable(true);
        rbnAlignment[size_t(i)]->setIcon(alignmentIcon(i));
        alignGroup->addButton(rbnAlignment[size_t(i)], i);
        alignRow->addWidget(rbnAlignment[size_t(i)]);
        connect(rbnAlignment[size_t(i)], &QToolButton::clicked, this, [this, i] {
            kv::RunTraced({u"LAYOUT", u"+rbnAlignment_Click"}, [&] {
                if (m_active)
                    m_active->setAlignment(i);
            });
        });
    }
    alignRow->addStretch();
    options->addLayout(alignRow);
    optionsRow->addWidget(Frame1_0);

    // Displacement exists in the item dialog alone. In the media dialog these controls stay null,
    // which is why the methods shared by both kinds test txtDisplacement first.
    if (m_kind == Kind::Item) {
        Frame1_1 = make<QGroupBox>(picMain, indexed("Frame1", 1));
        Frame1_1->setTitle(kv::LoadResText(2442));
        auto *image = new QVBoxLayout(Frame1_1);
        chkDevice1 = make<QCheckBox>(Frame1_1, QStringLiteral("chkDevice(1)"));
        chkDevice1->setText(kv::LoadResText(2443));
        image->addWidget(chkDevice1);
        auto *gap = new QHBoxLayout;
        lblDisplacement = make<QLabel>(Frame1_1, QStringLiteral("lblDisplacement"));
        lblDisplacement->setText(kv::LoadResText(2444));
        gap->addWidget(lblDisplacement);
        txtDisplacement = make<QLineEdit>(Frame1_1, QStringLiteral("txtDisplacement"));
        txtDisplacement->setText(QStringLiteral("0"));
        txtDisplacement->setAlignment(Qt::AlignCenter);
        txtDisplacement->setFixedWidth(40);
        txtDisplacement->installEventFilter(this);
        gap->addWidget(txtDisplacement);
        auto *steps = new QVBoxLayout;
        steps->setSpacing(0);
        for (int i = 0; i < 2; ++i) {
            UpDown1[size_t(i)] = make<QToolButton>(Frame1_1, indexed("UpDown1", i));
            UpDown1[size_t(i)]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
            UpDown1[size_t(i)]->setFixedSize(16, 11);
            steps->addWidget(UpDown1[size_t(i)]);
            connect(UpDown1[size_t(i)], &QToolButton::clicked, this, [this, i] {
                kv::RunTraced({u"LAYOUT", u"+UpDown1_Change"}, [&] {
                    // Steps from the number in the box and stops at the limits: 3 goes up to 4,
                    // while at the maximum the text stays the same and no change is signalled.
                    const int now = vb::CInt(labellines::displacementNumber(txtDisplacement->text()));
                    const int next = std::clamp(now + (i == 0 ? 1 : -1), -labellines::kMaxDisplacement,
                                                labellines::kMaxDisplacement);
                    // Setting the text sends textChanged, and that handler moves the labels;
                    // nothing more is needed here.
                    setDisplacementText(QString::number(next));
                });
            });
        }
        gap->addLayout(steps);
        gap->addStretch();
        image->addLayout(gap);
        connect(txtDisplacement, &QLineEdit::textChanged, this, [this] {
            kv::RunTraced({u"LAYOUT", u"+txtDisplacement_Change"}, [&] { txtDisplacement_Change(); });
        });
        optionsRow->addWidget(Frame1_1);
    }

    auto *colours = new QHBoxLayout;
    outer->addLayout(colours);
    auto *swatchColumn = new QVBoxLayout;
    colours->addLayout(swatchColumn);
    Frame2_0 = new ColorSwatches(kv::LoadResText(2445), QStringLiteral("Frame2(0)"),
                                 QStringLiteral("picTxtColor"), QStringLiteral("shpTxtColor"), picMain);
    Frame2_1 = new ColorSwatches(kv::LoadResText(2446), QStringLiteral("Frame2(1)"),
                                 QStringLiteral("picBackColor"), QStringLiteral("shpBackColor"), picMain);
    swatchColumn->addWidget(Frame2_0);
    swatchColumn->addWidget(Frame2_1);
    Frame2_0->onPress = [this](int i) {
        if (m_active)
            m_active->setForeColor(standardColor(i));
    };
    Frame2_1->onPress = [this](int i) {
        if (m_active)
            m_active->setBackColor(standardColor(i));
    };
    auto *fontAndButtons = new QVBoxLayout;
    colours->addLayout(fontAndButtons);
    Frame2_2 = make<QGroupBox>(picMain, indexed("Frame2", 2));
    Frame2_2->setTitle(kv::LoadResText(2447));
    auto *font = new QGridLayout(Frame2_2);
    for (int i = 0; i < 2; ++i) {
        lblFont[size_t(i)] = make<QLabel>(Frame2_2, indexed("lblFont", i));
        lblFont[size_t(i)]->setTextFormat(Qt::PlainText);
        lblFont[size_t(i)]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        lblFont[size_t(i)]->setMinimumWidth(i == 0 ? 150 : 40);
        lblFont[size_t(i)]->installEventFilter(this);
    }
    cmdSetFont = make<QPushButton>(Frame2_2, QStringLiteral("cmdSetFont"));
    cmdSetFont->setText(kv::LoadResText(2448));
    cmdSetFont->setAutoDefault(false);
    cmdSetFont->setFixedWidth(32);
    font->addWidget(lblFont[0], 0, 0, 1, 2);
    font->addWidget(lblFont[1], 1, 0);
    font->addWidget(cmdSetFont, 1, 1);
    connect(cmdSetFont, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"LAYOUT", u"+cmdSetFont_Click"}, [&] { cmdSetFont_Click(); });
    });
    fontAndButtons->addWidget(Frame2_2);
    auto *buttons = new QHBoxLayout;
    const int buttonTexts[3] = {2449, 2450, 2451};
    for (int i = 0; i < 3; ++i) {
        Command2[size_t(i)] = make<QPushButton>(picMain, indexed("Command2", i));
        Command2[size_t(i)]->setText(kv::LoadResText(buttonTexts[i]));
        buttons->addWidget(Command2[size_t(i)]);
    }
    // Enter presses this button. The push buttons made earlier on this panel turn autoDefault off,
    // as they would otherwise take over Enter while focused.
    Command2[0]->setDefault(true);
    fontAndButtons->addStretch();
    fontAndButtons->addLayout(buttons);
}

void LabelLayoutBody::connectPreview() {
    using controls::ControlArrayBase;
    // Coordinates come in twips relative to the label that was pressed, which is what the three
    // handlers expect.
    connect(&preview.lblLocked, &ControlArrayBase::MouseDown, this,
            [this](int i, int b, int, float x, float y) {
                kv::RunTraced({u"LAYOUT", u"+lblLocked_MouseDown"}, [&] { labelMouseDown(i, b, x, y); });
            });
    connect(&preview.lblLocked, &ControlArrayBase::MouseMove, this,
            [this](int i, int, int, float x, float y) {
                kv::RunTraced({u"LAYOUT", u"+lblLocked_MouseMove"}, [&] { labelMouseMove(i, x, y); });
            });
    connect(&preview.lblLocked, &ControlArrayBase::MouseUp, this, [this](int i, int, int, float x, float y) {
        kv::RunTraced({u"LAYOUT", u"+lblLocked_MouseUp"}, [&] { labelMouseUp(i, x, y); });
    });
    // The first press of the double click has already made the label active through
    // labelMouseDown.
    connect(&preview.lblLocked, &ControlArrayBase::DblClick, this, [this](int) {
        kv::RunTraced({u"LAYOUT", u"+lblLocked_DblClick"}, [&] {
            if (m_active)
                openContents();
        });
    });
    connect(preview.Picture1, &controls::Control::MouseDown, this, [this](int, int, float, float) {
        // The media dialog keeps its label active: its only label is seldom let go.
        if (m_kind == Kind::Item)
            kv::RunTraced({u"LAYOUT", u"+Picture1_MouseDown"}, [&] { ActiveLabel(nullptr); });
    });
}

void LabelLayoutBody::showPanel(QWidget *panel) {
    m_panels->setCurrentWidget(panel);
}

// The Beep hook, when set, replaces the application's sound.
void LabelLayoutBody::beep() {
    if (Beep)
        Beep();
    else
        QApplication::beep();
}

// --- the active label ---

void LabelLayoutBody::enableLabelSettings(bool on) {
    // Buttons that this kind of dialog lacks are null and skipped.
    for (QPushButton *button : {Command1[1], Command1[2]})
        if (button)
            button->setEnabled(on);
    Frame2_0->setEnabled(on);
    Frame2_2->setEnabled(on);
    for (QCheckBox *box : chkLabel)
        box->setEnabled(on);
    for (QToolButton *button : rbnAlignment)
        button->setEnabled(on);
    Frame1_0->setEnabled(on);
    // With no label active the font boxes are emptied; ActiveLabel fills them again after
    // switching the settings on.
    if (!on)
        for (QLabel *box : lblFont)
            box->clear();
    for (QLabel *box : lblFont)
        box->setEnabled(on);
    Frame2_0->setMarkerVisible(on);
    preview.shpCurrentLabel->setVisible(on);
    // Reads the background box, so ActiveLabel has to set the box for the new label before it
    // calls this method.
    const bool back = on && chkLabel[1]->isChecked();
    Frame2_1->setMarkerVisible(back);
    Frame2_1->setEnabled(back);
    cmdSetFont->setEnabled(on);
}

void LabelLayoutBody::SyncColors(vb::Long foreColor, vb::Long backColor) {
    Frame2_0->SyncColor(foreColor);
    Frame2_1->SyncColor(backColor);
}

// Starts with black text on a white background shown in the swatches and no label active.
void LabelLayoutBody::startSettings() {
    SyncColors(0, 0xFFFFFF);
    ActiveLabel(nullptr);
}

// Also called with the label that is already active, to bring the controls and the frame up to
// date after it has changed. Null switches the settings off and leaves the check boxes and colours
// as they were.
void LabelLayoutBody::ActiveLabel(cLabel *label) {
    m_active = label;
    if (!label) {
        enableLabelSettings(false);
        return;
    }
    // Must precede enableLabelSettings(true), which looks at the background box to decide whether
    // the background swatches are on.
    chkLabel[0]->setChecked(label->BorderStyle() == 1);
    chkLabel[1]->setChecked(label->BackStyle() == 1);
    enableLabelSettings(true);
    if (txtDisplacement)
        txtDisplacement->setEnabled(true);
    SyncColors(label->ForeColor(), label->BackColor());
    // The group is exclusive and ignores an attempt to uncheck its checked button; checking the
    // matching button is what releases the old one.
    for (int i = 0; i < 3; ++i)
        rbnAlignment[size_t(i)]->setChecked(label->Alignment() == i);
    // The frame is drawn around the label's present geometry, so a label that moves or changes
    // size needs this again.
    preview.Reframe(label->Control(), true);
    lblFont[0]->setText(fontCaption(label->FontName(), label->FontBold(), label->FontItalic()));
    lblFont[1]->setText(QString::number(double(label->FontSize())));
}

// Allows up to eight labels: with seven the button is still on, and adding the eighth turns it
// off.
void LabelLayoutBody::updateNewLabel() {
    if (Command1[0])
        Command1[0]->setEnabled(preview.Labels.Count() < 8);
}

void LabelLayoutBody::Command1_Click(int Index) {
    switch (Index) {
    case 0: {
        cLabel &label = preview.AddLabel(kv::LoadResText(2439));
        updateNewLabel();
        ActiveLabel(&label);
        label.setFontName(kv::LabelFontName());
        label.setFontSize(vb::Single(preview.newLabelFontSize));
        // The second call is needed because the font was set after the first one, and the font
        // boxes and the frame would otherwise show the state before it.
        ActiveLabel(&label);
        break;
    }
    case 1:
        if (m_active)
            preview.RemoveLabel(*m_active);
        // Comes right after the removal so that m_active does not keep pointing at the removed
        // label. The count is taken afterwards, which lets the add button come back on.
        ActiveLabel(nullptr);
        updateNewLabel();
        break;
    case 2:
        if (m_active)
            openContents();
        break;
    }
}

// Removes the labels first, then lets go of the active one, and returns to the main panel in case
// a contents panel was open for it.
void LabelLayoutBody::emptyPreview() {
    preview.removeAll();
    ActiveLabel(nullptr);
    showPanel(picMain);
}

// --- dragging and dropping labels ---

void LabelLayoutBody::labelMouseDown(int Index, int Button, float X, float Y) {
    cLabel *label = preview.labelOfControl(Index);
    if (!label || Button != controls::vbLeftButton)
        return;
    ActiveLabel(label);
    // Remembers where inside the label it was grabbed. The press is only pending until
    // labelMouseMove sees enough movement, so a plain click selects without moving.
    m_grab = QPointF(X, Y);
    m_pendingDrag = true;
    m_dragging = false;
}

void LabelLayoutBody::labelMouseMove(int Index, float X, float Y) {
    cLabel *label = preview.labelOfControl(Index);
    if (!label)
        return;
    // The threshold is three pixels turned into twips. At 15 twips a pixel that is 45, so a move
    // of 45 is still a click and 46 starts the drag.
    const double limitX = kDragStartPixels * win::TwipsPerPixelX();
    const double limitY = kDragStartPixels * win::TwipsPerPixelY();
    if (m_pendingDrag && (std::abs(X - m_grab.x()) > limitX || std::abs(Y - m_grab.y()) > limitY)) {
        m_pendingDrag = false;
        m_dragging = true;
    }
    if (m_dragging) {
        const QRectF r = label->Control()->geometry();
        // The label stays put and an outline follows the pointer. With the label at 100, grabbed
        // at 20 and the pointer now at 170, the outline stands at 100 + 170 - 20 = 250.
        preview.shpDrag->Move(r.left() + X - m_grab.x(), r.top() + Y - m_grab.y(), r.width(), r.height());
        preview.shpDrag->setVisible(true);
    }
}

void LabelLayoutBody::labelMouseUp(int Index, float X, float Y) {
    // The pending press and the outline are cleared before any of the early returns, so nothing is
    // left over for the next press.
    m_pendingDrag = false;
    preview.shpDrag->setVisible(false);
    if (!m_dragging)
        return;
    m_dragging = false;
    cLabel *label = preview.labelOfControl(Index);
    if (!label)
        return;
    // Turns the point from label coordinates into preview coordinates, which works because the
    // label has not moved during the drag.
    const QPointF drop(label->Left() + X, label->Top() + Y);
    // Only a drop inside the preview moves the label; the media dialog's label point takes
    // no drops.
    if (drop.x() < 0 || drop.y() < 0 || drop.x() >= LabelPreview::kWidth || drop.y() >= LabelPreview::kHeight)
        return;
    if (preview.imgDummy && preview.imgDummy->geometry().contains(drop))
        return;
    Picture1_DragDrop(*label, drop, m_grab);
}

// Places the label where its outline stood, then settles the case of two labels at one position by
// merging them or sending the dropped one back.
void LabelLayoutBody::Picture1_DragDrop(cLabel &label, QPointF dropPoint, QPointF grab) {
    const vb::Integer before = label.Position();
    // Taking off the grab point keeps the same spot of the label under the pointer: a drop at 270
    // with a grab at 20 puts the left edge at 250.
    label.Control()->Move(dropPoint.x() - grab.x(), dropPoint.y() - grab.y());
    // A label at position -1 stays exactly where it was dropped. Others are snapped to the
    // position worked out from their rectangle and the owner's.
    if (before != -1)
        label.setPosition(
            labellines::SnapToPosition(label.Control()->geometry(), preview.ownerControl().geometry()));
    ActiveLabel(&label);
    for (cLabel *other : preview.labels()) {
        if (other == &label || other->Position() != label.Position())
            continue;
        if (kv::MsgBox(kv::LoadResText(2429), kv::vbYesNo | kv::vbQuestion) == kv::vbYes) {
            // The label that was there first keeps its lines at the front; those of the dropped
            // one follow after %N.
            other->setContentString(other->ContentString() + QStringLiteral("%N") + label.ContentString());
            preview.RemoveLabel(label);
            updateNewLabel();
            ActiveLabel(other);
            // The dropped label has been removed and must not be used again, so the loop cannot go
            // on.
            return;
        }
        // Refusing the merge undoes the move by restoring the position held before the drop.
        label.setPosition(before);
        label.MoveIntoPosition();
        ActiveLabel(&label);
    }
}

// --- displacement ---

void LabelLayoutBody::setDisplacementText(const QString &text) {
    if (txtDisplacement)
        txtDisplacement->setText(text);
}

// Runs at each change of the text, whether typed or set by code. A number that displacementPixels
// refuses leaves the labels as they are and is dealt with when the box loses focus, so the user is
// not interrupted while typing.
void LabelLayoutBody::txtDisplacement_Change() {
    const std::optional<vb::Integer> pixels =
        labellines::displacementPixels(labellines::displacementNumber(txtDisplacement->text()));
    // The displacement applies to all labels of the preview, not just the active one, and each is
    // placed anew.
    if (pixels)
        for (cLabel *label : preview.labels()) {
            label->setDisplacement(*pixels);
            label->MoveIntoPosition();
        }
    // The active label may have moved, so its frame is drawn again.
    if (m_active)
        ActiveLabel(m_active);
}

// A refused number is replaced by the limit on its side: -20 when below zero, otherwise 20.
// Setting the text sends textChanged, so the labels take on the corrected value too.
void LabelLayoutBody::txtDisplacement_LostFocus() {
    const double value = labellines::displacementNumber(txtDisplacement->text());
    if (!labellines::displacementPixels(value)) {
        beep();
        kv::MsgBox(kv::LoadResText(2432), kv::vbOKOnly);
        setDisplacementText(value < 0 ? QStringLiteral("-20") : QStringLiteral("20"));
    } else {
        // Writes the accepted number back in its shortest form, so 5.0 becomes "5".
        setDisplacementText(QString::number(value));
    }
}

// --- font ---

void LabelLayoutBody::cmdSetFont_Click() {
    if (!m_active)
        return;
    QFont preset(m_active->FontName());
    // Qt accepts only sizes above zero here; otherwise the preset keeps its default size.
    if (const double size = double(m_active->FontSize()); size > 0)
        preset.setPointSizeF(size);
    preset.setBold(m_active->FontBold());
    preset.setItalic(m_active->FontItalic());
    // With no chooser set, or when the choice is cancelled, the label keeps its font.
    const std::optional<QFont> chosen = chooseFont ? chooseFont(window(), preset) : std::nullopt;
    if (!chosen)
        return;
    lblFont[0]->setText(fontCaption(chosen->family(), chosen->bold(), chosen->italic()));
    lblFont[1]->setText(QString::number(chosen->pointSizeF()));
    m_active->setFontName(chosen->family());
    m_active->setFontSize(vb::Single(chosen->pointSizeF()));
    m_active->setFontItalic(chosen->italic());
    m_active->setFontBold(chosen->bold());
    // A new font can change the label's size, so it is placed again first and the frame is then
    // fitted to the result.
    m_active->MoveIntoPosition();
    ActiveLabel(m_active);
}

// Collects the events of the child widgets that need more than their signals give. buildMain
// installs this filter before buildContents makes the lists, hence the null tests on them.
bool LabelLayoutBody::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtDisplacement && event->type() == QEvent::FocusOut) {
        kv::RunTraced({u"LAYOUT", u"+txtDisplacement_LostFocus"}, [&] { txtDisplacement_LostFocus(); });
        // The event goes on to the box, which still has to handle losing the focus itself.
        return false;
    }
    if ((watched == lblFont[0] || watched == lblFont[1]) && event->type() == QEvent::MouseButtonDblClick) {
        kv::RunTraced({u"LAYOUT", u"+lblFont_DblClick"}, [&] { cmdSetFont_Click(); });
        return true;
    }
    for (int i = 0; i < 4; ++i)
        if (watched == imgMove[size_t(i)])
            return arrowEvent(i, event);
    if (lstAvailable && watched == lstAvailable->viewport())
        return listEvent(lstAvailable, event);
    if (lstSelected && watched == lstSelected->viewport())
        return listEvent(lstSelected, event);
    return QWidget::eventFilter(watched, event);
}

} // namespace kvdesign
