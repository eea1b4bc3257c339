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
#include <functional>

class QAction;
class QLabel;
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

class frmImport;

// How the window starts: for the user, or for an automation caller with the DXF file
// its load opens.
struct ViewerStart {
    bool byAutomation = false;
    QString dxfFile;
};

class frmImport : public QMainWindow, private ViewerUi {
public:
    explicit frmImport(const ViewerStart &start = {}, QWidget *parent = nullptr);
    ~frmImport() override;

    ImportViewer &viewer() { return m_viewer; }
    ViewerFeedback &feedback() { return m_feedback; }
    bool booPictureLoaded() const { return m_viewer.booPictureLoaded; }
    bool booImportCancel() const { return m_viewer.booImportCancel; }
    bool startedByAutomation() const { return m_startedByAutomation; }

    // Told when the window is hidden (not minimised): an automation caller's modal
    // showing ends then.
    std::function<void()> onHidden;

    // Opens CurrentDXFFile, after the open dialog when ShowDialog.
    void FileOpen(bool ShowDialog);
    void ZoomReset() { m_viewer.ZoomReset(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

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
    QString chooseBitmapFile(const QString &title, const QString &filter) override;
    void showReducedPicture(const QImage *image) override;
    void setReduceChecked(int index) override;
    void pictureResized() override { Picture1_Resize(); }
    void showSizeDialog() override;
    void showLayerDialog() override;
    void showAbout() override;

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
    QLabel *Gear1 = nullptr; // the colour-reduced copy, lying exactly over Picture1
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
