// frmLayer.cpp - the layer dialog's grid, list, colour and Apply / OK.
#include "dxf/viewer/frmLayer.h"

#include "dxf/ErrorReporter.h"
#include "dxf/Feedback.h"
#include "dxf/render/PictureCanvas.h"
#include "dxf/viewer/ImportViewer.h"
#include "dxf/viewer/LayerRows.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "platform/vb/VbError.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>

namespace kvdxf {

namespace {

enum : int { txtOK = 500, txtApply = 502 };
enum : int {
    txtEditLayers = 1008,
    txtOnOff = 1009,
    txtOn = 1010,
    txtOff = 1011,
    txtWhenDrawing = 1012,
    txtUserLayerColors = 1013,
    txtUseEntityColors = 1014,
    txtSetLayerColor = 1015,
    txtLayerName = 1044,
    txtColor = 1045,
};

constexpr int kColumns = 3;

constexpr kv::Caption kCaptions[] = {
    {"frmLayer", txtEditLayers},
    {"Frame2", txtWhenDrawing},
    {"Option1_0", txtUseEntityColors},
    {"Option1_1", txtUserLayerColors},
    {"cmdColor", txtSetLayerColor},
    {"cmdClose_0", txtApply},
    {"cmdClose_1", txtOK},
};

} // namespace

frmLayer::frmLayer(ImportViewer &viewer, Feedback &feedback, QWidget *owner)
    : QDialog(owner), m_viewer(viewer), m_feedback(feedback) {
    setObjectName(QStringLiteral("frmLayer"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kv::TwipsToPixelsX(6570), kv::TwipsToPixelsY(4170) + 22);

    Picture1 = kv::AddControl<QWidget>(this, "Picture1", {120, 120, 6375, 2175});
    grdLayer = new QTableWidget(Picture1);
    grdLayer->setObjectName(QStringLiteral("grdLayer"));
    grdLayer->horizontalHeader()->hide(); // row 0 of the grid is its header
    grdLayer->verticalHeader()->hide();
    grdLayer->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdLayer->setSelectionMode(QAbstractItemView::ContiguousSelection);
    cboOnOff = new QComboBox(Picture1);
    cboOnOff->setObjectName(QStringLiteral("cboOnOff"));
    cboOnOff->hide();
    cboOnOff->installEventFilter(this);

    Frame2 = kv::AddControl<QGroupBox>(this, "Frame2", {120, 2280, 6375, 855});
    // Placed in the frame as drawn: a layout's margins do not leave the two of them room.
    for (int i : {1, 0}) { // "User Layer Colors" lies above "Use Entity Colors"
        const QByteArray name = "Option1_" + QByteArray::number(i);
        auto *option =
            kv::AddControl<QRadioButton>(Frame2, name.constData(), {240, i == 1 ? 225.0 : 525.0, 5895, 285});
        connect(option, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[std::size_t(i)] = option;
    }
    Option1[1]->setChecked(true);

    cmdColor = kv::AddControl<QPushButton>(this, "cmdColor", {480, 3240, 1815, 495});
    connect(cmdColor, &QPushButton::clicked, this, [this] { cmdColor_Click(); });
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdClose_%1").arg(i));
        kv::PlaceInTwips(button, i == 0 ? 2400 : 4320, 3240, 1815, 495);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdClose_Click(i); });
        cmdClose[std::size_t(i)] = button;
    }
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, height() - 22, width(), 22);

    connect(grdLayer, &QTableWidget::cellClicked, this, [this] { grdLayer_Click(); });
    connect(grdLayer, &QTableWidget::itemSelectionChanged, this, [this] { grdLayer_SelChange(); });
    connect(grdLayer, &QTableWidget::currentCellChanged, this, [this] { grdLayer_SelChange(); });
    // A colour typed into its cell is a change like one chosen with the button.
    connect(grdLayer, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 1 && item->row() > 0)
            booDirty = true;
    });
    connect(grdLayer->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { grdLayer_Scroll(); });

    chooseColor = [this]() -> std::optional<QColor> {
        QColorDialog dialog(this);
        dialog.setObjectName(QStringLiteral("CMDialog1"));
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.currentColor();
    };

    handle("Form_Load", [this] { Form_Load(); });
}

template <typename Procedure> void frmLayer::handle(const char *reportName, Procedure &&procedure) {
    ErrorReporter(m_feedback).run(reportName, QStringLiteral("LAYER"), std::forward<Procedure>(procedure));
}

void frmLayer::Form_Load() {
    kv::ApplySystemFont(*this, true, kv::FontSizing::BaseSize);
    kv::SetCaptions(*this, kCaptions, [this](int id) { return m_feedback.text(id); });
    strOn = m_feedback.text(txtOn);
    strOff = m_feedback.text(txtOff);
    cboOnOff->clear();
    cboOnOff->addItems({strOn, strOff});
    kv::CenterOnScreen(this);
    StatusBar1->clearMessage();
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
    booDirty = false;
    grdLayer->setGeometry(0, 0, Picture1->width(), Picture1->height());
    SetLayerState();
}

void frmLayer::fillGrid() {
    const QList<LayerRow> rows = LayerRows(m_viewer.tables(), strOn, strOff);
    const QSignalBlocker quiet(grdLayer); // filling is no selection by the user
    grdLayer->clear();
    grdLayer->setColumnCount(kColumns);
    grdLayer->setRowCount(int(rows.size()) + 1);
    const int headers[kColumns] = {txtLayerName, txtColor, txtOnOff};
    for (int c = 0; c < kColumns; ++c) {
        auto *header = new QTableWidgetItem(m_feedback.text(headers[c]));
        header->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        header->setBackground(palette().button());
        grdLayer->setItem(0, c, header);
    }
    grdLayer->setColumnWidth(0, kv::TwipsToPixelsX(3300));
    grdLayer->setColumnWidth(1, kv::TwipsToPixelsX(1700));
    grdLayer->setColumnWidth(2, std::max(1, grdLayer->width() - kv::TwipsToPixelsX(5255)));
    for (int r = 0; r < rows.size(); ++r) {
        const LayerRow &row = rows[r];
        auto *name = new QTableWidgetItem(row.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto *color = new QTableWidgetItem(row.color); // may be typed over
        auto *onOff = new QTableWidgetItem(row.onOff);
        onOff->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); // edited through the list
        grdLayer->setItem(r + 1, 0, name);
        grdLayer->setItem(r + 1, 1, color);
        grdLayer->setItem(r + 1, 2, onOff);
    }
    for (int r = 0; r < grdLayer->rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c)
            grdLayer->item(r, c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (!rows.isEmpty())
        grdLayer->setCurrentCell(1, 2);
}

void frmLayer::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    Form_Activate();
}

bool frmLayer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cboOnOff && event->type() == QEvent::FocusOut && cboOnOff->isVisible())
        cboOnOff_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void frmLayer::SetLayerState() {
    handle("SetLayerState", [this] {
        const QTableWidgetItem *current = grdLayer->currentItem();
        cmdColor->setEnabled(current && !current->text().isEmpty());
    });
}

void frmLayer::grdLayer_Click() {
    handle("grdLayer_Click", [this] { SetLayerState(); });
}

void frmLayer::placeListOverCurrentCell() {
    const QRect cell = grdLayer->visualRect(grdLayer->model()->index(grdLayer->currentRow(), 2));
    const QPoint topLeft = grdLayer->viewport()->mapTo(Picture1, cell.topLeft());
    cboOnOff->setGeometry(topLeft.x(), topLeft.y(), cell.width(), cboOnOff->sizeHint().height());
}

void frmLayer::grdLayer_SelChange() {
    if (!booActivated)
        return;
    const QList<QTableWidgetSelectionRange> ranges = grdLayer->selectedRanges();
    bool manyRows = ranges.size() > 1;
    for (const QTableWidgetSelectionRange &range : ranges)
        manyRows = manyRows || range.rowCount() > 1;
    const int row = grdLayer->currentRow();
    if (manyRows || grdLayer->currentColumn() != 2 || row < 0) {
        cboOnOff->hide();
        return;
    }
    placeListOverCurrentCell();
    // Over the header the list keeps its previous choice: "On/Off" is not one of its items.
    const int index = cboOnOff->findText(grdLayer->item(row, 2)->text(), Qt::MatchFixedString);
    if (index >= 0)
        cboOnOff->setCurrentIndex(index);
    m_listRow = row;
    cboOnOff->show();
    cboOnOff->raise();
    cboOnOff->setFocus();
}

void frmLayer::cboOnOff_LostFocus() {
    if (QTableWidgetItem *cell = grdLayer->item(m_listRow, 2))
        cell->setText(cboOnOff->currentText());
    booDirty = true;
}

void frmLayer::grdLayer_Scroll() {
    if (!cboOnOff->isVisible())
        return;
    const QRect cell = grdLayer->visualRect(grdLayer->model()->index(grdLayer->currentRow(), 2));
    if (grdLayer->viewport()->rect().intersects(cell)) {
        placeListOverCurrentCell();
        return;
    }
    // The edited row scrolled away: the current row follows the scroll by one and the list goes.
    const int middle = grdLayer->y() + grdLayer->height() / 2;
    const int row = grdLayer->currentRow();
    const int next = middle > cboOnOff->y() ? row + 1 : row - 1;
    if (next >= 0 && next < grdLayer->rowCount()) {
        const QSignalBlocker quiet(grdLayer);
        grdLayer->setCurrentCell(next, grdLayer->currentColumn());
    }
    cboOnOff->hide();
}

void frmLayer::cmdColor_Click() {
    handle("cmdColor_Click", [this] {
        const std::optional<QColor> chosen = chooseColor ? chooseColor() : std::nullopt;
        if (!chosen || !chosen->isValid())
            return; // cancelled: nothing changes
        const int row = grdLayer->currentRow();
        if (row < 0)
            return;
        grdLayer->setCurrentCell(row, 1);
        if (QTableWidgetItem *cell = grdLayer->item(row, 1))
            cell->setText(QString::number(fromQColor(*chosen)));
        SetLayerState();
        booDirty = true;
    });
}

void frmLayer::Option1_Click(int Index) {
    handle("Option1_Click", [this, Index] {
        if (Index == 0 || Index == 1)
            Option1[std::size_t(Index)]->setChecked(true);
        m_viewer.renderer().UseLayerColors = Option1[1]->isChecked();
        SetLayerState();
    });
}

void frmLayer::cmdClose_Click(int Index) {
    handle("cmdClose_Click", [this, Index] {
        QList<LayerRow> rows;
        for (int r = 1; r < grdLayer->rowCount(); ++r)
            rows.append(
                {grdLayer->item(r, 0)->text(), grdLayer->item(r, 1)->text(), grdLayer->item(r, 2)->text()});
        if (Index == 1)
            booActivated = false;
        try {
            WriteLayerRows(m_viewer.tables(), rows, strOn);
        } catch (const vb::VbError &) {
            booActivated = true; // nothing was written: the dialog stays open for a correction
            throw;
        }
        if (Index == 1)
            accept(); // the modal showing ends; the drawing is drawn again behind it
        if (booDirty) {
            m_viewer.ZoomReset();
            booDirty = false;
        }
    });
}

} // namespace kvdxf
