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
    if (context.mdiArea)
        context.mdiArea->addSubWindow(form)->hide();
    else
        form->hide();
    return form;
}

} // namespace kvdesign
