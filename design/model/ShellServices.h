// ShellServices.h - what the items, sheets and canvas ask of the application shell:
// the status bar and immediate-display strip, the application lock, menus and pop-up
// menus, the scale dialog and the shell's program-wide options. The shell fills it;
// tests use fakes/RecordingShell.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>

class QWidget;

namespace kvdesign {

class cDesignSheet;
class SheetSegment;
class cScreenObject;

// The pop-up menus, by the name of their band.
enum class PopupMenu {
    mnuDevice,
    mnuCollection,
    mnuOffpage,
    mnuMarquee,
    mnuScreen,
    mnuText,
    mnuMedia,
    mnuShape,
    mnuScale,
    mnuScreenBackground,
    mnuMorph, // the member choices of a combined device
};

// What the scale dialog (ScaleOptions) returns.
struct ScaleChoice {
    bool accepted = false; // False when cancelled (its length text emptied)
    int Option2 = 0;       // 0 direct method, 1 using line segments
    int Option3 = 0;       // 0 point to point, 1 using right angles
    float ScaleValue = 0;  // the length
    QString Text2;         // the over-estimate percent, as typed
    QString ScaleUnits;    // texts 3004, 3006, 3008 or 3010
    int intScaleUnits = 0; // 0 meters, 1 feet, 2 kilometers, 3 miles
};

// What a sheet presets in the scale dialog: its scale label ("No Scale Defined." on a
// sheet without a scale) and its media-length options.
struct ScalePreset {
    QString scaleLabel;
    bool usingSegments = true; // "Using &Line Segments", else "&Direct Method"
    bool pointToPoint = true;  // "&Point to Point", else "Using &Right Angles"
    int fudgePercent = 0;      // the overestimate box
};

class ShellServices {
public:
    virtual ~ShellServices();

    // Opens a design sheet (a new one without a file name); nullptr on failure.
    virtual cDesignSheet *OpenDesignSheet(const QString &fileName = {}, bool noWorkorder = false) = 0;

    // The status line (panel 1); nothing when the text equals the last one, an empty
    // text clears it.
    virtual void ShowStatusMessage(const QString &text) = 0;
    // The progress bar of the immediate-display strip: 0 hides it, other values show
    // the percent limited to 0..100.
    virtual void ShowProgress(int percent) = 0;
    // The mode panel (panel 4).
    virtual void ShowModeText(const QString &text) = 0;
    // The workorder panel (panel 3) for the active workorder's name ("" for none).
    virtual void ShowWorkorderStatus(const QString &name) = 0;
    // The current media panel (panel 2): short name, long name as its tool tip.
    virtual void ShowCurrentMedia(const QString &shortName, const QString &longName) = 0;

    // Disables (True) or enables every window while an automation client holds the
    // program, and the flag it sets.
    virtual void LockApplication(bool lock) = 0;
    virtual bool GetLocked() const = 0;
    virtual void UnloadSplash() = 0;

    // The rows of the immediate-display strip for an item, a media segment, or nothing.
    virtual void fill_in_immediate_display(cScreenObject *item) = 0;
    virtual void fill_in_immediate_display(SheetSegment *segment) = 0;
    void fill_in_immediate_display(std::nullptr_t) {
        fill_in_immediate_display(static_cast<cScreenObject *>(nullptr));
    }

    // The main window.
    virtual QWidget *mainWindow() const = 0;
    virtual QWidget *ActiveForm() const = 0;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual QSize innerSize() const = 0; // ScaleWidth, ScaleHeight in twips
    // Refreshes the menu state, then activates the next helper window after form.
    virtual void focusOnNext(QWidget *form) = 0;
    // The pictures of the selection and shape handles (enabled and disabled look).
    virtual QImage handlePicture(bool enabled) const = 0;

    // Menus and toolbars.
    virtual void RefreshMenuState() = 0;
    // The menu bar's handling of a key pressed or released on a sheet form, so that its
    // shortcuts work there (key code and shift bits as the form received them).
    virtual void MenuBarKeyDown(int /*keyCode*/, int /*shift*/) {}
    virtual void MenuBarKeyUp(int /*keyCode*/, int /*shift*/) {}
    virtual void SetMenusForForm(QWidget *form) = 0;
    virtual void SetMenusForNoSheet() = 0;
    virtual void ShowRecentFiles() = 0;
    virtual void RefreshDrawTools() = 0;
    virtual void ShowRemoveJunctionItem(bool visible) = 0;
    virtual void AddMorphChoice(const QString &text) = 0;
    // Opens a pop-up menu at (x, y) in twips of form; x below 0 or y of 0 or less opens
    // it at the mouse pointer.
    virtual void Popup(PopupMenu menu, QWidget *form, float x, float y) = 0;

    // The modal scale dialog, preset from the sheet.
    virtual ScaleChoice ScaleOptions(const ScalePreset &preset) = 0;

    // Program-wide values that the shell sets and the canvas reads.
    // ("Accept Defaults" is a setting: kv::settings().booAcceptDefaults.)
    virtual bool menuBarHasFocus() const = 0;
    virtual bool whiteboardMode() const = 0; // off at every start, never stored
    virtual void setWhiteboardMode(bool) {}
    virtual float hitTolerance() const = 0; // 5 x the screen's twips per pixel
};

} // namespace kvdesign
