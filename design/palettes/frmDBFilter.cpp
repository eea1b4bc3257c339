/*
 * Lets the user edit a cDBFilter in a modal dialog: five lists of choices read from the device
 * database, each with an invert box or an all/any pair, and a free description. The constructor
 * builds the controls and fills the lists; setFilter() must come after it, because it selects
 * stored entries in lists that are already filled. applyListRules() runs after filling, loading,
 * clicks and clearing, and keeps "[all]" and the single entries from being selected together. The
 * lists and the description reach the filter only through writeBack(), which runs on OK or when
 * the user answers yes on closing.
 */
#include "design/palettes/frmDBFilter.h"

#include "design/palettes/DBFilterChoices.h"
#include "design/palettes/cDBFilter.h"
#include "foundation/Fonts.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

constexpr int dbFilterAllEntry = 0; // "[all]" is always the first entry

// Frame caption and option texts of each list, by list number.
struct DBFilterListTexts {
    // Resource numbers; 0 marks a text the list has no control for. The first two lists have an
    // invert box, the other three an all/any pair.
    int frame, invert, all, any;
};
constexpr DBFilterListTexts dbFilterListTexts[cDBFilter::listCount] = {{2251, 2252, 0, 0},
                                                                       {2253, 2254, 0, 0},
                                                                       {2244, 0, 2245, 2246},
                                                                       {2248, 0, 2249, 2250},
                                                                       {2241, 0, 2242, 2243}};

// Gives control-array names, for example "List1(2)" for name List1 and index 2.
QString dbFilterIndexed(const char *name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

frmDBFilter::frmDBFilter(const QString &deviceDatabase, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDBFilter"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    if (parent)
        setWindowIcon(parent->window()->windowIcon());

    auto *grid = new QGridLayout;
    for (int n = 0; n < cDBFilter::listCount; ++n) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(dbFilterIndexed("Frame1", n));
        Frame1[n] = frame;
        auto *box = new QVBoxLayout(frame);
        List1[n] = new QListWidget(frame);
        List1[n]->setObjectName(dbFilterIndexed("List1", n));
        // In this mode a plain click toggles one entry and leaves the others alone, so
        // applyListRules() has to settle conflicts with "[all]".
        List1[n]->setSelectionMode(QAbstractItemView::MultiSelection);
        box->addWidget(List1[n]);
        // The list number decides the kind of option; the same test returns in applyListRules()
        // and filterString(), so the order of the list numbers matters.
        if (n <= cDBFilter::ManufacturerList) {
            chkInvert[n] = new QCheckBox(frame);
            chkInvert[n]->setObjectName(dbFilterIndexed("chkInvert", n));
            box->addWidget(chkInvert[n]);
        } else {
            auto *options = new QHBoxLayout;
            optAll[n] = new QRadioButton(frame);
            optAll[n]->setObjectName(dbFilterIndexed("optAll", n));
            optAny[n] = new QRadioButton(frame);
            optAny[n]->setObjectName(dbFilterIndexed("optAny", n));
            // The two radio buttons exclude each other because they share the frame as parent;
            // "any" holds until setFilter() chooses.
            optAny[n]->setChecked(true);
            options->addWidget(optAll[n]);
            options->addWidget(optAny[n]);
            box->addLayout(options);
        }
        // itemClicked comes from the user's mouse, not from selection changes made in code, so
        // filling and loading call applyListRules() themselves. By then the clicked entry is
        // already the current item.
        connect(List1[n], &QListWidget::itemClicked, this, [this, n] { List1_Click(n); });
    }
    auto *descriptionFrame = new QGroupBox(this);
    descriptionFrame->setObjectName(QStringLiteral("Frame1(5)"));
    Frame1[5] = descriptionFrame;
    Text1 = new QPlainTextEdit(descriptionFrame);
    Text1->setObjectName(QStringLiteral("Text1"));
    (new QVBoxLayout(descriptionFrame))->addWidget(Text1);

    auto *buttonFrame = new QGroupBox(this);
    buttonFrame->setObjectName(QStringLiteral("Frame2"));
    auto *buttonBox = new QVBoxLayout(buttonFrame);
    for (int i = 0; i < 3; ++i) {
        Command3[i] = new QPushButton(buttonFrame);
        Command3[i]->setObjectName(dbFilterIndexed("Command3", i));
        Command3[i]->setAutoDefault(false);
        Command3[i]->setVisible(i == 0); // filters are not kept in files
        buttonBox->addWidget(Command3[i]);
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    }

    grid->addWidget(Frame1[0], 0, 0);
    // Lists 1 and 3 span two rows, beside the description and the button frame that share the
    // third column.
    grid->addWidget(Frame1[1], 1, 0, 2, 1);
    grid->addWidget(Frame1[2], 0, 1);
    grid->addWidget(Frame1[3], 1, 1, 2, 1);
    grid->addWidget(Frame1[4], 0, 2);
    grid->addWidget(Frame1[5], 1, 2);
    grid->addWidget(buttonFrame, 2, 2);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command2[i] = new QPushButton(this);
        Command2[i]->setObjectName(dbFilterIndexed("Command2", i));
        // Without auto-default the dialog does not make one of these its default button, so Enter
        // does not trigger it by accident.
        Command2[i]->setAutoDefault(false);
        buttonRow->addWidget(Command2[i]);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttonRow);
    outer->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    kv::RunTraced({u"FRMDBFILTER", u"+Form_Load"}, [this, &deviceDatabase] {
        // Font and captions determine the dialog's size, so both come before adjustSize(), and the
        // position comes last because centring uses the final size.
        kv::ApplyDialogFont(*this, true);
        initfrmDBFilterCaptions_();
        adjustSize();
        if (!kv::RestoreFormPosition(*this, true)) {
            // Used when no stored position is restored. On an available area of 1920 by 1040 at
            // the origin, an 800 by 600 dialog goes to (959, 519) - (399, 299) = (560, 220).
            if (const QScreen *screen = this->screen())
                move(screen->availableGeometry().center() - rect().center());
        }
        fillLists(deviceDatabase);
    });
    kv::SetHelpKey(*this, {Command2[2]});
}

void frmDBFilter::initfrmDBFilterCaptions_() {
    setWindowTitle(kv::LoadResText(2261));
    for (int n = 0; n < cDBFilter::listCount; ++n) {
        const DBFilterListTexts &texts = dbFilterListTexts[n];
        static_cast<QGroupBox *>(Frame1[n])->setTitle(kv::LoadResText(texts.frame));
        if (n <= cDBFilter::ManufacturerList)
            chkInvert[n]->setText(kv::LoadResText(texts.invert));
        // optAll is null for the two lists with an invert box, and optAny is created together with
        // it, so one test covers both.
        if (optAll[n]) {
            optAll[n]->setText(kv::LoadResText(texts.all));
            optAny[n]->setText(kv::LoadResText(texts.any));
        }
    }
    static_cast<QGroupBox *>(Frame1[5])->setTitle(kv::LoadResText(2247));
    Command3[0]->setText(kv::LoadResText(2257));
    Command3[1]->setText(kv::LoadResText(2256));
    Command3[2]->setText(kv::LoadResText(2255));
    for (int i = 0; i < 3; ++i)
        Command2[i]->setText(kv::LoadResText(std::array{500, 501, 503}[i]));
}

// The lists in the order 0, 1, 2, 4, 3; an error stops the filling where it happened.
void frmDBFilter::fillLists(const QString &deviceDatabase) {
    dao::Database db = dao::OpenDeviceDatabaseToRead(deviceDatabase);
    for (const int n : {0, 1, 2, 4, 3}) {
        for (const DBFilterChoice &choice : loadDBFilterChoices(db, n)) {
            // Constructing the item with the list as parent appends it, so the choices keep the
            // order in which they were loaded.
            auto *entry = new QListWidgetItem(choice.text, List1[n]);
            entry->setData(Qt::UserRole, choice.id);
        }
        auto *all = new QListWidgetItem(kv::LoadResText(2240));
        all->setData(Qt::UserRole, 0);
        // Inserted at row 0 after the choices, which moves them to row 1 and up; loops over real
        // choices therefore start at 1. A list without choices still holds this entry, so a count
        // of 0 means that filling never finished that list.
        List1[n]->insertItem(dbFilterAllEntry, all);
        List1[n]->setCurrentItem(all);
        all->setSelected(true);
        applyListRules(n);
    }
    db.Close();
}

// The pointer is kept for writeBack() and Command3_Click(), so the filter must not be null here
// and must live as long as the dialog is used.
void frmDBFilter::setFilter(cDBFilter *filter) {
    kv::RunTraced({u"FRMDBFILTER", u"+Filter"}, [this, filter] {
        m_filter = filter;
        for (int n = 0; n < cDBFilter::listCount; ++n) {
            QListWidget *list = List1[n];
            filter->ParseToControl(list, n);
            // The first selected row is enough, since applyListRules() only asks whether the
            // current item is "[all]". fillLists() left "[all]" current, and without this step the
            // rules would deselect every stored entry.
            for (int row = 1; row < list->count(); ++row) {
                if (list->item(row)->isSelected()) {
                    // A stored item is selected: it, not "[all]", is the list's choice.
                    list->setCurrentItem(list->item(row), QItemSelectionModel::NoUpdate);
                    break;
                }
            }
            applyListRules(n);
        }
        chkInvert[0]->setChecked(filter->booInvertDeviceCategories());
        chkInvert[1]->setChecked(filter->booInvertManufacturers());
        // The two leading values are fillers for the lists without an all/any pair, so the array
        // can be indexed by list number.
        const bool all[] = {false, false, filter->booAllConnectors(), filter->booAllLogProtocols(),
                            filter->booAllPhysProtocols()};
        for (int n = cDBFilter::ConnectorTypes; n < cDBFilter::listCount; ++n)
            (all[n] ? optAll[n] : optAny[n])->setChecked(true);
        Text1->setPlainText(filter->Description());
    });
}

// Restores the selection rules, taking the current item as the user's latest choice. Clicking
// "[all]" with rows 3 and 5 selected clears both; clicking row 3 while "[all]" is selected clears
// "[all]"; toggling off the last selected row falls back to "[all]".
void frmDBFilter::applyListRules(int n) {
    QListWidget *list = List1[n];
    // A list that filling never reached has no "[all]" entry to work with.
    if (list->count() == 0)
        return;
    QListWidgetItem *all = list->item(dbFilterAllEntry);
    if (list->selectedItems().isEmpty()) {
        // NoUpdate moves only the current item and leaves the selection alone. Making "[all]"
        // current also sends the code below into the branch that clears the other rows.
        list->setCurrentItem(all, QItemSelectionModel::NoUpdate);
        all->setSelected(true);
    }
    if (list->currentItem() != all) {
        all->setSelected(false);
    } else {
        for (int row = 1; row < list->count(); ++row)
            list->item(row)->setSelected(false);
    }
    if (n <= cDBFilter::ManufacturerList) {
        // With "[all]" selected there is nothing to invert.
        chkInvert[n]->setEnabled(!all->isSelected());
    } else {
        // For a single entry "all" and "any" mean the same, so the pair is enabled from two
        // entries on.
        const bool several = list->selectedItems().size() > 1;
        optAll[n]->setEnabled(several);
        optAny[n]->setEnabled(several);
    }
}

void frmDBFilter::List1_Click(int n) {
    kv::RunTraced({u"FRMDBFILTER", u"+List1_Click"}, [this, n] { applyListRules(n); });
}

// Builds the text writeBack() stores for list n; an empty string stands for "[all]", and also for
// a list that was not filled. Entries A and B with the invert box ticked give "NOT~A~B~", with
// optAll checked "ALL~A~B~", and otherwise "A~B~".
QString frmDBFilter::filterString(int n) const {
    const QListWidget *list = List1[n];
    if (list->count() == 0 || list->selectedItems().isEmpty() || list->item(dbFilterAllEntry)->isSelected())
        return {};
    QString text;
    // Reads the checked state even when the control is disabled, so a lone entry A with optAll
    // still checked gives "ALL~A~".
    if (n <= cDBFilter::ManufacturerList ? chkInvert[n]->isChecked() : optAll[n]->isChecked())
        text = n <= cDBFilter::ManufacturerList ? QStringLiteral("NOT~") : QStringLiteral("ALL~");
    for (int row = 1; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            text += list->item(row)->text() + '~';
    return text;
}

void frmDBFilter::writeBack() {
    // closeEvent() turns this flag into the dialog's result; it is set even when no filter was
    // given.
    m_return = true;
    if (m_filter) {
        m_filter->setDeviceCategories(filterString(cDBFilter::DeviceTypes));
        m_filter->setManufacturers(filterString(cDBFilter::ManufacturerList));
        m_filter->setConnectors(filterString(cDBFilter::ConnectorTypes));
        m_filter->setLogProtocols(filterString(cDBFilter::LogicalProtocols));
        m_filter->setPhysProtocols(filterString(cDBFilter::PhysicalProtocols));
        m_filter->setDescription(Text1->toPlainText());
    }
}

void frmDBFilter::Command2_Click(int index) {
    kv::RunTraced({u"FRMDBFILTER", u"+Command2_Click"}, [this, index] {
        switch (index) {
        case 0:
            writeBack();
            accept();
            break;
        // Leaves without writeBack(), so changes to the lists, options and description are
        // dropped.
        case 1:
            m_return = false;
            reject();
            break;
        // The remaining button opens help and leaves the dialog open.
        default:
            kv::OpenHelp(kv::Help::DatabaseFilter, this);
        }
    });
}

// Resets the controls, while the filter's stored strings stay as they are until writeBack(). A
// ticked invert box stays ticked but disabled, and filterString() ignores it while "[all]" is
// selected.
void frmDBFilter::Command3_Click(int index) {
    kv::RunTraced({u"FRMDBFILTER", u"+Command3_Click"}, [this, index] {
        if (index != 0)
            return;
        for (int n = 0; n < cDBFilter::listCount; ++n) {
            if (List1[n]->count() == 0)
                continue;
            // "[all]" must be current as well as selected; otherwise applyListRules() would take
            // the old current entry as the choice and deselect "[all]" again.
            List1[n]->setCurrentItem(List1[n]->item(dbFilterAllEntry), QItemSelectionModel::NoUpdate);
            List1[n]->item(dbFilterAllEntry)->setSelected(true);
            applyListRules(n);
        }
        Text1->clear();
        if (m_filter)
            m_filter->setClean(false);
    });
}

// The close box asks before a typed string is lost; the buttons never come here.
void frmDBFilter::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"FRMDBFILTER", u"+Form_QueryUnload"}, [this] {
        // With an empty description nothing is asked and the dialog ends as rejected, even if list
        // selections were changed. On yes, writeBack() stores the lists as well as the
        // description.
        if (!Text1->toPlainText().isEmpty() &&
            kv::MsgBox(kv::LoadResText(2007), kv::vbYesNo | kv::vbQuestion) == kv::vbYes) {
            writeBack();
            // Leaves only the lambda; the event is still accepted and done() still runs, now with
            // m_return true.
            return;
        }
        m_return = false;
    });
    event->accept();
    done(m_return ? Accepted : Rejected);
}

// accept(), reject() and closeEvent() all end here, so the position is saved on each of these ways
// out, before the base class hides the dialog.
void frmDBFilter::done(int result) {
    kv::SaveFormPosition(*this);
    QDialog::done(result);
}

} // namespace kvdesign
