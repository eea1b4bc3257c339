// GridForms.cpp - new spreadsheet forms in the MDI area.
#include "design/views/GridForms.h"

#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kvdesign {

SpreadsheetView *GridForms::NewSpreadsheetForm(cSheetWindow &window) {
    SheetContext &context = window.context();
    auto *form = new frmGrid(context, services);
    if (context.mdiArea) {
        QMdiSubWindow *sub = context.mdiArea->addSubWindow(form);
        // The form is the connection's context object, so the lambda is dropped with the form and
        // never runs on a deleted one.
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, form,
                         [form](Qt::WindowStates, Qt::WindowStates now) {
                             form->activationChanged(now.testFlag(Qt::WindowActive));
                         });
        // The sub window wrapped around the form is hidden, frame included; without an MDI area
        // the form itself is hidden instead.
        sub->hide();
    } else
        form->hide();
    return form;
}

} // namespace kvdesign
