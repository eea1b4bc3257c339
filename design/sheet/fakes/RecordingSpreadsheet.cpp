// RecordingSpreadsheet.cpp - the recording spreadsheet form of the tests.
#include "design/sheet/fakes/RecordingSpreadsheet.h"

#include "design/sheet/cSheetWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kvdesign::fakes {

// Appends each request to one log shared by the maker and its forms, so a test can read the order
// of calls across them.
void RecordingSpreadsheet::setSheetWindow(cSheetWindow *w) {
    window = w;
    m_log.append(QStringLiteral("SheetWindow: ") + (w ? w->ID() : QStringLiteral("Nothing")));
}

void RecordingSpreadsheet::populateDetails() {
    m_log.append(QStringLiteral("populateDetails"));
    if (onPopulate)
        onPopulate();
}

bool RecordingSpreadsheet::RemoveMediaRow(SheetSegment &) {
    m_log.append(QStringLiteral("RemoveMediaRow"));
    return true;
}

void RecordingSpreadsheet::unloadFromCode() {
    m_log.append(QStringLiteral("unloadFromCode"));
    QWidget *w = this;
    // Inside an MDI area the frame is the form's parent, so removing the frame takes the form with
    // it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        w = sub;
    w->hide();
    // Deletion waits for the event loop, so the form's entry in made turns null only then, not on
    // return.
    w->deleteLater();
}

SpreadsheetView *RecordingSpreadsheetForms::NewSpreadsheetForm(cSheetWindow &) {
    auto *form = new RecordingSpreadsheet(m_log);
    // Copied here, so a hook set on the maker later doesn't reach this form.
    form->onPopulate = onPopulate;
    if (m_area)
        m_area->addSubWindow(form)->hide();
    else
        form->hide();
    made.append(form);
    m_log.append(QStringLiteral("NewSpreadsheetForm"));
    return form;
}

} // namespace kvdesign::fakes
