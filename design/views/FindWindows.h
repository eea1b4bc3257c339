// FindWindows.h - the two device searches as the Edit menu opens them: Find In Loaded
// Designs, modal, kept while it is only hidden; and the Design Sheet Browser, modeless.
#pragma once

#include "design/views/frmFind.h"
#include "design/views/frmFindLoaded.h"

#include <QPointer>

namespace kvdesign {

class FindWindows {
public:
    struct Shell {
        frmFindLoaded::Shell findLoaded;
        std::function<QWidget *()> mainWindow; // the owner of both windows
        frmFind::Shell findInFiles;
    };
    explicit FindWindows(Shell shell);
    ~FindWindows();
    FindWindows(const FindWindows &) = delete;
    FindWindows &operator=(const FindWindows &) = delete;

    // Shows Find In Loaded Designs modally: the instance that Cancel hid, or a new one.
    void ShowFindLoaded();
    frmFindLoaded *findLoaded() const { return m_findLoaded; }
    // Shows the Design Sheet Browser modeless: the open one, or a new one.
    void ShowFindInFiles();
    frmFind *findInFiles() const { return m_findInFiles; }

private:
    QWidget *owner() const;

    Shell m_shell;
    QPointer<frmFindLoaded> m_findLoaded;
    QPointer<frmFind> m_findInFiles;
};

} // namespace kvdesign
