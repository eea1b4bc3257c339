// ScaleCommandsTest.cpp - the scale bar: the unit words, the dialog's answer turned into
// the bar and its caption, Modify and Remove, and the scale after a save and reopen.
#include "design/canvas/ScaleCommands.h"
#include "design/canvas/tests/BackgroundFixture.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Label.h"
#include "platform/controls/Shape.h"

using namespace kvcanvastest;

namespace {

// Runs the scale-bar commands of a design sheet form and checks what they leave on the form, in
// the sheet's fields and in its stored properties. A test first puts the bar where a drag would
// leave it, then sets the answer the dialog will give, and only then calls Add_Scale, which works
// from both. The shell records the status lines, menus and dialog presets that come back, so the
// checks read them from its list of calls. Caption, bar and marks are checked against one another,
// not only against fixed positions.
class ScaleCommandsTest : public BackgroundTest {
protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        commands = ScaleCommands::of(*form);
        ASSERT_NE(commands, nullptr);
        // Drops what the setup recorded, because a later test compares the whole list with a
        // single Add_Scale entry.
        neighbours.calls.clear();
    }
    // The bar as the drag leaves it, and the dialog's answer.
    void placeBar(double left, double top, double width) {
        form->scaleBox->Move(left, top, width);
        form->scaleBox->setVisible(true);
    }
    // Starts from a blank answer so that nothing from an earlier one stays in it; a blank answer
    // on its own counts as a cancelled dialog. The percentage is passed as text, as in "12.5", so
    // its conversion and rounding are left to the command.
    void answer(float value, const QString &units, int code = 0,
                const QString &percent = QStringLiteral("10")) {
        shell.scale = {};
        shell.scale.accepted = true;
        shell.scale.ScaleValue = value;
        shell.scale.ScaleUnits = units;
        shell.scale.intScaleUnits = code;
        shell.scale.Text2 = percent;
        shell.scale.Option2 = 1;
        shell.scale.Option3 = 0;
    }
    // With no status message so far the index is -1, and QList::value then gives an empty string
    // instead of failing.
    QString lastStatus() const {
        return shell.callsTo(QStringLiteral("ShowStatusMessage"))
            .value(-1 + shell.callsTo(QStringLiteral("ShowStatusMessage")).size());
    }

    // Looked up once in SetUp for the form open at that moment; the test that reopens the sheet
    // does not use it afterwards.
    ScaleCommands *commands = nullptr;
};

} // namespace

// The function rewrites the word in place and returns whether it knew it. Case does not matter,
// but the list of words is closed: "kilometres" is known while the singular "meter" is not. An
// unknown word must come back unchanged, since the caller quotes it in its refusal.
TEST(CanonicalScaleUnits, KnownWordsBecomeTheirUnitAndOthersStay) {
    const struct {
        const char *word;
        bool known;
        const char *unit;
    } cases[] = {
        {"m", true, "meters"},
        {"Meters", true, "meters"},
        {"FT", true, "feet"},
        {"feet", true, "feet"},
        {"Km", true, "kilometers"},
        {"KM", true, "kilometers"},
        {"k", true, "kilometers"},
        {"K", true, "kilometers"},
        {"kilometres", true, "kilometers"},
        {"Kilometers", true, "kilometers"},
        {"mi", true, "miles"},
        {"MILES", true, "miles"},
        {"yards", false, "yards"},
        {"", false, ""},
        {"meter", false, "meter"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        QString units = QLatin1String(c.word);
        EXPECT_EQ(kvdesign::CanonicalScaleUnits(units), c.known);
        EXPECT_EQ(units, QLatin1String(c.unit));
    }
}

TEST_F(ScaleCommandsTest, TwentyFiveMetersMakesTheCaptionTheBarAndTheMarks) {
    placeBar(1500, 2400, 1440);
    // The window starts with 15 and no segments, while the answer brings 12.5 and leads to
    // segments. The different values let the checks tell what went into the dialog from what came
    // out of it.
    top->FudgePercentforMediaLength = 15;
    top->UseLineSegmentsforMediaLength = false;
    top->UsePtToPtforMediaLength = true;
    answer(25, QStringLiteral("meters"), 0, QStringLiteral("12.5"));
    commands->Add_Scale();
    // The dialog was preset from the window.
    EXPECT_EQ(shell.scalePreset.fudgePercent, 15);
    EXPECT_FALSE(shell.scalePreset.usingSegments);
    EXPECT_TRUE(shell.scalePreset.pointToPoint);
    EXPECT_EQ(shell.scalePreset.scaleLabel, QStringLiteral("No Scale Defined."));

    controls::Label &label = *form->lblScale;
    EXPECT_EQ(label.Caption(), QStringLiteral("25 meters"));
    EXPECT_EQ(label.Tag(), QStringLiteral("25 meters"));
    EXPECT_TRUE(label.Visible());
    EXPECT_DOUBLE_EQ(label.Width(), 1440);
    EXPECT_DOUBLE_EQ(form->scaleBox->Left(), label.Left());
    // The bar hangs directly under the caption: same left edge, and its top is the caption's
    // bottom edge. Moving one without the other breaks this.
    EXPECT_DOUBLE_EQ(form->scaleBox->Top(), label.Top() + label.Height());
    const controls::Shape &left = *(*form->shpScaleMarker)[0];
    const controls::Shape &right = *(*form->shpScaleMarker)[1];
    EXPECT_TRUE(left.Visible() && right.Visible());
    // The end marks stand on the bar's bottom edge, and their left edges are one bar length apart.
    EXPECT_DOUBLE_EQ(left.Top() + left.Height(), form->scaleBox->Top() + form->scaleBox->Height());
    EXPECT_DOUBLE_EQ(right.Left() - left.Left(), 1440);
    EXPECT_TRUE(top->booScaleLoaded());
    EXPECT_TRUE(top->UseLineSegmentsforMediaLength);
    EXPECT_TRUE(top->UsePtToPtforMediaLength);
    EXPECT_EQ(top->FudgePercentforMediaLength, 12); // 12.5 to the even number
    EXPECT_EQ(lastStatus(), QStringLiteral("ShowStatusMessage: Scale added."));
    // The sheet scale is twips per unit: 1440 twips for 25 meters gives 57.6.
    EXPECT_FLOAT_EQ(top->SheetScale(), 1440.0f / 25);
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetScale")),
              QStringLiteral("25 meters = 1440 twips [0]"));
}

TEST_F(ScaleCommandsTest, KilometreWordsAreShownAsKilometersAndYardsAreRefused) {
    const struct {
        const char *word;
        const char *caption; // "" refused
    } cases[] = {{"Km", "2 kilometers"}, {"KM", "2 kilometers"}, {"k", "2 kilometers"}, {"yards", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        // Each round starts without a scale. Otherwise the "yards" round would still find the one
        // from the round before, and booScaleLoaded would say nothing about the refusal.
        commands->miScaleRemove_Click();
        placeBar(1500, 2400, 2000);
        // The unit code is 2 for "yards" as well, so the refusal depends on the word and not on
        // the code.
        answer(2, QLatin1String(c.word), 2);
        answers.then(kv::UserAnswer::click(0));
        // Counted before the call, because the check below is for exactly one more question,
        // whatever was asked earlier.
        const auto asked = answers.asked().size();
        shell.calls.clear();
        commands->Add_Scale();
        const bool refused = QLatin1String(c.caption).isEmpty();
        EXPECT_EQ(top->booScaleLoaded(), !refused);
        if (refused) {
            ASSERT_EQ(answers.asked().size(), asked + 1);
            EXPECT_EQ(answers.last().prompt,
                      QStringLiteral("KV473: Unable to identify the specified scale units: yards. "
                                     "Addition of design sheet scale cancelled."));
            EXPECT_FALSE(form->lblScale->Visible());
            // placeBar had made the bar visible, so this shows that the refusal hides it again.
            EXPECT_FALSE(form->scaleBox->Visible());
            EXPECT_FALSE((*form->shpScaleMarker)[0]->Visible());
            EXPECT_TRUE(shell.callsTo(QStringLiteral("ShowStatusMessage")).isEmpty());
        } else {
            EXPECT_EQ(form->lblScale->Caption(), QLatin1String(c.caption));
        }
    }
}

// One form goes through the whole sequence: scaled, Modify cancelled, changed through Add Scale,
// removed, and a new scale cancelled. Each step relies on the state the step before it left, so
// the order cannot be changed.
TEST_F(ScaleCommandsTest, ACancelledModifyKeepsTheScaleAndACancelledAddLeavesNone) {
    placeBar(1500, 2400, 1440);
    answer(25, QStringLiteral("meters"));
    commands->Add_Scale();
    ASSERT_TRUE(top->booScaleLoaded());

    shell.scale = {}; // cancelled
    form->CallCommand(QStringLiteral("miScaleModify_Click"));
    EXPECT_TRUE(top->booScaleLoaded());
    EXPECT_EQ(form->lblScale->Caption(), QStringLiteral("25 meters"));
    EXPECT_TRUE(form->lblScale->Visible());
    EXPECT_EQ(lastStatus(), QStringLiteral("ShowStatusMessage: Scale unchanged."));
    // Modify hands the dialog the present caption, where a sheet without a scale hands it "No
    // Scale Defined."
    EXPECT_EQ(shell.scalePreset.scaleLabel, QStringLiteral("25 meters"));

    // Add Scale on a scaled sheet changes the existing bar at once.
    shell.calls.clear();
    // The dialog's answer is still the cancelled one, so this step opens the dialog once and
    // leaves the scale in place for the removal that follows.
    form->CallCommand(QStringLiteral("miScreenScale_Click"));
    EXPECT_EQ(shell.callsTo(QStringLiteral("ScaleOptions")).size(), 1);

    form->CallCommand(QStringLiteral("miScaleRemove_Click"));
    EXPECT_FALSE(top->booScaleLoaded());
    EXPECT_EQ(form->lblScale->Caption(), QStringLiteral("No Scale Defined."));
    EXPECT_FALSE(form->scaleBox->Visible());
    EXPECT_TRUE(top->KFWDevice->GetProperty(QStringLiteral("SheetScale")).isEmpty());

    // Without a scale, Add Scale first asks for the bar; a cancelled dialog then hides it.
    shell.calls.clear();
    form->CallCommand(QStringLiteral("miScreenScale_Click"));
    EXPECT_EQ(states.st_state, ST_AddScaleStarting);
    EXPECT_EQ(lastStatus(),
              QStringLiteral("ShowStatusMessage: Click anywhere on the design sheet background to begin "
                             "creation of a scale."));
    dragOnArea({1500, 3000}, {3000, 3000});
    // The finished drag only hands over to Add_Scale, and the recorder notes that. The test then
    // plays the rest itself by placing the bar and calling the command.
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("Add_Scale")});
    placeBar(1500, 3000, 1500);
    shell.scale = {};
    commands->Add_Scale();
    EXPECT_FALSE(top->booScaleLoaded());
    EXPECT_FALSE(form->scaleBox->Visible());
    EXPECT_EQ(lastStatus(), QStringLiteral("ShowStatusMessage: Addition of scale canceled."));
}

TEST_F(ScaleCommandsTest, TheScaleComesBackAfterASaveAndReopen) {
    placeBar(1500, 2400, 2880);
    // "ft" is turned into "feet" before the save, so the reopened caption must read "250 feet".
    // Code 1 and 20 percent differ from this helper's own defaults of 0 and 10.
    answer(250, QStringLiteral("ft"), 1, QStringLiteral("20"));
    commands->Add_Scale();
    ASSERT_EQ(form->lblScale->Caption(), QStringLiteral("250 feet"));
    reopen(run.path(QStringLiteral("scaled.kds")));
    EXPECT_TRUE(top->booScaleLoaded());
    EXPECT_EQ(form->lblScale->Caption(), QStringLiteral("250 feet"));
    EXPECT_DOUBLE_EQ(form->lblScale->Width(), 2880);
    EXPECT_EQ(top->intScaleUnits, 1);
    EXPECT_EQ(top->FudgePercentforMediaLength, 20);
    EXPECT_TRUE(form->scaleBox->Visible());
}

TEST_F(ScaleCommandsTest, ARightClickOnTheCaptionOpensTheScaleMenuOutsideDrawingAndValidation) {
    const struct {
        int state;
        int button;
        bool menu;
    } cases[] = {{ST_META_SELECT, controls::vbRightButton, true},
                 {ST_META_SELECT, controls::vbLeftButton, false},
                 {ST_Draw, controls::vbRightButton, false},
                 {ST_Validation, controls::vbRightButton, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.button);
        states.SetState(c.state);
        // Cleared after the state change, so that only the calls caused by the click are counted.
        shell.calls.clear();
        commands->lblScale_MouseUp(c.button, 0, 10, 10);
        EXPECT_EQ(shell.callsTo(QStringLiteral("Popup")).size(), c.menu ? 1 : 0);
        // The menu's entries are refreshed exactly when the menu opens; a click that opens none
        // must not refresh them either.
        EXPECT_EQ(shell.callsTo(QStringLiteral("RefreshMenuState")).size(), c.menu ? 1 : 0);
    }
}
