// frmDeviceEdit.cpp - the device editor's window over DeviceEditLogic.
#include "design/dialogs/frmDeviceEdit.h"

#include "design/dialogs/DialogParts.h"
#include "design/dialogs/DialogTexts.h"
#include "foundation/MessageBox.h"
#include "foundation/PlainLabels.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Indexed by the page number in the constructor's loop, so the order here must follow
// DeviceEditLogic::Page, and a new page needs a caption at the same place.
constexpr int kPagesCaption[] = {txtPageGeneral, txtPagePhysical,   txtPageAsset,
                                 txtPageSystem,  txtPageUserFields, txtPagePorts};
constexpr int kFixedPortColumns = 2; // the port's number and its physical protocol

// Wraps a page so that it scrolls when the window is too small for it. The area takes ownership of
// content, and the resizable setting lets the form use the full width of the tab.
QWidget *scrolled(QWidget *content) {
    auto *area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

frmDeviceEdit::frmDeviceEdit(kvf::FrameworkDevice &device, const QString &caption, QWidget *parent)
    : QDialog(parent), m_logic(device) {
    Q_UNUSED(caption); // the framework's callers pass a word of their own, not a title
    setObjectName(QStringLiteral("frmDeviceEdit"));
    setWindowTitle(m_logic.title());
    setModal(true);
    // One empty slot per field is made before any page is built, because buildFieldPage stores
    // each control under the field's index in the whole list, not in the order the controls are
    // created.
    for (int i = 0; i < int(DeviceEditLogic::fields().size()); ++i)
        m_fieldControls.append(nullptr);

    auto *layout = new QVBoxLayout(this);
    tabPages = new QTabWidget(this);
    tabPages->setObjectName(QStringLiteral("tabPages"));
    // Tabs are added in page order, so a tab's index equals its page number. showRefusedField
    // relies on that when it turns a field's page into the current tab.
    for (int page = 0; page < DeviceEditLogic::PageCount; ++page) {
        QWidget *content = page == DeviceEditLogic::UserFields ? buildUserFieldPage()
                           : page == DeviceEditLogic::Ports    ? buildPortPage()
                                                               : buildFieldPage(DeviceEditLogic::Page(page));
        // The port page goes in unwrapped because its table scrolls by itself; the other pages are
        // plain forms and need the scroll area.
        tabPages->addTab(page == DeviceEditLogic::Ports ? content : scrolled(content),
                         captionText(kPagesCaption[page]));
    }
    layout->addWidget(tabPages);

    const QList<QPushButton *> buttons =
        addButtonRow(*layout, this, {{"cmdOK", txtOK}, {"cmdCancel", txtCancel}});
    cmdOK = buttons[0];
    cmdCancel = buttons[1];
    connect(cmdOK, &QPushButton::clicked, this, &frmDeviceEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDeviceEdit::cmdCancel_Click);

    resize(760, 560);
    // Filled last, since showState writes to the controls of all the pages and these must exist by
    // then.
    showState();
}

// Lays the fields of one page out in two columns. A first pass counts the page's fields, and a
// second creates the controls and splits them near the middle.
QWidget *frmDeviceEdit::buildFieldPage(DeviceEditLogic::Page page) {
    auto *content = new QWidget;
    auto *columns = new QHBoxLayout(content);
    QFormLayout *forms[2] = {new QFormLayout, new QFormLayout};
    const auto fields = DeviceEditLogic::fields();
    int onPage = 0;
    for (const DeviceEditLogic::Field &f : fields)
        onPage += f.page == page;
    int placed = 0;
    for (int i = 0; i < int(fields.size()); ++i) {
        const DeviceEditLogic::Field &f = fields[i];
        if (f.page != page)
            continue;
        // The first half goes left, and an odd field stays left too. With 5 fields the doubled
        // positions are 0, 2, 4, 6 and 8; the first three are below 5 and go left, the last two go
        // right.
        QFormLayout *form = forms[placed++ * 2 >= onPage ? 1 : 0];
        const QString name = QLatin1String(f.property);
        if (f.kind == FieldKind::YesNo) {
            auto *box = new QCheckBox(captionText(f.caption), content);
            box->setObjectName(QStringLiteral("chk") + name);
            // The check box carries its own caption, so the label column of its row stays empty.
            form->addRow(QString(), box);
            m_fieldControls[i] = box;
        } else {
            auto *edit = new QLineEdit(content);
            edit->setObjectName(QStringLiteral("txt") + name);
            form->addRow(captionText(f.caption), edit);
            m_fieldControls[i] = edit;
        }
    }
    columns->addLayout(forms[0]);
    columns->addLayout(forms[1]);
    return content;
}

QWidget *frmDeviceEdit::buildUserFieldPage() {
    auto *content = new QWidget;
    auto *form = new QFormLayout(content);
    // The logic counts user fields from 1 and the array from 0, hence n - 1 here, in showState and
    // in takeControls.
    for (int n = 1; n <= DeviceEditLogic::kUserFields; ++n) {
        auto *label =
            kv::NewPlainLabel(content, QStringLiteral("lblUData%1").arg(n), m_logic.userFieldTitle(n));
        txtUData[n - 1] = new QLineEdit(content);
        txtUData[n - 1]->setObjectName(QStringLiteral("txtUData%1").arg(n));
        form->addRow(label, txtUData[n - 1]);
    }
    return content;
}

QWidget *frmDeviceEdit::buildPortPage() {
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    // With no ports the page shows a note only and grdPorts stays null, which is why showState and
    // takeControls test it before touching the table.
    if (m_logic.portCount() == 0) {
        lblNoPorts = new QLabel(captionText(txtNoPorts), content);
        lblNoPorts->setObjectName(QStringLiteral("lblNoPorts"));
        layout->addWidget(lblNoPorts);
        layout->addStretch();
        return content;
    }
    const QStringList members = DeviceEditLogic::portMembers();
    // The fixed columns come first, so port member c sits in column kFixedPortColumns + c: member
    // 0 in column 2, member 1 in column 3.
    grdPorts = new QTableWidget(m_logic.portCount(), kFixedPortColumns + int(members.size()), content);
    grdPorts->setObjectName(QStringLiteral("grdPorts"));
    QStringList headers{captionText(3681), captionText(3684)};
    for (int c = 0; c < members.size(); ++c)
        headers.append(captionText(DeviceEditLogic::portMemberCaption(c)));
    grdPorts->setHorizontalHeaderLabels(headers);
    grdPorts->verticalHeader()->setVisible(false);
    for (int row = 0; row < m_logic.portCount(); ++row)
        for (int c = 0; c < kFixedPortColumns; ++c) {
            auto *item = new QTableWidgetItem(c == 0 ? m_logic.portName(row) : m_logic.portProtocol(row));
            // The two fixed columns only identify the port. They are read-only, and takeControls
            // never reads them back.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdPorts->setItem(row, c, item);
        }
    // The member cells are still empty here; showState creates their items.
    layout->addWidget(grdPorts);
    return content;
}

void frmDeviceEdit::showState() {
    const auto fields = DeviceEditLogic::fields();
    for (int i = 0; i < int(fields.size()); ++i) {
        // A Yes/No field is held as text: any non-empty text ticks the box, and takeControls hands
        // back "1" for a ticked box and an empty text for a clear one.
        if (auto *box = qobject_cast<QCheckBox *>(m_fieldControls[i]))
            box->setChecked(!m_logic.text(i).isEmpty());
        else if (auto *edit = qobject_cast<QLineEdit *>(m_fieldControls[i])) {
            edit->setText(m_logic.text(i));
            // Puts the cursor at the start so that a long text shows its beginning and not its
            // end.
            edit->setCursorPosition(0);
        }
    }
    for (int n = 1; n <= DeviceEditLogic::kUserFields; ++n)
        txtUData[n - 1]->setText(m_logic.userField(n));
    if (grdPorts)
        for (int row = 0; row < m_logic.portCount(); ++row)
            for (int c = 0; c < DeviceEditLogic::portMembers().size(); ++c)
                grdPorts->setItem(row, kFixedPortColumns + c, new QTableWidgetItem(m_logic.portText(row, c)));
    // The widths can only be fitted once the member cells have their texts.
    if (grdPorts)
        grdPorts->resizeColumnsToContents();
}

// The reverse of showState: every control is copied into the logic as it stands, with no checking
// here. Whether the values are acceptable is decided afterwards by keep().
void frmDeviceEdit::takeControls() {
    const auto fields = DeviceEditLogic::fields();
    for (int i = 0; i < int(fields.size()); ++i) {
        if (auto *box = qobject_cast<QCheckBox *>(m_fieldControls[i]))
            m_logic.setText(i, box->isChecked() ? QStringLiteral("1") : QString());
        else if (auto *edit = qobject_cast<QLineEdit *>(m_fieldControls[i]))
            m_logic.setText(i, edit->text());
    }
    for (int n = 1; n <= DeviceEditLogic::kUserFields; ++n)
        m_logic.setUserField(n, txtUData[n - 1]->text());
    // A cell without an item is skipped, so the logic keeps the text it already has for that
    // member.
    if (grdPorts)
        for (int row = 0; row < m_logic.portCount(); ++row)
            for (int c = 0; c < DeviceEditLogic::portMembers().size(); ++c)
                if (const QTableWidgetItem *item = grdPorts->item(row, kFixedPortColumns + c))
                    m_logic.setPortText(row, c, item->text());
}

// Brings the user to the field that keep() refused. A negative index means that no single field is
// to be shown.
void frmDeviceEdit::showRefusedField(int field) {
    if (field < 0)
        return;
    QWidget *control = m_fieldControls[field];
    // The page is brought to the front first, so that the control is visible when it receives the
    // focus.
    tabPages->setCurrentIndex(DeviceEditLogic::fields()[field].page);
    control->setFocus();
    // Selecting the whole text lets the user type over the refused value; a check box only gets
    // the focus.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
}

void frmDeviceEdit::cmdOK_Click() {
    kv::RunTraced({u"FRMDEVICEEDIT", u"+cmdOK_Click"}, [this] {
        // The controls must be copied before keep(), which works on the logic's values and not on
        // the window's.
        takeControls();
        if (m_logic.keep()) {
            accept();
            return;
        }
        // On a refusal the dialog is not closed and the controls are not refilled, so everything
        // the user typed is still there to correct.
        kv::MsgBox(m_logic.error(), kv::vbExclamation);
        showRefusedField(m_logic.errorField());
    });
}

void frmDeviceEdit::cmdCancel_Click() {
    // Leaves without calling takeControls, so what was typed never reaches the logic.
    kv::RunTraced({u"FRMDEVICEEDIT", u"+cmdCancel_Click"}, [this] { reject(); });
}

} // namespace kvdesign
