// CollectionsTest.cpp - nested collections and combined devices made from a drawing
// form: the collapse of the selection into a new collection, the empty collection of
// automation clients, import and export of collections as sheet files, and the combine.
#include "design/canvas/CollectionCommands.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cItemPicture.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/frmExtraResources.h"
#include "platform/controls/Shape.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "testing/Faults.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>

using namespace kvcanvastest;

namespace {

// Drives the collection commands of a drawing form and the sheet window's own collection calls,
// then reads the design model to see what moved, what was created and which media were redrawn.
// Scripted dialogs stand between the two: a test puts its answers into dialogs, files or answers
// first, selects items with select(), and only then issues the command. A collapse or combine
// leaves the new item active on the top sheet, and from that item windowOf() leads to the nested
// window. countOfKind() and segmentsByMedia() give the figures compared before and after. Sheet
// files go to a folder below the run's own path.
class CollectionsTest : public GestureTest {
protected:
    // The base set-up comes first, because the form made the shell's active form here belongs to
    // the base fixture.
    void SetUp() override {
        GestureTest::SetUp();
        // The sheets keep only the address of files, which this fixture owns. Each path pushed to
        // files.answers serves one dialog; with none pushed the dialog counts as cancelled, which
        // BadImportsAndExportsKeepWhatWasThere relies on.
        sheets.saveAsDialog = &files;
        shell.activeForm = form;
        kv::settings().sheetFolder = run.path(QStringLiteral("sheets"));
        // QFile creates files but no folders, so the folder must exist before a test writes a
        // sheet or a plain text file into it.
        QDir().mkpath(kv::settings().sheetFolder);
        kv::settings().defaultCollectionLabel = QStringLiteral("<9>");
    }
    CollectionCommands &commands() { return *CollectionCommands::of(*form); }

    // The call with a null item empties the selection, and the items are then added without
    // replacing one another. An empty list therefore leaves nothing selected.
    void select(std::initializer_list<cScreenObject *> items) {
        top->intAddToSelectedItems(nullptr, true);
        for (cScreenObject *item : items)
            top->intAddToSelectedItems(item, false, true);
    }
    // Counts only the items lying directly on this window. Devices inside a nested collection are
    // not included, which is why a collapse shows up as devices missing from the top sheet and
    // present in the new window.
    static int countOfKind(const cSheetWindow &window, vb::Long kind) {
        int n = 0;
        for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects)
            n += item->intType() == kind;
        return n;
    }
    // The collection window of a collection item.
    static cSheetWindow *windowOf(cScreenObject *item) {
        // A null item, an item that is no collection and a form that is no frmChild each give
        // null, so callers can assert on the result. The framework device is followed unchecked: a
        // collection item must already have one.
        auto *surrogate = item ? dynamic_cast<cSurrogateColl *>(item->objActual()) : nullptr;
        auto *f = surrogate ? qobject_cast<frmChild *>(surrogate->KFWDevice()->AssociatedForm()) : nullptr;
        return f ? f->SheetWindow : nullptr;
    }
    // The segments every logical media has now, held so that a new segment can never
    // take the place of an old one.
    using Segments = QHash<QString, QList<std::shared_ptr<cMediaSegment>>>;
    // Keyed by the ID of the logical media, so lists taken before and after a command can be
    // paired. The shared pointers compare by identity: a media that was redrawn has new segment
    // objects and thus an unequal list, even if the lines look the same. Entries of MetaMedias
    // that are no cMetaMedia are passed over.
    Segments segmentsByMedia() const {
        Segments result;
        for (const std::shared_ptr<DesignMedia> &media : design->MetaMedias)
            if (auto *meta = dynamic_cast<cMetaMedia *>(media.get()))
                result[meta->ID] = meta->ChildMedias.values();
        return result;
    }
    // The answer of a user who fills in the collapse dialog and confirms it. The notes are derived
    // from the name, so "Rack 1" must come back from the window as "notes of Rack 1".
    CollapseAnswer accepted(const QString &name) {
        CollapseAnswer answer;
        answer.booResult = true;
        answer.name = name;
        answer.description = QStringLiteral("notes of ") + name;
        // An index other than 0, because items made by AddNewCollection without a dialog carry the
        // picture of index 0.
        answer.IconIndex = 3;
        return answer;
    }

    fakes::ScriptedSaveAs files;
};

} // namespace

// Four media are drawn around a selection of three devices: one with both ends inside, two
// crossing its border and one wholly outside. Only the first three may get new segments, so both
// too little and too much redrawing would fail the test.
TEST_F(CollectionsTest, ACollapseMovesTheSelectionAndRedrawsTheMediaItTouches) {
    cScreenObject *a = device(1500, 1500), *b = device(3000, 1500), *c = device(4500, 1500);
    cScreenObject *outside = device(3000, 4000);
    connect(*a, *b);
    connect(*b, *outside);
    connect(*c, *outside);
    connect(*outside, *device(6000, 4000)); // touches nothing that moves
    const Segments before = segmentsByMedia();
    select({a, b, c});
    // The answer has to be in place before the command runs, since the command asks the dialog on
    // its way.
    dialogs.collapse = accepted(QStringLiteral("Rack 1"));
    // The argument chooses the result: 0 collapses the selection into a collection, 1 combines it
    // into one device, as the combining tests further down do.
    commands().miMarqueeCreateCollection_Click(0);

    ASSERT_EQ(countOfKind(*top, sotCollection), 1);
    cScreenObject *item = top->objActiveItem();
    cSheetWindow *w = windowOf(item);
    // The later checks go through w, so the test must stop here if the active item leads to no
    // collection window.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ParentWindow(), top.get());
    EXPECT_EQ(w->Title(), QStringLiteral("Rack 1"));
    EXPECT_EQ(w->strSheetNotes(), QStringLiteral("notes of Rack 1"));
    EXPECT_EQ(countOfKind(*w, sotDevice), 3);
    // Five devices were made and three moved, which leaves outside and the one at 6000, 4000.
    EXPECT_EQ(countOfKind(*top, sotDevice), 2);
    // The user must be asked exactly once for one collapse.
    EXPECT_EQ(dialogs.calls.filter(QStringLiteral("Collapse")).size(), 1);
    // Placed at the centre of the old selection.
    EXPECT_NEAR(item->CenterX(), 3000, 1);
    EXPECT_EQ(item->ItemPicture()->Picture().image(), dialogs.CollapseIcon(3));
    const Segments after = segmentsByMedia();
    // Counts the media whose segment list changed. A media that disappeared would be looked up as
    // an empty list and count as well, while one that only exists afterwards is not seen, because
    // the loop runs over the earlier state.
    int redrawn = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        redrawn += after.value(it.key()) != it.value();
    EXPECT_EQ(redrawn, 3); // a-b, b-outside and c-outside; not the fourth
    // The command must end in the plain select state, ready for the next gesture.
    EXPECT_EQ(states.st_state, ST_Select);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2209)));
}

// Two collapses in a row: the first puts a into Inner, the second puts Inner and b into Outer
// while c stays on the top sheet. The second has to move a whole window with its contents, not
// just a device.
TEST_F(CollectionsTest, CollapsingACollectionItemMovesItsWindowAndRedrawsEveryMedia) {
    cScreenObject *a = device(1500, 1500), *b = device(3000, 3000), *c = device(5000, 3000);
    connect(*a, *b);
    connect(*b, *c);
    select({a});
    dialogs.collapse = accepted(QStringLiteral("Inner"));
    commands().miMarqueeCreateCollection_Click(0);
    cScreenObject *inner = top->objActiveItem();
    cSheetWindow *innerWindow = windowOf(inner);
    ASSERT_NE(innerWindow, nullptr);
    // Taken after the first collapse, so the comparison at the end shows only what the second one
    // redrew.
    const Segments before = segmentsByMedia();

    select({inner, b});
    dialogs.collapse = accepted(QStringLiteral("Outer"));
    commands().miMarqueeCreateCollection_Click(0);
    cSheetWindow *outer = windowOf(top->objActiveItem());
    ASSERT_NE(outer, nullptr);
    // Three records describe the nesting and must agree: the parent of the window, the new
    // parent's list of collection windows and the old parent's list, from which the window has to
    // be gone.
    EXPECT_EQ(innerWindow->ParentWindow(), outer);
    EXPECT_TRUE(outer->CollectionWindows.Contains(innerWindow->ID()));
    EXPECT_FALSE(top->CollectionWindows.Contains(innerWindow->ID()));
    EXPECT_EQ(countOfKind(*outer, sotCollection), 1);
    // A round trip from the window to its item and back. It fails if AssociatedScreenObject still
    // points to an item that no longer stands for this window.
    EXPECT_EQ(windowOf(innerWindow->AssociatedScreenObject), innerWindow); // the record followed
    // Moving the window must leave its contents alone: a is still the one device in it.
    EXPECT_EQ(countOfKind(*innerWindow, sotDevice), 1);
    const Segments after = segmentsByMedia();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_NE(after.value(it.key()), it.value()) << qPrintable(it.key());
    // A media between two items of the outer collection lies inside it now.
    // The media from b to c still reaches c on the top sheet, now from the outer item.
    bool reachesOuter = false;
    // Either end may be the outer item, because the direction in which a segment was drawn is not
    // part of the rule.
    for (cMediaSegment *segment : top->mediaSegments())
        reachesOuter |= segment->ObjTerminus1() == top->objActiveItem() ||
                        segment->ObjTerminus2() == top->objActiveItem();
    EXPECT_TRUE(reachesOuter);
}

// The new item wants to stand at the last pointer position. If an item's centre is closer than 16
// pixels in both directions, it moves 32 pixels right and down and looks again, until a place is
// free.
TEST_F(CollectionsTest, ANewCollectionStepsAwayFromItemsUnderTheInsertionPoint) {
    // 32 pixels of 15 twips each, so 480 twips per step.
    const float step = 32 * 15;
    // With a limit of 16 * 15 = 240 twips, an item at 3100, 2900 is 100 off both ways and pushes
    // the new one to 3480, 3480. In the third case the item at 3580, 3480 is again only 100 away,
    // so a second step leads to 3960, 3960. In the last case the distance is exactly 240 in x and
    // 0 in y: that no longer counts as under the point, and the new item stays at 3000, 3000.
    const struct {
        const char *name;
        std::vector<QPointF> occupied;
        QPointF expected;
    } cases[] = {
        {"nothing there", {}, {3000, 3000}},
        {"one item within 16 pixels", {{3100, 2900}}, {3000 + step, 3000 + step}},
        {"two in a row",
         {{3000, 3000}, {3000 + step + 100, 3000 + step}},
         {3000 + 2 * step, 3000 + 2 * step}},
        {"one 16 pixels off in one direction only", {{3000 + 240, 3000}}, {3000, 3000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the sheet for the next case. Items are counted from 1 and the rest move up, so
        // removing item 1 again and again empties the sheet; the loop ends only because each
        // removal lowers the count.
        while (top->ScreenObjects.Count() > 0)
            top->RemoveObject(top->ScreenObjects.Item(1).get(), true);
        for (QPointF at : c.occupied)
            device(float(at.x()), float(at.y()));
        // With nothing selected, the place comes from the form's last pointer position set below.
        top->intAddToSelectedItems(nullptr, true);
        form->sngLastX = 3000;
        form->sngLastY = 3000;
        cSheetWindow *w = top->newCollectionWindow(QStringLiteral("C"), QStringLiteral("Collection"), {}, 0);
        ASSERT_NE(w, nullptr);
        // Exact comparison works here, since the expected positions are whole numbers that a float
        // holds without rounding.
        EXPECT_EQ(w->AssociatedScreenObject->CenterX(), c.expected.x());
        EXPECT_EQ(w->AssociatedScreenObject->CenterY(), c.expected.y());
    }
}

// The same call is made twice, first locked and then unlocked. The selection is not renewed in
// between, so the refused call must also have left it as it was.
TEST_F(CollectionsTest, AddNewCollectionTakesTheSelectionUnlessLocked) {
    cScreenObject *a = device(1500, 1500), *b = device(3000, 1500);
    select({a, b});
    shell.locked = true;
    EXPECT_EQ(top->AddNewCollection(QStringLiteral("Net"), 5000, 4000), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("Application has been locked by OLE Automation.")));
    shell.locked = false;
    cScreenObject *item = top->AddNewCollection(QStringLiteral("Net"), 5000, 4000);
    ASSERT_NE(item, nullptr);
    // The item stands at the point passed in, not at the middle of the selection, which would be
    // 2250, 1500.
    EXPECT_EQ(item->CenterX(), 5000);
    EXPECT_EQ(item->CenterY(), 4000);
    cSheetWindow *w = windowOf(item);
    EXPECT_EQ(countOfKind(*w, sotDevice), 2);
    EXPECT_EQ(countOfKind(*top, sotDevice), 0);
    auto *surrogate = dynamic_cast<cSurrogateColl *>(item->objActual());
    // No dialog is scripted for this call: category and picture are the defaults, a resource text
    // and icon 0.
    EXPECT_EQ(surrogate->DeviceCategory(), kv::GetResString(2198));
    EXPECT_EQ(item->ItemPicture()->Picture().image(), dialogs.CollapseIcon(0));
}

TEST_F(CollectionsTest, CancellingTheCollapseDialogChangesNothing) {
    cScreenObject *a = device(1500, 1500);
    select({a});
    // A default-built answer counts as Cancel, so the command has to stop before it creates a
    // window or moves the device.
    dialogs.collapse = {};
    commands().miFileNewCollection_Click();
    EXPECT_EQ(top->CollectionWindows.Count(), 0);
    EXPECT_EQ(countOfKind(*top, sotDevice), 1);
    EXPECT_EQ(states.st_state, ST_Select);
}

// A new collection window first stands where its icon stood, at the bottom of the area:
// opened, it lies whole in the area's view.
TEST_F(CollectionsTest, ANewCollectionWindowOpensWholeInView) {
    dialogs.collapse = accepted(QStringLiteral("Rack"));
    commands().miFileNewCollection_Click();
    // This must hold before first() below, which may not be called on an empty list. The raw
    // pointer taken there stays valid because CollectionWindows still holds the window.
    ASSERT_EQ(top->CollectionWindows.Count(), 1);
    cSheetWindow *w = top->CollectionWindows.values().first().get();
    w->Show();
    QWidget *window = w->DesignForm()->formWindow();
    ASSERT_TRUE(window->isVisible());
    // The geometry of a sub-window is given in the coordinates of the area's viewport, so the two
    // rectangles can be compared directly. contains() fails as soon as one edge sticks out.
    const QRect view = sheets.mdiArea->viewport()->rect();
    EXPECT_TRUE(view.contains(window->geometry()))
        << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
}

TEST_F(CollectionsTest, ExpandShowsTheSubSheetAndDeleteAsksFirst) {
    // Nothing is selected, so this makes an empty collection.
    cScreenObject *item = top->AddNewCollection(QStringLiteral("Sub"), 3000, 3000);
    cSheetWindow *w = windowOf(item);
    // Expand and delete take no item as argument: they work on the active one, which is why it is
    // set before each of them.
    top->setObjActiveItem(item);
    commands().miCollectionExpand_Click();
    EXPECT_TRUE(w->DesignForm()->formWindow()->isVisible());

    top->setObjActiveItem(item);
    // Answers are queued before the command that asks. Buttons count from 0 in the order shown, so
    // 1 is No and 0 is Yes.
    answers.then(kv::UserAnswer::click(1)); // No
    commands().miCollectionDelete_Click();
    // The question must name the collection that is about to go.
    EXPECT_TRUE(answers.last().prompt.contains(QStringLiteral("Sub")));
    EXPECT_EQ(countOfKind(*top, sotCollection), 1);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2500)));
    answers.then(kv::UserAnswer::click(0)); // Yes
    commands().miCollectionDelete_Click();
    EXPECT_EQ(countOfKind(*top, sotCollection), 0);
    // Deleting has to remove the item, its window in the parent's list and the active-item
    // reference, which would otherwise point to an object that is gone.
    EXPECT_EQ(top->CollectionWindows.Count(), 0);
    EXPECT_EQ(top->objActiveItem(), nullptr);
}

// Exports a collection of two joined devices and imports the same file next to it. The original
// stays on the sheet, so afterwards there are two collections, and the imported one is judged on
// its own.
TEST_F(CollectionsTest, ACollectionExportsAndImportsBackWithItsDevices) {
    cScreenObject *a = device(1500, 1500), *b = device(3000, 1500);
    connect(*a, *b);
    select({a, b});
    cScreenObject *item = top->AddNewCollection(QStringLiteral("Pair"), 5000, 4000);
    // The export takes the collection of the active item.
    top->setObjActiveItem(item);
    const QString file = kv::settings().sheetFolder + QStringLiteral("/pair.kds");
    files.answers.push_back(file);
    commands().miCollectionExportAsSheet_Click();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(files.shown.last().title, kv::GetResString(2985));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(3182)));
    // A successful export also puts the file at the head of the recent files.
    EXPECT_EQ(kv::settings().strRecentFiles[0], file);

    // Each answer is used up by one dialog, so the import needs the path pushed again.
    files.answers.push_back(file);
    // An import has no selection to centre on; the new item goes to the last pointer position.
    form->sngLastX = 7000;
    form->sngLastY = 2000;
    commands().miFileImportSheet_Click();
    ASSERT_EQ(countOfKind(*top, sotCollection), 2);
    // New items are added at the end and the count starts at 1, so Item(Count()) is the one just
    // imported.
    cScreenObject *imported = top->ScreenObjects.Item(top->ScreenObjects.Count()).get();
    auto *surrogate = dynamic_cast<cSurrogateColl *>(imported->objActual());
    ASSERT_NE(surrogate, nullptr);
    // The category marks where the item came from, and the identifier is the file name without its
    // folder.
    EXPECT_EQ(surrogate->DeviceCategory(), QStringLiteral("Imported"));
    EXPECT_EQ(surrogate->deviceIdentifier(), QStringLiteral("pair.kds"));
    EXPECT_EQ(imported->CenterX(), 7000);
    cSheetWindow *w = windowOf(imported);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(countOfKind(*w, sotDevice), 2);
    // The connection between the two devices must survive the file as well, not only the devices.
    EXPECT_EQ(w->mediaSegments().size(), 1);
    EXPECT_EQ(states.st_state, ST_Select);
}

// Runs through the ways an import or export can fail and checks after each that the design or the
// old file is as it was.
TEST_F(CollectionsTest, BadImportsAndExportsKeepWhatWasThere) {
    cScreenObject *item = top->AddNewCollection(QStringLiteral("Keep"), 3000, 3000);
    top->setObjActiveItem(item);
    // Taken with the collection already there, so a window left over from a failed import would
    // raise the number.
    const int windows = design->SheetWindows.Count();

    // Cancelled: nothing shown, nothing imported; export says so in the status line.
    EXPECT_FALSE(top->Import());
    EXPECT_TRUE(answers.asked().isEmpty());
    commands().miCollectionExportAsSheet_Click();
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(3187)));

    // Not a sheet: text 2208 with the reason.
    const QString text = kv::settings().sheetFolder + QStringLiteral("/notes.kds");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a design sheet");
    // Closing writes the buffered text to disk; the import would otherwise find an empty file.
    notes.close();
    files.answers.push_back(text);
    answers.then(kv::UserAnswer::click(0));
    EXPECT_FALSE(top->Import());
    // The resource text holds a % placeholder for the reason. Only the part before it is fixed, so
    // only that part is compared.
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2208).section(u'%', 0, 0)));
    EXPECT_EQ(design->SheetWindows.Count(), windows);
    EXPECT_EQ(states.st_state, ST_Select);

    // A read-only target and a file where a folder should be: 2992, the old file unchanged.
    const QString old = kv::settings().sheetFolder + QStringLiteral("/old.kds");
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("the old export");
    oldFile.close();
    oldFile.setPermissions(QFileDevice::ReadOwner);
    // The second target treats notes.kds, a plain file, as a folder, so no file can be created
    // there. Both targets must end in the same message.
    for (const QString &target : {old, text + QStringLiteral("/inside.kds")}) {
        SCOPED_TRACE(qPrintable(target));
        files.answers.push_back(target);
        answers.then(kv::UserAnswer::click(0));
        commands().miCollectionExportAsSheet_Click();
        EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2992).section(u'%', 0, 0)));
    }
    // Reading is still permitted to the owner, so the old content can be checked without changing
    // the permissions back.
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(oldFile.readAll(), QByteArray("the old export"));

    // A full disk over a file that could be replaced.
    const QString writable = kv::settings().sheetFolder + QStringLiteral("/writable.kds");
    QFile writableFile(writable);
    ASSERT_TRUE(writableFile.open(QIODevice::WriteOnly));
    writableFile.write("still here");
    writableFile.close();
    {
        // Makes the copy of pages run into its limit at once; other fault points get 0. The scope
        // sits in its own block, so the fault is lifted before the file is read back.
        kvtest::FaultScope full([](win::faults::Point point, const QString &, qint64) {
            return point == win::faults::Point::CopyPageLimit ? 1 : 0;
        });
        files.answers.push_back(writable);
        answers.then(kv::UserAnswer::click(0));
        commands().miCollectionExportAsSheet_Click();
        EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2992).section(u'%', 0, 0)));
    }
    ASSERT_TRUE(writableFile.open(QIODevice::ReadOnly));
    // The export failed halfway through writing, yet the old content is complete: the target may
    // only be replaced once the new file is whole.
    EXPECT_EQ(writableFile.readAll(), QByteArray("still here"));
}

TEST_F(CollectionsTest, ACollapsedDesignSavesAndReopensAsItWas) {
    cScreenObject *a = device(1500, 1500), *b = device(3000, 1500);
    connect(*a, *b);
    select({a, b});
    top->AddNewCollection(QStringLiteral("Saved"), 5000, 4000);
    const QString file = kv::settings().sheetFolder + QStringLiteral("/saved.kds");
    ASSERT_TRUE(design->SaveWithName(file));

    // The pointer must live to the end of the test, since item and w are raw pointers into the
    // reopened design.
    const std::shared_ptr<cDesignSheet> reopened = openSaved(file);
    ASSERT_NE(reopened, nullptr);
    const std::shared_ptr<cSheetWindow> again = reopened->TopSheet();
    ASSERT_EQ(countOfKind(*again, sotCollection), 1);
    // Both devices went into the collection, so it is the first item on the reopened top sheet.
    cScreenObject *item = again->ScreenObjects.Item(1).get();
    EXPECT_EQ(item->CenterX(), 5000);
    cSheetWindow *w = windowOf(item);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), QStringLiteral("Saved"));
    EXPECT_EQ(countOfKind(*w, sotDevice), 2);
    EXPECT_EQ(w->mediaSegments().size(), 1);
}

// Combines a and b, then combines the result with c. The media between devices taken in moves
// inside the combined device, and the second round must extend the existing device instead of
// wrapping it in a new one.
TEST_F(CollectionsTest, CombiningMovesTheInternalMediaAndKeepsAnExistingCombinedDevice) {
    cScreenObject *a = device(1500, 1500), *b = device(3000, 1500), *c = device(3000, 4000);
    connect(*a, *b);
    connect(*b, *c);
    const int media = design->MetaMedias.Count();
    select({a, b});
    dialogs.aggOpts = {
        true, QStringLiteral("Combo"), {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}, 1};
    commands().miMarqueeCreateCollection_Click(1);
    ASSERT_EQ(countOfKind(*top, sotAggie), 1);
    cScreenObject *combined = top->objActiveItem();
    ASSERT_NE(combined, nullptr);
    auto *aggie = dynamic_cast<cSurrogateAggie *>(combined->objActual());
    // Objects(1) counts the devices taken in and Objects(4) the connections between them.
    EXPECT_EQ(aggie->KFWDevice()->Objects(1).ObjectCount(), 2);
    EXPECT_EQ(aggie->KFWDevice()->Objects(4).ObjectCount(), 1); // a-b runs inside now
    // Of the two media only b-c still belongs to the design; a-b has gone over to the combined
    // device.
    EXPECT_EQ(design->MetaMedias.Count(), media - 1);
    ASSERT_EQ(top->mediaSegments().size(), 1);
    // The end that was on b must have been moved to the combined device, whichever terminus it is.
    cMediaSegment *toC = top->mediaSegments().constFirst();
    EXPECT_TRUE(toC->ObjTerminus1() == combined || toC->ObjTerminus2() == combined);
    EXPECT_EQ(countOfKind(*top, sotDevice), 1);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2538)));

    // A selection with a combined device keeps it and takes the others in.
    const QString keptId = combined->ID;
    select({combined, c});
    dialogs.aggOpts = {true, QStringLiteral("Bigger"), {{QStringLiteral("c"), 2}}, 0};
    commands().miMarqueeCreateCollection_Click(1);
    ASSERT_EQ(countOfKind(*top, sotAggie), 1);
    // The same ID shows that the old combined device was kept. The pointer aggie from the first
    // round is used again below for the same reason.
    EXPECT_EQ(top->objActiveItem()->ID, keptId);
    // Two devices plus c make three. Had the combined device been packed into another one, the
    // number would not add up this way.
    EXPECT_EQ(aggie->KFWDevice()->Objects(1).ObjectCount(), 3);
    EXPECT_EQ(countOfKind(*top, sotDevice), 0);
    // With c taken in, the last media on the sheet has both ends inside and is no longer drawn
    // there.
    EXPECT_EQ(top->mediaSegments().size(), 0);
}

TEST_F(CollectionsTest, CombiningWithoutDevicesBeepsAndMakesNothing) {
    select({});
    // Only the difference counts, as the fixture may have beeped before.
    const int before = beeps;
    commands().miMarqueeCreateCollection_Click(1);
    EXPECT_EQ(beeps, before + 1);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2536)));
    EXPECT_EQ(countOfKind(*top, sotAggie), 0);
    cScreenObject *a = device(1500, 1500);
    select({a});
    // A default-built answer is a cancelled dialog. It gives text 2539, whereas the empty
    // selection above gives 2536 before it gets that far.
    dialogs.aggOpts = {};
    commands().miMarqueeCreateCollection_Click(1);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2539)));
    EXPECT_EQ(countOfKind(*top, sotAggie), 0);
}

TEST(CollectionPictures, TheTwelveAndTheFiveAreThere) {
    // Needs no drawing form, hence a plain test. Indices 0 to 11 and 0 to 5 must each give a
    // picture, and 12, the first one past the icons, must raise a VB error instead of returning an
    // empty picture.
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(frmExtraResources::imgIcon(i).isNull()) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(frmExtraResources::imgCollection(i).isNull()) << i;
    EXPECT_THROW(frmExtraResources::imgIcon(12), vb::VbError);
}

// Puts a combined device, a collection and an imported collection on one sheet and takes them
// through a save together, so that media running between the different kinds are written and read
// as well.
TEST_F(CollectionsTest, CombinedAndImportedItemsSaveAndReopenAsTheyWere) {
    cScreenObject *a = device(1500, 1500), *b = device(3000, 1500), *c = device(3000, 4000);
    connect(*a, *b);
    connect(*b, *c);
    select({a, b});
    dialogs.aggOpts = {true, QStringLiteral("Combo"), {{QStringLiteral("a"), 1}}, 0};
    commands().miMarqueeCreateCollection_Click(1);
    // c is still joined to the combined device, so moving it into a collection makes that media
    // cross a window border.
    select({c});
    cScreenObject *pair = top->AddNewCollection(QStringLiteral("Lonely"), 6000, 4000);
    top->setObjActiveItem(pair);
    const QString exported = kv::settings().sheetFolder + QStringLiteral("/lonely.kds");
    // One answer for the export and, below, one for the import of the same file. The import adds a
    // second collection with a copy of c, which explains the two collections expected later.
    files.answers.push_back(exported);
    commands().miCollectionExportAsSheet_Click();
    files.answers.push_back(exported);
    form->sngLastX = 8000;
    form->sngLastY = 1500;
    commands().miFileImportSheet_Click();
    const QString file = kv::settings().sheetFolder + QStringLiteral("/combined.kds");
    ASSERT_TRUE(design->SaveWithName(file));

    const std::shared_ptr<cDesignSheet> reopened = openSaved(file);
    ASSERT_NE(reopened, nullptr);
    const std::shared_ptr<cSheetWindow> again = reopened->TopSheet();
    EXPECT_EQ(countOfKind(*again, sotAggie), 1);
    EXPECT_EQ(countOfKind(*again, sotCollection), 2);
    // The order of the items after reopening is left open: each one is judged by its kind.
    for (const std::shared_ptr<cScreenObject> &item : again->ScreenObjects) {
        if (item->intType() == sotAggie) {
            auto *aggie = dynamic_cast<cSurrogateAggie *>(item->objActual());
            EXPECT_EQ(aggie->KFWDevice()->Objects(1).ObjectCount(), 2);
            EXPECT_EQ(aggie->KFWDevice()->Objects(4).ObjectCount(), 1);
            // The name given in the combine dialog is read as a late-bound property and converted
            // from a variant to text.
            EXPECT_EQ(vb::CStr(aggie->Member(QStringLiteral("deviceIdentifier"))), QStringLiteral("Combo"));
        } else if (item->intType() == sotCollection) {
            cSheetWindow *w = windowOf(item.get());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(countOfKind(*w, sotDevice), 1);
        }
    }
    // The media from the combined device to c, which now lies in the collections.
    EXPECT_EQ(reopened->MetaMedias.Count(), design->MetaMedias.Count());
}
