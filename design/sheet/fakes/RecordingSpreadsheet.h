// RecordingSpreadsheet.h - a spreadsheet form for tests: an empty widget that remembers
// what the sheet window asked of it, one line a call ("populateDetails"), and a maker
// that puts each new one into the MDI area it is given (or leaves it a window of its own).
#pragma once

#include "design/sheet/SpreadsheetForms.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMdiArea;

namespace kvdesign::fakes {

class RecordingSpreadsheet : public QWidget, public SpreadsheetView {
public:
    explicit RecordingSpreadsheet(QStringList &log) : m_log(log) { setObjectName(QStringLiteral("frmGrid")); }
    QWidget *form() override { return this; }
    cSheetWindow *SheetWindow() const override { return window; }
    void setSheetWindow(cSheetWindow *w) override;
    void selectFirstTab() override { m_log.append(QStringLiteral("selectFirstTab")); }
    void Form_Activate() override { m_log.append(QStringLiteral("Form_Activate")); }
    void populateDetails() override;
    bool RemoveMediaRow(SheetSegment &segment) override;
    void unloadFromCode() override;

    cSheetWindow *window = nullptr;
    // What populateDetails does to the main window, as the form would: nothing while
    // this is null.
    std::function<void()> onPopulate;

private:
    QStringList &m_log;
};

class RecordingSpreadsheetForms : public SpreadsheetForms {
public:
    explicit RecordingSpreadsheetForms(QStringList &log, QMdiArea *area = nullptr)
        : m_log(log), m_area(area) {}
    SpreadsheetView *NewSpreadsheetForm(cSheetWindow &window) override;
    // Given to every form made.
    std::function<void()> onPopulate;
    // The forms made, in order (null once unloaded).
    QList<QPointer<RecordingSpreadsheet>> made;

private:
    QStringList &m_log;
    QMdiArea *m_area;
};

} // namespace kvdesign::fakes
