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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>

namespace kvdxf {

namespace {

constexpr int kColumns = 3;

constexpr kv::Caption kLayerCaptions[] = {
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
    // Laid out by layouts, each part at least its designed size in twips: the options and
    // buttons grow with their texts, which in Japanese are wider and taller than the
    // design left room for, and the dialog grows with them instead of drawing them over
    // each other.
    auto *form = new QVBoxLayout(this);
    const int margin = kv::TwipsToPixelsX(120);
    form->setContentsMargins(margin, kv::TwipsToPixelsY(120), margin, 0);
    form->setSizeConstraint(QLayout::SetFixedSize);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumSize(kv::TwipsSize(6375, 2175));
    auto *gridArea = new QVBoxLayout(Picture1);
    gridArea->setContentsMargins(0, 0, 0, 0);
    grdLayer = new QTableWidget(Picture1);
    grdLayer->setObjectName(QStringLiteral("grdLayer"));
    grdLayer->horizontalHeader()->hide(); // row 0 of the grid is its header
    grdLayer->verticalHeader()->hide();
    grdLayer->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdLayer->setSelectionMode(QAbstractItemView::ContiguousSelection);
    gridArea->addWidget(grdLayer);
    cboOnOff = new QComboBox(Picture1); // laid over a cell, outside the layout
    cboOnOff->setObjectName(QStringLiteral("cboOnOff"));
    cboOnOff->hide();
    cboOnOff->installEventFilter(this);
    grdLayer->viewport()->installEventFilter(this);
    form->addWidget(Picture1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setMinimumSize(kv::TwipsSize(6375, 855));
    auto *options = new QVBoxLayout(Frame2);
    for (int i : {1, 0}) { // "User Layer Colors" lies above "Use Entity Colors"
        auto *option = new QRadioButton(Frame2);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        connect(option, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[std::size_t(i)] = option;
        options->addWidget(option);
    }
    Option1[1]->setChecked(true);
    form->addWidget(Frame2);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(kv::TwipsToPixelsX(360), 0, 0, 0);
    const auto addButton = [&](const QString &name) {
        auto *button = new QPushButton(this);
        button->setObjectName(name);
        button->setMinimumSize(kv::TwipsSize(1815, 495));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    cmdColor = addButton(QStringLiteral("cmdColor"));
    connect(cmdColor, &QPushButton::clicked, this, [this] { cmdColor_Click(); });
    for (int i = 0; i < 2; ++i) {
        cmdClose[std::size_t(i)] = addButton(QStringLiteral("cmdClose_%1").arg(i));
        connect(cmdClose[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdClose_Click(i); });
    }
    form->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    form->addWidget(StatusBar1);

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
    kv::SetCaptions(*this, kLayerCaptions, [this](int id) { return m_feedback.text(id); });
    strOn = m_feedback.text(txtOn);
    strOff = m_feedback.text(txtOff);
    cboOnOff->clear();
    cboOnOff->addItems({strOn, strOff});
    // Rows are tall enough for the on/off list laid over a cell in the dialog's font.
    QHeaderView *rows = grdLayer->verticalHeader();
    rows->setMinimumSectionSize(cboOnOff->sizeHint().height());
    rows->setDefaultSectionSize(std::max(rows->defaultSectionSize(), cboOnOff->sizeHint().height()));
    layout()->activate(); // the size the texts need, before the dialog is centred
    kv::CenterOnScreen(this);
    StatusBar1->clearMessage();
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
    booDirty = false;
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
    fitOnOffColumn();
    if (!rows.isEmpty())
        grdLayer->setCurrentCell(1, 2);
}

void frmLayer::fitOnOffColumn() {
    // The on/off column takes what the design leaves beside a vertical scroll bar, and at
    // least its widest text (its header is longer in Japanese); where the design leaves
    // too little, the grid and the dialog widen instead of wrapping or clipping it.
    const int scrollBar = grdLayer->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdLayer);
    // The grid fills its area, which is laid out only when the dialog is shown.
    const int room = Picture1->minimumWidth() - 2 * grdLayer->frameWidth() - scrollBar -
                     grdLayer->columnWidth(0) - grdLayer->columnWidth(1);
    grdLayer->resizeColumnToContents(2);
    const int needed = grdLayer->columnWidth(2);
    grdLayer->setColumnWidth(2, std::max(room, needed));
    if (needed > room) {
        Picture1->setMinimumWidth(Picture1->minimumWidth() + needed - room);
        layout()->activate();
        kv::CenterOnScreen(this);
    }
}

void frmLayer::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    Form_Activate();
}

bool frmLayer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cboOnOff && event->type() == QEvent::FocusOut && cboOnOff->isVisible())
        cboOnOff_LostFocus();
    // A press on the cell that is already current (the first layer's on/off cell, when the
    // dialog opens) brings the list over it, as a press on another cell does by making it
    // current. The focus reaching the grid by Tab or Shift+Tab brings none: the list would
    // take the focus straight back, and the keyboard could never reach the grid.
    if (watched == grdLayer->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex pressed = grdLayer->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (pressed.isValid() && pressed == grdLayer->currentIndex())
            grdLayer_SelChange();
    }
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
    cboOnOff->setGeometry(topLeft.x(), topLeft.y(), cell.width(), cell.height());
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
    // Over the header the list changes nothing: the header keeps its caption.
    if (m_listRow < 1)
        return;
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
