// frmLayerTest.cpp - the layer dialog under a viewer with a drawing of three layers:
// the grid as the Edit Layers command fills it, the on/off list, the colour button,
// the colour mode, and when Apply and OK draw the drawing again.
#include "dxf/viewer/frmLayer.h"
#include "dxf/viewer/ImportViewer.h"
#include "dxf/viewer/tests/ViewerTestSupport.h"
#include "foundation/Program.h"
#include "foundation/StringTable.h"
#include "testing/EnvScope.h"
#include "testing/RunDir.h"
#include "testing/TabOrder.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace kvdxf::test {

class LayerDialog : public ::testing::Test {
public: // the table of edits below reaches the fixture
    void SetUp() override {
        kv::setApplicationTitle(QStringLiteral("DXF"));
        ui.fileToChoose = writeFile(runDir.path(QStringLiteral("plan.dxf")),
                                    Dxf()
                                        .layerTable({{"0", 1}, {"WALLS", 3}, {"DOORS", 5}})
                                        .section("ENTITIES")
                                        .lineEntity(0, 0, 100, 100, "WALLS")
                                        .lineEntity(0, 100, 100, 0, "DOORS")
                                        .endsec()
                                        .eof()
                                        .bytes());
        viewer.FileOpen(true);
        ASSERT_TRUE(viewer.booPictureLoaded);
        ASSERT_EQ(viewer.tables().NumLayers(), 3);
        dialog.fillGrid();
        dialog.show(); // activated: the user may edit
    }

    // True when `action` drew the drawing again: a render clears the picture to its
    // background colour, which is changed beforehand for that.
    bool renders(const std::function<void()> &action) {
        static int shade = 0;
        const QColor marker(40 + (++shade * 10) % 200, 90, 160);
        viewer.picture().setBackColor(marker);
        action();
        // The drawing lies at the left: the picture's right edge shows the background.
        const QImage &image = viewer.picture().image();
        return image.pixelColor(image.width() - 2, image.height() / 2) == marker;
    }
    QString cell(int row, int column) { return dialog.grdLayer->item(row, column)->text(); }
    // The user's click on a cell of the grid; the cell's area.
    QRect clickCell(int row, int column) {
        const QRect area = dialog.grdLayer->visualRect(dialog.grdLayer->model()->index(row, column));
        QTest::mouseClick(dialog.grdLayer->viewport(), Qt::LeftButton, {}, area.center());
        return area;
    }
    void chooseOnOff(int row, const QString &value) {
        dialog.grdLayer->setCurrentCell(row, 0);
        dialog.grdLayer->setCurrentCell(row, 2);
        ASSERT_TRUE(dialog.cboOnOff->isVisible());
        dialog.cboOnOff->setCurrentText(value);
        dialog.cboOnOff_LostFocus();
    }

    kvtest::RunDir runDir;
    RecordingUi ui;
    RecordingViewerFeedback feedback;
    ImportViewer viewer{ui, feedback, feedback};
    frmLayer dialog{viewer, feedback};
};

// The program's own texts in one language, in place of the numbers the other tests see.
class ProgramTexts : public RecordingViewerFeedback {
public:
    QString text(int id, const QVariantList &args = {}) override {
        const std::optional<QString> found = kv::StringTable::find(id);
        return found ? *found : RecordingViewerFeedback::text(id, args);
    }
};

// Every text fits its control and no two controls overlap, in each language the
// program speaks, and the on/off list covers its cell.
TEST_F(LayerDialog, EveryTextFitsInEachLanguage) {
    const kv::ProgramId before = kv::program();
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        kvtest::EnvScope lang("KV_LANG", QByteArray(language));
        kv::setProgram(kv::ProgramId::Dxf);
        kv::StringTable::reset();
        ProgramTexts texts;
        frmLayer shown(viewer, texts);
        shown.fillGrid();
        shown.show();
        EXPECT_NE(shown.Option1[0]->text(), QStringLiteral("#1014")) << "the program's own texts";
        const QRect frame = shown.Frame2->contentsRect();
        QList<QWidget *> controls = {shown.Picture1, shown.Frame2, shown.cmdColor, shown.cmdClose[0],
                                     shown.cmdClose[1]};
        for (QRadioButton *option : shown.Option1) {
            SCOPED_TRACE(option->text().toStdString());
            EXPECT_GE(option->width(), option->sizeHint().width());
            EXPECT_GE(option->height(), option->sizeHint().height());
            EXPECT_TRUE(frame.contains(option->geometry())) << "inside its frame";
        }
        EXPECT_FALSE(shown.Option1[0]->geometry().intersects(shown.Option1[1]->geometry()));
        for (QWidget *control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_GE(control->width(), control->sizeHint().width());
            EXPECT_GE(control->height(), control->sizeHint().height());
            EXPECT_TRUE(shown.rect().contains(control->geometry()));
            for (QWidget *other : controls) {
                if (other != control) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
        }
        // Every column is as wide as its texts, headers included, and the grid needs no
        // sideways scrolling.
        QTableWidget *grid = shown.grdLayer;
        int columns = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const int width = grid->columnWidth(c);
            grid->resizeColumnToContents(c);
            EXPECT_GE(width, grid->columnWidth(c)) << "column " << c;
            grid->setColumnWidth(c, width);
            columns += width;
        }
        EXPECT_LE(columns, grid->viewport()->width());
        shown.grdLayer->setCurrentCell(2, 2);
        ASSERT_TRUE(shown.cboOnOff->isVisible());
        const QRect cell = shown.grdLayer->visualRect(shown.grdLayer->model()->index(2, 2));
        EXPECT_EQ(shown.cboOnOff->height(), cell.height()) << "the list covers its cell";
        EXPECT_GE(shown.cboOnOff->height(), shown.cboOnOff->sizeHint().height());
    }
    kv::setProgram(before);
    kv::StringTable::reset();
}

TEST_F(LayerDialog, TheGridHoldsAHeaderAndOneRowPerLayer) {
    ASSERT_EQ(dialog.grdLayer->rowCount(), 4);
    EXPECT_EQ(cell(0, 0), QStringLiteral("#1044"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("#1045"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("#1009"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("WALLS").leftJustified(20));
    EXPECT_EQ(cell(2, 1), QString::number(viewer.tables().Layers[2].Color));
    EXPECT_EQ(cell(2, 2), dialog.strOn);
    EXPECT_EQ(dialog.grdLayer->currentRow(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("#1008"));
    EXPECT_TRUE(dialog.Option1[1]->isChecked()) << "layer colours are selected at load";
}

TEST_F(LayerDialog, TheColourButtonWaitsForAClickAndWritesIntoTheColourColumn) {
    EXPECT_FALSE(dialog.cmdColor->isEnabled());
    dialog.grdLayer->setCurrentCell(3, 0); // the name column is current
    dialog.grdLayer_Click();
    EXPECT_TRUE(dialog.cmdColor->isEnabled());
    dialog.chooseColor = [] { return std::optional<QColor>(QColor(0, 0, 255)); };
    dialog.booDirty = false;
    dialog.cmdColor_Click();
    EXPECT_EQ(cell(3, 1), QStringLiteral("16711680")) << "a Windows RGB value";
    EXPECT_EQ(dialog.grdLayer->currentColumn(), 1);
    EXPECT_TRUE(dialog.booDirty);

    dialog.booDirty = false;
    dialog.chooseColor = [] { return std::optional<QColor>(); }; // cancelled
    dialog.cmdColor_Click();
    EXPECT_FALSE(dialog.booDirty);
    EXPECT_EQ(cell(3, 1), QStringLiteral("16711680"));
}

TEST_F(LayerDialog, TheOnOffListLiesOverTheCellOfOneRowOnly) {
    dialog.grdLayer->setCurrentCell(2, 2);
    EXPECT_TRUE(dialog.cboOnOff->isVisible());
    EXPECT_EQ(dialog.cboOnOff->currentText(), dialog.strOn);
    dialog.grdLayer->setRangeSelected(QTableWidgetSelectionRange(1, 2, 3, 2), true);
    EXPECT_FALSE(dialog.cboOnOff->isVisible()) << "several rows selected";
    dialog.grdLayer->clearSelection();
    dialog.grdLayer->setCurrentCell(1, 0);
    EXPECT_FALSE(dialog.cboOnOff->isVisible());
}

// The on/off cell that is current when the dialog opens (the first layer's) is edited by
// one click on it, as a cell made current by the click is; elsewhere than the on/off
// column a click brings no list.
TEST_F(LayerDialog, AClickOnTheCurrentOnOffCellBringsTheListOverIt) {
    QApplication::setActiveWindow(&dialog);
    ASSERT_EQ(dialog.grdLayer->currentRow(), 1);
    ASSERT_EQ(dialog.grdLayer->currentColumn(), 2);
    ASSERT_FALSE(dialog.cboOnOff->isVisible());
    const QRect cellArea = clickCell(1, 2);
    ASSERT_TRUE(dialog.cboOnOff->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.cboOnOff);
    EXPECT_EQ(dialog.cboOnOff->geometry().topLeft(),
              dialog.grdLayer->viewport()->mapTo(dialog.Picture1, cellArea.topLeft()));
    dialog.cboOnOff->setCurrentText(dialog.strOff);
    dialog.cboOnOff_LostFocus();
    EXPECT_EQ(cell(1, 2), dialog.strOff);

    dialog.grdLayer->setCurrentCell(2, 0);
    ASSERT_FALSE(dialog.cboOnOff->isVisible());
    clickCell(2, 0);
    EXPECT_FALSE(dialog.cboOnOff->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.grdLayer);
}

// A click on the on/off header brings the list over it with its previous choice, but
// whatever the list holds when it loses the focus, the header keeps its caption.
TEST_F(LayerDialog, TheOnOffHeaderKeepsItsCaption) {
    QApplication::setActiveWindow(&dialog);
    const QString caption = cell(0, 2);
    clickCell(0, 2);
    ASSERT_TRUE(dialog.cboOnOff->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.cboOnOff);
    EXPECT_EQ(dialog.cboOnOff->currentText(), dialog.strOn) << "the previous choice";
    dialog.cboOnOff->setCurrentText(dialog.strOff);
    clickCell(2, 0); // the list loses the focus
    EXPECT_EQ(QApplication::focusWidget(), dialog.grdLayer);
    EXPECT_EQ(cell(0, 2), caption);
    EXPECT_FALSE(dialog.booDirty);
    for (int row = 1; row <= viewer.tables().NumLayers(); ++row)
        EXPECT_EQ(cell(row, 2), dialog.strOn) << "row " << row;
}

// The keyboard reaches the grid from the list both ways: Shift+Tab lands in the grid and
// stays there, and Tab round the dialog passes through the grid.
TEST_F(LayerDialog, TabAndShiftTabReachTheGridFromTheList) {
    QApplication::setActiveWindow(&dialog);
    const QRect area = dialog.grdLayer->visualRect(dialog.grdLayer->model()->index(1, 2));
    QTest::mouseClick(dialog.grdLayer->viewport(), Qt::LeftButton, {}, area.center());
    ASSERT_EQ(QApplication::focusWidget(), dialog.cboOnOff);

    QTest::keyClick(dialog.cboOnOff, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dialog.grdLayer);

    dialog.cboOnOff->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), dialog.cboOnOff);
    QStringList visited;
    for (qsizetype turn = 0; turn < kvtest::tabOrder(dialog).size(); ++turn) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_TRUE(visited.contains(QStringLiteral("grdLayer"))) << visited.join(QLatin1Char(' ')).toStdString();
}

TEST_F(LayerDialog, ApplyAndOkDrawAgainOnlyAfterAChange) {
    struct Case {
        const char *what;
        std::function<void(LayerDialog &)> edit;
        bool drawsAgain;
    } cases[] = {
        {"no change", [](LayerDialog &) {}, false},
        {"the list left unchanged", [](LayerDialog &t) { t.chooseOnOff(2, t.dialog.strOn); }, true},
        {"a layer switched off", [](LayerDialog &t) { t.chooseOnOff(2, t.dialog.strOff); }, true},
        {"a colour typed",
         [](LayerDialog &t) { t.dialog.grdLayer->item(1, 1)->setText(QStringLiteral("65535")); }, true},
        {"the colour mode alone", [](LayerDialog &t) { t.dialog.Option1_Click(0); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edit(*this);
        EXPECT_EQ(renders([&] { dialog.cmdClose_Click(1); }), c.drawsAgain);
        EXPECT_FALSE(dialog.booDirty);
        EXPECT_FALSE(dialog.isVisible()) << "OK hides the dialog";
        dialog.fillGrid(); // the next opening
        dialog.show();
    }
}

TEST_F(LayerDialog, ApplyWritesTheLayersAndAFollowingOkDrawsOnlyForNewChanges) {
    chooseOnOff(2, dialog.strOff);
    EXPECT_TRUE(renders([&] { dialog.cmdClose_Click(0); }));
    EXPECT_EQ(viewer.tables().Layers[2].State, 0);
    EXPECT_TRUE(dialog.isVisible()) << "Apply keeps the dialog open";
    EXPECT_FALSE(renders([&] { dialog.cmdClose_Click(0); }));
    chooseOnOff(3, dialog.strOff);
    EXPECT_TRUE(renders([&] { dialog.cmdClose_Click(1); }));
    EXPECT_EQ(viewer.tables().Layers[3].State, 0);
    EXPECT_EQ(viewer.tables().Layers[1].State, -1);
}

TEST_F(LayerDialog, TheColourModeTakesEffectAtTheNextRenderingWithoutDrawing) {
    viewer.renderer().UseLayerColors = true;
    EXPECT_FALSE(renders([&] { dialog.Option1_Click(0); }));
    EXPECT_FALSE(viewer.renderer().UseLayerColors);
    dialog.Option1_Click(1);
    EXPECT_TRUE(viewer.renderer().UseLayerColors);
}

TEST_F(LayerDialog, AColourThatIsNoNumberIsReportedAndChangesNoLayer) {
    chooseOnOff(1, dialog.strOff);
    dialog.grdLayer->item(3, 1)->setText(QStringLiteral("blue"));
    const int colour = viewer.tables().Layers[3].Color;
    EXPECT_FALSE(renders([&] { dialog.cmdClose_Click(1); }));
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_TRUE(feedback.shown[0].startsWith(QStringLiteral("#1049|13|"))) << qPrintable(feedback.shown[0]);
    EXPECT_TRUE(feedback.messages.last().contains(QStringLiteral("cmdClose_Click")));
    EXPECT_TRUE(feedback.messages.last().contains(QStringLiteral("LAYER")));
    EXPECT_EQ(viewer.tables().Layers[1].State, -1) << "no layer is written";
    EXPECT_EQ(viewer.tables().Layers[3].Color, colour);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for a correction";
    EXPECT_TRUE(dialog.booActivated);
}

TEST_F(LayerDialog, TheCloseBoxWritesNothing) {
    chooseOnOff(2, dialog.strOff);
    EXPECT_FALSE(renders([&] { dialog.close(); }));
    EXPECT_EQ(viewer.tables().Layers[2].State, -1);
}

TEST_F(LayerDialog, TwoThousandLayersFillTheGrid) {
    for (int i = viewer.tables().NumLayers() + 1; i <= 2000; ++i)
        viewer.tables().addLayer({QStringLiteral("L%1").arg(i), i, i % 2 ? -1 : 0});
    frmLayer large(viewer, feedback);
    large.fillGrid();
    ASSERT_EQ(large.grdLayer->rowCount(), 2001);
    EXPECT_EQ(large.grdLayer->item(2000, 1)->text(), QStringLiteral("2000"));
    EXPECT_EQ(large.grdLayer->item(2000, 2)->text(), large.strOff);
}

} // namespace kvdxf::test
