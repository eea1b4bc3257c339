/*
 * Keeps the register of open device database windows. NewDatabaseWindow numbers a form, stores its
 * entry and hooks onUnload, so that closing the form removes the entry again. KickStart counts the
 * entries, its own included, to choose the starting WHERE text, which reaches the form before its
 * tree is refreshed.
 */
#include "design/palettes/cDatabaseWindow.h"

#include "design/palettes/DeviceDatabaseQuery.h"
#include "design/palettes/frmDvcDatabase.h"
#include "foundation/Settings.h"

namespace kvdesign {

cDatabaseWindow::cDatabaseWindow(colDatabaseWindows &windows, frmDvcDatabase *form, int number)
    : ID(QStringLiteral("Database%1").arg(number)), m_windows(windows), m_form(form) {}

void cDatabaseWindow::setDatabaseFilterString(const QString &where) {
    if (!m_form)
        return;
    m_form->setWhereClause(where);
    m_form->RefreshProductFamily();
}

void cDatabaseWindow::KickStart(const QString &where) {
    setDatabaseFilterString(kickStartWhere(where, m_windows.Count(), kv::settings().strCustomDBQuery));
}

cDatabaseWindow &colDatabaseWindows::NewDatabaseWindow() {
    const int number = ++intDatabaseWindowIndex;
    frmDvcDatabase *form = m_makeForm(number);
    m_items.push_back(std::make_unique<cDatabaseWindow>(*this, form, number));
    if (form)
        form->onUnload = [this, form] { formUnloaded(form); };
    return *m_items.back();
}

QList<cDatabaseWindow *> colDatabaseWindows::items() const {
    QList<cDatabaseWindow *> list;
    for (const auto &item : m_items)
        list << item.get();
    return list;
}

void colDatabaseWindows::formUnloaded(const frmDvcDatabase *form) {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if ((*it)->frmDBWindow() == form) {
            (*it)->Clear();
            // The base of a reverse iterator lies one element further on, so it is advanced first.
            // The erase destroys the entry and the loop must end here.
            m_items.erase(std::next(it).base());
            return;
        }
    }
}

} // namespace kvdesign
