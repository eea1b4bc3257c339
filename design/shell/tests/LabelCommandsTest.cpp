// LabelCommandsTest.cpp - the drawing form's label commands reach the program's own label
// layout dialog and free text editor: what the user changes there lands on the item.
#include "design/dialogs/frmLayout.h"
#include "design/dialogs/frmTxtEdit.h"
#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/shell/tests/MenuFixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvshelltest {
namespace {

// Fixture in which a fresh design sheet is open and its top sheet's drawing form is the active
// window. A test makes an item active, installs a modal runner that plays the user, and then
// issues the command by name, so the path from command through dialog to item runs without a
// person at the keyboard.
class LabelCommandsTest : public MenuTest {
protected:
    void SetUp() override {
        // Set before init() and before the design opens, so the new device starts from a known
        // label. The string expected by the first test differs from it only in the leading number
        // and in <3> standing for <0>.
        kv::settings().defaultDeviceLabel = QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
        init();
        design = program->OpenDesignSheet();
        top = design->TopSheet().get();
        form().mdiArea()->setActiveSubWindow(top->DesignForm()->subWindow());
        settle();
    }
    cDesignSheet *design = nullptr;
    cSheetWindow *top = nullptr;
};

TEST_F(LabelCommandsTest, ModifyDisplayAppliesTheDialogsLabelsAndOriginalAspect) {
    cScreenObject *hub = top->AddNewDeviceByRowID(1, 2000, 2000);
    ASSERT_NE(hub, nullptr);
    // Doubling the width alone spoils the aspect, so the last check can pass only if the dialog
    // restores it.
    hub->Move({hub->Left(), hub->Top(), hub->Width() * 2, hub->Height()});
    top->setObjActiveItem(hub);
    program->labelDialogs.setModalRunner([](QDialog &dialog) {
        dialog.show();
        auto &layout = dynamic_cast<frmLayout &>(dialog);
        LabelLayoutBody &body = *layout.body();
        // The order matters: a label is made active so that Remove has a target, and New Label
        // then supplies the active label that takes the new content.
        body.ActiveLabel(body.preview.labels()[0]);
        body.Command1_Click(1); // Remove
        body.Command1_Click(0); // New Label
        body.activeLabel()->setContentString(QStringLiteral("<3>"));
        body.chkDevice1->setChecked(true);
        layout.Command2_Click(0);
    });
    top->DesignForm()->CallCommand(QStringLiteral("miDeviceLayout_Click"));
    EXPECT_EQ(hub->SerialString(), QStringLiteral("1:<3>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"));
    ASSERT_EQ(hub->Labels.Count(), 1);
    // The collection counts from 1. The caption equals the device's partNumber, so <3> was
    // resolved against the device and not shown as typed.
    EXPECT_EQ(static_cast<cLabel &>(*hub->Labels.Item(1)).Caption(),
              hub->objActual()->Member(QStringLiteral("partNumber")).toString());
    EXPECT_NEAR(hub->Width() / hub->Height(), hub->OriginalAspect(), 0.05) << "Original Aspect was checked";
}

TEST_F(LabelCommandsTest, TheFreeTextEditorWritesTheTextOrLetsTheItemGo) {
    std::shared_ptr<cScreenObject> note = top->NewLabel();
    auto *text = static_cast<cLabel *>(note->objActual());
    text->setCaption(QStringLiteral("Closet"));
    note->setVisible(true);
    top->setObjActiveItem(note.get());
    QString typed = QStringLiteral("Closet 4");
    // The runner captures typed by reference, so the same runner serves both passes: first with
    // text, then with the string cleared.
    program->labelDialogs.setModalRunner([&](QDialog &dialog) {
        dialog.show();
        auto &editor = dynamic_cast<frmTxtEdit &>(dialog);
        editor.Text1->setPlainText(typed);
        editor.Command2_Click(0);
    });
    top->DesignForm()->CallCommand(QStringLiteral("miTextEdit_Click"));
    EXPECT_EQ(text->Caption(), QStringLiteral("Closet 4"));
    EXPECT_TRUE(top->ScreenObjects.Contains(note->ID));

    typed.clear();
    // Queued before the command, because the question comes up while the command is still running.
    answers.then(kv::UserAnswer::click(0)); // OK: the text goes
    top->setObjActiveItem(note.get());
    top->DesignForm()->CallCommand(QStringLiteral("miTextEdit_Click"));
    // The test's own shared pointer keeps the note alive, so its ID can still be read after the
    // sheet has let it go.
    EXPECT_FALSE(top->ScreenObjects.Contains(note->ID));
}

} // namespace
} // namespace kvshelltest
