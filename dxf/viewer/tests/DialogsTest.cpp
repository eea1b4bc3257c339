// DialogsTest.cpp - the picture size dialog (pre-selection, OK, Cancel, Help) and the
// About box (captions, keys, the icon's double-click).
#include "dxf/viewer/ImportViewer.h"
#include "dxf/viewer/frmAbout.h"
#include "dxf/viewer/frmChooseSize.h"
#include "dxf/viewer/tests/ViewerTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Program.h"
#include "foundation/SizePresets.h"
#include "foundation/StringTable.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace kvdxf::test {

class SizeDialog : public ::testing::Test {
protected:
    void SetUp() override { kv::setApplicationTitle(QStringLiteral("DXF")); }
    int selected(frmChooseSize &dialog) {
        // Returns the index of the first checked option, or -1 when the dialog has none selected.
        for (int i = 0; i < kv::kPresetCount; ++i)
            if (dialog.optSize[std::size_t(i)]->isChecked())
                return i;
        return -1;
    }

    kvtest::RunDir runDir;
    RecordingUi ui;
    RecordingViewerFeedback feedback;
    ImportViewer viewer{ui, feedback, feedback};
};

TEST_F(SizeDialog, OpensWithThePresetOfThePicturesSizeSelected) {
    // A preset is selected only when both sides match. 1024 x 1024 shares its width with option 2
    // (1024 x 768) but not its height, so like 700 x 500 it selects nothing (-1).
    struct Case {
        QSize picture;
        int option;
    } cases[] = {{{640, 480}, 0}, {{864, 1152}, 7}, {{1024, 768}, 2}, {{700, 500}, -1}, {{1024, 1024}, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << " x " << c.picture.height());
        // The size is set before the dialog is built, because the dialog is expected to have made
        // its selection by the end of construction.
        viewer.picture().setSize(c.picture);
        frmChooseSize dialog(viewer, feedback);
        EXPECT_EQ(selected(dialog), c.option);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("#1004"));
        EXPECT_EQ(dialog.optSize[6]->text(), QStringLiteral("768 x 1024"));
    }
}

TEST_F(SizeDialog, OkAppliesTheChoiceOrTheFirstPresetAndCancelNothing) {
    // The three blocks share one viewer, so each starts from the size the block before left: 700 x
    // 500 survives Cancel, OK without a selection gives 640 x 480, and option 5 then gives 600 x
    // 800.
    viewer.picture().setSize(QSize(700, 500));
    {
        frmChooseSize dialog(viewer, feedback);
        dialog.cmd1_Click(1);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(viewer.picture().size(), QSize(700, 500));
    }
    {
        frmChooseSize dialog(viewer, feedback);
        dialog.cmd1_Click(0); // nothing selected
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(viewer.picture().size(), QSize(640, 480));
    }
    {
        frmChooseSize dialog(viewer, feedback);
        // The picture is now 640 x 480, so option 0 is preselected; checking option 5 has to
        // override it.
        dialog.optSize[5]->setChecked(true);
        dialog.cmd1_Click(0);
        EXPECT_EQ(viewer.picture().size(), QSize(600, 800));
        EXPECT_GT(ui.resizes, 0);
    }
}

TEST_F(SizeDialog, HelpShowsHelpAndTheDialogStays) {
    kv::ScriptedAnswers answers;
    // The answer is queued before the help button is pressed, so that the message is answered by
    // the script and does not wait for a user.
    answers.then(kv::UserAnswer::click(0));
    kv::ScopedAnswerProvider provider(&answers);
    frmChooseSize dialog(viewer, feedback);
    dialog.show();
    dialog.cmd1_Click(2);
    // Stops the test here when nothing was asked, since the next lines read the last question.
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("help"));
    EXPECT_EQ(answers.last().title, QStringLiteral("DXF"));
    EXPECT_TRUE(dialog.isVisible());
}

namespace {
// A press of `button` on the widget followed by a double-click, as the window system sends them.
void doubleClick(QWidget *widget, Qt::MouseButton button) {
    const QPointF at(5, 5);
    // The order is press, release, double-click, release: the second press arrives as the
    // double-click itself. Each event is delivered before sendEvent returns, so callers can check
    // the result at once.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The last button argument is the set of buttons still held, hence none for a release.
        QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}
} // namespace

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override { kv::setApplicationTitle(QStringLiteral("DXF")); }
    RecordingViewerFeedback feedback;
};

TEST_F(AboutBox, ShowsTitleVersionAndOkAndHasNoCloseBox) {
    frmAbout box(feedback);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("#1003"));
    // The title label joins the application title set in SetUp with a text of its own.
    EXPECT_EQ(box.lblTitle->text(), QStringLiteral("DXF #1001"));
    EXPECT_TRUE(box.lblDescription->text().startsWith(QStringLiteral("DXF\n")));
    EXPECT_EQ(box.cmdOK->text(), QStringLiteral("#500"));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.picIcon->pixmap().isNull());
}

TEST_F(AboutBox, TheDisclaimerFitsWhateverTheFontSize) {
    // The Japanese table's base size is 9 points; the disclaimer's last line stays inside.
    for (const char *size : {"8", "9", "12"}) {
        SCOPED_TRACE(size);
        kvtest::RunDir run;
        const QString table = run.path(QStringLiteral("strings.tsv"));
        // Writes a table with the single entry 11, which supplies the font size the box uses:
        // "11", a tab, then 8, 9 or 12.
        kvtest::writeFile(table, QByteArray("11\t") + size + "\n");
        ASSERT_TRUE(kv::StringTable::loadFromFile(table));
        frmAbout box(feedback);
        // The table is shared by the whole program. The box has taken its font by now, so the
        // table is reset before the checks and cannot reach the next size or another test.
        kv::StringTable::reset();
        EXPECT_EQ(box.lblDisclaimer->font().pointSize(), QByteArray(size).toInt());
        // heightForWidth gives the height the wrapped text needs at the label's width; it must not
        // exceed the height the label has.
        EXPECT_LE(box.lblDisclaimer->heightForWidth(box.lblDisclaimer->width()), box.lblDisclaimer->height());
        EXPECT_LE(box.lblDisclaimer->geometry().bottom(), box.height());
    }
}

TEST_F(AboutBox, EnterAndEscapeBothClose) {
    frmAbout box(feedback);
    box.show();
    // In a dialog, Enter presses the default button, so being the default and closing on a click
    // together cover the key.
    EXPECT_TRUE(box.cmdOK->isDefault()) << "Enter presses OK";
    box.cmdOK->click();
    EXPECT_FALSE(box.isVisible());
    // The same box is shown again, because OK has just hidden it and Escape would otherwise have
    // nothing to close.
    box.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBox, DoubleClickingTheIconHidesTheDisclaimerOrShowsCredits) {
    frmAbout box(feedback);
    // A child widget reports itself visible only while its window is shown, so without this the
    // check for a hidden disclaimer would pass for the wrong reason.
    box.show();
    EXPECT_EQ(box.intIconButton, 0);
    doubleClick(box.picIcon, Qt::LeftButton);
    EXPECT_EQ(box.intIconButton, 1);
    EXPECT_FALSE(box.lblDisclaimer->isVisible());

    frmAbout again(feedback);
    again.show();
    EXPECT_TRUE(again.lblDisclaimer->isVisible()) << "every showing starts anew";
    // Kept before the double-click, because the right button leaves the label visible and replaces
    // its text.
    const QString disclaimer = again.lblDisclaimer->text();
    doubleClick(again.picIcon, Qt::RightButton);
    EXPECT_EQ(again.intIconButton, 2);
    EXPECT_TRUE(again.lblDisclaimer->isVisible());
    EXPECT_NE(again.lblDisclaimer->text(), disclaimer);
}

} // namespace kvdxf::test
