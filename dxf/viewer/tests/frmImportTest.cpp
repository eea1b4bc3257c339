// frmImportTest.cpp - the viewer window driven offscreen by its controls' names: its
// captions and items, the open and colour dialogs, the zoom box with the mouse,
// Escape, the menus' enabling, help and closing.
#include "dxf/viewer/frmImport.h"
#include "dxf/viewer/tests/ViewerTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "foundation/Program.h"
#include "foundation/ScreenMetrics.h"
#include "testing/ReplaceQuestion.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <type_traits>

namespace kvdxf::test {

// Drives a real frmImport as a user would: actions and menus are found by object name and
// triggered, mouse events are sent to Picture1, and dialogs are answered while they are open.
// Opening a dialog blocks the triggering call, so a test has to prepare its answer with
// whenDialogOpens before it triggers the action. Results are read from the window's controls and,
// through form->viewer(), from the picture and the renderer behind them. Each test gets a new
// form, and message boxes go to answers instead of the screen.
class frmImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Program and title are set before the form is built, since its captions and window title
        // come from them.
        kv::setProgram(kv::ProgramId::Dxf);
        kv::setApplicationTitle(QStringLiteral("Kavolent DXF Import"));
        kv::setTwipsPerPixel(15, 15);
        form = std::make_unique<frmImport>();
        form->show();
    }
    void TearDown() override {
        // Destroys the form while the answer provider still stands; left to the members' own
        // order, answers would go before the form.
        form.reset();
        kv::setProgram(kv::ProgramId::Design);
    }

    // Finds a control of the given type at any depth below the form. A missing one is reported by
    // name; EXPECT is used because ASSERT can only leave a function that returns void.
    template <typename T> T *control(const char *name) {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Answers the next modal dialog named CMDialog1 once it is open.
    template <typename Dialog> void whenDialogOpens(std::function<void(Dialog *)> answer) {
        // The timer fires when an event loop next runs. After the action is triggered that is the
        // dialog's own loop, so the dialog is then the active modal widget.
        QTimer::singleShot(0, [answer] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "CMDialog1");
            // Only file dialogs are checked for the suite's class; for a QColorDialog the cast
            // would give null and fail the test.
            if constexpr (std::is_base_of_v<QFileDialog, Dialog>) {
                EXPECT_NE(dynamic_cast<kv::FileDialog *>(dialog), nullptr) << "the suite's own file dialog";
            }
            answer(dialog);
        });
    }
    void openThroughDialog(const QString &path) {
        whenDialogOpens<QFileDialog>([path](QFileDialog *dialog) {
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept(); // as the dialog's Open button does
        });
        // trigger() returns only after the dialog has closed and the file was handled, so callers
        // can check the result straight away.
        control<QAction>("MnuFileOpen")->trigger();
    }
    // Sends a left-button event to Picture1, at a point in the picture's own coordinates. The
    // buttons still held are the left one for a press or a move, which makes the move a drag, and
    // none for a release.
    void mouse(QEvent::Type type, QPoint at) {
        QWidget *picture = control<QWidget>("Picture1");
        QMouseEvent event(type, QPointF(at), picture->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Delivered at once, so the form has reacted when this returns and the event can live on
        // the stack.
        QApplication::sendEvent(picture, &event);
    }

    kvtest::RunDir runDir;
    std::unique_ptr<frmImport> form;
    // Message boxes are answered and kept here instead of being shown.
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider answering{&answers};
};

TEST_F(frmImportTest, MenusAndToolbarTakeTheirTextsFromTheStringTable) {
    struct Case {
        const char *name;
        QString caption;
    } menus[] = {{"mnuFile", "&File"}, {"mnuEdit", "&Edit"}, {"mnuOptionS", "&Options"},
                 {"mnuZoom", "&Zoom"}, {"mnuHelp", "&Help"}, {"mnuOptionReduce", "Color &Depth"}};
    for (const Case &c : menus) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(control<QMenu>(c.name)->title(), c.caption);
    }
    Case items[] = {{"MnuFileOpen", "&Open..."},
                    {"mnuFileExit2", "E&xit"},
                    {"mnuEditCopy", "&Copy"},
                    {"mnuOptionColor", "Background &Color..."},
                    {"mnuOptionProperties", "&Properties..."},
                    {"mnuZoomReset", "&Reset Extents"},
                    {"mnuZoomPlus", "Zoom &Larger"},
                    {"mnuZoomMinus", "Zoom &Smaller"},
                    {"mnuHelpHelp", "&Contents"},
                    {"Open", "Open new DXF file"},
                    {"MagNormal", "Reset zoom extents"},
                    {"MagPlus", "Zoom in"},
                    {"MagMinus", "Zoom out"}};
    for (const Case &c : items) {
        SCOPED_TRACE(c.name);
        QAction *action = control<QAction>(c.name);
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_TRUE(action->isVisible());
    }
    EXPECT_EQ(control<QAction>("MagPlus")->toolTip(), "Zoom in");
    EXPECT_EQ(control<QAction>("mnuZoomReset")->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_EQ(form->windowTitle(), "Kavolent DXF Import");
    // The pixel positions checked in the later tests rest on this starting size.
    EXPECT_EQ(control<QWidget>("Picture1")->size(), QSize(640, 480));
}

TEST_F(frmImportTest, StartedByTheUserOnlyExitLeaves) {
    EXPECT_FALSE(control<QAction>("mnuFileExit0")->isVisible());
    EXPECT_FALSE(control<QAction>("mnuFileExit1")->isVisible());
    EXPECT_TRUE(control<QAction>("mnuFileExit2")->isVisible());
    for (const char *later :
         {"mnuFileSaveAsBitmap", "mnuOptionForecolor", "mnuOptionSize", "mnuHelpAbout", "Resize"}) {
        SCOPED_TRACE(later);
        EXPECT_TRUE(control<QAction>(later)->isVisible());
    }
    // A QMenu is itself visible only while popped up, so its entry in the parent menu is asked
    // instead.
    EXPECT_TRUE(control<QMenu>("mnuOptionReduce")->menuAction()->isVisible());
}

TEST_F(frmImportTest, ZoomButtonsWaitForADrawing) {
    for (const char *key : {"MagNormal", "MagPlus", "MagMinus"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(control<QAction>(key)->isEnabled());
    }
    // Opening a file and setting the size need no drawing, so these two are enabled from the
    // start.
    EXPECT_TRUE(control<QAction>("Open")->isEnabled());
    EXPECT_TRUE(control<QAction>("Resize")->isEnabled());
    openThroughDialog(writeFile(runDir.path("plan.dxf"), squareDrawing()));
    EXPECT_TRUE(control<QAction>("MagNormal")->isEnabled());
}

TEST_F(frmImportTest, FileChosenInTheOpenDialogIsDrawn) {
    const QString path = writeFile(runDir.path("plan.dxf"), squareDrawing());
    openThroughDialog(path);
    EXPECT_TRUE(form->booPictureLoaded());
    EXPECT_EQ(form->windowTitle(), "Kavolent DXF Import [" + path + "]");
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(control<QAction>("MagPlus")->isEnabled());
    // The middle of the square's diagonal. The 100 units cover 479 pixels and rows count
    // downwards, so the diagonal runs through the points where x + y = 479, such as 240 + 239.
    EXPECT_EQ(form->viewer().picture().image().pixelColor(240, 239), QColor(255, 0, 0));
    EXPECT_FALSE(control<QWidget>("ProgressBar1")->isVisible());
    // No override cursor may be left over once loading ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(frmImportTest, LargeDrawingIsShownGrowingWhileItIsDrawn) {
    Dxf big;
    big.layerTable({{"0", 3}}).section("ENTITIES");
    // The drawing has to be long enough for the picture to be refreshed while it is still being
    // rendered.
    for (int i = 0; i < 1500; ++i)
        big.lineEntity(i, 0, i, 1000);
    int paints = 0;
    QWidget *picture = control<QWidget>("Picture1");
    struct PaintCounter : QObject {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override {
            *count += event->type() == QEvent::Paint;
            // False passes the event on, so the picture still paints itself while its paints are
            // counted.
            return false;
        }
    } counter;
    counter.count = &paints;
    picture->installEventFilter(&counter);
    openThroughDialog(writeFile(runDir.path("big.dxf"), big.endsec().eof().bytes()));
    picture->removeEventFilter(&counter);
    EXPECT_TRUE(form->booPictureLoaded());
    EXPECT_GE(paints, 3); // twice during the render, once at its end
}

TEST_F(frmImportTest, CancelledOpenDialogLeavesNoDrawing) {
    // Rejecting is the Cancel button. No message box may follow, and the zoom buttons stay
    // disabled.
    whenDialogOpens<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    control<QAction>("Open")->trigger();
    EXPECT_FALSE(form->booPictureLoaded());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(control<QAction>("MagNormal")->isEnabled());
}

TEST_F(frmImportTest, MenusEnableWhatNeedsADrawingWhenOpened) {
    // The items are enabled in answer to this signal, so emitting it does the work without popping
    // the menu up. It has to be emitted again after the drawing is loaded, or the items would keep
    // their earlier state.
    emit control<QMenu>("mnuZoom")->aboutToShow();
    EXPECT_FALSE(control<QAction>("mnuZoomReset")->isEnabled());
    emit control<QMenu>("mnuOptionS")->aboutToShow();
    EXPECT_FALSE(control<QAction>("mnuOptionProperties")->isEnabled());
    EXPECT_TRUE(control<QAction>("mnuOptionColor")->isEnabled());
    EXPECT_TRUE(control<QAction>("mnuOptionReduceChoice3")->isChecked());
    openThroughDialog(writeFile(runDir.path("plan.dxf"), squareDrawing()));
    emit control<QMenu>("mnuZoom")->aboutToShow();
    EXPECT_TRUE(control<QAction>("mnuZoomMinus")->isEnabled());
    emit control<QMenu>("mnuOptionS")->aboutToShow();
    EXPECT_TRUE(control<QAction>("mnuOptionProperties")->isEnabled());
}

TEST_F(frmImportTest, ZoomBoxIsDraggedWithTheMouseOverTheRubberBand) {
    openThroughDialog(writeFile(runDir.path("plan.dxf"), squareDrawing()));
    // A QImage shares its pixels until one side is changed, so this keeps the picture as it was
    // even if the viewer draws on its own image later.
    const QImage before = form->viewer().picture().image();
    QAction *magPlus = control<QAction>("MagPlus");
    magPlus->trigger();
    EXPECT_TRUE(magPlus->isChecked());
    EXPECT_EQ(control<QWidget>("Picture1")->cursor().shape(), Qt::BitmapCursor);
    mouse(QEvent::MouseButtonPress, QPoint(48, 48));
    mouse(QEvent::MouseMove, QPoint(148, 148));
    auto *band = control<QRubberBand>("rubberBand");
    EXPECT_TRUE(band->isVisible());
    // A QRect made from two corner points includes both, so the band is 148 - 48 + 1 = 101 pixels
    // wide and high.
    EXPECT_EQ(band->geometry(), QRect(QPoint(48, 48), QPoint(148, 148)));
    // The band lies over the picture; the picture itself is untouched.
    EXPECT_EQ(form->viewer().picture().image(), before);
    // The release ends the drag: it applies the zoom, hides the band and takes the button and the
    // pointer out of zoom mode.
    mouse(QEvent::MouseButtonRelease, QPoint(148, 148));
    EXPECT_FALSE(band->isVisible());
    EXPECT_FALSE(magPlus->isChecked());
    EXPECT_NE(control<QWidget>("Picture1")->cursor().shape(), Qt::BitmapCursor);
    // 4.79 pixels a unit: the square's 100 units over the picture's 479 rows.
    EXPECT_NEAR(form->viewer().renderer().ViewWindow.Left, 48 / 4.79, 1e-3);
    // Rows count down while the drawing's y counts up, so row 48 lies 479 - 48 = 431 pixels above
    // the bottom. Top is then about 89.98 units, and Left about 10.02.
    EXPECT_NEAR(form->viewer().renderer().ViewWindow.Top, 431 / 4.79, 1e-3);
}

TEST_F(frmImportTest, EscapeReleasesTheArmedZoomBox) {
    openThroughDialog(writeFile(runDir.path("plan.dxf"), squareDrawing()));
    control<QAction>("mnuZoomPlus")->trigger();
    EXPECT_TRUE(control<QAction>("MagPlus")->isChecked());
    auto shortcuts = form->findChildren<QShortcut *>();
    // Fatal, because the next lines read shortcuts[0].
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(Qt::Key_Escape));
    // Emitted by hand, since a real key press reaches a shortcut only when its window is active.
    emit shortcuts[0]->activated();
    EXPECT_FALSE(control<QAction>("MagPlus")->isChecked());
    EXPECT_FALSE(form->viewer().zoomBoxArmed());
}

TEST_F(frmImportTest, TheBitmapSaveDialogAsksBeforeReplacingAFileInTheProgramsOwnBox) {
    openThroughDialog(writeFile(runDir.path("plan.dxf"), squareDrawing()));
    const QString existing = runDir.path(QStringLiteral("plan.bmp"));
    // Gives the save dialog a file to replace. Its text is read again at the end to show that
    // nothing was written over it.
    kvtest::writeFile(existing, "an earlier bitmap");
    const kvtest::ReplaceQuestion asked = kvtest::replaceQuestionOfFileDialog(
        [&] { control<QAction>("mnuFileSaveAsBitmap")->trigger(); }, existing);
    EXPECT_TRUE(asked.suitesDialog);
    EXPECT_TRUE(asked.suitesBox);
    EXPECT_EQ(asked.shown, "plan.bmp already exists. Do you want to overwrite it?");
    EXPECT_TRUE(asked.backInTheDialog);
    EXPECT_EQ(kvtest::readFile(existing), "an earlier bitmap");
}

TEST_F(frmImportTest, BackgroundColourComesFromTheColourDialog) {
    openThroughDialog(writeFile(runDir.path("plan.dxf"), squareDrawing()));
    whenDialogOpens<QColorDialog>([](QColorDialog *dialog) {
        // The dialog has to open on the present background, which is white until one is chosen.
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::white));
        dialog->setCurrentColor(QColor(255, 255, 0));
        dialog->accept();
    });
    control<QAction>("mnuOptionColor")->trigger();
    // The point (3, 3) lies inside the top left corner, off the sides and the diagonal, so it
    // shows the background. The next check shows that the lines keep their red.
    EXPECT_EQ(form->viewer().picture().image().pixelColor(3, 3), QColor(255, 255, 0));
    EXPECT_EQ(form->viewer().picture().image().pixelColor(240, 239), QColor(255, 0, 0));
}

TEST_F(frmImportTest, HelpShowsTheViewersTopicOrSaysItIsMissing) {
    control<QAction>("mnuHelpHelp")->trigger();
    // Fatal, because the checks below use the window's pointer.
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_EQ(kv::helpWindow()->helpFile(), "kvdesign.hlp");
    EXPECT_EQ(kv::helpWindow()->context(), 11936);
    EXPECT_TRUE(kv::helpWindow()->topicFound());
    // As a child of the form, the help window is deleted with it in TearDown.
    EXPECT_EQ(kv::helpWindow()->parentWidget(), form.get());
}

TEST_F(frmImportTest, ExitClosesTheViewer) {
    control<QAction>("mnuFileExit2")->trigger();
    // Closing only hides the form; the fixture still owns it, so its state can be read afterwards.
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->booImportCancel());
}

} // namespace kvdxf::test
