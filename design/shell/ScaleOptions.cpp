// ScaleOptions.cpp - the Scale Options dialog over ScaleOptionsLogic.
#include "design/shell/ScaleOptions.h"

#include "design/shell/MDIForm1.h"
#include "design/shell/NamedControls.h"
#include "foundation/ErrorMessages.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/TraceGuard.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Shows a sheet's scale settings in a modal dialog and keeps their values in m_logic. The
// constructor builds and connects the controls and then loads the state; edits go from a control
// into m_logic, and showState paints the result back while m_painting stops the painted changes
// from counting as edits. The caller presets the dialog, runs it and reads controls and logic
// afterwards, so closing only hides it. The table ties each control's object name to the id of its
// caption.
constexpr kv::Caption kScaleOptionsCaptions[] = {
    {"ScaleOptions", 3436}, {"Frame2(0)", 3425},   {"Label1(0)", 3431},   {"Frame3", 3426},
    {"Option1(0)", 3430},   {"Option1(1)", 3429},  {"Option1(2)", 3428},  {"Option1(3)", 3427},
    {"Frame2(1)", 4038},    {"Frame1(0)", 3417},   {"Option2(0)", 3418},  {"Option2(1)", 3419},
    {"Frame1(1)", 3420},    {"Option3(1)", 3421},  {"Option3(0)", 3422},  {"Label1(3)", 3423},
    {"Label1(2)", 3424},    {"Command1(0)", 3432}, {"Command1(1)", 3433}, {"Command1(2)", 3434},
    {"Command1(3)", 3435},
};

} // namespace

ScaleOptions::ScaleOptions(const QString &scaleLabel, int sheetFudgePercent, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ScaleOptions"));
    setModal(true);
    // All four labels start as children of the dialog; three of them move into their group boxes
    // below, before they join a layout there.
    for (int i = 0; i < 4; ++i)
        Label1[std::size_t(i)] = named<QLabel>(this, indexed("Label1", i));
    Label1[1]->hide(); // no caption of its own

    Frame2[0] = named<QGroupBox>(this, indexed("Frame2", 0));
    Text1 = named<QLineEdit>(Frame2[0], QStringLiteral("Text1"));
    Label1[0]->setParent(Frame2[0]);
    Label1[0]->setBuddy(Text1);
    Frame3 = named<QGroupBox>(Frame2[0], QStringLiteral("Frame3"));
    auto *units = new QGridLayout(Frame3);
    for (int i = 0; i < 4; ++i) {
        Option1[std::size_t(i)] = named<QRadioButton>(Frame3, indexed("Option1", i));
        // Fills column by column: options 0 and 1 stand in the left column, 2 and 3 in the right
        // one.
        units->addWidget(Option1[std::size_t(i)], i % 2, i / 2);
    }
    auto *details = new QGridLayout(Frame2[0]);
    details->addWidget(Label1[0], 0, 0);
    details->addWidget(Text1, 0, 1);
    details->addWidget(Frame3, 1, 0, 1, 2);

    Frame2[1] = named<QGroupBox>(this, indexed("Frame2", 1));
    Frame1[0] = named<QGroupBox>(Frame2[1], indexed("Frame1", 0));
    Frame1[1] = named<QGroupBox>(Frame2[1], indexed("Frame1", 1));
    auto *measure = new QVBoxLayout(Frame1[0]);
    auto *distance = new QVBoxLayout(Frame1[1]);
    for (int i = 0; i < 2; ++i) {
        Option2[std::size_t(i)] = named<QRadioButton>(Frame1[0], indexed("Option2", i));
        measure->addWidget(Option2[std::size_t(i)]);
    }
    // "Using Right Angles" stands above "Point to Point".
    Option3[1] = named<QRadioButton>(Frame1[1], indexed("Option3", 1));
    Option3[0] = named<QRadioButton>(Frame1[1], indexed("Option3", 0));
    distance->addWidget(Option3[1]);
    distance->addWidget(Option3[0]);
    Text2 = named<QLineEdit>(Frame2[1], QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignRight);
    Text2->setMaximumWidth(kv::TwipsToPixelsX(735));
    // Set before the signals are connected, so it reaches no handler; showState replaces it when
    // m_logic holds another text.
    Text2->setText(QStringLiteral("10"));
    Label1[3]->setParent(Frame2[1]);
    Label1[3]->setBuddy(Text2);
    Label1[2]->setParent(Frame2[1]);
    auto *calculation = new QGridLayout(Frame2[1]);
    calculation->addWidget(Frame1[0], 0, 0);
    calculation->addWidget(Frame1[1], 0, 1);
    auto *overestimate = new QHBoxLayout;
    overestimate->addWidget(Label1[3]);
    overestimate->addWidget(Text2);
    overestimate->addWidget(Label1[2]);
    overestimate->addStretch();
    calculation->addLayout(overestimate, 1, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *button = named<QPushButton>(this, indexed("Command1", i));
        // Dialog buttons are auto-default in Qt and would take over the Enter key when focused.
        // With that off, Enter stays with Command1(0), the default set below.
        button->setAutoDefault(false);
        Command1[std::size_t(i)] = button;
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"SCALEOPT", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    Command1[0]->setDefault(true);
    buttons->addStretch();

    auto *fields = new QVBoxLayout;
    fields->addWidget(Frame2[0]);
    fields->addWidget(Frame2[1]);
    auto *whole = new QHBoxLayout(this);
    whole->addLayout(fields);
    whole->addLayout(buttons);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires when showState writes the field, hence the test of m_painting.
    connect(Text1, &QLineEdit::textChanged, this, [this] {
        if (!m_painting)
            kv::RunTraced({u"SCALEOPT", u"+Text1_Change"}, [&] { Text1_Change(); });
    });
    // textEdited fires for the user's typing only, not for setText, so no test is needed.
    connect(Text2, &QLineEdit::textEdited, this, [this] {
        kv::RunTraced({u"SCALEOPT", u"+Text2_Change"}, [&] { Text2_Change(); });
    });
    // clicked is not emitted by setChecked, so painting the unit does not come back here. The
    // button's index is the unit's value, and the focus returns to the length it applies to.
    for (int i = 0; i < 4; ++i)
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            kv::RunTraced({u"SCALEOPT", u"+Option1_Click"}, [&] {
                m_logic.setUnit(ScaleUnit(i));
                Text1->setFocus();
            });
        });
    // One button of the pair is enough: the two exclude each other, so choosing Option2(0) toggles
    // this one off and passes false.
    connect(Option2[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!m_painting)
            kv::RunTraced({u"SCALEOPT", u"+Option2_Click"}, [&] { m_logic.setUsingSegments(on); });
    });
    // Here the button with index 0 carries the true value, the reverse of Option2.
    connect(Option3[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!m_painting)
            kv::RunTraced({u"SCALEOPT", u"+Option3_Click"}, [&] { m_logic.setPointToPoint(on); });
    });
    // Loading comes last because it captions and paints controls that must all exist by then.
    kv::RunTraced({u"SCALEOPT", u"+Form_Load"}, [&] { Form_Load(scaleLabel, sheetFudgePercent); });
    kv::SetHelpKey(*this, {Command1[3]});
}

// The position is saved while the window still exists; its child controls are destroyed only after
// this body.
ScaleOptions::~ScaleOptions() {
    kv::SaveFormPosition(*this);
}

void ScaleOptions::Form_Load(const QString &scaleLabel, int sheetFudgePercent) {
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kScaleOptionsCaptions);
    m_logic.load(scaleLabel, sheetFudgePercent);
    showState();
    // Font, captions and values can all change the size, so it is settled before the dialog is
    // placed.
    adjustSize();
    // Centering is only the fallback for when no position could be restored.
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOverMDI(this);
}

// Meant for the time between construction and exec: it overrides what Form_Load put into m_logic
// and paints once at the end.
void ScaleOptions::preset(bool usingSegments, bool pointToPoint, int fudgePercent) {
    m_logic.setUsingSegments(usingSegments);
    m_logic.setPointToPoint(pointToPoint);
    m_logic.setOverestimate(QString::number(fudgePercent));
    showState();
}

void ScaleOptions::showState() {
    m_painting = true;
    // Writing a field only when its text differs keeps the cursor in place while the user types,
    // since setText moves it to the end.
    if (Text1->text() != m_logic.length())
        Text1->setText(m_logic.length());
    if (Text2->text() != m_logic.overestimate())
        Text2->setText(m_logic.overestimate());
    Option1[std::size_t(m_logic.unit())]->setChecked(true);
    Option2[m_logic.usingSegments() ? 1 : 0]->setChecked(true);
    // Point to point is Option3(0), so the index runs against the flag: true checks 0, false
    // checks 1.
    Option3[m_logic.pointToPoint() ? 0 : 1]->setChecked(true);
    Command1[0]->setEnabled(m_logic.okEnabled());
    m_painting = false;
}

void ScaleOptions::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    kv::RunTraced({u"SCALEOPT", u"+Form_Activate"}, [&] { Form_Activate(); });
}

void ScaleOptions::Form_Activate() {
    m_logic.activate();
    const bool okEnabled = m_logic.okEnabled();
    showState();
    // OK follows the length as it stood before the label replaced it.
    Command1[0]->setEnabled(okEnabled);
}

void ScaleOptions::Text1_Change() {
    // The logic may hold another text than the one typed; showState then corrects the field, and
    // m_painting keeps that from calling this method again.
    m_logic.setLength(Text1->text());
    showState();
}

void ScaleOptions::Text2_Change() {
    m_logic.setOverestimate(Text2->text());
    showState();
}

void ScaleOptions::focusField(ScaleOptionsLogic::Field field) {
    // The message comes first, so the field has its focus and selection when the user returns to
    // the dialog. Callers must not pass Field::None, which would be treated as the overestimate.
    kv::ShowUserError(ScaleOptionsLogic::errorCode(field));
    QLineEdit *edit = field == ScaleOptionsLogic::Field::Length ? Text1 : Text2;
    edit->setFocus();
    edit->selectAll();
}

void ScaleOptions::Command1_Click(int Index) {
    switch (Index) {
    case 0: {
        // ok() names the field that keeps the dialog from closing, or None. The state is painted
        // in both cases, before any message.
        const auto field = m_logic.ok();
        showState();
        if (field != ScaleOptionsLogic::Field::None) {
            focusField(field);
            return;
        }
        accept();
        break;
    }
    case 1:
        m_logic.cancel();
        showState();
        // Calls the base class on purpose: this class's own reject() leads back to this case and
        // would recurse without end.
        QDialog::reject();
        break;
    case 2:
        // Storing the defaults leaves the dialog open, whether or not a field is refused.
        if (const auto field = m_logic.makeDefault(); field != ScaleOptionsLogic::Field::None)
            focusField(field);
        break;
    default:
        kv::OpenHelp(kv::Help::ScaleOptions, this);
        break;
    }
}

// QDialog calls this for the Escape key too, so Escape, the close box and the Cancel button all
// pass through m_logic.cancel() before the dialog hides.
void ScaleOptions::reject() {
    kv::RunTraced({u"SCALEOPT", u"+Command1_Click"}, [&] { Command1_Click(1); });
}

void ScaleOptions::closeEvent(QCloseEvent *event) {
    // The close box cancels and hides; the caller still reads the (empty) answer.
    event->ignore();
    reject();
}

// The sheet's scale dialog: preset, shown modally, read and destroyed. An empty length
// field is a cancel.
ScaleChoice MDIForm1::ScaleOptions(const ScalePreset &preset) {
    // The name is qualified because, inside this method, ScaleOptions alone means the method
    // itself.
    kvdesign::ScaleOptions dialog(preset.scaleLabel, preset.fudgePercent, this);
    dialog.preset(preset.usingSegments, preset.pointToPoint, preset.fudgePercent);
    // The result of exec is not used; acceptance is read from the length field, which the cancel
    // path has to leave empty.
    dialog.exec();
    ScaleChoice choice;
    choice.accepted = !dialog.Text1->text().isEmpty();
    // Both answers are indexes of the checked button: segments give Option2 = 1, point to point
    // gives Option3 = 0.
    choice.Option2 = dialog.Option2[1]->isChecked() ? 1 : 0;
    choice.Option3 = dialog.Option3[0]->isChecked() ? 0 : 1;
    // Everything is copied into choice here, because the dialog is a local object and is gone once
    // the method returns.
    choice.ScaleValue = dialog.ScaleValue();
    choice.Text2 = dialog.Text2->text();
    choice.ScaleUnits = dialog.ScaleUnits();
    choice.intScaleUnits = dialog.intScaleUnits();
    return choice;
}

} // namespace kvdesign
