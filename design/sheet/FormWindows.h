// FormWindows.h - the window of a sheet form and its window state, as the forms know it:
// 0 normal, 1 minimised, 2 maximised. A form in an MDI area lives in an MDI window that
// carries its place, size and state.
#pragma once

class QWidget;

namespace kvdesign {

// The form's MDI window, or the form when it is a window of its own.
QWidget *windowOfForm(QWidget *form);
int formWindowState(const QWidget *window); // 0 for none
void showFormInState(QWidget *window, int state);

} // namespace kvdesign
