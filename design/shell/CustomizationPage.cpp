// CustomizationPage.cpp - the Customization tab over CustomMenuEntries.
#include "design/shell/CustomizationPage.h"

#include "design/shell/NamedControls.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/common/Log.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace kvdesign {

namespace {

// Builds the tab's controls and carries edits between them, one CustomMenuEditor per menu and the
// program settings. populate reads the settings into fresh editors and fills the controls; until
// then the menu handlers find no editor and do nothing. Clicks and typing go to the editor first,
// and refill then writes its texts back into both lists of the pair. m_guard is set while the page
// changes the combos itself, so that their signals are not taken for edits. The settings stay
// untouched until apply, which packs each menu and stores it.
constexpr int kFieldNames = 560; // "Device Identifier" .. 580 "User Field 10"
constexpr int kNameLength = 40;
// The order fixes the menu numbers used throughout the page: 0 Tools, 1 Device, 2 Help. m_pairs,
// Command2, the frames table and the index given to m_chooseProgram follow the same order.
constexpr CustomMenuKind kKinds[] = {CustomMenuKind::Tools, CustomMenuKind::Device, CustomMenuKind::Help};

QComboBox *editableCombo(QWidget *parent, const char *name) {
    auto *combo = named<QComboBox>(parent, QString::fromLatin1(name));
    combo->setEditable(true);
    // Return in the edit field must not add an item: a list index is also an entry's index in the
    // editor, and an extra item would break that match.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(24);
    return combo;
}

QLabel *caption(QWidget *parent, const char *name, int text) {
    auto *label = named<QLabel>(parent, QString::fromLatin1(name));
    label->setText(kv::GetResString(text));
    return label;
}

} // namespace

CustomizationPage::CustomizationPage(std::function<void()> edited,
                                     std::function<QString(int, const QString &)> chooseProgram,
                                     QWidget *parent)
    : QWidget(parent), m_edited(std::move(edited)), m_chooseProgram(std::move(chooseProgram)) {
    setObjectName(QStringLiteral("CustomizationPage"));
    // One row per menu. box points at the page's own member, so the loop below sets Frame4,
    // SSFrame6 and SSFrame11 as it creates the group boxes.
    struct Frame {
        QGroupBox **box;
        const char *name;
        int title;
        const char *captionCombo, *programCombo;
        int captionText, programText, browseText;
    };
    const Frame frames[] = {
        {&Frame4, "Frame4", 3716, "cbToolMenuCaption", "cbToolMenuProgram", 3719, 3718, 3717},
        {&SSFrame6, "SSFrame6", 3119, "cbDeviceMenuCaption", "cbDeviceMenuProgram", 3123, 3121, 3120},
        {&SSFrame11, "SSFrame11", 3127, "cbHelpMenuCaption", "cbHelpMenuProgram", 3130, 3129, 3128},
    };
    auto *menus = new QVBoxLayout;
    for (int m = 0; m < 3; ++m) {
        const Frame &f = frames[m];
        *f.box = named<QGroupBox>(this, QString::fromLatin1(f.name));
        (*f.box)->setTitle(kv::GetResString(f.title));
        auto *grid = new QGridLayout(*f.box);
        Pair &pair = m_pairs[std::size_t(m)];
        pair.caption = editableCombo(*f.box, f.captionCombo);
        pair.program = editableCombo(*f.box, f.programCombo);
        Command2[std::size_t(m)] = named<QPushButton>(*f.box, indexed("Command2", m));
        Command2[std::size_t(m)]->setText(kv::GetResString(f.browseText));
        // In a dialog a push button is auto-default, and Enter pressed in a field could then open
        // the file dialog.
        Command2[std::size_t(m)]->setAutoDefault(false);
        grid->addWidget(caption(*f.box, "lblCaption", f.captionText), 0, 0);
        grid->addWidget(pair.caption, 0, 1, 1, 2);
        grid->addWidget(caption(*f.box, "lblProgram", f.programText), 1, 0);
        grid->addWidget(pair.program, 1, 1);
        grid->addWidget(Command2[std::size_t(m)], 1, 2);
        connect(Command2[std::size_t(m)], &QPushButton::clicked, this, [this, m] {
            kv::RunTraced({u"PREFERS", u"+Command2_Click"}, [&] { Command2_Click(m); });
        });
        menus->addWidget(*f.box);
    }
    cbToolMenuCaption = m_pairs[0].caption;
    cbToolMenuProgram = m_pairs[0].program;
    cbDeviceMenuCaption = m_pairs[1].caption;
    cbDeviceMenuProgram = m_pairs[1].program;
    cbHelpMenuCaption = m_pairs[2].caption;
    cbHelpMenuProgram = m_pairs[2].program;
    cbDeviceMenuParameter = named<QComboBox>(SSFrame6, QStringLiteral("cbDeviceMenuParameter"));
    // The cast holds because the loop above gave SSFrame6 a QGridLayout. Its rows 0 and 1 hold
    // caption and program, which leaves row 2 for the parameter.
    static_cast<QGridLayout *>(SSFrame6->layout())->addWidget(caption(SSFrame6, "lblParameter", 3122), 2, 0);
    static_cast<QGridLayout *>(SSFrame6->layout())->addWidget(cbDeviceMenuParameter, 2, 1);
    // Made after the Help menu's boxes, the parameter still comes last in its own frame.
    setTabOrder(Command2[1], cbDeviceMenuParameter);
    setTabOrder(cbDeviceMenuParameter, cbHelpMenuCaption);
    // eventFilter reads the combo pointers of all three pairs, so the filters are installed after
    // the loop above has set every one of them.
    for (int m = 0; m < 3; ++m)
        connectPair(m);
    // activated comes from the user's choice and not from setCurrentIndex, so showParameter can
    // set this combo without its value returning here as an edit. Without a current entry there is
    // nothing to hold the choice, and it is ignored.
    connect(cbDeviceMenuParameter, &QComboBox::activated, this, [this](int index) {
        kv::RunTraced({u"PREFERS", u"+cbDeviceMenuParameter_Click"}, [&] {
            if (m_guard || !m_pairs[1].editor || m_pairs[1].editor->current() < 0)
                return;
            m_pairs[1].editor->chooseParameter(index);
            m_edited();
        });
    });

    SSFrame5 = named<QGroupBox>(this, QStringLiteral("SSFrame5"));
    SSFrame5->setTitle(kv::GetResString(3115));
    auto *levels = new QVBoxLayout(SSFrame5);
    // Button i stands for verbosity i and takes string 3115 + i, so 3116 to 3118. Option1[0] stays
    // null.
    for (int i = 1; i <= 3; ++i) {
        Option1[std::size_t(i)] = named<QRadioButton>(SSFrame5, indexed("Option1", i));
        Option1[std::size_t(i)]->setText(kv::GetResString(3115 + i));
        levels->addWidget(Option1[std::size_t(i)]);
        // clicked is not emitted by setChecked, so populate can select a button without reporting
        // an edit.
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            m_verbosity = i;
            m_edited();
        });
    }
    SSFrame4[2] = named<QGroupBox>(this, indexed("SSFrame4", 2));
    SSFrame4[2]->setTitle(kv::GetResString(3131));
    auto *names = new QVBoxLayout(SSFrame4[2]);
    for (int i = 0; i < 2; ++i) {
        Text1[std::size_t(i)] = named<QLineEdit>(SSFrame4[2], indexed("Text1", i));
        Text1[std::size_t(i)]->setMaxLength(kNameLength);
        names->addWidget(Text1[std::size_t(i)]);
        // textEdited, unlike textChanged, stays silent on setText, so filling in the names in
        // populate is not reported as an edit.
        connect(Text1[std::size_t(i)], &QLineEdit::textEdited, this, [this] { m_edited(); });
    }
    // Kept for its two settings, never shown.
    SSFrame4[4] = named<QGroupBox>(this, indexed("SSFrame4", 4));
    SSFrame4[4]->setTitle(kv::GetResString(3124));
    Text5 = named<QLineEdit>(SSFrame4[4], QStringLiteral("Text5"));
    Check6 = named<QCheckBox>(SSFrame4[4], QStringLiteral("Check6"));
    Check6->setText(kv::GetResString(3125));
    SSFrame4[4]->hide();

    auto *side = new QVBoxLayout;
    side->addWidget(SSFrame5);
    side->addWidget(SSFrame4[2]);
    side->addStretch();
    auto *whole = new QHBoxLayout(this);
    whole->addLayout(menus);
    whole->addLayout(side);
}

void CustomizationPage::connectPair(int menu) {
    Pair &pair = m_pairs[std::size_t(menu)];
    for (QComboBox *combo : {pair.caption, pair.program}) {
        combo->installEventFilter(this);
        // An opening list is noticed by the Show event of its view, which is a separate widget
        // from the combo and needs the filter too.
        combo->view()->installEventFilter(this);
    }
    connect(pair.caption, &QComboBox::activated, this, [this, menu](int index) {
        kv::RunTraced({u"PREFERS", u"+cbMenuCaption_Click"}, [&] { click(menu, true, index); });
    });
    connect(pair.program, &QComboBox::activated, this, [this, menu](int index) {
        kv::RunTraced({u"PREFERS", u"+cbMenuProgram_Click"}, [&] { click(menu, false, index); });
    });
    connect(pair.caption, &QComboBox::editTextChanged, this, [this, menu](const QString &text) {
        Pair &p = m_pairs[std::size_t(menu)];
        if (m_guard || !p.editor)
            return;
        p.editor->typeCaption(text);
        m_edited();
    });
    connect(pair.program, &QComboBox::editTextChanged, this, [this, menu](const QString &text) {
        Pair &p = m_pairs[std::size_t(menu)];
        if (m_guard || !p.editor)
            return;
        p.editor->typeProgram(text);
        m_edited();
    });
}

// Item texts are replaced in place, so the indexes and the current item stay as they are. Changing
// the current item's text also changes the edit field and emits editTextChanged, so callers set
// m_guard first.
void CustomizationPage::refill(Pair &pair) {
    const QStringList captions = pair.editor->captionItems();
    const QStringList programs = pair.editor->programItems();
    for (int i = 0; i < captions.size(); ++i) {
        pair.caption->setItemText(i, captions[i]);
        pair.program->setItemText(i, programs[i]);
    }
}

void CustomizationPage::refresh(Pair &pair, bool reselect) {
    if (m_guard || !pair.editor || pair.editor->current() < 0)
        return;
    m_guard = true;
    refill(pair);
    // With an opening list the selection is left alone. After a loss of focus both combos return
    // to the editor's current entry, so that caption and program show the same one.
    if (reselect) {
        pair.caption->setCurrentIndex(pair.editor->current());
        pair.program->setCurrentIndex(pair.editor->current());
    }
    m_guard = false;
}

// Opening a combo's own list can take the focus with PopupFocusReason; that case is left to the
// Show branch, as the user has not left the combo. The event is passed on in either case, so the
// combos behave as usual.
bool CustomizationPage::eventFilter(QObject *watched, QEvent *event) {
    for (Pair &pair : m_pairs) {
        for (QComboBox *combo : {pair.caption, pair.program}) {
            if (watched == combo->view() && event->type() == QEvent::Show) {
                kv::RunTraced({u"PREFERS", u"+cbMenu_DropDown"}, [&] { refresh(pair, false); });
            } else if (watched == combo && event->type() == QEvent::FocusOut &&
                       static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
                kv::RunTraced({u"PREFERS", u"+cbMenu_LostFocus"}, [&] { refresh(pair, true); });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomizationPage::click(int menu, bool onCaption, int index) {
    Pair &pair = m_pairs[std::size_t(menu)];
    if (m_guard || !pair.editor || index < 0)
        return;
    m_guard = true;
    if (onCaption)
        pair.editor->clickCaption(index);
    else
        pair.editor->clickProgram(index);
    // The click may have given an unused entry its placeholder as text, so the lists are rewritten
    // before both combos move to the clicked index. Clicking caption 3 thus brings up program 3 as
    // well.
    refill(pair);
    pair.caption->setCurrentIndex(index);
    pair.program->setCurrentIndex(index);
    // The parameter belongs to the Device entry, so it has to follow whenever another entry of
    // that menu becomes current.
    if (menu == 1)
        showParameter();
    m_guard = false;
    m_edited();
}

void CustomizationPage::showParameter() {
    cbDeviceMenuParameter->setCurrentIndex(m_pairs[1].editor->parameterListIndex());
}

void CustomizationPage::populate() {
    const kv::ProgramSettings &s = kv::settings();
    m_guard = true;
    // Only buttons 1 to 3 exist. A stored 0 becomes 1, which keeps the next line from using the
    // null Option1[0].
    m_verbosity = std::clamp(s.errorLogVerbosity, 1, 3);
    Option1[std::size_t(m_verbosity)]->setChecked(true);
    Text1[0]->setText(s.userName);
    Text1[1]->setText(s.organisation);
    cbDeviceMenuParameter->clear();
    for (int i = 0; i < CustomMenuEditor::kNoneIndex; ++i)
        cbDeviceMenuParameter->addItem(kv::GetResString(kFieldNames + i));
    // Added after the 21 field names, this item lands on index 21, which is kNoneIndex.
    cbDeviceMenuParameter->addItem(kv::GetResString(2222));
    for (int m = 0; m < 3; ++m) {
        Pair &pair = m_pairs[std::size_t(m)];
        // A fresh editor discards edits not yet applied and has no current entry until the clicks
        // at the end.
        pair.editor.emplace(ReadCustomMenu(kKinds[m]));
        pair.caption->clear();
        pair.program->clear();
        pair.caption->addItems(pair.editor->captionItems());
        pair.program->addItems(pair.editor->programItems());
    }
    Text5->setText(QString::number(std::max(s.printedMediaFatness, 1)));
    Check6->setChecked(s.PrintLayoutDefaults.UseAlternatePrintMethod);
    // Must be cleared before the clicks below, since click returns at once while it is set. Each
    // of those clicks also calls m_edited, so the owner is told of edits during populate.
    m_guard = false;
    // The first entry of each menu is current, as a click on it makes it.
    for (int m = 0; m < 3; ++m)
        click(m, true, 0);
}

void CustomizationPage::apply() {
    kv::ProgramSettings &s = kv::settings();
    s.errorLogVerbosity = m_verbosity;
    kvcomm::KVSetVerbosityLevel(m_verbosity);
    kv::LogMessage(QStringLiteral("Error log verbosity level has been reset to %1.").arg(m_verbosity));
    // Packing works on a copy: with only entry 2 in use, the settings get it as entry 1, while the
    // page shows it in second place until the next populate.
    for (int m = 0; m < 3; ++m)
        if (m_pairs[std::size_t(m)].editor)
            StoreCustomMenu(kKinds[m], PackCustomMenu(m_pairs[std::size_t(m)].editor->entries()));
    // populate shows at least 1, so a stored 0 comes back as 1; a 14 is brought down to 10.
    s.printedMediaFatness = int(std::nearbyint(std::clamp(double(kv::JValue(Text5->text())), 1.0, 10.0)));
    s.PrintLayoutDefaults.UseAlternatePrintMethod = Check6->isChecked();
    s.userName = Text1[0]->text().left(kNameLength);
    s.organisation = Text1[1]->text().left(kNameLength);
}

void CustomizationPage::Command2_Click(int Index) {
    Pair &pair = m_pairs[std::size_t(Index)];
    if (!pair.editor)
        return;
    const int current = std::max(pair.program->currentIndex(), 0);
    const QString selected = pair.program->itemText(current);
    // A placeholder such as "2:" has two characters and is no path, so the file dialog then gets
    // an empty start file. An empty result means the user cancelled, and the entry stays as it
    // was.
    const QString file = m_chooseProgram(Index, selected.size() > 2 ? selected : QString());
    if (file.isEmpty())
        return;
    m_guard = true;
    // typeProgram writes to the current entry, so the click has to come first to make this one
    // current. The text that the click stores is replaced by the chosen file right after.
    pair.editor->clickProgram(current);
    pair.editor->typeProgram(file);
    refill(pair);
    pair.program->setCurrentIndex(current);
    m_guard = false;
    m_edited();
}

} // namespace kvdesign
