// LabelLayoutDialog.cpp - OK, Cancel, Help and the close box of the label layout dialogs.
#include "design/dialogs/LabelLayoutDialog.h"

#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "foundation/Fonts.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kvdesign {

// Runs one use of the dialog from showing to answer. The first show event fills the preview; OK,
// Cancel, Esc and the close box, once its question is answered, lead to Command2_Click, which sets
// booReturn, empties the preview through closeUp and ends with done(). m_filled joins the two
// ends: filling sets it and closing clears it, so the next opening fills afresh.
LabelLayoutDialog::LabelLayoutDialog(cPropertyName &catalogue, LabelLayoutBody::Kind kind,
                                     const QString &name, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setModal(true);
    m_body = new LabelLayoutBody(catalogue, kind, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_body);
    m_body->showHelp = [this](kv::Help topic) { kv::OpenHelp(topic, this); };
    for (int i = 0; i < 3; ++i)
        connect(m_body->Command2[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"LAYOUT", u"+Command2_Click"}, [&] { Command2_Click(i); });
        });
    kv::SetHelpKey(*this, {m_body->Command4[2], m_body->Command2[2]});
}

LabelLayoutDialog::~LabelLayoutDialog() = default;

void LabelLayoutDialog::Form_Load() {
    // The font comes first because the size hint depends on it, and the size is fixed before
    // centring, which uses it: 400 by 300 in a 1920 by 1040 area at the origin lands at 760, 370.
    kv::ApplyDialogFont(*this, true);
    adjustSize();
    setFixedSize(sizeHint());
    if (!kv::RestoreFormPosition(*this, true))
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
}

void LabelLayoutDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    kv::RunTraced({u"LAYOUT", u"+Form_Activate"}, [&] { Form_Activate(); });
}

void LabelLayoutDialog::Form_Activate() {
    if (m_filled)
        return;
    m_filled = true;
    QGuiApplication::restoreOverrideCursor();
    m_body->startSettings();
    fillPreview();
}

bool LabelLayoutDialog::dropUnspecifiedLabels() {
    // A label that says nothing is one whose content is empty, whatever its text reads.
    QList<cLabel *> unspecified;
    // Collected first and removed below, so the list is not changed while it is being walked.
    for (cLabel *label : preview().labels())
        if (label->ContentString().isEmpty())
            unspecified.append(label);
    if (unspecified.isEmpty())
        return true;
    if (kv::MsgBox(kv::LoadResText(2405), kv::vbOKCancel | kv::vbQuestion) != kv::vbOK)
        return false;
    for (cLabel *label : unspecified)
        preview().RemoveLabel(*label);
    // The active label may be among those removed, so none stays active.
    m_body->ActiveLabel(nullptr);
    return true;
}

void LabelLayoutDialog::closeUp() {
    hide();
    m_body->emptyPreview();
    m_filled = false;
}

void LabelLayoutDialog::Command2_Click(int Index) {
    switch (Index) {
    case 0: {
        // Declining to drop the empty labels leaves the dialog open, with booReturn and strResults
        // untouched.
        if (!dropUnspecifiedLabels())
            return;
        beforeResults();
        // Has to come before closeUp, which empties the preview the labels are read from.
        strResults = preview().catalogue().SerializeLabels(preview());
        booReturn = true;
        closeUp();
        done(QDialog::Accepted);
        break;
    }
    case 1:
        booReturn = false;
        closeUp();
        done(QDialog::Rejected);
        break;
    case 2:
        kv::OpenHelp(helpTopic(), this);
        afterHelp();
        break;
    }
}

// Command2_Click ends in done(), not reject(), so this does not call itself.
void LabelLayoutDialog::reject() {
    // Esc answers as Cancel does.
    kv::RunTraced({u"LAYOUT", u"+Command2_Click"}, [&] { Command2_Click(1); });
}

void LabelLayoutDialog::closeEvent(QCloseEvent *event) {
    if (m_unloading) {
        event->accept();
        return;
    }
    // The event is refused because Command2_Click does the hiding itself; after Yes, the question
    // about empty labels can still keep the dialog open.
    event->ignore();
    kv::RunTraced({u"LAYOUT", u"+Form_QueryUnload"}, [&] {
        const bool apply = kv::MsgBox(kv::LoadResText(2007), kv::vbYesNo | kv::vbQuestion) == kv::vbYes;
        Command2_Click(apply ? 0 : 1);
    });
}

void LabelLayoutDialog::unloadQuietly() {
    // Lets closeEvent accept at once, without its question, for this one close().
    m_unloading = true;
    kv::SaveFormPosition(*this);
    close();
    m_unloading = false;
}

} // namespace kvdesign
