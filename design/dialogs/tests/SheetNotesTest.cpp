// The sheet notes window following the active sheet and writing what is typed at once.
#include "design/dialogs/frmSheetNotes.h"
#include "design/sheet/tests/SheetFixture.h"

#include <QTest>
#include <QTextEdit>

using namespace kvsheettest;

namespace {

// Checks the sheet notes window against real sheets. The window asks two callbacks for the active
// sheet and its caption, and both read the fixture's active form; activate changes that form and
// tells the old and new forms, which pass the change on to the window. Text typed into the window
// is then compared with the notes stored on the sheet.
class SheetNotesTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        SheetNotesServices services;
        services.activeSheetWindow = [this] { return active ? active->SheetWindow : nullptr; };
        services.activeFormCaption = [this] { return active ? active->windowTitle() : QString(); };
        notes = std::make_unique<frmSheetNotes>(services);
        sheets.sheetNotes = notes.get();
    }
    void TearDown() override {
        // The base fixture's notes object goes back before the window is destroyed; otherwise
        // sheets would keep a dangling pointer.
        sheets.sheetNotes = &sheetNotes;
        notes.reset();
    }
    QTextEdit &text() { return *notes->findChild<QTextEdit *>(QStringLiteral("Text1")); }
    // The form becomes the active one, as the main window tells the forms.
    void activate(frmChild *next) {
        // The old form is told while active still names it, so the callbacks answer for the sheet
        // being left. Only then does active change.
        if (active)
            active->Able_NotesWindow(false);
        active = next;
        if (active)
            active->Able_NotesWindow(true);
    }
    void type(const QString &typed) {
        text().setFocus();
        QTest::keyClicks(&text(), typed);
    }

    frmChild *active = nullptr;
    std::unique_ptr<frmSheetNotes> notes;
};

TEST_F(SheetNotesTest, FollowsTwoSheetsAndWritesOnEveryKeyRelease) {
    auto other = newDesign();
    frmChild *second = other->TopSheet()->DesignForm();
    other->TopSheet()->setStrSheetNotes(QStringLiteral("Rack B"));

    activate(form);
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Sheet Notes -- ") + form->windowTitle());
    EXPECT_TRUE(text().isEnabled());
    type(QStringLiteral("Closet 3"));
    EXPECT_EQ(top->strSheetNotes(), QStringLiteral("Closet 3")) << "written at each key release";

    activate(second);
    EXPECT_EQ(text().toPlainText(), QStringLiteral("Rack B"));
    // Showing the second sheet's text must not write it into the first sheet.
    EXPECT_EQ(top->strSheetNotes(), QStringLiteral("Closet 3"));

    activate(form);
    text().selectAll();
    QTest::keyClick(&text(), Qt::Key_Delete);
    EXPECT_EQ(top->strSheetNotes(), QString()) << "an empty text clears the notes";

    activate(nullptr);
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Sheet Notes"));
    EXPECT_FALSE(text().isEnabled());
}

TEST_F(SheetNotesTest, WithNoSheetItOpensEmptyAndDisabled) {
    notes->Form_Load();
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Sheet Notes"));
    EXPECT_FALSE(text().isEnabled());
    // Set directly, without activate, so Form_Load itself has to ask the callbacks.
    active = form;
    notes->Form_Load();
    EXPECT_TRUE(text().isEnabled());
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Sheet Notes -- ") + form->windowTitle());
}

} // namespace
