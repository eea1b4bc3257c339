// HelpWindow.cpp - a text browser that follows the links between topics of one file.
#include "foundation/HelpWindow.h"

#include "foundation/Fonts.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace kv {

HelpWindow::HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    txtTopic = new QTextBrowser(this);
    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    txtTopic->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtTopic);
    resize(520, 420);
    ApplyDialogFont(*this, true);
}

void HelpWindow::showTopic(const QString &helpFile, int context, const QUrl &topic) {
    m_helpFile = helpFile;
    m_context = context;
    m_found = !topic.isEmpty();
    if (m_found) {
        txtTopic->setSource(topic);
        setWindowTitle(txtTopic->documentTitle().isEmpty() ? helpFile : txtTopic->documentTitle());
    } else {
        txtTopic->clear();
        txtTopic->setPlainText(
            QStringLiteral("The help topic %1 of %2 is not available.").arg(context).arg(helpFile));
        setWindowTitle(helpFile);
    }
    show();
    raise();
    activateWindow();
}

} // namespace kv
