// LabelLayoutBody.h - the one body of both label layout dialogs: the main panel with the
// preview and the settings of the active label, the contents panel that lists what the
// label says, and the panel for one of its lines. The dialogs add their own controls in
// the places the body leaves for them.
#pragma once

#include "design/dialogs/LabelFont.h"
#include "design/dialogs/LabelLines.h"
#include "design/dialogs/LabelPreview.h"
#include "foundation/HelpContexts.h"

#include <QWidget>
#include <array>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace controls {
class TwipsView;
}

namespace kvdesign {

class ColorSwatches;
class cLabel;
class cPropertyName;

class LabelLayoutBody : public QWidget {
public:
    enum class Kind { Item, Media };
    LabelLayoutBody(cPropertyName &catalogue, Kind kind, QWidget *parent = nullptr);
    ~LabelLayoutBody() override;

    Kind kind() const { return m_kind; }
    LabelPreview preview;
    // The item kind whose fields the contents panel offers (1 or 6 devices, 2 collections,
    // 8 offpage connectors, 5 media).
    vb::Long fieldKind = 1;
    // How the font dialog, the beep and help are reached (tests answer instead).
    FontChooser chooseFont = chooseScalableFont;
    std::function<void()> Beep;
    std::function<void(kv::Help topic)> showHelp;
    kv::Help contentsHelp = kv::Help::LabelContents;

    // Places the dialogs fill: above the preview, beside it, and beside the label options.
    QBoxLayout *topRow;
    QBoxLayout *sideColumn;
    QBoxLayout *optionsRow;

    // --- the preview and the active label's settings
    cLabel *activeLabel() const { return m_active; }
    void ActiveLabel(cLabel *label);
    void enableLabelSettings(bool on);
    void SyncColors(vb::Long foreColor, vb::Long backColor);
    // The markers on black and white, the settings off: how every opening starts.
    void startSettings();
    // Enables New Label while the preview holds fewer than 8 labels.
    void updateNewLabel();
    void Command1_Click(int Index);
    // A label dragged from grab (within it) and dropped at dropPoint of the preview.
    void Picture1_DragDrop(cLabel &label, QPointF dropPoint, QPointF grab);
    void txtDisplacement_Change();
    void txtDisplacement_LostFocus();
    void cmdSetFont_Click();
    // Every label gone with its control, no label active, the panels back to the main.
    void emptyPreview();

    // --- the contents panel and the line panel
    void openContents();
    void populateAvailableContents();
    void populateSelectedContents();
    QList<labellines::ContentLine> selectedLines() const;
    void addSelected();
    void removeSelected();
    void moveSelected(int Index); // 2 down, 3 up
    void BtnEnabled(int varNumber, bool on);
    bool btnEnabled(int varNumber) const { return m_arrowEnabled[size_t(varNumber)]; }
    void Command4_Click(int Index);
    void openLinePanel();
    void cmdAdvanced_Click(int Index);

    // Controls, by their names.
    QWidget *picMain, *picContents, *picAdvanced;
    controls::TwipsView *previewView;
    std::array<QPushButton *, 3> Command1{}; // New Label and Remove only in the item dialog
    QGroupBox *Frame1_0;
    std::array<QCheckBox *, 2> chkLabel{};
    std::array<QToolButton *, 3> rbnAlignment{};
    QGroupBox *Frame1_1 = nullptr; // Image Options: the item dialog only
    QCheckBox *chkDevice1 = nullptr;
    QLabel *lblDisplacement = nullptr;
    QLineEdit *txtDisplacement = nullptr;
    std::array<QToolButton *, 2> UpDown1{};
    ColorSwatches *Frame2_0, *Frame2_1;
    QGroupBox *Frame2_2;
    std::array<QLabel *, 2> lblFont{};
    QPushButton *cmdSetFont;
    std::array<QPushButton *, 3> Command2{};
    QListWidget *lstAvailable, *lstSelected;
    std::array<QLabel *, 4> imgMove{};
    std::array<QPushButton *, 3> cmdAdvanced{};
    std::array<QPushButton *, 3> Command4{};
    std::array<QLabel *, 3> lblAdvanced{};
    std::array<QLineEdit *, 3> txtAdvanced{};
    QLabel *lblPropName;
    QCheckBox *chkAddSpaces;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMain();
    void buildContents();
    void buildAdvanced();
    void connectPreview();
    void showPanel(QWidget *panel);
    void labelMouseDown(int Index, int Button, float X, float Y);
    void labelMouseMove(int Index, float X, float Y);
    void labelMouseUp(int Index, float X, float Y);
    void setDisplacementText(const QString &text);
    void setSelectedButtons();
    void setAvailableButtons();
    bool arrowEvent(int index, QEvent *event);
    bool listEvent(QListWidget *list, QEvent *event);
    // Refuses typed label text that holds a reserved character: a beep and a message.
    bool refusedText(const QString &text);
    void beep();

    Kind m_kind;
    QStackedLayout *m_panels;
    cLabel *m_active = nullptr;
    // Dragging a preview label.
    QPointF m_grab;
    bool m_pendingDrag = false;
    bool m_dragging = false;
    // Dragging from the lists.
    QListWidget *m_pressList = nullptr;
    QPoint m_pressPoint;
    bool m_listPending = false;
    bool m_listDragging = false;
    // The arrow buttons.
    std::array<bool, 4> m_arrowEnabled{};
    int m_heldArrow = -1;
    std::array<QPixmap, 12> m_arrowPictures; // raised 0-3, sunken 4-7, flat 8-11 by button
    bool m_fieldMode = true;                 // the line panel edits a field line
};

} // namespace kvdesign
