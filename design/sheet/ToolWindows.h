// ToolWindows.h - the tool windows of the palettes layer as the sheets reach them: the
// navigator with a tab and a tree for each open design, the quick-look window that
// shows the active item, and the sheet-notes window. Each does nothing, and says it is
// not loaded, until the program gives its own; tests use fakes/RecordingToolWindows.
#pragma once

#include <QString>

namespace kvdesign {

class cScreenObject;
class cSheetWindow;

// frmNavigator. Tabs, trees and nodes are handles that it hands out; 0 is none.
class Navigator {
public:
    virtual ~Navigator();
    // While it is not loaded the designs ask nothing else of it.
    virtual bool loaded() const { return false; }
    // While set it ignores its own tab and node selection events.
    virtual bool booResetting() const { return false; }
    virtual void setBooResetting(bool) {}

    // NextTab: a new tab with that title (the first use re-titles tab 1), selected.
    virtual int NextTab(const QString &) { return 0; }
    // NextTab with an empty title and the tab: gives the tab back.
    virtual void ReleaseTab(int) {}
    virtual void setTabCaption(int, const QString &) {}
    virtual void setTabTag(int, const QString &) {}
    virtual void SelectTab(int) {}

    // NewTree: the next free tree control, loaded.
    virtual int NewTree() { return 0; }
    virtual void UnloadTree(int) {}
    virtual void setTreeTag(int, const QString &) {}
    virtual void ShowTree(int) {}
    virtual void BringTreeToFront(int) {}
    // Removes every node of the tree.
    virtual void ClearTree(int) {}
    // A new node under parent (0: a root node); returns it.
    virtual int AddNode(int, int, const QString &) { return 0; }
    virtual void EnsureVisible(int, int) {}
    virtual void SelectNode(int, int) {}
};

// frmQuickLook.
class QuickLook {
public:
    virtual ~QuickLook();
    virtual bool loaded() const { return false; }
    // The window whose items it shows; a change of window refreshes it.
    virtual void setSheetWindow(cSheetWindow *) {}
    // The item shown (nullptr for none); a change refreshes it after a short delay.
    virtual cScreenObject *ActiveDevice() const { return nullptr; }
    virtual void setActiveDevice(cScreenObject *) {}
    virtual void RefreshDisplay() {}
    // Clears the shown item and window.
    virtual void Reset() {}
};

// frmSheetNotes.
class SheetNotesWindow {
public:
    virtual ~SheetNotesWindow();
    virtual bool loaded() const { return false; }
    virtual void setCaption(const QString &) {}
    // The text box: its text and whether it can be edited.
    virtual void setNotes(const QString &, bool) {}
    // Loads it when needed and shows it modeless over the main window, restored when
    // minimised, with the focus.
    virtual void ShowOverMainWindow() {}
};

} // namespace kvdesign
