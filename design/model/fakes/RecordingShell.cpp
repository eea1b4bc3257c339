// RecordingShell.cpp - the recording shell of the tests.
#include "design/model/fakes/RecordingShell.h"

#include "design/model/cScreenObject.h"

#include <QWidget>

namespace kvdesign::fakes {

namespace {
// A null form is recorded as "Nothing", so calls made without a form still leave a complete line.
// A form whose object name was not set gives an empty string, and the recorded text then ends
// right after its label.
QString nameOf(const QWidget *form) {
    return form ? form->objectName() : QStringLiteral("Nothing");
}
QString flag(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

// The enum's numeric value is the index into the table, so the names must stand in the order in
// which PopupMenu declares its values. A new menu needs its name at the matching position.
QString popupName(PopupMenu menu) {
    static const char *const kNames[] = {
        "mnuDevice", "mnuCollection", "mnuOffpage", "mnuMarquee",          "mnuScreen", "mnuText",
        "mnuMedia",  "mnuShape",      "mnuScale",   "mnuScreenBackground", "mnuMorph"};
    return QLatin1String(kNames[int(menu)]);
}

// The match is case-sensitive and the lines come back in call order. "SetMenusFor" finds both the
// form and the no-sheet lines, while "SetMenusForForm: " singles out one method. An empty prefix
// returns the whole record.
QStringList RecordingShell::callsTo(const QString &prefix) const {
    QStringList found;
    for (const QString &call : calls)
        if (call.startsWith(prefix))
            found.append(call);
    return found;
}

cDesignSheet *RecordingShell::OpenDesignSheet(const QString &fileName, bool noWorkorder) {
    // Both values go into one arg call, which fills the markers in a single pass, so a file name
    // that itself contains "%2" is recorded unchanged.
    calls.append(QStringLiteral("OpenDesignSheet: %1, %2").arg(fileName, flag(noWorkorder)));
    return openedSheet;
}

void RecordingShell::ShowStatusMessage(const QString &text) {
    calls.append(QStringLiteral("ShowStatusMessage: ") + text);
}

void RecordingShell::ShowProgress(int percent) {
    calls.append(QStringLiteral("ShowProgress: %1").arg(percent));
}

void RecordingShell::ShowModeText(const QString &text) {
    calls.append(QStringLiteral("ShowModeText: ") + text);
}

void RecordingShell::ShowWorkorderStatus(const QString &name) {
    calls.append(QStringLiteral("ShowWorkorderStatus: ") + name);
}

void RecordingShell::ShowCurrentMedia(const QString &shortName, const QString &longName) {
    calls.append(QStringLiteral("ShowCurrentMedia: %1, %2").arg(shortName, longName));
}

void RecordingShell::LockApplication(bool lock) {
    locked = lock;
    calls.append(QStringLiteral("LockApplication: ") + flag(lock));
}

void RecordingShell::UnloadSplash() {
    calls.append(QStringLiteral("UnloadSplash"));
}

// Each overload clears the other's pointer, so at most one of the two is set. Both write the same
// label, and a clear through either one reads "fill_in_immediate_display: Nothing".
void RecordingShell::fill_in_immediate_display(cScreenObject *item) {
    immediateItem = item;
    immediateSegment = nullptr;
    calls.append(QStringLiteral("fill_in_immediate_display: ") +
                 (item ? item->ID : QStringLiteral("Nothing")));
}

void RecordingShell::fill_in_immediate_display(SheetSegment *segment) {
    immediateItem = nullptr;
    immediateSegment = segment;
    calls.append(QStringLiteral("fill_in_immediate_display: ") +
                 (segment ? QStringLiteral("media segment") : QStringLiteral("Nothing")));
}

void RecordingShell::setEnabled(bool value) {
    enabled = value;
    // The label is "Enabled: ", not the method's name, so a search for "setEnabled" finds nothing.
    calls.append(QStringLiteral("Enabled: ") + flag(value));
}

void RecordingShell::focusOnNext(QWidget *form) {
    calls.append(QStringLiteral("focusOnNext: ") + nameOf(form));
}

// The parameter hides the field of the same name: the colour follows the argument, whatever
// setEnabled last stored. Being const, the method also leaves no line in calls.
QImage RecordingShell::handlePicture(bool enabled) const {
    QImage handle(6, 6, QImage::Format_RGB32);
    handle.fill(enabled ? Qt::black : Qt::gray);
    return handle;
}

void RecordingShell::RefreshMenuState() {
    calls.append(QStringLiteral("RefreshMenuState"));
}

void RecordingShell::MenuBarKeyDown(int keyCode, int shift) {
    calls.append(QStringLiteral("MenuBarKeyDown: %1 %2").arg(keyCode).arg(shift));
}

void RecordingShell::MenuBarKeyUp(int keyCode, int shift) {
    calls.append(QStringLiteral("MenuBarKeyUp: %1 %2").arg(keyCode).arg(shift));
}

void RecordingShell::SetMenusForForm(QWidget *form) {
    calls.append(QStringLiteral("SetMenusForForm: ") + nameOf(form));
}

void RecordingShell::SetMenusForNoSheet() {
    calls.append(QStringLiteral("SetMenusForNoSheet"));
}

void RecordingShell::ShowRecentFiles() {
    calls.append(QStringLiteral("ShowRecentFiles"));
}

void RecordingShell::RefreshDrawTools() {
    calls.append(QStringLiteral("RefreshDrawTools"));
}

void RecordingShell::ShowRemoveJunctionItem(bool visible) {
    calls.append(QStringLiteral("ShowRemoveJunctionItem: ") + flag(visible));
}

void RecordingShell::AddMorphChoice(const QString &text) {
    calls.append(QStringLiteral("AddMorphChoice: ") + text);
}

void RecordingShell::Popup(PopupMenu menu, QWidget *form, float x, float y) {
    // The two names are filled in first, then x and y take the remaining markers in turn.
    calls.append(QStringLiteral("Popup: %1, %2, %3, %4").arg(popupName(menu), nameOf(form)).arg(x).arg(y));
}

ScaleChoice RecordingShell::ScaleOptions(const ScalePreset &preset) {
    calls.append(QStringLiteral("ScaleOptions"));
    // The preset is kept apart from the recorded line, which holds no values. The answer is
    // whatever the test put in scale beforehand.
    scalePreset = preset;
    return scale;
}

} // namespace kvdesign::fakes
