// frmMediaEdit.cpp - the media editor's window over MediaEditLogic.
#include "design/dialogs/frmMediaEdit.h"

#include "design/dialogs/DialogParts.h"
#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/FieldText.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "platform/common/Media.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvdesign {

frmMediaEdit::frmMediaEdit(kvf::FrameworkMedia &media, const QString &caption, QWidget *parent)
    : QDialog(parent), m_logic(media) {
    Q_UNUSED(caption); // the framework's callers pass a word of their own, not a title
    setObjectName(QStringLiteral("frmMediaEdit"));
    setWindowTitle(m_logic.title());
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lblEnd1 = named<QLabel>(this, "lblEnd1");
    lblEnd2 = named<QLabel>(this, "lblEnd2");
    form->addRow(captionText(3677), lblEnd1);
    form->addRow(captionText(3679), lblEnd2);

    cboType = named<QComboBox>(this, "cboType");
    // Each row carries its type number as data. Reading and selecting go through that data, so the
    // other methods do not depend on the row order.
    for (int t = 0; t < kvcomm::KVMediaTypeCount(); ++t)
        cboType->addItem(kvcomm::KVGetMediaName(t, -1), t);
    cboSubtype = named<QComboBox>(this, "cboSubtype");
    form->addRow(captionText(3669), cboType);
    form->addRow(captionText(txtSubtype), cboSubtype);
    // The activated signal comes from a choice by the user only, so setting the type from code
    // does not refill the subtypes a second time.
    connect(cboType, &QComboBox::activated, this, &frmMediaEdit::cboType_Click);

    txtSpeed = named<QLineEdit>(this, "txtSpeed");
    form->addRow(captionText(3671), txtSpeed);
    txtLength = named<QLineEdit>(this, "txtLength");
    cboUnits = named<QComboBox>(this, "cboUnits");
    // The data and the row numbers agree, feet 0 and metres 1; showState selects by row and
    // takeControls reads the data, so both must stay in step.
    cboUnits->addItem(captionText(txtFeet), 0);
    cboUnits->addItem(captionText(txtMetres), 1);
    auto *lengthRow = new QHBoxLayout;
    lengthRow->addWidget(txtLength, 1);
    lengthRow->addWidget(cboUnits);
    form->addRow(captionText(3673), lengthRow);
    chkUseScale = named<QCheckBox>(this, "chkUseScale");
    chkUseScale->setText(captionText(3672));
    form->addRow(QString(), chkUseScale);
    connect(chkUseScale, &QCheckBox::clicked, this, &frmMediaEdit::chkUseScale_Click);

    // The boxes follow the order of the logic's text members, and m_textControls gets one entry
    // for each, so index i means the same member there and in the logic.
    const QStringList members = MediaEditLogic::textMembers();
    for (int i = 0; i < members.size(); ++i) {
        const QString name = QStringLiteral("txt") + members[i];
        if (members[i] == QLatin1String("Notes")) {
            txtNotes = new QPlainTextEdit(this);
            txtNotes->setObjectName(name);
            // Tab moves on to the next control instead of entering a tab character in the notes.
            txtNotes->setTabChangesFocus(true);
            form->addRow(captionText(MediaEditLogic::textCaption(i)), txtNotes);
            // A null entry keeps the place of the notes, which have a control of another type.
            // showState and takeControls read null as a sign to use txtNotes.
            m_textControls.append(nullptr);
            continue;
        }
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        form->addRow(captionText(MediaEditLogic::textCaption(i)), edit);
        m_textControls.append(edit);
    }
    layout->addLayout(form);

    const QList<QPushButton *> buttons =
        addButtonRow(*layout, this, {{"cmdOK", txtOK}, {"cmdCancel", txtCancel}});
    cmdOK = buttons[0];
    cmdCancel = buttons[1];
    connect(cmdOK, &QPushButton::clicked, this, &frmMediaEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMediaEdit::cmdCancel_Click);

    // The height is taken once all rows and buttons are in the layout; the width is a fixed
    // starting value.
    resize(480, sizeHint().height());
    showState();
}

// The subtypes the catalogue offers for type, and subtype itself even when it is not offered.
void frmMediaEdit::fillSubtypes(int type, int subtype) {
    // Clearing and refilling would otherwise signal changes of selection that no user made.
    const QSignalBlocker quiet(cboSubtype);
    cboSubtype->clear();
    for (int s = 0; s < kvcomm::KVMediaSubtypeCount(type); ++s)
        if (kvcomm::KVMediaStringDisplayable(type, s) || s == subtype)
            cboSubtype->addItem(kvcomm::KVGetMediaName(type, s), s);
    // Hidden subtypes are left out, so rows and subtype numbers can differ: with 0, 2 and 3
    // offered, subtype 2 is in row 1. The search therefore goes by the data.
    const int at = cboSubtype->findData(subtype);
    // A subtype outside the catalogue's count for this type is not in the list, and the first row
    // is chosen instead. An empty list simply stays without a selection.
    cboSubtype->setCurrentIndex(at >= 0 ? at : 0);
}

void frmMediaEdit::showState() {
    lblEnd1->setText(m_logic.endText(1));
    lblEnd2->setText(m_logic.endText(2));
    {
        const QSignalBlocker quiet(cboType);
        cboType->setCurrentIndex(cboType->findData(m_logic.mediaType()));
    }
    // The subtype list depends on the type, so it is rebuilt from the logic's pair and not from
    // whatever the box held before.
    fillSubtypes(m_logic.mediaType(), m_logic.mediaSubtype());
    txtSpeed->setText(m_logic.speed);
    txtLength->setText(m_logic.length);
    // Any unit other than 1 is shown as feet.
    cboUnits->setCurrentIndex(m_logic.units == 1 ? 1 : 0);
    chkUseScale->setChecked(m_logic.useScale);
    // Set here as well as in chkUseScale_Click, because setChecked does not raise the clicked
    // signal that the handler waits for.
    txtLength->setEnabled(!m_logic.useScale);
    for (int i = 0; i < m_textControls.size(); ++i) {
        if (m_textControls[i])
            m_textControls[i]->setText(m_logic.text(i));
        else
            txtNotes->setPlainText(m_logic.text(i));
    }
}

void frmMediaEdit::takeControls() {
    // Type and subtype are handed over together, as a subtype number has a meaning only within its
    // type. A box without a selection gives 0.
    m_logic.setMediaType(cboType->currentData().toInt(), cboSubtype->currentData().toInt());
    m_logic.speed = txtSpeed->text();
    // The length is taken even while its box is disabled, so the logic receives it together with
    // useScale.
    m_logic.length = txtLength->text();
    m_logic.units = cboUnits->currentData().toInt();
    m_logic.useScale = chkUseScale->isChecked();
    for (int i = 0; i < m_textControls.size(); ++i)
        m_logic.setText(i, m_textControls[i] ? m_textControls[i]->text() : txtNotes->toPlainText());
}

void frmMediaEdit::cboType_Click(int index) {
    kv::RunTraced({u"FRMMEDIAEDIT", u"+cboType_Click"}, [this, index] {
        const int type = cboType->itemData(index).toInt();
        // Going back to the type the logic holds brings its subtype back too; any other type
        // starts at subtype 0, because the old number would mean something else there. The logic
        // itself is not changed until OK.
        fillSubtypes(type, type == m_logic.mediaType() ? m_logic.mediaSubtype() : 0);
    });
}

void frmMediaEdit::chkUseScale_Click() {
    // Only the box is switched: its text stays, so clearing the check box again shows the same
    // length.
    kv::RunTraced({u"FRMMEDIAEDIT", u"+chkUseScale_Click"},
                  [this] { txtLength->setEnabled(!chkUseScale->isChecked()); });
}

void frmMediaEdit::cmdOK_Click() {
    kv::RunTraced({u"FRMMEDIAEDIT", u"+cmdOK_Click"}, [this] {
        // keep() judges the logic's values, so the controls must be copied first. When it refuses,
        // the window stays open with the entries as typed.
        takeControls();
        if (m_logic.keep()) {
            accept();
            return;
        }
        kv::MsgBox(m_logic.error(), kv::vbExclamation);
        // Only speed, length and type have a control to go to. For any other refused name the
        // focus stays where it was.
        QWidget *focus = nullptr;
        if (m_logic.refused() == QLatin1String("speed"))
            focus = txtSpeed;
        else if (m_logic.refused() == QLatin1String("length"))
            focus = txtLength;
        else if (m_logic.refused() == QLatin1String("type"))
            focus = cboType;
        if (focus)
            focus->setFocus();
    });
}

void frmMediaEdit::cmdCancel_Click() {
    // The controls are not copied, so the logic keeps the values it had before the last edits.
    kv::RunTraced({u"FRMMEDIAEDIT", u"+cmdCancel_Click"}, [this] { reject(); });
}

} // namespace kvdesign
