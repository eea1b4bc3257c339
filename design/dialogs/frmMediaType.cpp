// frmMediaType.cpp - the media type change's window over MediaTypeChoice.
#include "design/dialogs/frmMediaType.h"

#include "design/dialogs/DialogParts.h"
#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/FieldText.h"
#include "foundation/PlainLabels.h"
#include "foundation/TraceGuard.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

// Builds the window once from m_choice. The list rows stand in the order of choices(), and
// cmdOK_Click hands the row number back to choose(), so sorting the list or leaving rows out would
// change the media to the wrong type.
frmMediaType::frmMediaType(kvf::FrameworkMedia &media, QWidget *parent) : QDialog(parent), m_choice(media) {
    setObjectName(QStringLiteral("frmMediaType"));
    setWindowTitle(captionText(txtChangeTypeTitle));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblAllowed = kv::NewPlainLabel(this, QStringLiteral("lblAllowed"), m_choice.heading());
    lblAllowed->setWordWrap(true);
    layout->addWidget(lblAllowed);
    lstTypes = new QListWidget(this);
    lstTypes->setObjectName(QStringLiteral("lstTypes"));
    for (const MediaTypeChoice::Choice &c : m_choice.choices()) {
        auto *item = new QListWidgetItem(c.name, lstTypes);
        if (c.current) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    lstTypes->setCurrentRow(m_choice.currentIndex());
    layout->addWidget(lstTypes);
    lblNoOther = new QLabel(this);
    lblNoOther->setObjectName(QStringLiteral("lblNoOther"));
    lblNoOther->setWordWrap(true);
    // One reason is shown at most, and a lost port goes before the lack of another type. With
    // neither, the label has no text and is hidden; with a lost port the list is hidden instead.
    if (m_choice.portLost())
        lblNoOther->setText(captionText(txtLostPort));
    else if (!m_choice.anotherAllowed())
        lblNoOther->setText(captionText(txtNoOtherType));
    lblNoOther->setVisible(!lblNoOther->text().isEmpty());
    lstTypes->setVisible(!m_choice.portLost());
    layout->addWidget(lblNoOther);

    // The buttons come back in the order of the braces, which the two indexes below rely on.
    const QList<QPushButton *> buttons =
        addButtonRow(*layout, this, {{"cmdOK", txtOK}, {"cmdCancel", txtCancel}});
    cmdOK = buttons[0];
    cmdCancel = buttons[1];
    cmdOK->setEnabled(m_choice.anotherAllowed());
    connect(cmdOK, &QPushButton::clicked, this, &frmMediaType::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMediaType::cmdCancel_Click);
    connect(lstTypes, &QListWidget::itemDoubleClicked, this, &frmMediaType::cmdOK_Click);
    resize(420, 360);
}

// The answer of choose() is kept before accept() closes the window. The dialog result is Accepted
// whether or not the type changed, so a caller has to ask changed().
void frmMediaType::cmdOK_Click() {
    kv::RunTraced({u"FRMMEDIATYPE", u"+cmdOK_Click"}, [this] {
        m_changed = m_choice.choose(lstTypes->currentRow());
        accept();
    });
}

// Leaves without calling choose(), so m_changed stays false.
void frmMediaType::cmdCancel_Click() {
    kv::RunTraced({u"FRMMEDIATYPE", u"+cmdCancel_Click"}, [this] { reject(); });
}

} // namespace kvdesign
