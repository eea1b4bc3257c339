// Chooser.cpp - the target chooser's window over ChooserLogic.
#include "staticedit/Chooser.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/HelpContexts.h"
#include "staticedit/ProgramState.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvstatic {

namespace {
// Builds the window of the chooser and keeps it in step with ChooserLogic, which makes the
// decisions. A handler passes the user's action to m_logic, and showState then copies the
// resulting state back into the controls, so a refused choice disappears from the screen by
// itself. OK first lets m_logic write its result to the ProgramState and closes the dialog only
// when that succeeds. The names in this table match the object names that the constructor gives to
// the buttons.
constexpr kv::Caption kCaptions[] = {
    {"Option1_0", 86},  {"Option1_1", 87},  {"Option1_2", 88},
    {"Command1_0", 89}, {"Command1_1", 90}, {"Command1_2", 91},
};
} // namespace

Chooser::Chooser(ProgramState &program, QWidget *parent) : QDialog(parent), m_logic(program) {
    setObjectName(QStringLiteral("Chooser"));
    setWindowTitle(QStringLiteral("Select a File"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QVBoxLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options->addWidget(Option1[i]);
        // Qt emits clicked for the user's action but not for setChecked, so showState can set the
        // buttons without coming back here. The index is captured by value because the loop
        // variable is gone when the click arrives.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    layout->addWidget(Frame1);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    lblFolder = new QLabel(this);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    // A folder name may contain characters that look like markup, and a label left on automatic
    // detection could render them as rich text.
    lblFolder->setTextFormat(Qt::PlainText);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(Drive1);
    left->addWidget(lblFolder);
    left->addWidget(Dir1);
    lists->addLayout(left);
    lists->addWidget(File1);
    layout->addLayout(lists);
    connect(Drive1, &QComboBox::activated, this, &Chooser::Drive1_Change);
    connect(Dir1, &QListWidget::itemActivated, this, &Chooser::Dir1_Change);
    connect(File1, &QListWidget::itemClicked, this, &Chooser::File1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this, &Chooser::File1_DblClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Push buttons in a dialog are auto-default unless told otherwise, and Return pressed in a
        // list could then also press one of them.
        Command1[i]->setAutoDefault(false);
        buttons->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    layout->addLayout(buttons);
    // Has to follow the creation of all controls, because showState uses every one of them through
    // its pointer.
    Form_Load();
    kv::SetHelpKey(*this, {Command1[2]});
}

void Chooser::Form_Load() {
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kCaptions);
    m_logic.load();
    showState();
    adjustSize();
    // Centring comes after adjustSize, since the position depends on the final size.
    kv::CenterOnScreen(this);
}

void Chooser::showState() {
    for (int i = 0; i < 3; ++i) {
        Option1[i]->setEnabled(m_logic.optionEnabled(i));
        QSignalBlocker block(Option1[i]);
        Option1[i]->setChecked(m_logic.option() == i);
    }
    const bool lists = m_logic.listsVisible();
    Drive1->setVisible(lists);
    lblFolder->setVisible(lists);
    Dir1->setVisible(lists);
    File1->setVisible(lists);
    if (lists) {
        QSignalBlocker block(Drive1);
        Drive1->clear();
        Drive1->addItems(m_logic.drives());
        // Filling an empty combo box selects its first entry, so the real drive is set afterwards.
        // A drive that is not in the list gives -1, which leaves nothing selected.
        Drive1->setCurrentIndex(Drive1->findText(m_logic.drive()));
        lblFolder->setText(m_logic.folder());
        Dir1->clear();
        Dir1->addItems(m_logic.subfolders());
        const QString selected = m_logic.selectedFile();
        File1->clear();
        File1->addItems(m_logic.files());
        const auto found = File1->findItems(selected, Qt::MatchExactly);
        // After a change of drive or folder the selected name is empty, and no row is marked.
        if (!selected.isEmpty() && !found.isEmpty())
            File1->setCurrentItem(found.first());
    }
    Command1[0]->setEnabled(m_logic.okEnabled());
}

void Chooser::Option1_Click(int index) {
    m_logic.selectOption(index);
    showState();
}

void Chooser::Drive1_Change(int index) {
    m_logic.changeDrive(Drive1->itemText(index));
    // The result of changeDrive is not needed here: the combo box is set again from the drive that
    // the logic now holds.
    showState();
}

void Chooser::Dir1_Change(QListWidgetItem *item) {
    if (!item)
        return;
    // The name is copied first because showState clears Dir1, which deletes the item. In
    // /media/usb the entry ".." leads to /media, and "cards" leads to /media/usb/cards.
    const QString name = item->text();
    const QString folder = name == QLatin1String("..") ? QFileInfo(m_logic.folder()).absolutePath()
                                                       : QDir(m_logic.folder()).filePath(name);
    m_logic.changeFolder(folder);
    showState();
}

void Chooser::File1_Click(QListWidgetItem *item) {
    if (!item)
        return;
    m_logic.clickFile(item->text());
    // Only the OK button is refreshed. A full showState would refill File1 and delete the item
    // that was just clicked.
    Command1[0]->setEnabled(m_logic.okEnabled());
}

void Chooser::File1_DblClick(QListWidgetItem *item) {
    File1_Click(item);
    if (m_logic.okEnabled())
        Command1_Click(0);
}

void Chooser::Command1_Click(int index) {
    switch (index) {
    case 0:
        if (!m_logic.okEnabled())
            return;
        {
            // The inner block ends the wait pointer before the dialog closes. When m_logic
            // refuses, the return leaves the dialog open for another choice.
            const kv::WaitPointer busy;
            if (!m_logic.accept())
                return;
        }
        accept();
        break;
    case 1:
        reject();
        break;
    default:
        kv::OpenHelp(kv::Help::StaticFieldEditor, this);
        break;
    }
}

} // namespace kvstatic
