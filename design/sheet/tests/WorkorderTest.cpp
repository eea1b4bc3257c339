// Tests of a design's work orders and the Start Workorder dialog, driven by its controls'
// names: the list of names, Begin Order's enabled state, a refused name, No Order with
// "don't show", Esc, and InitWorkorder with and without the dialog.
#include "SheetFixture.h"
#include "design/sheet/frmStartWorkOrder.h"
#include "foundation/FormKit.h"
#include "foundation/StringTable.h"
#include "foundation/UserIdentity.h"
#include "platform/framework/KFWLog.h"
#include "testing/TestFiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvsheettest {

// Fixture for the workorder tests. It replaces the modal run of a dialog with a hook that first
// copies what the dialog shows into shown and then plays the user through script. A test therefore
// sets script before it calls the code that opens the dialog; with no script the dialog is only
// recorded and left as it opened.
class WorkorderTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        design->setStrFileName(run.path(QStringLiteral("plans/site.kds")));
        // The cast is unchecked, so only a frmStartWorkOrder may be run modally in these tests.
        sheets.runModal = [this](QDialog &dialog) {
            auto &f = static_cast<frmStartWorkOrder &>(dialog);
            // Taken before the script runs, so shown holds the opening state. The closing {}
            // empties names, to which the loop below only appends; without it a second dialog
            // would add to the first one's list.
            shown = {f.FormID->title(), f.Label2->isEnabled(), f.Check1[1]->isEnabled(), f.Text1_1->text(), {}};
            for (int i = 0; i < f.Combo1List->count(); ++i)
                shown.names << f.Combo1List->item(i)->text();
            if (script)
                script(f);
        };
    }
    // findChild gives nullptr when the object name or the widget type does not match, and the
    // helpers below use the result unchecked.
    template <class T> static T *child(QWidget &form, const char *name) {
        return form.findChild<T *>(QLatin1String(name));
    }
    // setText raises textChanged but not textEdited, so a script exercises only what listens to
    // the former.
    static void type(frmStartWorkOrder &f, const QString &text) {
        child<QLineEdit>(f, "Combo1Text")->setText(text);
    }
    // QPushButton::click does nothing on a disabled button, so a script must have enabled Begin
    // Order by typing a name first.
    static void click(frmStartWorkOrder &f, const char *name) { child<QPushButton>(f, name)->click(); }

    struct Shown {
        QString frame;
        bool switchTo = false, dontShowEnabled = false;
        QString engineer;
        QStringList names;
    } shown;
    // The tests' lambdas capture locals by reference, so a script may run only while those locals
    // are alive.
    std::function<void(frmStartWorkOrder &)> script;
};

// Each row fills the log of a new design, plays the dialog and compares the outcome. In the last
// row " old" finds "Old": blanks around the name and its case do not count, the log's spelling
// wins and the log stays at two workorders.
TEST_F(WorkorderTest, TheDialogOffersTheLogsNamesAndBeginsOrSwitches) {
    const struct {
        const char *what;
        QStringList before; // workorders begun before the dialog
        QString typed;
        bool clear;
        QString active; // afterwards
        int workorders; // in the log afterwards
    } cases[] = {
        {"an empty log", {}, QStringLiteral("Move 12"), false, QStringLiteral("Move 12"), 1},
        {"a new name", {QStringLiteral("Old")}, QStringLiteral("New "), false, QStringLiteral("New"), 2},
        {"a name the log holds",
         {QStringLiteral("Old"), QStringLiteral("Other")},
         QStringLiteral(" old"),
         true,
         QStringLiteral("Old"),
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        design = newDesign();
        design->setStrFileName(run.path(QStringLiteral("plans/site.kds")));
        for (const QString &name : c.before)
            design->KFWLog->StartWorkorder(name, QStringLiteral("me"), QString());
        // The empty name adds nothing to the log: in the second row "Old" and "New" alone make up
        // the expected count of 2.
        design->KFWLog->StartWorkorder(QString(), QString(), QString());
        script = [&](frmStartWorkOrder &f) {
            EXPECT_EQ(f.Command1[0]->isEnabled(), false);
            type(f, c.typed);
            // Only the last row ticks this box, and its count of 2 shows that the tick takes no
            // workorder out of the log.
            f.Check1[0]->setChecked(c.clear);
            child<QPlainTextEdit>(f, "Text1_2")->setPlainText(QStringLiteral("rack move"));
            click(f, "Command1_0");
        };
        // Drops the calls made while the log was filled, so the messages checked below come from
        // InitWorkorder.
        shell.calls.clear();
        // Trimmed before comparing, so the test leaves open whether blanks round a typed name come
        // back.
        EXPECT_EQ(design->InitWorkorder(0, 1, {}, {}, {}).trimmed(), c.active);
        EXPECT_EQ(shown.frame, QStringLiteral("Sheet site.kds"));
        EXPECT_EQ(shown.names.size(), c.before.size());
        EXPECT_EQ(shown.switchTo, !c.before.isEmpty());
        EXPECT_EQ(design->KFWLog->WorkorderCount(), c.workorders);
        EXPECT_TRUE(design->booWorkorderRunning());
        EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Enter workorder information.")));
        // The message carries the text as typed, blanks included, while the workorder itself gets
        // the trimmed name.
        EXPECT_TRUE(
            shell.calls.contains(QStringLiteral("ShowStatusMessage: Initiating workorder %1.").arg(c.typed)));
        // The workorder display is refreshed last, after the messages, and with the name the
        // design now reports.
        EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowWorkorderStatus: ") + design->Workorder());
    }
}

TEST_F(WorkorderTest, BlanksOnlyKeepBeginOrderDisabled) {
    script = [&](frmStartWorkOrder &f) {
        for (const QString &text : {QString(), QStringLiteral("   "), QStringLiteral("\t")}) {
            type(f, text);
            EXPECT_FALSE(f.Command1[0]->isEnabled()) << text.toStdString();
        }
        type(f, QStringLiteral(" a "));
        EXPECT_TRUE(f.Command1[0]->isEnabled());
        // Going back to a blank disables the button again: its state follows each change of the
        // text, not just the first valid name.
        type(f, QStringLiteral(" "));
        EXPECT_FALSE(f.Command1[0]->isEnabled());
    };
    EXPECT_FALSE(frmStartWorkOrder::GetWorkorderNumber(*design)) << "left open: Esc, and nothing runs";
}

TEST_F(WorkorderTest, ANameTheLogRefusesKeepsTheDialogOpenWithAnEmptyOrderBox) {
    script = [&](frmStartWorkOrder &f) {
        // The hook does not show the dialog. Without show() isVisible() would be false from the
        // start and could not tell a dialog that closed from one that stayed.
        f.show();
        // The box accepts all 51 characters; it is the log that refuses the name.
        type(f, QString(51, u'x'));
        click(f, "Command1_0");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.orderText(), QString());
        EXPECT_FALSE(f.Command1[0]->isEnabled());
        EXPECT_TRUE(shell.calls.contains(
            QStringLiteral("ShowStatusMessage: Workorder %1 is not available.").arg(QString(51, u'x'))));
        // The same dialog takes a second try, so the final answer is True despite the refusal.
        type(f, QStringLiteral("Short"));
        click(f, "Command1_0");
        EXPECT_FALSE(f.isVisible());
    };
    EXPECT_TRUE(frmStartWorkOrder::GetWorkorderNumber(*design));
    EXPECT_EQ(design->Workorder(), QStringLiteral("Short"));
}

TEST_F(WorkorderTest, NoOrderWithDontShowStopsTheWorkorderAndTheDialogForNewDesigns) {
    design->KFWLog->StartWorkorder(QStringLiteral("Running"), QString(), QString());
    // If the setting were already off, the check after the dialog would pass without the tick
    // having done anything.
    ASSERT_TRUE(kv::settings().startupWorkorders);
    script = [&](frmStartWorkOrder &f) {
        f.Check1[1]->setChecked(true);
        click(f, "Command1_1");
    };
    EXPECT_FALSE(frmStartWorkOrder::GetWorkorderNumber(*design));
    EXPECT_FALSE(design->booWorkorderRunning());
    EXPECT_FALSE(kv::settings().startupWorkorders);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: No Workorder Active.")));

    // With the setting off the box cannot be ticked, and InitWorkorder 0 shows nothing.
    int dialogs = 0;
    script = [&](frmStartWorkOrder &) { ++dialogs; };
    design->KFWLog->StartWorkorder(QStringLiteral("Kept"), QString(), QString());
    // The second argument chooses the way: 0 asks the setting, which is now off, so the running
    // workorder is answered without a dialog.
    EXPECT_EQ(design->InitWorkorder(7, 0, {}, {}, {}), QStringLiteral("Kept"));
    EXPECT_EQ(dialogs, 0);
    // 1 shows the dialog whatever the setting says. This script presses nothing, so "Kept" goes on
    // running.
    EXPECT_EQ(design->InitWorkorder(0, 1, {}, {}, {}), QStringLiteral("Kept"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(shown.dontShowEnabled);
}

TEST_F(WorkorderTest, EscAnswersWhetherAWorkorderStillRuns) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        design->KFWLog->StartWorkorder(running ? QStringLiteral("On") : QString(), QString(), QString());
        script = [&](frmStartWorkOrder &f) {
            f.show();
            type(f, QStringLiteral("Never begun"));
            click(f, "Command2");
            EXPECT_FALSE(f.isVisible());
        };
        // The answer tells whether a workorder runs, not whether the dialog began one; the typed
        // name is dropped either way.
        EXPECT_EQ(frmStartWorkOrder::GetWorkorderNumber(*design), running);
        EXPECT_EQ(design->Workorder(), running ? QStringLiteral("On") : QString());
    }
}

TEST_F(WorkorderTest, InitWorkorderBeginsWithoutADialogOrDoesNothing) {
    int dialogs = 0;
    script = [&](frmStartWorkOrder &) { ++dialogs; };
    // -1 begins the given workorder at once, and 2 on the next call begins nothing and answers the
    // running one.
    EXPECT_EQ(
        design->InitWorkorder(0, -1, QStringLiteral("Direct"), QStringLiteral("Eng"), QStringLiteral("c")),
        QStringLiteral("Direct"));
    EXPECT_EQ(design->InitWorkorder(0, 2, QStringLiteral("Other"), {}, {}), QStringLiteral("Direct"));
    EXPECT_EQ(dialogs, 0);
    // With no dialog to stay open, a refused name comes out as an error.
    EXPECT_EQ(errorOf([&] { design->InitWorkorder(0, -1, QString(70, u'n'), {}, {}); }), 380);
}

TEST_F(WorkorderTest, TheDialogsControlsAndTheEngineersName) {
    // Must be set before the dialog is built, because the engineer's box is already filled when
    // the constructor returns.
    kv::setUserIdentityProvider([] { return QStringLiteral("Pat Planner"); }, [] { return QString(); });
    frmStartWorkOrder f(*design);
    for (const char *name :
         {"FormID", "Label1_0", "Combo1", "Label2", "Label1_1", "Text1_1", "Label1_2", "Text1_2", "Check1_1",
          "Check1_0", "Command1_0", "Command1_1", "Command1_2", "Command2"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(f.findChild<QWidget *>(QLatin1String(name)), nullptr);
    }
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Start Workorder"));
    EXPECT_EQ(f.Command1[0]->text(), QStringLiteral("&Begin Order"));
    EXPECT_EQ(f.Text1_1->text(), QStringLiteral("Pat Planner"));
    EXPECT_EQ(f.Text1_1->maxLength(), 40);
    EXPECT_TRUE(f.Command1[0]->isDefault());
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // The provider is global; clearing it keeps this name out of later tests.
    kv::setUserIdentityProvider({}, {});
}

TEST_F(WorkorderTest, BoxLabelsShowEveryLineOfTheirCaptions) {
    // The Japanese captions in their 9-point face are wider than the labels, as these are.
    // A Comments caption of four lines leaves the frame unless its label starts higher,
    // which it may only where the Engineer label leaves room.
    const QByteArray comments2 = "Co&mments on this (Optional):";
    const QByteArray comments4 = "Co&mments on this workorder for the next (Optional):";
    const struct {
        const char *name;
        QByteArray engineer, comments;
        bool commentsMoveUp, fitInFrame;
    } cases[] = {
        {"two lines each", "&Engineer in charge:", comments2, false, true},
        {"four lines of comments", "&Engineer:", comments4, true, false},
        {"four lines of comments below two of engineer", "&Engineer in charge:", comments4, false, false},
    };
    const QString table = run.path(QStringLiteral("long.tsv"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One line per caption: string number, tab, text. The three numbers are the order,
        // engineer and comments labels.
        kvtest::writeFile(table, "3442\t&Order:\n3443\t" + c.engineer + "\n3444\t" + c.comments + '\n');
        ASSERT_TRUE(kv::StringTable::loadFromFile(table));
        frmStartWorkOrder longer(*design);
        // The captions were taken while the dialog was built, so the table can go now, before an
        // ASSERT below could leave it loaded for other tests.
        kv::StringTable::reset();
        const QLabel *comments = longer.Label1[2];
        // A caption that fitted on one line would prove nothing about wrapping.
        ASSERT_GT(comments->fontMetrics().horizontalAdvance(comments->text()), comments->width());
        EXPECT_EQ(comments->y() < kv::TwipsToPixelsY(1890), c.commentsMoveUp) << comments->y();
        EXPECT_EQ(comments->geometry().bottom() < longer.FormID->height(), c.fitInFrame)
            << comments->geometry().bottom();
        // bottom() is the last row inside a QRect, so labels that just touch pass: a bottom of 99
        // lies below a top of 100.
        EXPECT_LT(longer.Label1[0]->geometry().bottom(), longer.Label2->geometry().top());
        EXPECT_LT(longer.Label2->geometry().bottom(), longer.Label1[1]->geometry().top());
        EXPECT_LT(longer.Label1[1]->geometry().bottom(), comments->geometry().top());
        for (QLabel *label : longer.Label1) {
            SCOPED_TRACE(label->objectName().toStdString());
            // A label lower than its wrapped text needs would cut off lines.
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        }
    }

    frmStartWorkOrder english(*design);
    EXPECT_EQ(english.Label1[1]->text(), QStringLiteral("&Engineer:"));
    // At 15 twips to the pixel this is 8, 100, 70 by 17, ending above the comments label at 126.
    EXPECT_EQ(english.Label1[1]->geometry(), kv::TwipsToPixels({120, 1500, 1050, 255})) << "as designed";
    EXPECT_EQ(english.Label1[2]->geometry(), kv::TwipsToPixels({120, 1890, 1050, 450}));
}

} // namespace kvsheettest
