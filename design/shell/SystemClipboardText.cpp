// SystemClipboardText.cpp - whether the system clipboard holds text, for the Edit menu.
#include "design/shell/SystemClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kvdesign {

SystemClipboardText::SystemClipboardText() {
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_holdsText.reset(); });
}

bool SystemClipboardText::holdsText() {
    if (!m_holdsText) {
        // One question: hasText asks for plain text and then for files, each of the owner.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        const QStringList types = data ? data->formats() : QStringList();
        m_holdsText =
            types.contains(QLatin1String("text/plain")) || types.contains(QLatin1String("text/uri-list"));
    }
    return *m_holdsText;
}

} // namespace kvdesign
