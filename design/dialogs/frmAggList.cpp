// frmAggList.cpp - the combined device contents dialog.
#include "design/dialogs/frmAggList.h"

#include "design/dialogs/DialogParts.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Shows what a combined device contains and carries out the user's actions on it. setAggregate
// takes the device and calls refresh_display, which rebuilds m_rows and the list;
// lstContents_Click then enables the buttons that suit the selected row. The buttons, a
// double-click and Esc all go through Command1_Click, and the actions that alter the contents end
// by refreshing the list. OK and Un-combine only hide the dialog, so its owner can still read it
// and has to destroy it.
constexpr kv::Caption kAggListCaptions[] = {
    {"frmAggList", 2395},  {"Frame1(1)", 2389},   {"Frame1(0)", 2394},
    {"Command1(0)", 2393}, {"Command1(1)", 2392}, {"Command1(2)", 2391},
    {"Command1(3)", 2390}, {"Command1(4)", 3458}, {"Command1(5)", 2748},
};

// A count and not a flag, so that loaded() stays true until the last of several dialogs is
// destroyed. The constructor raises it and the destructor lowers it, so a hidden dialog still
// counts.
int g_loaded = 0;

} // namespace

bool frmAggList::loaded() {
    return g_loaded > 0;
}

frmAggList::frmAggList(SheetContext &sheets, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sheets(sheets) {
    setObjectName(QStringLiteral("frmAggList"));
    ++g_loaded;
    Frame1_1 = new QGroupBox(this);
    Frame1_1->setObjectName(QStringLiteral("Frame1(1)"));
    Text1 = new QLineEdit(Frame1_1);
    Text1->setObjectName(QStringLiteral("Text1"));
    (new QVBoxLayout(Frame1_1))->addWidget(Text1);
    Frame1_0 = new QGroupBox(this);
    Frame1_0->setObjectName(QStringLiteral("Frame1(0)"));
    lstContents = new QListWidget(Frame1_0);
    lstContents->setObjectName(QStringLiteral("lstContents"));
    lstContents->setMinimumSize(380, 200);
    (new QVBoxLayout(Frame1_0))->addWidget(lstContents);
    connect(lstContents, &QListWidget::itemSelectionChanged, this, [this] {
        kv::RunTraced({u"FRMAGGLIST", u"+lstContents_Click"}, [&] { lstContents_Click(); });
    });
    connect(lstContents, &QListWidget::itemDoubleClicked, this, [this] {
        kv::RunTraced({u"FRMAGGLIST", u"+lstContents_DblClick"}, [&] { Command1_Click(3); });
    });
    auto *buttons = new QVBoxLayout;
    // This is the order on screen, with Help (2) last. The indices stay as they are, since
    // Command1_Click and the captions go by them.
    for (int i : {0, 1, 3, 4, 5, 2})
        Command1[std::size_t(i)] =
            addCommandButton(this, i, buttons, u"FRMAGGLIST", [this](int index) { Command1_Click(index); });
    buttons->addStretch();
    Command1[0]->setDefault(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Frame1_1, 0, 0);
    grid->addWidget(Frame1_0, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);

    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kAggListCaptions);
    if (QWidget *main = kv::FindMDIForm())
        setWindowIcon(main->windowIcon());
    adjustSize();
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOnScreen(this);
    // The list is still empty, so this starts with the three buttons that act on a row disabled.
    lstContents_Click();
    kv::SetHelpKey(*this, {Command1[2]});
}

frmAggList::~frmAggList() {
    kv::SaveFormPosition(*this);
    // Uses m_sheets, so the sheet context must outlive the dialog.
    if (QWidget *main = m_sheets.model.shell.mainWindow())
        main->activateWindow();
    --g_loaded;
}

// Gives null when no drawing form is current; callers have to test for it.
cSheetWindow *frmAggList::activeWindow() const {
    const frmChild *form = m_sheets.currentDrawingForm;
    return form ? form->SheetWindow : nullptr;
}

// A null aggregate is allowed and gives an empty box and an empty list. The box is filled before
// the title, which is made from its text.
void frmAggList::setAggregate(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate) {
    kfwAggregate = aggregate;
    Text1->setText(aggregate ? aggregate->deviceIdentifier() : QString());
    refresh_display();
    setWindowTitle(kv::LoadResText(2387).arg(Text1->text()));
    Command1[1]->setEnabled(showUncombine);
}

void frmAggList::refresh_display() {
    lstContents->clear();
    // The list gets one entry for each element of m_rows, in the same order, so a list row serves
    // directly as an index into m_rows.
    m_rows = kfwAggregate ? CombinedDeviceRows(*kfwAggregate) : QList<ContentsRow>{};
    intSeparatorRow = -1;
    for (const ContentsRow &row : m_rows) {
        // The count before the entry is added is the row it will get: after three members the
        // separator is row 3. Without a separator the value stays -1.
        if (row.kind == ContentsRow::Separator)
            intSeparatorRow = lstContents->count();
        // Constructed with the list as parent, the entry adds itself to it and is owned by it.
        auto *entry = new QListWidgetItem(row.text, lstContents);
        entry->setData(Qt::UserRole, row.ItemData);
    }
    lstContents_Click();
}

void frmAggList::lstContents_Click() {
    const int row = lstContents->currentRow();
    // A list can have a current row with nothing selected, so both are tested.
    const bool any = row >= 0 && !lstContents->selectedItems().isEmpty();
    Command1[3]->setEnabled(any);
    // With no usable row the kind falls back to Separator, which enables neither connecting nor
    // disconnecting.
    const ContentsRow::Kind kind = any && row < m_rows.size() ? m_rows[row].kind : ContentsRow::Separator;
    // An unset callback counts as no connection dialog being open.
    const bool connOpen = connOptionsLoaded && connOptionsLoaded();
    Command1[4]->setEnabled(any && kind == ContentsRow::Member && !connOpen);
    Command1[5]->setEnabled(any && kind == ContentsRow::Media);
}

void frmAggList::Command1_Click(int Index) {
    const int row = lstContents->currentRow();
    switch (Index) {
    case 0:
        if (kfwAggregate)
            kfwAggregate->setDeviceIdentifier(Text1->text());
        setWindowTitle(kv::LoadResText(2387).arg(Text1->text()));
        hide();
        break;
    case 1:
        m_sheets.model.states.SetState(ST_Working);
        if (cSheetWindow *window = activeWindow(); window && kfwAggregate)
            UncombineAggregate(*window, kfwAggregate);
        // Once the aggregate is let go, a later OK has no device to rename and a refresh shows an
        // empty list.
        kfwAggregate.reset();
        hide();
        break;
    case 2:
        kv::OpenHelp(kv::Help::CombinedDeviceList, this);
        break;
    case 3:
        configure(row);
        break;
    case 4:
        internalConnection();
        break;
    case 5:
        disconnect(row);
        break;
    default:
        break;
    }
}

void frmAggList::configure(int row) {
    if (!kfwAggregate || row < 0 || row >= m_rows.size())
        return;
    const ContentsRow &entry = m_rows[row];
    if (entry.kind == ContentsRow::Member) {
        // Collection 1 is read for devices and collection 4, below, for media; the row's ItemData
        // is the key in either.
        const auto member =
            std::dynamic_pointer_cast<kvf::FrameworkDevice>(kfwAggregate->Objects(1).Item(entry.ItemData));
        // Stays false when the member is not found, when the edit reports no change and when it
        // throws a VbError, so all three end in the same message.
        bool changed = false;
        try {
            changed = member && member->ObjectEdit(QStringLiteral("hello"));
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("frmAggList configure -- %1: %2").arg(e.number()).arg(e.description()));
        }
        if (!changed)
            kv::MsgBox(kv::LoadResText(4077), kv::vbOKOnly);
    } else if (entry.kind == ContentsRow::Media) {
        if (const auto media =
                std::dynamic_pointer_cast<kvf::FrameworkMedia>(kfwAggregate->Objects(4).Item(entry.ItemData)))
            media->ObjectEdit(QString());
    }
    // Has to come last: entry refers into m_rows, which this call replaces.
    refresh_display();
}

void frmAggList::internalConnection() {
    cSheetWindow *window = activeWindow();
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item)
        return;
    modMedia &media = m_sheets.model.Media;
    const vb::Integer type = media.GetCurrentMedia();
    // Both ends lie inside the combined device.
    if (item->StartConnection(type, media.CurrentSubtype(type)))
        item->CompleteConnection(*item);
    refresh_display();
}

void frmAggList::disconnect(int row) {
    if (!kfwAggregate || row < 0 || row >= m_rows.size() || m_rows[row].kind != ContentsRow::Media)
        return;
    const auto media =
        std::dynamic_pointer_cast<kvf::FrameworkMedia>(kfwAggregate->Objects(4).Item(m_rows[row].ItemData));
    cSheetWindow *window = activeWindow();
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    // The design deletes the media first, and only when that succeeds does the aggregate drop it;
    // otherwise the aggregate is left as it was and the failure is logged.
    if (media && design && design->DeleteKFWMedia(media))
        kfwAggregate->RemoveObject(media);
    else
        kv::LogMessage(QStringLiteral("unable to delete media inside aggregate?"));
    refresh_display();
}

void frmAggList::reject() {
    // Esc is OK: the identifier in the box is applied.
    Command1_Click(0);
}

// QDialog's own handler would call reject, which here applies the identifier. Closing from the
// title bar therefore leaves the device's name alone, unlike Esc.
void frmAggList::closeEvent(QCloseEvent *event) {
    // The control menu only hides it; the caller unloads it.
    event->ignore();
    hide();
}

} // namespace kvdesign
