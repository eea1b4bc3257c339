// SheetArea.h - the MDI area of the main window, whose active sheet window the menus
// and toolbar follow.
#pragma once

#include <QMdiArea>

namespace kvdesign {

// Its active window stays active while the program is inactive (the DXF viewer, the
// import wizard or any other program in front), as an MDI client's does: Qt's own area
// lets it go then, and cannot take it back when the program returns while its windows
// are disabled, so the menus would show no design until a click into the sheet.
class SheetArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kvdesign
