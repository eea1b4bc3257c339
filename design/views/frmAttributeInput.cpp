/*
 * Lets the user pick one device field and type a value, and writes both straight into the criteria
 * object lent by the caller. Picking a list entry stores the field and uncovers the value box; OK
 * then stores the value. Cancel and Esc share one path that only switches the search off. List
 * rows and sheetFileCriteria() share one order, which ties an entry to its key.
 */
#include "design/views/frmAttributeInput.h"

#include "design/views/SearchCriteria.h"
#include "design/views/SheetCriteriaSearch.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

// The dialog keeps a reference to the criteria, so they must outlive it.
frmAttributeInput::frmAttributeInput(AttributeCriteria &criteria, QWidget *parent)
    : KeptDialog(u"ATTRIBUT", parent), m_criteria(criteria) {
    setObjectName(QStringLiteral("frmAttributeInput"));
    auto *listFrame = new QGroupBox(this);
    // Form_Load finds this frame by its name, as no member holds it; under another name findChild
    // would return null.
    listFrame->setObjectName(QStringLiteral("listFrame"));
    List1 = new QListWidget(listFrame);
    List1->setObjectName(QStringLiteral("List1"));
    (new QVBoxLayout(listFrame))->addWidget(List1);
    valueFrame = new QGroupBox(this);
    valueFrame->setObjectName(QStringLiteral("valueFrame"));
    Text1 = new QLineEdit(valueFrame);
    Text1->setObjectName(QStringLiteral("Text1"));
    (new QVBoxLayout(valueFrame))->addWidget(Text1);
    OK = new QPushButton(this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = new QPushButton(this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listFrame, 1);
    layout->addWidget(valueFrame);
    layout->addLayout(buttons);

    // A click on the entry already chosen (after Cancel) shows the value box again.
    connect(List1, &QListWidget::currentRowChanged, this, [this] {
        kv::RunTraced({u"ATTRIBUT", u"+List1_Click"}, [this] { List1_Click(); });
    });
    // A click on a new entry raises both signals, so List1_Click must bear being run twice in a
    // row.
    connect(List1, &QListWidget::itemClicked, this, [this] {
        kv::RunTraced({u"ATTRIBUT", u"+List1_Click"}, [this] { List1_Click(); });
    });
    connect(OK, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"ATTRIBUT", u"+OK_Click"}, [this] { OK_Click(); });
    });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
    kv::RunTraced({u"ATTRIBUT", u"+Form_Load"}, [this] { Form_Load(); });
}

void frmAttributeInput::Form_Load() {
    kv::WaitPointer wait;
    kv::ApplyDialogFont(*this, true);
    setWindowTitle(kv::LoadResText(2082));
    findChild<QGroupBox *>(QStringLiteral("listFrame"))->setTitle(kv::LoadResText(4061));
    valueFrame->setTitle(kv::LoadResText(2079));
    Cancel->setText(kv::LoadResText(2080));
    OK->setText(kv::LoadResText(2081));
    // Sized after the captions are set, since their length decides the room needed.
    adjustSize();
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOverMDI(this);
    Text1->clear();
    // Added in the order of sheetFileCriteria() and not sorted: List1_Click uses the row as an
    // index into it.
    for (const SearchCriterion &criterion : sheetFileCriteria())
        List1->addItem(kv::LoadResText(criterion.text));
    // No entry until the user picks one: a list given the focus otherwise takes its first.
    List1->setCurrentIndex(QModelIndex());
}

// Empties and hides the value box but leaves the list's chosen entry as it was.
void frmAttributeInput::Form_Activate() {
    Text1->clear();
    valueFrame->hide();
}

void frmAttributeInput::List1_Click() {
    const int entry = List1->currentRow();
    // The row is -1 while nothing is chosen, which would index before the first criterion.
    if (entry < 0)
        return;
    Text1->clear();
    valueFrame->show();
    Text1->show();
    Text1->setFocus();
    m_criteria.booAttributeSearch = true;
    m_criteria.strAttributeField = QLatin1String(sheetFileCriteria()[entry].key);
}

// The value is stored as typed, outer blanks included. With a blank value the user is asked: "No"
// switches the search off and unloads, any other answer leaves the dialog open and the criteria
// untouched.
void frmAttributeInput::OK_Click() {
    if (holdsMoreThanBlanks(Text1->text())) {
        m_criteria.strAttributeValue = Text1->text();
        m_criteria.booAttributeSearch = true;
        Form_Unload();
        return;
    }
    if (kv::MsgBox(kv::GetResString(2078), kv::vbYesNo | kv::vbQuestion) == kv::vbNo) {
        m_criteria.booAttributeSearch = false;
        Form_Unload();
    }
}

void frmAttributeInput::reject() {
    kv::RunTraced({u"ATTRIBUT", u"+Cancel_Click"}, [this] { Cancel_Click(); });
}

// Calls QDialog::reject by name, because the overridden reject() leads back here and would recurse
// without end.
void frmAttributeInput::Cancel_Click() {
    m_criteria.booAttributeSearch = false;
    QDialog::reject();
}

} // namespace kvdesign
