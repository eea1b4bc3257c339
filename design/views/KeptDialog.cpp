/*
 * Runs activation and unloading of a dialog as traced procedures and saves its position on
 * unloading, or on destruction if it was never unloaded.
 */
#include "design/views/KeptDialog.h"

#include "foundation/FormPosition.h"
#include "foundation/TraceGuard.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace kvdesign {

KeptDialog::KeptDialog(QStringView module, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_module(module) {}

KeptDialog::~KeptDialog() {
    if (!m_unloaded)
        kv::SaveFormPosition(*this);
}

void KeptDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window, and are no new showing.
    if (!event->spontaneous())
        kv::RunTraced({m_module, u"+Form_Activate"}, [this] { Form_Activate(); });
}

void KeptDialog::closeEvent(QCloseEvent *event) {
    if (!m_unloaded)
        kv::RunTraced({m_module, u"+Form_Unload"}, [this] { Form_Unload(); });
    event->accept();
}

void KeptDialog::Form_Unload() {
    kv::SaveFormPosition(*this);
    // execKept reads this flag after exec() returns and then deletes the dialog.
    m_unloaded = true;
    done(QDialog::Accepted);
}

} // namespace kvdesign
