/*
 * Lets the user choose one criterion and type a value, then runs that search on each open design.
 * The constructor builds three tabs from one table and ends in Form_Load, which fills the device
 * and media lists. Choosing a row leads through List_Click to an empty, focused value box;
 * changing tabs drops the row again. After these steps updateOK ties the OK button to the current
 * tab's row. OK_Click checks the value, hides the dialog, searches and unloads.
 */
#include "design/views/frmFindLoaded.h"

#include "design/sheet/cDesignSheet.h"
#include "design/views/SearchCriteria.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Besides naming the tabs, these index List, ValueFrame, Text and findLoadedTabs, and the first
// two also index the tables in Form_Load, so a renumbering means reordering all of them.
constexpr int devicesTab = 0, mediaTab = 1, collectionsTab = 2;

// Object names and resource ids for one tab's controls; a row's position in the table below is its
// tab index.
struct FindLoadedTab {
    const char *list, *frame, *text;
    int tabText, listFrameText, valueFrameText;
};
constexpr FindLoadedTab findLoadedTabs[] = {
    {"List1", "Frame1", "Text1", 3624, 2380, 2381},
    {"List2", "Frame4", "Text2", 3625, 2378, 2379},
    {"List3", "Frame6", "Text3", 3627, 2376, 2377},
};

} // namespace

frmFindLoaded::frmFindLoaded(Shell shell, QWidget *parent)
    : KeptDialog(u"FINDLOAD", parent), m_shell(std::move(shell)) {
    setObjectName(QStringLiteral("frmFindLoaded"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (int tab = 0; tab < 3; ++tab) {
        const FindLoadedTab &names = findLoadedTabs[tab];
        auto *page = new QWidget;
        auto *listFrame = new QGroupBox(kv::LoadResText(names.listFrameText), page);
        List[tab] = new QListWidget(listFrame);
        List[tab]->setObjectName(QLatin1String(names.list));
        (new QVBoxLayout(listFrame))->addWidget(List[tab]);
        ValueFrame[tab] = new QGroupBox(kv::LoadResText(names.valueFrameText), page);
        ValueFrame[tab]->setObjectName(QLatin1String(names.frame));
        Text[tab] = new QLineEdit(ValueFrame[tab]);
        Text[tab]->setObjectName(QLatin1String(names.text));
        (new QVBoxLayout(ValueFrame[tab]))->addWidget(Text[tab]);
        // Hidden until List_Click shows it for a chosen row.
        ValueFrame[tab]->hide();
        auto *column = new QVBoxLayout(page);
        column->addWidget(listFrame, 1);
        column->addWidget(ValueFrame[tab]);
        SSTab1->addTab(page, kv::LoadResText(names.tabText));
        // A click on the entry already chosen shows its value box again after a showing hid it.
        const auto click = [this, tab] {
            kv::RunTraced({u"FINDLOAD", tab == 0   ? u"+List1_Click"
                                        : tab == 1 ? u"+List2_Click"
                                                   : u"+List3_Click"},
                          [&] { List_Click(tab); });
        };
        // A mouse click on a new row fires both signals, so List_Click runs twice; the second run
        // merely empties a box that is still empty.
        connect(List[tab], &QListWidget::currentRowChanged, this, click);
        connect(List[tab], &QListWidget::itemClicked, this, click);
    }
    OK = new QPushButton(kv::LoadResText(2383), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = new QPushButton(kv::LoadResText(2382), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    // Connected after the pages are in: the first addTab makes a page current, and SSTab1_Click
    // would then reach updateOK before OK exists.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] {
        kv::RunTraced({u"FINDLOAD", u"+SSTab1_Click"}, [this] { SSTab1_Click(); });
    });
    connect(OK, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FINDLOAD", u"+OK_Click"}, [this] { OK_Click(); });
    });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FINDLOAD", u"+Cancel_Click"}, [this] { Cancel_Click(); });
    });
    kv::RunTraced({u"FINDLOAD", u"+Form_Load"}, [this] { Form_Load(); });
    kv::SetHelpKey(*this, kv::Help::Contents);
}

void frmFindLoaded::Form_Load() {
    kv::WaitPointer wait;
    kv::ApplyDialogFont(*this, true);
    setWindowTitle(kv::LoadResText(2384));
    // The collections have no search of their own: their tab stays switched off.
    SSTab1->setTabEnabled(collectionsTab, false);
    const std::span<const SearchCriterion> tables[] = {loadedDeviceCriteria(), loadedMediaCriteria()};
    // Rows are added in table order because OK_Click looks the key up by row number: row 2 must be
    // entry 2 of its table.
    for (int tab : {devicesTab, mediaTab})
        for (const SearchCriterion &criterion : tables[tab])
            List[tab]->addItem(kv::LoadResText(criterion.text));
    // No entry until the user picks one: a list given the focus otherwise takes its first.
    for (QListWidget *list : List)
        list->setCurrentIndex(QModelIndex());
    // The size is settled before the position, so that centring, used when no position was
    // restored, works with the final size.
    adjustSize();
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOverMDI(this);
    Text[devicesTab]->clear();
    updateOK();
}

void frmFindLoaded::Form_Activate() {
    if (m_shell.resetToBaseState)
        m_shell.resetToBaseState();
    // The device row itself stays chosen, so a click on it does not fire currentRowChanged;
    // itemClicked is what brings the box back.
    Text[devicesTab]->clear();
    ValueFrame[devicesTab]->hide();
}

void frmFindLoaded::SSTab1_Click() {
    const int tab = SSTab1->currentIndex();
    if (tab < 0)
        return;
    // The choice goes, the text typed stays.
    const QSignalBlocker quiet(List[tab]);
    // The blocker keeps the cleared row from calling List_Click through currentRowChanged;
    // updateOK runs once below instead.
    List[tab]->setCurrentIndex(QModelIndex());
    ValueFrame[tab]->hide();
    updateOK();
}

// With no row chosen (-1) this just updates the OK button. For a real row the text is emptied
// first, so a value typed for one criterion is not carried over to another.
void frmFindLoaded::List_Click(int tab) {
    if (List[tab]->currentRow() != -1) {
        Text[tab]->clear();
        ValueFrame[tab]->show();
        Text[tab]->show();
        Text[tab]->setFocus();
    }
    updateOK();
}

// A value typed while no criterion is chosen (left after a tab change) names no key.
void frmFindLoaded::updateOK() {
    const int tab = SSTab1->currentIndex();
    OK->setEnabled(tab >= 0 && tab != collectionsTab && List[tab]->currentRow() != -1);
}

// Repeats the checks behind the button's enabled state, because the method is public and can be
// called without a click.
void frmFindLoaded::OK_Click() {
    const int tab = SSTab1->currentIndex();
    if (tab != devicesTab && tab != mediaTab)
        return;
    const int entry = List[tab]->currentRow();
    if (entry < 0)
        return;
    const QString value = Text[tab]->text();
    // An empty or blank value asks a question: "No" unloads the dialog, any other answer leaves it
    // open for typing.
    if (!holdsMoreThanBlanks(value)) {
        if (kv::MsgBox(kv::GetResString(2078), kv::vbYesNo | kv::vbQuestion) == kv::vbNo)
            Form_Unload();
        return;
    }
    // A value whose wildcards cannot be read is said so; the user mends it here.
    if (!cDesignSheet::IsReadableSearchValue(value)) {
        kv::MsgBox(kv::GetResString(4201, {value}), kv::vbOKOnly | kv::vbExclamation);
        Text[tab]->setFocus();
        return;
    }
    hide();
    const QString caption = List[tab]->item(entry)->text();
    const QString key = QLatin1String(tab == devicesTab ? loadedDeviceCriteria()[entry].key
                                                        : loadedMediaCriteria()[entry].key);
    // The list holds shared pointers of its own, so each design stays alive until the loop is
    // over, even if it is closed meanwhile.
    const QList<std::shared_ptr<cDesignSheet>> designs =
        m_shell.designs ? m_shell.designs() : QList<std::shared_ptr<cDesignSheet>>{};
    for (const std::shared_ptr<cDesignSheet> &design : designs) {
        if (tab == devicesTab)
            design->Find_Sheet_With_Device(caption, key, value);
        else
            design->Find_Sheet_With_Media(caption, key, value);
    }
    Form_Unload();
}

void frmFindLoaded::Cancel_Click() {
    reject();
}

} // namespace kvdesign
