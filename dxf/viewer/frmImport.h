// frmImport.h - the viewer window of the DXF import server: the drawing rendered into
// a scrolling picture, with the menus, toolbar, progress bar and zoom box of the
// viewer. The commands themselves live in ImportViewer; this window forwards to it.
#pragma once

#include "dxf/Feedback.h"
#include "dxf/viewer/ImportViewer.h"
#include "dxf/viewer/ViewerFeedback.h"
#include "dxf/viewer/ViewerUi.h"

#include <QMainWindow>
#include <array>

class QAction;
class QMenu;
class QProgressBar;
class QRubberBand;
class QScrollArea;
class QToolBar;

namespace kvdxf {

class PictureBox;

// The progress bar as the reader moves it while a file loads.
class ProgressBarLoad : public LoadProgress {
public:
    void setBar(QProgressBar *bar) { m_bar = bar; }
    void setVisible(bool visible) override;
    void setValue(float percent) override;
    void processEvents() override;

private:
    QProgressBar *m_bar = nullptr;
};

class frmImport : public QMainWindow, private ViewerUi {
public:
    explicit frmImport(QWidget *parent = nullptr);
    ~frmImport() override;

    ImportViewer &viewer() { return m_viewer; }
    ViewerFeedback &feedback() { return m_feedback; }
    bool booPictureLoaded() const { return m_viewer.booPictureLoaded; }
    bool booImportCancel() const { return m_viewer.booImportCancel; }

    // Opens CurrentDXFFile, after the open dialog when ShowDialog.
    void FileOpen(bool ShowDialog);
    void ZoomReset() { m_viewer.ZoomReset(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // ViewerUi
    QString chooseDxfFile(const QString &folder, const QString &title, const QString &filter) override;
    std::optional<QColor> chooseColor(const QColor &current) override;
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    void setZoomButtonsEnabled(bool enabled) override;
    void setMagPlusPressed(bool pressed) override;
    void setMagnifierPointer(bool magnifier) override;
    void showRubberBand(const QRect &box) override;
    LoadProgress *progress() override { return &m_progress; }
    void refreshPicture() override;
    void showHelp(const QString &helpFile, int context) override;

    void Form_Load();
    void buildMenus();
    void buildToolbar();
    void SetCaptions();
    void Picture1_Resize();
    // Menu opening: enables what needs a drawing.
    void mnuFile_Click();
    void mnuoptions_Click();
    void mnuZoom_Click();
    void mnuFileExit_Click(int Index);
    void Form_Unload();
    // Runs a command so that no error leaves the event handler: it is reported instead.
    template <typename Command> void handle(const char *reportName, Command &&command);
    QAction *addItem(QMenu *menu, const char *name, QKeySequence shortcut = {});

    ViewerFeedback m_feedback;
    ProgressBarLoad m_progress;
    ImportViewer m_viewer;
    bool m_startedByAutomation = false;

    QToolBar *Toolbar1 = nullptr;
    QScrollArea *vsViewPort1 = nullptr;
    PictureBox *Picture1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QRubberBand *m_rubberBand = nullptr;

    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuOptionS = nullptr, *mnuOptionReduce = nullptr,
          *mnuZoom = nullptr, *mnuHelp = nullptr;
    QAction *MnuFileOpen = nullptr, *mnuFileSaveAsBitmap = nullptr, *mnuEditCopy = nullptr,
            *mnuOptionForecolor = nullptr, *mnuOptionColor = nullptr, *mnuOptionSize = nullptr,
            *mnuOptionProperties = nullptr, *mnuZoomReset = nullptr, *mnuZoomPlus = nullptr,
            *mnuZoomMinus = nullptr, *mnuHelpHelp = nullptr, *mnuHelpAbout = nullptr;
    QAction *m_bitmapSeparator = nullptr;
    std::array<QAction *, 3> mnuFileExit{};
    std::array<QAction *, 4> mnuOptionReduceChoice{};
};

} // namespace kvdxf
