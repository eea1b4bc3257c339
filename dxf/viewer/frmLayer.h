// frmLayer.h - the "Edit Layers" dialog: a grid of the drawing's layers (name, colour,
// on/off), a list laid over the on/off cell being edited, the layer colour button, the
// choice between entity and layer colours, and Apply / OK, which write the grid back
// into the layer table and draw the drawing again when a layer changed.
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace kvdxf {

class Feedback;
class ImportViewer;

class frmLayer : public QDialog {
public:
    frmLayer(ImportViewer &viewer, Feedback &feedback, QWidget *owner = nullptr);

    // What the Edit Layers command does before showing the dialog: the header row and
    // one row per layer, row 1 current.
    void fillGrid();

    // cmdColor is usable exactly when the current cell holds text.
    void SetLayerState();

    // Event procedures, also driven by tests.
    void grdLayer_Click();
    void grdLayer_SelChange();
    void cboOnOff_LostFocus();
    void cmdColor_Click();
    void Option1_Click(int Index);
    void cmdClose_Click(int Index); // 0 Apply, 1 OK

    bool booActivated = false;
    bool booDirty = false;
    QString strOn, strOff;

    // The colour dialog; tests put in their own answer. Nothing: cancelled.
    std::function<std::optional<QColor>()> chooseColor;

    QWidget *Picture1 = nullptr;
    QTableWidget *grdLayer = nullptr;
    QComboBox *cboOnOff = nullptr;
    QGroupBox *Frame2 = nullptr;
    std::array<QRadioButton *, 2> Option1{};
    QPushButton *cmdColor = nullptr;
    std::array<QPushButton *, 2> cmdClose{};
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate() { booActivated = true; }
    void grdLayer_Scroll();
    void placeListOverCurrentCell();
    void fitOnOffColumn();
    template <typename Procedure> void handle(const char *reportName, Procedure &&procedure);

    ImportViewer &m_viewer;
    Feedback &m_feedback;
    int m_listRow = 0; // the list's tag: the row it edits
};

} // namespace kvdxf
