// frmPreferences.cpp - the Options dialog's frame and its Screen Options, File Save and
// User Fields tabs over PreferenceTabs.
#include "design/shell/frmPreferences.h"

#include "design/model/States.h"
#include "design/shell/CustomizationPage.h"
#include "design/shell/FileLocationsPage.h"
#include "design/shell/MediaOptionsPage.h"
#include "design/shell/NamedControls.h"
#include "design/shell/ProgramChooser.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/framework/AutoSaveHandler.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// The values are the page positions in SSTab1 and the indexes into Frame and the three tables
// below, so a new tab needs an entry in each, at the same place.
enum Tab {
    FileLocationsTab,
    ScreenOptionsTab,
    Customization,
    FileSave,
    MediaOptionsTab,
    UserFields,
    TabCount
};

constexpr int kTabCaption[TabCount] = {4011, 4012, 4013, 4014, 4015, 4016};
constexpr int kTabStatus[TabCount] = {3092, 3102, 3103, 3104, 3105, 3106};
constexpr kv::Help kTabHelp[TabCount] = {
    kv::Help::PreferencesFileLocations, kv::Help::PreferencesScreenOptions,
    kv::Help::PreferencesCustomization, kv::Help::PreferencesFileSave,
    kv::Help::PreferencesMediaOptions,  kv::Help::PreferencesUserFields};
// Index of the Apply button in Command1. Its enabled state is tested and set throughout as the
// mark of unapplied edits.
constexpr int kApply = 2;

// The keys are the object names given through named() and indexed(), so renaming a control there
// means changing its key here as well.
constexpr kv::Caption kPreferencesCaptions[] = {
    {"Command1(0)", 3114},    {"Command1(1)", 3113},    {"Command1(2)", 3112},    {"Command1(3)", 3406},
    {"fraScrnOpts(0)", 3150}, {"ssCheck3", 3152},       {"Check1", 4008},         {"fraScrnOpts(1)", 3153},
    {"StartSize(0)", 3158},   {"StartSize(1)", 3157},   {"StartSize(2)", 3156},   {"StartSize(3)", 3155},
    {"StartSize(4)", 3154},   {"fraScrnOpts(2)", 3147}, {"Option2(0)", 3149},     {"Option2(1)", 3148},
    {"fraScrnOpts(3)", 3143}, {"optGridSize(0)", 3146}, {"optGridSize(1)", 3145}, {"optGridSize(2)", 3144},
    {"SSFrame2(0)", 3137},    {"lblAutoSave", 3139},    {"lblMinutes", 3140},     {"lblNoAutoSave", 3138},
    {"SSFrame1", 3159},       {"Label3(0)", 3160},      {"Label3(1)", 3161},      {"Label3(2)", 3162},
    {"Label3(3)", 3163},      {"Label3(4)", 3164},      {"Label3(5)", 3165},      {"Label3(6)", 3166},
    {"Label3(7)", 3167},      {"Label3(8)", 3168},      {"Label3(9)", 3169},      {"Frame5", 4005},
    {"Check2(0)", 4006},      {"Check2(1)", 4007},
};

} // namespace

// The build order matters. The pages come first, then the buttons, then the tab signal, and
// Form_Load() last. The edit callbacks handed to the pages use Command1, which stays null until
// the buttons are made, so nothing may report an edit before that.
frmPreferences::frmPreferences(Shell shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_shell(std::move(shell)) {
    setObjectName(QStringLiteral("frmPreferences"));
    setModal(true);
    SSTab1 = named<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1->setUsesScrollButtons(false); // all six tabs in sight
    for (int i = 0; i < TabCount; ++i) {
        Frame[std::size_t(i)] = named<QWidget>(SSTab1, indexed("Frame", i));
        // The tabs start without text; Form_Load() sets their captions from the resources.
        SSTab1->addTab(Frame[std::size_t(i)], QString());
    }
    fileLocations = new FileLocationsPage([this] { edited(); }, Frame[FileLocationsTab]);
    (new QVBoxLayout(Frame[FileLocationsTab]))->addWidget(fileLocations);
    // The page works on the program's palette when there is one, otherwise on the dialog's own
    // m_unsharedPalette, which lives as long as the dialog.
    mediaOptions = new MediaOptionsPage(
        m_shell.mediaPalette ? *m_shell.mediaPalette : m_unsharedPalette,
        {m_shell.currentMedia, m_shell.updateMediaSamples}, [this] { edited(); }, Frame[MediaOptionsTab]);
    (new QVBoxLayout(Frame[MediaOptionsTab]))->addWidget(mediaOptions);
    buildScreenOptions();
    buildFileSave();
    buildUserFields();
    customization = new CustomizationPage([this] { edited(); },
                                          [this](int menu, const QString &start) {
                                              // The menu number picks the chooser's title, so it
                                              // must be 0, 1 or 2.
                                              static constexpr int kTitles[] = {3713, 3088, 3089};
                                              return ChooseProgram(this, kv::GetResString(kTitles[menu]),
                                                                   kv::settings().executablesFolder, start);
                                          },
                                          Frame[Customization]);
    (new QVBoxLayout(Frame[Customization]))->addWidget(customization);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 4; ++i) {
        auto *button = named<QPushButton>(this, indexed("Command1", i));
        button->setAutoDefault(false);
        Command1[std::size_t(i)] = button;
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"PREFERS", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    Command1[0]->setDefault(true);
    auto *column = new QVBoxLayout(this);
    column->addWidget(SSTab1);
    column->addLayout(buttons);
    // Ties the dialog to its layout's preferred size, so the user can't resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now because adding the first tab already emits currentChanged, and
    // SSTab1_Click() needs the finished pages and buttons. The signal carries the new index;
    // m_currentTab still holds the tab being left, which is the one to apply.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) {
        kv::RunTraced({u"PREFERS", u"+SSTab1_Click"}, [&] { SSTab1_Click(m_currentTab); });
    });
    kv::RunTraced({u"PREFERS", u"+Form_Load"}, [&] { Form_Load(); });
    kv::SetHelpKey(*this, {Command1[3]});
}

frmPreferences::~frmPreferences() = default;

void frmPreferences::buildScreenOptions() {
    QWidget *page = Frame[ScreenOptionsTab];
    for (int i = 0; i < 4; ++i)
        fraScrnOpts[std::size_t(i)] = named<QGroupBox>(page, indexed("fraScrnOpts", i));
    auto *general = new QVBoxLayout(fraScrnOpts[0]);
    ssCheck3 = named<QCheckBox>(fraScrnOpts[0], QStringLiteral("ssCheck3"));
    Check1 = named<QCheckBox>(fraScrnOpts[0], QStringLiteral("Check1"));
    general->addWidget(ssCheck3);
    general->addWidget(Check1);
    auto *sizes = new QVBoxLayout(fraScrnOpts[1]);
    for (int i = 0; i < 5; ++i) {
        StartSize[std::size_t(i)] = named<QRadioButton>(fraScrnOpts[1], indexed("StartSize", i));
        sizes->addWidget(StartSize[std::size_t(i)]);
        // clicked comes from the user only, not from setChecked(), so filling the page neither
        // changes m_screen through here nor marks an edit.
        connect(StartSize[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            m_screen.startSize = i;
            edited();
        });
    }
    auto *orientation = new QVBoxLayout(fraScrnOpts[2]);
    for (int i = 0; i < 2; ++i) {
        Option2[std::size_t(i)] = named<QRadioButton>(fraScrnOpts[2], indexed("Option2", i));
        orientation->addWidget(Option2[std::size_t(i)]);
    }
    Option2[0]->setChecked(true);
    auto *grid = new QGridLayout(fraScrnOpts[3]);
    for (int i = 0; i < 3; ++i) {
        optGridSize[std::size_t(i)] = named<QRadioButton>(fraScrnOpts[3], indexed("optGridSize", i));
        grid->addWidget(optGridSize[std::size_t(i)], i, 0);
        // toggled also fires when populate() checks an option, and that is how the sample grid
        // gets drawn on loading. The test for on skips the button that is being switched off.
        connect(optGridSize[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                kv::RunTraced({u"PREFERS", u"+optGridSize_Click"}, [&] { optGridSize_Click(i); });
        });
    }
    picSampleGrid = named<QLabel>(fraScrnOpts[3], QStringLiteral("picSampleGrid"));
    picSampleGrid->setFixedSize(kv::TwipsSize(1500, 900));
    picSampleGrid->setFrameShape(QFrame::Panel);
    picSampleGrid->setFrameShadow(QFrame::Sunken);
    // The sample stands in the second column across all three option rows.
    grid->addWidget(picSampleGrid, 0, 1, 3, 1);
    // This choice goes into m_screen at once, while Check1 is only read when UpdateTab() applies
    // the page.
    connect(ssCheck3, &QCheckBox::clicked, this, [this](bool on) {
        m_screen.startWorkorder = on;
        edited();
    });
    connect(Check1, &QCheckBox::clicked, this, [this] { edited(); });

    auto *layout = new QGridLayout(page);
    layout->addWidget(fraScrnOpts[0], 0, 0);
    layout->addWidget(fraScrnOpts[2], 0, 1);
    layout->addWidget(fraScrnOpts[1], 1, 0);
    layout->addWidget(fraScrnOpts[3], 1, 1);
}

void frmPreferences::buildFileSave() {
    QWidget *page = Frame[FileSave];
    SSFrame2 = named<QGroupBox>(page, QStringLiteral("SSFrame2(0)"));
    auto *label = named<QLabel>(SSFrame2, QStringLiteral("lblAutoSave"));
    AutoSaveInput = named<QLineEdit>(SSFrame2, QStringLiteral("AutoSaveInput"));
    AutoSaveInput->setAlignment(Qt::AlignRight);
    // Set before textChanged is connected below; otherwise it would reach edited() while the Apply
    // button doesn't exist yet.
    AutoSaveInput->setText(QStringLiteral("0"));
    AutoSaveInput->setMaximumWidth(kv::TwipsToPixelsX(900));
    UpDown1 = named<QScrollBar>(SSFrame2, QStringLiteral("UpDown1"));
    UpDown1->setRange(0, kvf::kMaxAutoSaveMinutes);
    // A vertical scroll bar has its minimum at the top. Inverted, its upper arrow raises the
    // minutes.
    UpDown1->setInvertedAppearance(true);
    UpDown1->setInvertedControls(true);
    UpDown1->setFixedHeight(AutoSaveInput->sizeHint().height());
    auto *minutes = named<QLabel>(SSFrame2, QStringLiteral("lblMinutes"));
    auto *note = named<QLabel>(SSFrame2, QStringLiteral("lblNoAutoSave"));
    note->setAlignment(Qt::AlignHCenter);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(AutoSaveInput);
    row->addWidget(UpDown1);
    row->addWidget(minutes);
    row->addStretch();
    auto *box = new QVBoxLayout(SSFrame2);
    box->addLayout(row);
    box->addWidget(note);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(SSFrame2);
    layout->addStretch();
    connect(AutoSaveInput, &QLineEdit::textChanged, this, [this] {
        kv::RunTraced({u"PREFERS", u"+AutoSaveInput_Change"}, [&] { AutoSaveInput_Change(); });
    });
    // An arrow step writes the number into the field, whose change handler then sets the bar again
    // with signals blocked. From 10 to 11, the field becomes "11", the bar is already at 11, and
    // the round ends there.
    connect(UpDown1, &QScrollBar::valueChanged, this,
            [this](int value) { AutoSaveInput->setText(QString::number(value)); });
}

void frmPreferences::buildUserFields() {
    QWidget *page = Frame[UserFields];
    SSFrame1 = named<QGroupBox>(page, QStringLiteral("SSFrame1"));
    auto *fields = new QGridLayout(SSFrame1);
    for (int i = 0; i < kv::kUserFieldCount; ++i) {
        Label3[std::size_t(i)] = named<QLabel>(SSFrame1, indexed("Label3", i));
        Text2[std::size_t(i)] = named<QLineEdit>(SSFrame1, indexed("Text2", i));
        Text2[std::size_t(i)]->setMaxLength(kUserFieldTitleLength);
        Label3[std::size_t(i)]->setBuddy(Text2[std::size_t(i)]);
        // Five rows to a column, with a label and a field side by side: field 7 goes to row 2, its
        // label in grid column 2 and its text in column 3.
        fields->addWidget(Label3[std::size_t(i)], i % 5, (i / 5) * 2);
        fields->addWidget(Text2[std::size_t(i)], i % 5, (i / 5) * 2 + 1);
        // textEdited reports typing only, so this flag means the user changed a title. textChanged
        // also fires when populate() fills the fields, which is why SSTab1_Click() disables Apply
        // afterwards.
        connect(Text2[std::size_t(i)], &QLineEdit::textEdited, this, [this] { m_userFieldsEdited = true; });
        connect(Text2[std::size_t(i)], &QLineEdit::textChanged, this, [this] { edited(); });
    }
    Frame5 = named<QGroupBox>(page, QStringLiteral("Frame5"));
    auto *targets = new QHBoxLayout(Frame5);
    // Both boxes start ticked, and populate() leaves them alone, so the user's choice lasts while
    // the dialog exists.
    for (int i = 0; i < 2; ++i) {
        Check2[std::size_t(i)] = named<QCheckBox>(Frame5, indexed("Check2", i));
        Check2[std::size_t(i)]->setChecked(true);
        targets->addWidget(Check2[std::size_t(i)]);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(SSFrame1);
    layout->addWidget(Frame5);
    layout->addStretch();
}

// Sets the working state, which lasts until Form_Activate() resets it on the first show. Captions
// and font come before adjustSize() because they decide the size, and the size comes before
// centring.
void frmPreferences::Form_Load() {
    if (m_shell.setState)
        m_shell.setState(ST_Working);
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kPreferencesCaptions);
    for (int i = 0; i < TabCount; ++i)
        SSTab1->setTabText(i, kv::GetResString(kTabCaption[i]));
    setWindowTitle(kv::GetResString(3108));
    adjustSize();
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOnScreen(this);
    // -1 means that no tab is being left, so the current one is loaded and nothing is applied.
    SSTab1_Click(-1);
}

// Only the first show runs Form_Activate(). Hiding and showing the dialog again keeps what the
// user has entered.
void frmPreferences::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    kv::RunTraced({u"PREFERS", u"+Form_Activate"}, [&] { Form_Activate(); });
}

// Loads the current tab once more now that the dialog is shown, then releases the working state.
// The auto-save field is filled here whichever tab is in front.
void frmPreferences::Form_Activate() {
    showAutoSaveInterval();
    m_screen.startSize = kv::settings().startSheetSize;
    Command1[kApply]->setEnabled(false);
    SSTab1_Click(-1);
    if (m_shell.resetToBaseState)
        m_shell.resetToBaseState();
}

void frmPreferences::edited() {
    Command1[kApply]->setEnabled(true);
}

// Applies the tab being left if it has unapplied edits, then loads the new one. Going from tab 3
// to tab 5 with Apply enabled runs UpdateTab(3), then populate(5). Applying has to come first,
// since loading changes controls and so enables Apply by itself.
void frmPreferences::SSTab1_Click(int PreviousTab) {
    const int current = SSTab1->currentIndex();
    if (PreviousTab >= 0 && current != PreviousTab && Command1[kApply]->isEnabled())
        UpdateTab(PreviousTab);
    m_currentTab = current;
    if (m_shell.status)
        m_shell.status(kv::GetResString(kTabStatus[current]));
    // A VbError while loading is only logged: the tab stays open with whatever was filled so far,
    // and Apply is still disabled below. Other exceptions pass through.
    try {
        populate(current);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error %1 populating preferences tab %2: %3")
                           .arg(e.number())
                           .arg(current)
                           .arg(e.description()));
    }
    // Filling the controls may have called edited(), so the flag is cleared last; from here on it
    // stands for the user's own changes.
    Command1[kApply]->setEnabled(false);
}

void frmPreferences::populate(int tab) {
    switch (tab) {
    case FileLocationsTab:
        fileLocations->populate();
        break;
    case ScreenOptionsTab: {
        // Read afresh on every visit, so clicks that were not applied are dropped. A start size
        // outside 0 to 4 checks no button.
        m_screen = ReadScreenOptions();
        ssCheck3->setChecked(m_screen.startWorkorder);
        if (m_screen.startSize >= 0 && m_screen.startSize < int(StartSize.size()))
            StartSize[std::size_t(m_screen.startSize)]->setChecked(true);
        Check1->setChecked(m_screen.dockTwoPalettes);
        // No option stands for a stored size that is none of the three.
        for (QRadioButton *option : optGridSize)
            option->setAutoExclusive(false);
        for (int i = 0; i < 3; ++i)
            optGridSize[std::size_t(i)]->setChecked(i == m_screen.gridOption);
        for (QRadioButton *option : optGridSize)
            option->setAutoExclusive(true);
        // With no option checked, no toggled signal draws a sample, so the old one is removed by
        // hand.
        if (m_screen.gridOption < 0)
            picSampleGrid->clear();
        break;
    }
    case Customization:
        customization->populate();
        break;
    case MediaOptionsTab:
        mediaOptions->populate();
        break;
    case FileSave:
        showAutoSaveInterval();
        AutoSaveInput->setFocus();
        break;
    case UserFields: {
        const UserFieldTitles titles = ReadUserFieldTitles();
        for (std::size_t i = 0; i < titles.size(); ++i)
            Text2[i]->setText(titles[i]);
        // The titles were just reloaded, so earlier typing no longer counts as an edit.
        m_userFieldsEdited = false;
        Text2[0]->setFocus();
        break;
    }
    default:
        break;
    }
}

// Applies one tab and clears the Apply flag. It doesn't save: Command1_Click() does that for
// Apply, and done() on closing.
void frmPreferences::UpdateTab(int tab) {
    switch (tab) {
    case FileLocationsTab:
        fileLocations->apply();
        break;
    case ScreenOptionsTab: {
        // Starts from m_screen, which already holds the clicked start size and work order choice,
        // and adds the two values read from the controls.
        ScreenOptions chosen = m_screen;
        chosen.dockTwoPalettes = Check1->isChecked();
        chosen.gridOption = optGridSize[0]->isChecked() ? 0 : optGridSize[1]->isChecked() ? 1 : 2;
        ApplyScreenOptions(chosen, m_shell.designs);
        break;
    }
    case Customization:
        customization->apply();
        break;
    case MediaOptionsTab:
        // Without a designs callback the page is given an empty list.
        mediaOptions->apply(m_shell.designs ? m_shell.designs() : QList<cDesignSheet *>{});
        break;
    case FileSave:
        ApplyAutoSaveInterval(AutoSaveInput->text(), m_shell.designs);
        break;
    case UserFields:
        if (m_shell.setState)
            m_shell.setState(ST_Working);
        // Titles are passed on only if the user typed in one. The state is set to working before
        // and reset after in either case.
        if (m_userFieldsEdited) {
            UserFieldTitles titles;
            for (std::size_t i = 0; i < titles.size(); ++i)
                titles[i] = Text2[i]->text();
            ApplyUserFieldTitles(titles, Check2[0]->isChecked(), Check2[1]->isChecked(), m_shell.designs);
        }
        if (m_shell.resetToBaseState)
            m_shell.resetToBaseState();
        break;
    default:
        break;
    }
    Command1[kApply]->setEnabled(false);
}

void frmPreferences::optGridSize_Click(int Index) {
    drawSampleGrid(GridPixels(Index));
    edited();
}

// Puts dots at multiples of step, beginning one step in, so none lies on the left or top edge: a
// step of 20 across 100 pixels gives 20, 40, 60 and 80. The step must be above zero, or the loops
// would not end.
void frmPreferences::drawSampleGrid(int step) {
    QPixmap sample(picSampleGrid->contentsRect().size());
    sample.fill(Qt::white);
    QPainter painter(&sample);
    painter.setPen(Qt::black);
    for (int x = step; x < sample.width(); x += step)
        for (int y = step; y < sample.height(); y += step)
            painter.drawPoint(x, y);
    // The painter must let go of the pixmap before the label takes it.
    painter.end();
    picSampleGrid->setPixmap(sample);
}

// Writes the text back only if the check changed it, because setText() moves the cursor to the
// end. The blocker keeps that correction from calling this handler again.
void frmPreferences::AutoSaveInput_Change() {
    const QString checked = CheckedAutoSaveText(AutoSaveInput->text());
    if (checked != AutoSaveInput->text()) {
        const QSignalBlocker quiet(AutoSaveInput);
        AutoSaveInput->setText(checked);
    }
    followAutoSaveText();
    edited();
}

// The blocker keeps loading from counting as an edit, but it also silences the handler that moves
// the arrows, so followAutoSaveText() is called directly.
void frmPreferences::showAutoSaveInterval() {
    {
        const QSignalBlocker quiet(AutoSaveInput);
        AutoSaveInput->setText(QString::number(kv::settings().autoSaveInterval));
    }
    followAutoSaveText();
}

// The spin arrows step from the interval the field stands for.
void frmPreferences::followAutoSaveText() {
    // Without the blocker, moving the bar would write its number back over the text being typed.
    const QSignalBlocker quiet(UpDown1);
    UpDown1->setValue(AutoSaveMinutes(AutoSaveInput->text()));
}

void frmPreferences::Command1_Click(int Index) {
    switch (Index) {
    case 0:
        // OK runs Apply first if there are edits, then closes. accept() leads to done(), which
        // saves as well.
        if (Command1[kApply]->isEnabled())
            Command1_Click(kApply);
        if (m_shell.status)
            m_shell.status(kv::GetResString(3109));
        accept();
        break;
    // Cancel drops only the unapplied edits of the current tab. Tabs applied when they were left
    // stay applied, and done() saves them.
    case 1:
        reject();
        if (m_shell.status)
            m_shell.status(kv::GetResString(3110));
        break;
    // Handling the current tab is enough, as edits on other tabs were applied when the user left
    // them.
    case kApply:
        UpdateTab(SSTab1->currentIndex());
        kv::SavePreferences();
        if (m_shell.status)
            m_shell.status(kv::GetResString(3109));
        break;
    // The remaining button opens the help topic of the tab in front.
    default:
        kv::OpenHelp(kTabHelp[SSTab1->currentIndex()], this);
        break;
    }
}

// Esc is the Cancel button, status line included.
void frmPreferences::keyPressEvent(QKeyEvent *event) {
    // QDialog would answer Esc by calling reject() itself, without the status message. Returning
    // here keeps it from doing so a second time.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        kv::RunTraced({u"PREFERS", u"+Command1_Click"}, [&] { Command1_Click(1); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// OK, Cancel and Esc all arrive here. m_closed is set before saving, so a repeated call doesn't
// save again, even after a failure. A VbError is logged and the dialog still closes.
void frmPreferences::done(int result) {
    if (!m_closed) {
        m_closed = true;
        try {
            kv::SavePreferences();
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("error saving preferences... %1: %2").arg(e.number()).arg(e.description()));
        }
    }
    QDialog::done(result);
}

} // namespace kvdesign
