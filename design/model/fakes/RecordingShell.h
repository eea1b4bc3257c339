// RecordingShell.h - a shell for tests: it remembers every call as one line
// ("ShowStatusMessage: Loading Design Sheet.") and answers from values the test sets.
#pragma once

#include "design/model/ShellServices.h"

#include <QStringList>

namespace kvdesign::fakes {

class RecordingShell : public ShellServices {
public:
    QStringList calls;
    // Answers.
    bool locked = false;
    bool enabled = true;
    QWidget *main = nullptr;
    QWidget *activeForm = nullptr;
    QSize inner{12000, 9000};
    ScaleChoice scale;
    ScalePreset scalePreset; // what the scale dialog was last preset with
    bool menuBarFocus = false;
    bool whiteboard = false;
    float tolerance = 75;
    cDesignSheet *openedSheet = nullptr;
    // What fill_in_immediate_display was last given (nullptr after a clear).
    cScreenObject *immediateItem = nullptr;
    SheetSegment *immediateSegment = nullptr;

    // The calls whose line starts with prefix.
    QStringList callsTo(const QString &prefix) const;

    cDesignSheet *OpenDesignSheet(const QString &fileName, bool noWorkorder) override;
    void ShowStatusMessage(const QString &text) override;
    void ShowProgress(int percent) override;
    void ShowModeText(const QString &text) override;
    void ShowWorkorderStatus(const QString &name) override;
    void ShowCurrentMedia(const QString &shortName, const QString &longName) override;
    void LockApplication(bool lock) override;
    bool GetLocked() const override { return locked; }
    void UnloadSplash() override;
    using ShellServices::fill_in_immediate_display;
    void fill_in_immediate_display(cScreenObject *item) override;
    void fill_in_immediate_display(SheetSegment *segment) override;
    QWidget *mainWindow() const override { return main; }
    QWidget *ActiveForm() const override { return activeForm; }
    bool Enabled() const override { return enabled; }
    void setEnabled(bool value) override;
    QSize innerSize() const override { return inner; }
    void focusOnNext(QWidget *form) override;
    QImage handlePicture(bool enabled) const override;
    void RefreshMenuState() override;
    void MenuBarKeyDown(int keyCode, int shift) override;
    void MenuBarKeyUp(int keyCode, int shift) override;
    void SetMenusForForm(QWidget *form) override;
    void SetMenusForNoSheet() override;
    void ShowRecentFiles() override;
    void RefreshDrawTools() override;
    void ShowRemoveJunctionItem(bool visible) override;
    void AddMorphChoice(const QString &text) override;
    void Popup(PopupMenu menu, QWidget *form, float x, float y) override;
    ScaleChoice ScaleOptions(const ScalePreset &preset) override;
    bool menuBarHasFocus() const override { return menuBarFocus; }
    bool whiteboardMode() const override { return whiteboard; }
    void setWhiteboardMode(bool on) override { whiteboard = on; }
    float hitTolerance() const override { return tolerance; }
};

// The band name of a pop-up menu ("mnuDevice").
QString popupName(PopupMenu menu);

} // namespace kvdesign::fakes
