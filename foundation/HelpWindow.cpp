// HelpWindow.cpp - a text browser that follows the links between topics of one file.
#include "foundation/HelpWindow.h"

#include "foundation/Fonts.h"
#include "foundation/WindowPlacement.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kv {

HelpWindow::HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    txtTopic = new QTextBrowser(this);
    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    txtTopic->setOpenExternalLinks(false);
    txtTopic->installEventFilter(this); // Escape closes the window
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
    if (!isVisible()) {
        if (QWidget *owner = parentWidget())
            CenterOver(this, owner->window());
        else
            CenterOnScreen(this);
    }
    show();
    raise();
    activateWindow();
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event) {
    // The topic text has the focus and would take Escape for itself.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kv
