// FileLocationsPage.cpp - the File Locations tab over FileLocations.
#include "design/shell/FileLocationsPage.h"

#include "design/shell/NamedControls.h"
#include "foundation/FormKit.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kvdesign {

// The signals are connected last, so the texts set while building do not reach the handlers.
FileLocationsPage::FileLocationsPage(std::function<void()> edited, QWidget *parent)
    : QWidget(parent), m_edited(std::move(edited)) {
    setObjectName(QStringLiteral("FileLocationsPage"));
    SSFrame9 = named<QGroupBox>(this, QStringLiteral("SSFrame9"));
    SSFrame9->setTitle(kv::GetResString(3142));
    List1 = named<QListWidget>(SSFrame9, QStringLiteral("List1"));
    (new QVBoxLayout(SSFrame9))->addWidget(List1);

    DirectoryFrame = named<QGroupBox>(this, QStringLiteral("DirectoryFrame"));
    DirectoryFrame->setTitle(kv::GetResString(3141));
    TemplateDirName = named<QLineEdit>(DirectoryFrame, QStringLiteral("TemplateDirName"));
    // Read-only, so the text changes only through the code, in List1_Click() and showLists().
    TemplateDirName->setReadOnly(true);
    TemplateDirName->setText(QStringLiteral("(none)"));
    TemplateDrive = named<QComboBox>(DirectoryFrame, QStringLiteral("TemplateDrive"));
    TemplateDir = named<QListWidget>(DirectoryFrame, QStringLiteral("TemplateDir"));
    File1 = named<QListWidget>(DirectoryFrame, QStringLiteral("File1"));
    // The files are there to look at, as a help in recognising the folder; none can be picked.
    File1->setSelectionMode(QAbstractItemView::NoSelection);
    Text4 = named<QLineEdit>(DirectoryFrame, QStringLiteral("Text4"));
    Text4->setReadOnly(true);
    Text4->setText(QStringLiteral("*.*"));
    Text3 = named<QLabel>(DirectoryFrame, QStringLiteral("Text3"));
    Text3->setText(kv::GetResString(4010));
    Text3->setStyleSheet(QStringLiteral("color: red; background: white;"));
    Text3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text3->setMargin(4);
    Text3->hide();
    for (QWidget *list : {static_cast<QWidget *>(TemplateDir), static_cast<QWidget *>(File1)})
        list->setMinimumSize(kv::TwipsSize(2200, 2000));

    auto *grid = new QGridLayout(DirectoryFrame);
    grid->addWidget(TemplateDirName, 0, 0, 1, 2);
    grid->addWidget(TemplateDir, 1, 0);
    grid->addWidget(File1, 1, 1);
    grid->addWidget(Text3, 1, 1); // over the file list while it is empty
    grid->addWidget(TemplateDrive, 2, 0);
    grid->addWidget(Text4, 2, 1);
    // Drives and folders are of no use until an entry is picked; List1_Click() enables the frame.
    DirectoryFrame->setEnabled(false);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(SSFrame9);
    layout->addWidget(DirectoryFrame, 1);

    // A pick by key counts as much as a pick by mouse.
    connect(List1, &QListWidget::currentRowChanged, this, [this] {
        kv::RunTraced({u"PREFERS", u"+List1_Click"}, [this] { List1_Click(); });
    });
    // textActivated comes only from a choice by the user, so setCurrentText() in showLists() does
    // not lead back here.
    connect(TemplateDrive, &QComboBox::textActivated, this, [this](const QString &drive) {
        kv::RunTraced({u"PREFERS", u"+TemplateDrive_Change"}, [&] { TemplateDrive_Change(drive); });
    });
    // text() returns a copy, which matters because showLists() clears the list and deletes the
    // item during the call.
    connect(TemplateDir, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        kv::RunTraced({u"PREFERS", u"+TemplateDir_Change"}, [&] { TemplateDir_Change(item->text()); });
    });
    // textChanged also fires for setText(); this is how a folder reached through the lists gets to
    // the logic.
    connect(TemplateDirName, &QLineEdit::textChanged, this, [this] {
        kv::RunTraced({u"PREFERS", u"+TemplateDirName_Change"}, [this] { TemplateDirName_Change(); });
    });
}

// Clearing the list can report row -1, which List1_Click() ignores. The rows are added in the
// order of entries(), so a row number is an entry number.
void FileLocationsPage::populate() {
    DirectoryFrame->setEnabled(false);
    List1->clear();
    for (const FileLocations::Entry &entry : FileLocations::entries())
        List1->addItem(kv::GetResString(entry.caption));
    m_logic.populate();
}

void FileLocationsPage::apply() {
    m_logic.apply();
}

void FileLocationsPage::List1_Click() {
    const int entry = List1->currentRow();
    if (entry < 0)
        return;
    // Holds back TemplateDirName_Change() while the text is set below. If the entry's folder is
    // gone, the lists open at the drive's root; without the flag that root would replace the
    // working folder and count as an edit.
    m_navigating = true;
    TemplateDirName->setText(m_logic.workingPath(entry));
    m_logic.selectEntry(entry);
    showLists();
    Text4->setText(QString::fromLatin1(FileLocations::entries()[std::size_t(entry)].pattern));
    DirectoryFrame->setEnabled(true);
    m_navigating = false;
}

void FileLocationsPage::TemplateDrive_Change(const QString &drive) {
    if (m_navigating)
        return;
    // The result is not needed: after a failure showLists() draws the old state from the logic,
    // and the drive box returns to the previous drive.
    m_logic.changeDrive(drive);
    showLists();
}

void FileLocationsPage::TemplateDir_Change(const QString &folder) {
    // When the folder cannot be opened, the redraw shows whatever folder the logic has open.
    m_logic.changeFolder(folder);
    showLists();
}

void FileLocationsPage::TemplateDirName_Change() {
    // The order of the tests matters: pathShown() stores the new folder, so it must not run during
    // a pick in List1. m_edited is tested last because it may be empty, and the folder is stored
    // even then.
    if (!m_navigating && m_logic.pathShown(TemplateDirName->text()) && m_edited)
        m_edited();
}

void FileLocationsPage::File1_PathChange() {
    Text3->setVisible(File1->count() == 0);
    // isVisibleTo() asks whether the label would show if the frame did, so it also works while the
    // tab is hidden. The label shares its grid cell with File1 and has to be raised to cover it.
    if (Text3->isVisibleTo(DirectoryFrame))
        Text3->raise();
}

// Redraws the controls from the logic's chooser after each move, whether it succeeded or not.
void FileLocationsPage::showLists() {
    const kv::FolderChooser &lists = m_logic.lists();
    const QStringList drives = lists.drives();
    // The drive box is refilled only when the count or the first drive differs. An empty box and
    // an empty list compare equal, since value(0) and itemText(0) both give an empty string.
    if (TemplateDrive->count() != drives.size() || TemplateDrive->itemText(0) != drives.value(0)) {
        TemplateDrive->clear();
        TemplateDrive->addItems(drives);
    }
    TemplateDrive->setCurrentText(lists.drive());
    TemplateDir->clear();
    TemplateDir->addItems(lists.subfolders());
    File1->clear();
    File1->addItems(lists.files());
    File1_PathChange();
    // Comes last, with the lists already redrawn, because outside a pick in List1 a changed text
    // stores the folder in the logic and calls m_edited.
    TemplateDirName->setText(lists.folder());
}

} // namespace kvdesign
