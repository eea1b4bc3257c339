// frmSheetNotes.h - the sheet notes window: the notes of the active sheet window, written
// back whole on every key release and click, so there is no OK or Cancel. The sheet forms
// tell it when another sheet becomes active (Able_NotesWindow).
#pragma once

#include "design/sheet/ToolWindows.h"

#include <QWidget>
#include <functional>

class QTextEdit;

namespace kvdesign {

class cSheetWindow;

struct SheetNotesServices {
    // The sheet window of the main window's active form, and that form's caption; nullptr
    // when no sheet form is active.
    std::function<cSheetWindow *()> activeSheetWindow;
    std::function<QString()> activeFormCaption;
    std::function<void()> focusMainWindow;
    std::function<void(QWidget *)> focusOnNext; // F6
};

class frmSheetNotes : public QWidget, public SheetNotesWindow {
public:
    explicit frmSheetNotes(SheetNotesServices services, QWidget *parent = nullptr);

    // The load's last steps: placed, filled from the active form.
    void Form_Load();
    std::function<void()> onUnload;

    // --- SheetNotesWindow
    bool loaded() const override { return true; }
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    void setNotes(const QString &notes, bool enabled) override;
    void ShowOverMainWindow() override;

    // Writes the whole text into the active sheet window.
    void Text1_Changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SheetNotesServices m_services;
    QTextEdit *Text1;
};

} // namespace kvdesign
