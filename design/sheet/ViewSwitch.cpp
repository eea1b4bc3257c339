// ViewSwitch.cpp - a sheet window shown as a drawing or as a spreadsheet: the switch
// between its two forms, which hands the window's place, size, state and caption from
// one to the other, and the showing of the form of the active view.
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/FormWindows.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SpreadsheetForms.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/ScreenPointer.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

namespace kvdesign {

namespace {

// Holds the main window's painting while the two forms change places, so that the user
// sees one change; the lock goes with the scope however it is left. A main window not yet
// on the screen has nothing to hide, and is left alone: held while it first came onto the
// screen, it would miss that first painting and stay black.
class MainWindowPaintLock {
public:
    explicit MainWindowPaintLock(QWidget *main) : m_main(lockable(main) ? main : nullptr) {
        if (m_main)
            m_main->setUpdatesEnabled(false);
    }
    ~MainWindowPaintLock() { release(); }
    void release() {
        if (m_main)
            m_main->setUpdatesEnabled(true);
        m_main = nullptr;
    }
    MainWindowPaintLock(const MainWindowPaintLock &) = delete;
    MainWindowPaintLock &operator=(const MainWindowPaintLock &) = delete;

private:
    static bool lockable(const QWidget *main) {
        const QWindow *window = main ? main->windowHandle() : nullptr;
        return main && main->updatesEnabled() && window && window->isExposed();
    }

    QWidget *m_main; // nullptr when another holder had the lock already or it is not shown
};

// The target window takes the source's state and, when that is normal, its place and
// size; a place the window manager refuses is no reason to stop.
void handOverPlace(const QWidget *from, QWidget *to) {
    const int state = formWindowState(from);
    if (state == 0) {
        to->setWindowState(Qt::WindowNoState);
        to->setGeometry(from->geometry());
    } else {
        to->setWindowState(state == 1 ? Qt::WindowMinimized : Qt::WindowMaximized);
    }
}

void focusForm(SheetContext &context, QWidget *form) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()); sub && context.mdiArea)
        context.mdiArea->setActiveSubWindow(sub);
    form->setFocus();
}

} // namespace

void cSheetWindow::SwitchState() {
    const bool printing = m_context.states().st_state == ST_Printing;
    kv::WaitPointer hourglass; // ends with the switch; printing keeps the pointer it shows
    try {
        if (m_activeState == asDesignSheet)
            switchToSpreadsheet(printing);
        else
            switchToDrawing(printing);
    } catch (const vb::VbError &e) {
        // The paint lock went with its scope; the main window must not stay disabled.
        m_context.shell().setEnabled(true);
        kv::LogMessage(QStringLiteral(" .... switch state %1 > %2").arg(e.number()).arg(e.description()));
    }
}

void cSheetWindow::clearSelectionForSwitch() {
    intAddToSelectedItems(nullptr, true, false, true, false);
    if (m_form && m_form->Arranger)
        m_form->Arranger->Show(false);
}

void cSheetWindow::switchToSpreadsheet(bool printing) {
    if (!SpreadsheetForm()) {
        SpreadsheetView *grid = m_context.spreadsheetForms->NewSpreadsheetForm(*this);
        if (!grid) {
            kv::LogMessage(QStringLiteral("This program has no spreadsheet view."));
            return;
        }
        m_grid = grid;
        m_gridForm = grid->form();
        grid->setSheetWindow(this);
    }
    SpreadsheetView &grid = *m_grid;
    QWidget *gridWindow = windowOfForm(grid.form());
    QWidget *drawWindow = form().formWindow();
    if (printing) {
        // Printing reads the grids of a form that nobody sees.
        clearSelectionForSwitch();
        m_activeState = asSpreadSheet;
        grid.form()->setWindowTitle(m_form->windowTitle());
        const bool shown = gridWindow->isVisible();
        gridWindow->setWindowState(drawWindow->windowState());
        gridWindow->setVisible(shown); // an MDI window shows itself when its state is set
        grid.populateDetails();
        return;
    }
    ShellServices &shell = m_context.shell();
    if (drawWindow->isMinimized()) {
        shell.ShowStatusMessage(kv::GetResString(2203));
        return;
    }
    clearSelectionForSwitch();
    shell.ShowStatusMessage(kv::GetResString(2204));
    MainWindowPaintLock lock(shell.mainWindow());
    shell.setEnabled(false);
    const int state = formWindowState(drawWindow);
    handOverPlace(drawWindow, gridWindow);
    grid.form()->setWindowTitle(m_form->windowTitle());
    grid.selectFirstTab();
    QCoreApplication::processEvents();
    showFormInState(gridWindow, state);
    drawWindow->hide();
    lock.release();
    grid.form()->show();
    // The shown form becomes the active one: the menus act on the form of the active MDI
    // window, and the tab strip's keys reach a form that holds the focus.
    focusForm(m_context, grid.form());
    grid.Form_Activate();
    grid.populateDetails(); // enables the main window again
    m_activeState = asSpreadSheet;
    shell.ShowStatusMessage(kv::GetResString(2205));
}

void cSheetWindow::switchToDrawing(bool printing) {
    if (printing) {
        clearSelectionForSwitch();
        m_activeState = asDesignSheet;
        // The spreadsheet form filled for the print may have taken the menus: the drawing
        // the user sees has them back.
        if (m_form && m_form->formWindow()->isVisible()) {
            m_context.shell().SetMenusForForm(m_form);
            m_context.shell().RefreshMenuState();
        }
        return;
    }
    ShellServices &shell = m_context.shell();
    frmChild &drawing = form();
    QWidget *drawWindow = drawing.formWindow();
    SpreadsheetView *grid = SpreadsheetForm();
    QWidget *gridWindow = grid ? windowOfForm(grid->form()) : nullptr;
    if (gridWindow && gridWindow->isMinimized()) {
        shell.ShowStatusMessage(kv::GetResString(2203));
        return;
    }
    clearSelectionForSwitch();
    shell.ShowStatusMessage(kv::GetResString(2201));
    MainWindowPaintLock lock(shell.mainWindow());
    const int state = gridWindow ? formWindowState(gridWindow) : formWindowState(drawWindow);
    if (gridWindow) {
        handOverPlace(gridWindow, drawWindow);
        drawing.setWindowTitle(grid->form()->windowTitle());
    }
    if (LabelServices *labels = m_context.model.labels)
        for (const std::shared_ptr<cScreenObject> &item : ScreenObjects)
            labels->RefreshLabels(*item);
    showFormInState(drawWindow, state);
    if (gridWindow)
        gridWindow->hide();
    lock.release();
    drawing.show();
    focusForm(m_context, &drawing);
    shell.RefreshMenuState();
    m_activeState = asDesignSheet;
    shell.ShowStatusMessage(kv::GetResString(2202));
}

void cSheetWindow::Show() {
    if (m_activeState == asSpreadSheet) {
        if (SpreadsheetView *grid = SpreadsheetForm()) {
            QWidget *w = windowOfForm(grid->form());
            if (w->isMinimized())
                w->showNormal();
            w->show();
            grid->form()->show();
            focusForm(m_context, grid->form());
            return;
        }
    }
    frmChild &f = form();
    QWidget *w = f.formWindow();
    if (w->isMinimized())
        w->showNormal();
    f.setFocus();
    w->show();
    if (QMdiSubWindow *sub = f.subWindow(); sub && m_context.mdiArea)
        m_context.mdiArea->setActiveSubWindow(sub);
}

void cSheetWindow::ShowForm() {
    QWidget *form = ActiveForm();
    if (!form)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The sheet window has no form."));
    QWidget *w = windowOfForm(form);
    w->setWindowState(Qt::WindowNoState);
    const QSize inner = m_context.shell().innerSize();
    w->setGeometry(0, 0, inner.width() / win::TwipsPerPixelX(), inner.height() / win::TwipsPerPixelY());
    w->show();
    form->show();
    focusForm(m_context, form);
}

} // namespace kvdesign
