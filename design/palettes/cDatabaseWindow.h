// cDatabaseWindow.h - one open device database window as the program counts them: its
// number and key ("Database1"), the WHERE text it starts with, and the collection of the
// open ones, whose numbers are never reused within a run.
#pragma once

#include "design/palettes/frmDvcDatabase.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kvdesign {

class colDatabaseWindows;

class cDatabaseWindow {
public:
    cDatabaseWindow(colDatabaseWindows &windows, frmDvcDatabase *form, int number);

    QString ID; // "Database" and the window's number

    // nullptr once the window has closed.
    frmDvcDatabase *frmDBWindow() const { return m_form; }
    // The form's WHERE text, then a fresh tree.
    void setDatabaseFilterString(const QString &where);
    // The first fill: with the custom query of DBFILTER.INI from its WHERE on when this is
    // the only open database window and a custom query is set, else with the given text.
    void KickStart(const QString &where);
    // The window lets go of its entry when it closes.
    void Clear() { m_form = nullptr; }

private:
    colDatabaseWindows &m_windows;
    QPointer<frmDvcDatabase> m_form;
};

class colDatabaseWindows {
public:
    // Makes, shows and registers the window form of a number.
    using FormMaker = std::function<frmDvcDatabase *(int number)>;
    explicit colDatabaseWindows(FormMaker makeForm) : m_makeForm(std::move(makeForm)) {}

    // A new window under the next number, added under its ID.
    cDatabaseWindow &NewDatabaseWindow();
    int Count() const { return int(m_items.size()); }
    QList<cDatabaseWindow *> items() const;
    // The closing window's entry, found from the last one back, lets go of it and leaves
    // the collection.
    void formUnloaded(const frmDvcDatabase *form);

    int intDatabaseWindowIndex = 0; // the last number handed out

private:
    FormMaker m_makeForm;
    std::vector<std::unique_ptr<cDatabaseWindow>> m_items;
};

} // namespace kvdesign
