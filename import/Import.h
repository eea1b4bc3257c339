// Import.h - the wizard's one window, "New Device Import": its controls by their names,
// laid out in twips and swapped in place from screen to screen. What the controls show
// comes from ImportWizard's view; every event is forwarded to ImportWizard.
#pragma once

#include "import/DeviceFinder.h"
#include "import/DeviceTypeOutline.h"
#include "import/DeviceTypeValues.h"
#include "import/ImportUi.h"
#include "import/ImportWizard.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QRadioButton;

namespace controls {
class Grid;
class Outline;
} // namespace controls

namespace kvimport {

class Import : public QMainWindow, private ImportUi {
public:
    explicit Import(QWidget *parent = nullptr);
    ~Import() override;

    ImportWizard &wizard() { return m_wizard; }
    // What ends the program once the window has unloaded (the application's quit).
    void setProgramEnd(std::function<void()> end) { m_programEnd = std::move(end); }
    DeviceFinder &finder() { return *m_finder; }
    // Paints the logic's view onto the controls.
    void showState();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ImportUi
    void processEvents() override;
    void showProgress(qsizetype done, qsizetype total) override;
    std::optional<QString> chooseFile(const FileDialogSetup &dialog) override;
    void showHelp(const QString &helpFile, int context) override;
    void unloadWindow() override { close(); }
    void hideWindow() override { hide(); }
    void showWindow() override;

    // How a control follows a window larger than designed: the grids take the room, the
    // lists beside them move right, the controls below them move down.
    enum Follow : unsigned { MovesRight = 1, MovesDown = 2, Widens = 4, Heightens = 8 };
    struct Placement {
        QWidget *control;
        QRect designed;
        unsigned follow;
    };
    void place(QWidget *control, unsigned follow);
    void layoutControls();

    void buildControls();
    // Widens the buttons whose captions need it.
    void fitButtons();
    void connectControls();
    // Runs an event of the logic so that no error leaves the Qt handler, then paints.
    template <typename Event> void handle(const char *name, Event &&event);
    void startFieldDrag();
    // A key typed on a control of the window, for the outline's type-ahead; true when the
    // search took it, so that the control does nothing more with it.
    bool typeAhead(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    qint32 draggedDeviceType() const;

    // Before the wizard, so that it goes after it.
    std::unique_ptr<DeviceTypeOutline> m_deviceTypes;
    std::unique_ptr<DeviceTypeValues> m_deviceValues;
    ImportWizard m_wizard;
    std::unique_ptr<DeviceFinder> m_finder;
    QStringList m_shownListItems, m_shownComboItems;
    int m_shownScreen = 0;
    std::function<void()> m_programEnd;
    bool m_painting = false;
    bool m_dragArmed = false;
    QPoint m_pressedAt;

    std::array<QRadioButton *, 3> OptionButton{};
    QComboBox *Combo1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QListWidget *List2 = nullptr;
    controls::Grid *Grid1 = nullptr;
    controls::Grid *Grid2 = nullptr;
    controls::Outline *ImportOutline = nullptr;
    QLabel *ImportStatus = nullptr;
    QProgressBar *ImportProgress = nullptr;
    std::unique_ptr<QProgressDialog> m_progressWindow;
    std::vector<Placement> m_placements;
    QSize m_extra; // the room beyond the designed client area
    QPushButton *Previous = nullptr, *NextButton = nullptr, *Cancel = nullptr, *Help = nullptr;
};

// A dialog filter of pairs "description|pattern|" as Qt's file dialog takes it.
QStringList qtNameFilters(const QString &filter);

} // namespace kvimport
