// The Make Default question's boxes and bits, and the free text editor over a free text of
// a real sheet window: what it loads, what OK writes, and the empty text and close box.
#include "design/dialogs/ColorSwatches.h"
#include "design/dialogs/LabelDialogs.h"
#include "design/dialogs/frmDefaultLayoutOptions.h"
#include "design/dialogs/frmTxtEdit.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/sheet/tests/SheetFixture.h"
#include "foundation/RegistrySettings.h"
#include "platform/controls/Colors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace kvsheettest {
namespace {

using kv::UserAnswer;

// Covers the Make Default question and the free text editor. The first tests build
// frmDefaultLayoutOptions directly and read its box texts, Result and Apply. The TextEdit fixture
// puts a label with known properties on a sheet and opens the editor through LabelDialogs, whose
// modal runner calls the test's script in place of a user. Once TxtEdit returns, the label shows
// what was written back.
TEST(DefaultLayoutOptions, BoxTextsFollowWhatIsMadeTheDefault) {
    kvtest::RunDir run;
    struct Case {
        int intType;
        const char *first, *second;
    } cases[] = {
        {1, "Apply to new devices", "Apply to all existing devices"},
        {6, "Apply to new devices", "Apply to all existing devices"},
        {2, "Apply to new collections", "Apply to all existing collections"},
        {8, "Apply to new offpage connections", "Apply to all existing offpage connections"},
        {-1, "Apply to current sheet", "Apply to all loaded sheets"},
        {3, "", ""},
    };
    // Types 1 and 6 share the device wording, and type 3 leaves both texts empty. Whatever the
    // type, the first box starts checked and the second clear.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intType);
        frmDefaultLayoutOptions options(c.intType);
        EXPECT_EQ(options.windowTitle(), QStringLiteral("Make Default"));
        EXPECT_EQ(options.chkApplyTo[0]->text(), QString::fromUtf8(c.first));
        EXPECT_EQ(options.chkApplyTo[1]->text(), QString::fromUtf8(c.second));
        EXPECT_TRUE(options.chkApplyTo[0]->isChecked());
        EXPECT_FALSE(options.chkApplyTo[1]->isChecked());
    }
}

TEST(DefaultLayoutOptions, TheBoxesGiveTheBitsAndOkNeedsOne) {
    kvtest::RunDir run;
    struct Case {
        bool first, second;
        bool okEnabled;
        int apply;
    } cases[] = {
        {true, false, true, 1}, {false, true, true, 2}, {true, true, true, 3}, {false, false, false, 0}};
    // Apply adds 1 for the first box and 2 for the second, so both together give 3.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.apply);
        frmDefaultLayoutOptions options(1);
        options.show();
        // The dialog opens with only the first box checked, so just the differences are clicked.
        // For second alone both boxes are clicked, which gives 2.
        if (!c.first)
            options.chkApplyTo[0]->click();
        if (c.second)
            options.chkApplyTo[1]->click();
        EXPECT_EQ(options.Command2[0]->isEnabled(), c.okEnabled);
        // In the last case the button is disabled, and click() on a disabled button does nothing,
        // so Result stays false and Apply 0.
        options.Command2[0]->click();
        EXPECT_EQ(options.Result, c.okEnabled);
        EXPECT_EQ(options.Apply, c.apply);
    }
    frmDefaultLayoutOptions cancelled(2);
    cancelled.show();
    cancelled.chkApplyTo[1]->click();
    cancelled.Command2[1]->click();
    EXPECT_FALSE(cancelled.Result);
    // Both boxes were checked, which OK would have turned into 3; cancelling leaves Apply at 0.
    EXPECT_EQ(cancelled.Apply, 0);
    EXPECT_FALSE(cancelled.isVisible());
}

class TextEdit : public OpenSheetTest {
protected:
    void SetUp() override {
        // The catalogue goes into the model before the base set-up runs, so whatever that creates
        // already finds it there.
        catalogue.install(model);
        OpenSheetTest::SetUp();
        dialogs = std::make_unique<LabelDialogs>(catalogue, sheets);
        dialogs->setModalRunner([this](QDialog &dialog) {
            dialog.show();
            if (script)
                script(static_cast<frmTxtEdit &>(dialog));
        });
        item = top->NewLabel();
        text = static_cast<cLabel *>(item->objActual());
        text->setCaption(QStringLiteral("Closet"));
        text->setForeColor(255);
        text->setBackColor(0x123456); // none of the sixteen
        text->setBackStyle(1);
        text->setAlignment(1);
        item->setBooHorzLines(true);
    }
    void TearDown() override {
        dialogs.reset();
        // The catalogue belongs to this class and is destroyed before the base fixture's model, so
        // the model must not be left pointing to it.
        model.labels = &labels;
        model.newFreeText = nullptr;
    }

    cPropertyName catalogue;
    std::unique_ptr<LabelDialogs> dialogs;
    std::shared_ptr<cScreenObject> item;
    cLabel *text = nullptr;
    std::function<void(frmTxtEdit &)> script;
};

TEST_F(TextEdit, LoadsTheTextAndWritesItBackAtOk) {
    script = [&](frmTxtEdit &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Freeform Text Edit"));
        EXPECT_EQ(form.Text1->toPlainText(), QStringLiteral("Closet"));
        EXPECT_TRUE(form.chkDevice[1]->isChecked());
        EXPECT_TRUE(form.chkDevice[2]->isChecked()) << "carried, though hidden";
        EXPECT_FALSE(form.chkDevice[2]->isVisible());
        EXPECT_TRUE(form.rbnAlignment[1]->isChecked());
        // The label's text colour, 255, is found at place 12 of the sixteen.
        EXPECT_EQ(form.Frame2_0->markedIndex(), 12);
        EXPECT_EQ(form.Frame2_1->markedIndex(), 15) << "an unknown colour leaves the marker on white";
        EXPECT_TRUE(form.Frame2_1->isEnabled());
        form.Text1->setPlainText(QStringLiteral("Closet 4"));
        form.chkDevice[0]->click();
        // Box 1 stands for the filled background and was loaded checked from BackStyle 1. This
        // click clears it, so OK writes BackStyle 0; box 0 above turns the border on.
        form.chkDevice[1]->click();
        EXPECT_FALSE(form.Frame2_1->isEnabled()) << "transparent: no background choice";
        form.rbnAlignment[2]->click();
        form.Frame2_0->onPress(9);
        // Stands in for the font dialog. It starts from the preset it is given and changes only
        // size and weight, so the family stays the label's own.
        form.chooseFont = [](QWidget *, const QFont &preset) {
            QFont chosen = preset;
            chosen.setPointSizeF(14);
            chosen.setBold(true);
            return std::optional<QFont>(chosen);
        };
        form.cmdSetFont->click();
        EXPECT_EQ(form.lblFont[1]->text(), QStringLiteral("14"));
        EXPECT_TRUE(form.lblFont[0]->text().endsWith(QStringLiteral(" Bold")));
        form.Command2[0]->click();
    };
    dialogs->TxtEdit(*item);
    EXPECT_EQ(text->Caption(), QStringLiteral("Closet 4"));
    EXPECT_EQ(text->BorderStyle(), 1);
    EXPECT_EQ(text->BackStyle(), 0);
    // The marker on white is only what the editor displays. Without a press on that frame the
    // loaded colour is kept, even though it is not in the palette.
    EXPECT_EQ(text->BackColor(), 0x123456) << "written back unchanged";
    EXPECT_EQ(text->ForeColor(), standardColor(9));
    EXPECT_EQ(text->Alignment(), 2);
    EXPECT_TRUE(text->FontBold());
    EXPECT_EQ(text->FontSize(), 14);
    EXPECT_TRUE(item->booHorzLines());
}

TEST_F(TextEdit, AnEmptyTextIsAskedAboutAndCancelChangesNothing) {
    // The answers are used in the order queued. The first OK click gets Cancel, which keeps the
    // editor open and the label untouched; the second gets OK and writes the empty text. Both
    // clicks happen within one TxtEdit call.
    answers.then(UserAnswer::click(1)).then(UserAnswer::click(0)); // Cancel, then OK
    script = [&](frmTxtEdit &form) {
        form.Text1->clear();
        form.Command2[0]->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(text->Caption(), QStringLiteral("Closet"));
        form.Command2[0]->click();
    };
    dialogs->TxtEdit(*item);
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_EQ(answers.last().prompt, kv::LoadResText(3525));
    EXPECT_EQ(text->Caption(), QString()) << "the caller then deletes the item";

    // The first half left the caption empty, so it is restored to give the cancelled edit
    // something to preserve.
    text->setCaption(QStringLiteral("Closet"));
    script = [&](frmTxtEdit &form) {
        form.Text1->setPlainText(QStringLiteral("changed"));
        form.Command2[1]->click();
    };
    dialogs->TxtEdit(*item);
    EXPECT_EQ(text->Caption(), QStringLiteral("Closet"));
}

TEST_F(TextEdit, TheCloseBoxAsksOnlyWhenThereIsText) {
    answers.then(UserAnswer::click(0)); // Yes
    script = [&](frmTxtEdit &form) {
        form.Text1->setPlainText(QStringLiteral("Closet 9"));
        // Closing with text present asks the question, and Yes writes the text just as OK would.
        form.close();
        EXPECT_FALSE(form.isVisible());
    };
    dialogs->TxtEdit(*item);
    EXPECT_EQ(answers.last().prompt, kv::LoadResText(2007));
    EXPECT_EQ(text->Caption(), QStringLiteral("Closet 9"));

    script = [&](frmTxtEdit &form) {
        form.Text1->clear();
        form.close();
        EXPECT_FALSE(form.isVisible());
    };
    dialogs->TxtEdit(*item);
    // The count is still the 1 from the first half, which shows that the second close asked
    // nothing.
    EXPECT_EQ(answers.asked().size(), 1) << "an empty text closes unasked";
    // Unlike a confirmed OK, closing on an empty text drops the edit, so the earlier caption
    // remains.
    EXPECT_EQ(text->Caption(), QStringLiteral("Closet 9"));
}

// Opened first (centred) and again at a place stored near the bottom of the screen: the
// dialog is laid out only as it shows, and lies whole on the screen either way.
TEST_F(TextEdit, OpensWholeOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The second number is the top in twips at 15 to the pixel, 40 pixels above the bottom of the
    // screen. With a bottom of 1039 that is 999 * 15 = 14985. A dialog taller than what is left
    // below has to be moved up to pass.
    const QString places[] = {QString(),
                              QStringLiteral("1500,%1,6000,4500").arg((screen.bottom() - 40) * 15)};
    for (const QString &stored : places) {
        SCOPED_TRACE(stored.toStdString());
        if (!stored.isEmpty())
            kv::SaveSettingValue(QStringLiteral("Screen Position"), QStringLiteral("frmTxtEdit"), stored);
        QRect frame;
        script = [&](frmTxtEdit &form) {
            // The frame is taken while the dialog is shown and kept in a local, since the form is
            // not available to the test after TxtEdit returns.
            frame = form.frameGeometry();
            // The text is still there, so close() would ask its question, and this test queues no
            // answer for it.
            form.reject();
        };
        dialogs->TxtEdit(*item);
        EXPECT_TRUE(screen.contains(frame)) << frame.y() << " + " << frame.height();
    }
}

} // namespace
} // namespace kvsheettest
