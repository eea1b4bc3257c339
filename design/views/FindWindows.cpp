/*
 * Opens the two device searches on demand and keeps a guarded pointer to each, so that a window
 * still alive is shown again instead of being made twice.
 */
#include "design/views/FindWindows.h"

namespace kvdesign {

FindWindows::FindWindows(Shell shell) : m_shell(std::move(shell)) {}

FindWindows::~FindWindows() {
    // Either window may already have been destroyed by its parent; its QPointer is then null and
    // the delete does nothing.
    delete m_findLoaded.data();
    delete m_findInFiles.data();
}

QWidget *FindWindows::owner() const {
    return m_shell.mainWindow ? m_shell.mainWindow() : nullptr;
}

void FindWindows::ShowFindLoaded() {
    execKept(m_findLoaded, [this] { return new frmFindLoaded(m_shell.findLoaded, owner()); });
}

void FindWindows::ShowFindInFiles() {
    if (!m_findInFiles)
        m_findInFiles = new frmFind(m_shell.findInFiles, owner());
    m_findInFiles->show();
    m_findInFiles->raise();
    m_findInFiles->activateWindow();
}

} // namespace kvdesign
