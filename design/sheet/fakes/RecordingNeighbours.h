// RecordingNeighbours.h - tool windows and later layers for tests: a loaded navigator,
// quick-look and sheet-notes window, an arranger, undo store, save question and
// version-2 reader, each remembering what was asked of it as one line
// ("AddNode: 1, 0, Untitled: 1") and answering from values the test sets.
#pragma once

#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/ToolWindows.h"

#include <QStringList>
#include <deque>

namespace kvdesign::fakes {

class RecordingNavigator : public Navigator {
public:
    explicit RecordingNavigator(QStringList &log) : m_log(log) {}
    bool loaded() const override { return isLoaded; }
    bool booResetting() const override { return resetting; }
    void setBooResetting(bool value) override;
    int NextTab(const QString &title) override;
    void ReleaseTab(int tab) override;
    void setTabCaption(int tab, const QString &caption) override;
    void setTabTag(int tab, const QString &tag) override;
    void SelectTab(int tab) override;
    int NewTree() override;
    void UnloadTree(int tree) override;
    void setTreeTag(int tree, const QString &tag) override;
    void ShowTree(int) override {}
    void BringTreeToFront(int tree) override;
    void ClearTree(int tree) override;
    int AddNode(int tree, int parent, const QString &text) override;
    void EnsureVisible(int, int) override {}
    void SelectNode(int tree, int node) override;

    bool isLoaded = true;
    bool resetting = false;
    // The nodes made since the tree was last cleared: "parent > text" by node.
    QStringList nodes;

private:
    QStringList &m_log;
    int m_next = 0;
};

class RecordingQuickLook : public QuickLook {
public:
    explicit RecordingQuickLook(QStringList &log) : m_log(log) {}
    bool loaded() const override { return isLoaded; }
    void setSheetWindow(cSheetWindow *window) override;
    cScreenObject *ActiveDevice() const override { return device; }
    void setActiveDevice(cScreenObject *item) override;
    void RefreshDisplay() override;
    void Reset() override;

    bool isLoaded = true;
    cSheetWindow *window = nullptr;
    cScreenObject *device = nullptr;

private:
    QStringList &m_log;
};

class RecordingSheetNotes : public SheetNotesWindow {
public:
    explicit RecordingSheetNotes(QStringList &log) : m_log(log) {}
    bool loaded() const override { return isLoaded; }
    void setCaption(const QString &text) override;
    void setNotes(const QString &text, bool enabled) override;
    void ShowOverMainWindow() override;

    bool isLoaded = true;

private:
    QStringList &m_log;
};

class RecordingArranger : public Arranger {
public:
    explicit RecordingArranger(QStringList &log) : m_log(log) {}
    void setSheetWindow(cSheetWindow *window) override;
    void Show(bool visible) override;
    void UpdateSelect() override;

private:
    QStringList &m_log;
};

class RecordingUndoStore : public UndoStore {
public:
    void PurgeDeletedItems() override {
        ++purges;
        held = 0;
    }
    bool HoldsItems() const override { return held > 0; }
    int purges = 0;
    int held = 0; // deleted items it holds
};

// Answers the save question from a queue (True: cancelled); False once it runs dry.
class ScriptedSaveQuestion : public SaveQuestion {
public:
    bool booCheck_Save(cDesignSheet &design) override;
    QList<bool> answers;
    int asked = 0;
};

class RecordingVer2Reader : public Ver2SheetReader {
public:
    void ReadVer2Sheet(const QString &fileName) override { files.append(fileName); }
    QStringList files;
};

// The file dialog, answered from a queue (nothing: Cancel); it keeps what it showed.
class ScriptedSaveAs : public SaveAsDialog {
public:
    std::optional<QString> chooseFile(const SaveAsRequest &request, QWidget *) override {
        shown.append(request);
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<QString>> answers;
    QList<SaveAsRequest> shown;
};

} // namespace kvdesign::fakes
