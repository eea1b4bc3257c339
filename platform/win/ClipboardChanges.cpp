// ClipboardChanges.cpp - one reading of the clipboard for the changes that came since the last.
#include "platform/win/ClipboardChanges.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <utility>

namespace win {

ClipboardChanges::ClipboardChanges(std::function<void()> read, QObject *parent)
    : QObject(parent), m_read(std::move(read)) {
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &ClipboardChanges::readNow);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardChanges::changed);
}

void ClipboardChanges::changed() {
    if (m_reading)
        m_changedWhileReading = true; // read once the reading ends, not within it
    else if (!m_next.isActive())
        m_next.start();
}

void ClipboardChanges::readNow() {
    if (m_reading) { // a nested event loop of the reading's own
        m_changedWhileReading = true;
        return;
    }
    {
        const QScopedValueRollback<bool> reading(m_reading, true);
        m_read();
    }
    if (std::exchange(m_changedWhileReading, false))
        changed();
}

} // namespace win
