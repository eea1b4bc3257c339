// Tests of the design document: opening and creating, bad files, version-2 sheets, the
// window list, user field titles, the picture cache, the search for devices and media,
// the navigator entries and closing.
#include "SheetFixture.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/controls/ViewPort.h"

#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

namespace kvsheettest {

namespace {

// A file with the tables by which a version-2 design sheet is known.
void writeVersion2Sheet(const QString &path) {
    // The helper returns void because a failing ASSERT returns from the function it stands in. It
    // ends only the helper, not the test that called it.
    sqlite3 *db = nullptr;
    // sqlite3_open() takes the file name as UTF-8 and creates the file when there is none, so the
    // test needs no sample sheet on disk.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Both tables stay empty. Their presence alone has to be enough for the sheet to be
    // recognised, since no row is written here.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE designObjectList (ID INTEGER); CREATE TABLE sheetData (ID INTEGER);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The connection is closed before the design opens the same file, so no handle of the test
    // stands in its way.
    sqlite3_close(db);
}

// Opening with WriteOnly cuts an existing file to nothing first. The bytes reach the disk when f
// goes out of scope, because its destructor closes the file; the caller can therefore open it at
// once.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(SheetTest, ANewDesignHasItsTopSheetInAnMdiWindow) {
    auto design = newDesign();
    const std::shared_ptr<cSheetWindow> top = design->TopSheet();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->ID(), QStringLiteral("1"));
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetKey")), QStringLiteral("1"));
    EXPECT_EQ(top->Title(), QStringLiteral("Untitled: 1"));
    // A design that was never saved has no file name of its own yet, so the first save has to ask
    // for one.
    EXPECT_TRUE(design->booForceSaveAs());
    ASSERT_NE(top->DesignForm(), nullptr);
    EXPECT_EQ(top->DesignForm()->windowTitle(), QStringLiteral("Untitled: 1"));
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(top->DesignForm()->isVisible());
    // It opens at a size to work in, with the drawing area's view filling it.
    EXPECT_EQ(top->DesignForm()->subWindow()->size(), QSize(640, 480));
    // The view is compared with the form and not with the 640 by 480 window, which also holds the
    // frame and title bar.
    EXPECT_EQ(top->DesignForm()->vsViewPort1->size(), top->DesignForm()->size());
    // The sheet size is stored once the window is complete, and opening left the sheet
    // unchanged: nothing is offered for saving.
    EXPECT_FALSE(top->KFWDevice->GetProperty(QStringLiteral("SheetWidth")).isEmpty());
    // Reading the flag here shows that the window had finished its set-up before newDesign()
    // returned; the stored SheetWidth above depends on that.
    EXPECT_TRUE(top->booInitComplete);
    // The six parts are folded into one condition, so a failure tells that one of them is null but
    // not which.
    EXPECT_EQ(design->KFWAggies != nullptr && design->KFWKiddies != nullptr && design->KFWOffies != nullptr &&
                  design->KFWPixies != nullptr && design->KFWDrawies != nullptr && design->KFWLog != nullptr,
              true);
}

// Two kinds of failure take the same path: a file that exists but is no sheet, and a file that
// does not exist. Both must leave the design without a sheet, ask the user exactly once and write
// a log entry.
TEST_F(SheetTest, FilesThatCannotBeOpenedShowText2996WithTheReason) {
    const QString junk = run.path(QStringLiteral("junk.kds"));
    writeFile(junk, "not a design sheet at all, just some text\n");
    const QString missing = run.path(QStringLiteral("missing.kds"));
    const struct {
        QString file;
        const char *reason; // the framework's description, on the last line
    } cases[] = {{junk, " is not a design sheet."}, {missing, " was not found."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        cDesignSheet design(sheets);
        // The recorded prompts add up over the loop, so each case compares with the count it
        // started from instead of with 1.
        const qsizetype before = answers.asked().size();
        EXPECT_FALSE(design.init_DesignSheet(c.file));
        EXPECT_EQ(design.KVDesignSheet(), nullptr);
        // This is an ASSERT because last() below needs a prompt to read.
        ASSERT_EQ(answers.asked().size(), before + 1);
        // The pattern accepts a bare line feed as well as carriage return plus line feed, so the
        // test does not depend on which one the prompt uses.
        const QStringList lines = answers.last().prompt.split(QRegularExpression(QStringLiteral("\\r?\\n")));
        // The first line names the file and the third ends with the reason; the middle one is not
        // checked. Without exactly three lines, lines[2] could lie out of range.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("Unable to open design sheet ") + c.file);
        EXPECT_TRUE(lines[2].endsWith(QLatin1String(c.reason))) << lines[2].toStdString();
        EXPECT_TRUE(logged(QStringLiteral("init_DesignSheet for sheet ") + c.file +
                           QStringLiteral(" encountered error ")));
    }
    // Neither file may reach the version-2 reader: text that is no database and a missing file are
    // errors, not old sheets.
    EXPECT_TRUE(ver2.files.isEmpty());
}

// init_DesignSheet() returns false here too, but unlike a bad file this is no error for the user:
// the path goes to the version-2 reader and no prompt appears.
TEST_F(SheetTest, AVersion2SheetIsHandedToItsReaderAndNotOpened) {
    const QString old = run.path(QStringLiteral("old.kds"));
    writeVersion2Sheet(old);
    cDesignSheet design(sheets);
    EXPECT_FALSE(design.init_DesignSheet(old));
    EXPECT_EQ(design.KVDesignSheet(), nullptr);
    EXPECT_EQ(ver2.files, QStringList{old});
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("File <") + old + QStringLiteral("> is a version 2 sheet... ")));
}

TEST_F(SheetTest, AFileWhoseNameHoldsATildeMustBeSavedUnderAnotherName) {
    auto design = newDesign();
    const QString plain = run.path(QStringLiteral("plain.kds"));
    const QString tilde = run.path(QStringLiteral("~copy.kds"));
    // A real sheet is saved first and then copied, so both files have the same content and only
    // the name can make the difference in booForceSaveAs().
    ASSERT_TRUE(design->KVDesignSheet()->SaveSheetAs(plain));
    // QFile::copy() does not overwrite and returns false if the target exists, so the tilde file
    // is known to be this copy.
    ASSERT_TRUE(QFile::copy(plain, tilde));
    for (const auto &[file, forced] : {std::pair{plain, false}, std::pair{tilde, true}}) {
        SCOPED_TRACE(file.toStdString());
        cDesignSheet opened(sheets);
        ASSERT_TRUE(opened.init_DesignSheet(file));
        EXPECT_EQ(opened.booForceSaveAs(), forced);
        // Being forced to save under another name must not count as a change to the sheet, so the
        // tilde file is as unmodified as the plain one.
        EXPECT_FALSE(opened.KVDesignSheet()->DirtySinceCheckpoint());
        // Each turn closes its sheet before the design leaves scope and the next file is opened.
        opened.KVDesignSheet()->CloseSheet(false);
    }
}

TEST_F(SheetTest, UserFieldTitlesOneToTenOnTheTopSheet) {
    auto design = newDesign();
    design->setUserFieldTitle(3, QStringLiteral("Rack"));
    EXPECT_EQ(design->TopSheet()->KFWDevice->GetProperty(QStringLiteral("UserField3Name")),
              QStringLiteral("Rack"));
    // Setting "Rack" made the sheet dirty. The checkpoint sets a new baseline, so the dirty checks
    // below measure only the calls that follow it.
    design->KVDesignSheet()->Checkpoint();
    design->setUserFieldTitle(3, QStringLiteral("RACK")); // only the letter case differs
    // A title that differs only in case is not written: the old spelling stays and the sheet does
    // not become dirty.
    EXPECT_EQ(design->UserFieldTitle(3), QStringLiteral("Rack"));
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());
    // 0 and 11 lie just outside the range on either side, and -1 covers negative numbers. Setting
    // such a title is ignored without an error, and reading it gives an empty string.
    for (vb::Integer index : {0, 11, -1}) {
        SCOPED_TRACE(index);
        design->setUserFieldTitle(index, QStringLiteral("Nope"));
        EXPECT_EQ(design->UserFieldTitle(index), QString());
    }
    // The rejected indexes must not have left a property behind, under UserField0Name or
    // UserField11Name for example, which would have made the sheet dirty.
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());
}

TEST_F(SheetTest, ThePictureCacheFindsTheFirstMatchAndNothingWithoutAKey) {
    auto design = newDesign();
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    PictureKey dm7;
    dm7.DMIndex = 7;
    auto first = design->AddPicture(red, dm7);
    // Adding the same image under the same key does not merge the two: second is an entry of its
    // own, as the last line of the test checks, and a search by that key still returns the one
    // added earlier.
    auto second = design->AddPicture(red, dm7);
    EXPECT_EQ(design->FindPicture(dm7), first);
    // A key with no field set must not match entries merely because their other fields are unset
    // as well.
    EXPECT_EQ(design->FindPicture(PictureKey{}), nullptr);
    // Without a DMIndex the picture goes into the sheet's picture table.
    PictureKey db12;
    db12.DBIndex = QStringLiteral("12");
    auto stored = design->AddPicture(red, db12);
    // The key passed in had only a DBIndex. The valid DMIndex on the result was assigned while the
    // picture was being stored.
    EXPECT_TRUE(stored->DMIndex.isValid());
    PictureKey lookup;
    lookup.DBIndex = 12; // compared as text
    EXPECT_EQ(design->FindPicture(lookup), stored);
    PictureKey byHandle;
    // The handle is Qt's cacheKey() of the picture held by the entry, so this lookup works without
    // either index.
    byHandle.GDIRef = first->Picture().cacheKey();
    EXPECT_EQ(design->FindPicture(byHandle), first);
    EXPECT_NE(second, first);
}

TEST_F(SheetTest, ThePictureCacheFindsAKeyByItsTextWithoutRegardToCase) {
    // Keys are equal when their texts are. 7.0 becomes "7" and matches, while "07" differs from
    // "7" although both mean seven. 1 << 40 has 32 zero low bits, so a comparison cut down to int
    // would take it for 0; as text, "1099511627776" is not "0".
    const struct {
        QVariant held, wanted;
        bool found;
    } cases[] = {
        {7, qint64(7), true},
        {qint64(7), 7, true},
        {7, 8, false},
        {-3, qint64(-3), true},
        {qint64(1) << 40, 0, false},
        {7, QStringLiteral("7"), true},
        {QStringLiteral("07"), 7, false},
        {7, 7.0, true},
        {QStringLiteral("ab"), QStringLiteral("AB"), true},
    };
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const auto &c : cases) {
        SCOPED_TRACE((c.held.toString() + u'/' + c.wanted.toString()).toStdString());
        // Each case gets a new design, so its cache holds just the picture of that case. With a
        // shared cache the 7 of the first row could answer a later search.
        auto design = newDesign();
        PictureKey held, wanted;
        held.DMIndex = c.held;
        wanted.DMIndex = c.wanted;
        const auto picture = design->AddPicture(red, held);
        EXPECT_EQ(design->FindPicture(wanted), c.found ? picture : nullptr);
    }
}

TEST_F(SheetTest, DeviceSearchAsksOncePerWindowAndConcludesAlone) {
    auto design = newDesign();
    design->NewWindow(0);
    design->NewWindow(0);
    // The top sheet plus the two new windows make three, and each of them gets one matching
    // device.
    ASSERT_EQ(design->SheetWindows.Count(), 3);
    for (const auto &window : design->SheetWindows.values())
        ASSERT_NE(addDevice(*window, "CRV-H812", 1000, 1000), nullptr);
    // Three answers are queued for four prompts: one for each device found, while the closing
    // message is shown without one.
    answers.then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(0));
    // "h812" is found in "CRV-H812": the value may be part of the field, and letter case does not
    // count.
    cSheetWindow *found = design->Find_Sheet_With_Device(QStringLiteral("Part"), QStringLiteral("PartNumber"),
                                                         QStringLiteral("h812"));
    ASSERT_EQ(answers.asked().size(), 4);
    // Only the start of each prompt is compared; the name of the window that follows it is left
    // out.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(answers.asked()[i].prompt.startsWith(
            QStringLiteral("Found a device with Part = h812 on sheet window ")));
    EXPECT_EQ(answers.asked()[3].prompt, QStringLiteral("Search concluded. "));
    // After the user has gone through all matches, the result is the window of the last one, and
    // its device is left selected and active there.
    EXPECT_EQ(found, design->SheetWindows.Item(3).get());
    EXPECT_EQ(found->SelectedItems.Count(), 1);
    EXPECT_EQ(found->objActiveItem(), found->ScreenObjects.Item(1).get());
}

TEST_F(SheetTest, DeviceSearchStopsAtNoAndSaysWhenNothingIsFound) {
    auto design = newDesign();
    auto top = design->TopSheet();
    addDevice(*top, "CRV-H812", 1000, 1000);
    addDevice(*top, "CRV-H824", 3000, 1000);
    // Both hubs lie in the category searched for. Answering No at the first must end the search,
    // so the second is never offered and no closing message follows: one prompt in all.
    answers.then(kv::UserAnswer::click(1)); // No
    EXPECT_EQ(design->Find_Sheet_With_Device(QStringLiteral("Category"), QStringLiteral("category"),
                                             QStringLiteral("hub")),
              top.get());
    EXPECT_EQ(answers.asked().size(), 1);

    // A pattern that matches nothing, a broken pattern and an unknown field must end alike: null
    // is returned and one message names the title and the value as typed. "CRV-H8?3" misses
    // because neither H812 nor H824 ends in 3.
    struct Case {
        const char *property, *value;
    } misses[] = {
        {"PartNumber", "CRV-H8?3"}, // the user's wildcards count
        {"PartNumber", "#X"},       //
        {"PartNumber", "[!A-Z]X"},  //
        {"PartNumber", "[A-Z"},     // a list never closed matches nothing
        {"NoSuchProperty", "CRV"},  // an unknown property matches nothing
        {"UserField11", "x"},
    };
    for (const Case &c : misses) {
        SCOPED_TRACE(c.property + std::string(" ") + c.value);
        const qsizetype before = answers.asked().size();
        EXPECT_EQ(design->Find_Sheet_With_Device(QStringLiteral("Title"), QLatin1String(c.property),
                                                 QLatin1String(c.value)),
                  nullptr);
        // Exactly one prompt is added, so the search did not stop at a device before giving its
        // result.
        ASSERT_EQ(answers.asked().size(), before + 1);
        EXPECT_EQ(answers.last().prompt, QStringLiteral("Search concluded. No devices found with Title = %1.")
                                             .arg(QLatin1String(c.value)));
    }
}

TEST_F(SheetTest, DeviceSearchFieldsTable) {
    auto design = newDesign();
    auto top = design->TopSheet();
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    ASSERT_NE(hub, nullptr);
    // The cast is not checked at run time. It holds because addDevice() put a device behind this
    // item.
    auto *device = static_cast<cSurrogateDevice *>(hub->objActual());
    // The serial number contains a star of its own, so the table can tell a star in the pattern
    // from one in the value. Only user field 4 is filled, which makes the same search in
    // UserField3 fail.
    device->SetMember(QStringLiteral("SerialNumber"), QStringLiteral("SN-*42"));
    device->setUData(4, QStringLiteral("Closet B"));
    // Patterns match anywhere in the field. "H8#2" fits "CRV-H812" because # stands for the digit
    // 1. In "SN-*42" the star is matched by ? but not by #, which needs a digit. "[13]" accepts
    // the 1 in H812 and "[!13]" refuses it.
    struct Case {
        const char *property, *value;
        bool found;
    } cases[] = {
        {"SerialNumber", "*42", true}, // a star matches any run, a star too
        {"SerialNumber", "N-*", true},
        {"SerialNumber", "SN-?42", true},
        {"SerialNumber", "SN-#42", false},
        {"PartNumber", "*", true},
        {"PartNumber", "CRV-H8?2", true},
        {"PartNumber", "H8#2", true},
        {"PartNumber", "[A-Z]", true},
        {"PartNumber", "CRV-H8[13]2", true},
        {"PartNumber", "CRV-H8[!13]2", false},
        {"serialnumber", "x42", false},
        {"UserField4", "closet", true},
        {"UserField3", "closet", false},
        {"Manufacturer", "CRV", true},
        {"LabelTop", "Hub", true},
        {"Identifier", "nothing like it", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property + std::string(" ") + c.value);
        // A No is queued for each row, so a match ends the search at its first prompt.
        answers.then(kv::UserAnswer::click(1));
        EXPECT_EQ(design->Find_Sheet_With_Device(QStringLiteral("T"), QLatin1String(c.property),
                                                 QLatin1String(c.value)) != nullptr,
                  c.found);
    }
}

// The location the import wizard writes (the asset's WallJack) is the device's Location:
// Find sees it under either name, and the device shows it as its UserLocation.
TEST_F(SheetTest, DeviceSearchFindsTheLocationTheImportWrote) {
    auto design = newDesign();
    auto top = design->TopSheet();
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    ASSERT_NE(hub, nullptr);
    auto *device = static_cast<cSurrogateDevice *>(hub->objActual());
    // The value is written straight into the asset, past the device's own members, as an import
    // would do. Reading UserLocation next shows that both names lead to the same stored value.
    device->KFWDevice()->AssetDynamic().setValue(QStringLiteral("WallJack"), QStringLiteral("Osaka 3F"));
    EXPECT_EQ(device->Member(QStringLiteral("UserLocation")).toString(), QStringLiteral("Osaka 3F"));
    for (const char *name : {"Location", "WallJack"}) {
        SCOPED_TRACE(name);
        answers.then(kv::UserAnswer::click(1));
        EXPECT_EQ(design->Find_Sheet_With_Device(QStringLiteral("Location"), QLatin1String(name),
                                                 QStringLiteral("Osaka")),
                  top.get());
    }
    // And what the spreadsheet writes as the location, the import's field holds.
    device->SetMember(QStringLiteral("UserLocation"), QStringLiteral("Kyoto"));
    EXPECT_EQ(device->KFWDevice()->AssetDynamic().value(QStringLiteral("WallJack")).toString(),
              QStringLiteral("Kyoto"));
}

TEST_F(SheetTest, MediaSearchWithoutMediaConcludesWithText2431) {
    auto design = newDesign();
    EXPECT_EQ(
        design->Find_Sheet_With_Media(QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("x")),
        nullptr);
    // The closing message has the form used for devices but speaks of media, and it also appears
    // when the sheet has no media to look through.
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Search concluded. No media found with Name = x."));
}

TEST_F(SheetTest, NavigatorEntriesOnlyWhileTheNavigatorIsLoaded) {
    fakes::RecordingNavigator &nav = navigator;
    // The navigator is attached but not loaded. Being attached is not enough: neither
    // Update_Navigator() nor Activate() may call it, and the design's tab number stays 0.
    nav.isLoaded = false;
    sheets.navigator = &nav;
    auto design = newDesign();
    design->NewWindow(0)->setTitle(QStringLiteral("Closet"));
    // The second window is entered below the top sheet under its ID, which is what puts its node
    // under the top sheet's node later on.
    design->TopSheet()->CollectionWindows.Add(design->SheetWindows.Item(2), QStringLiteral("2"));
    design->Update_Navigator();
    design->Activate();
    EXPECT_TRUE(toolCalls.isEmpty());
    EXPECT_EQ(design->NavigatorTab, 0);

    nav.isLoaded = true;
    design->Update_Navigator();
    // Each entry reads "parent node > text". The design hangs below 0, its "Top Level" node below
    // the design, and the collection window below the top sheet's node, so parents have to be
    // added before their children.
    EXPECT_EQ(nav.nodes, (QStringList{QStringLiteral("0 > Untitled: 1"),
                                      QStringLiteral("%1 > Top Level").arg(design->NavigatorNode),
                                      QStringLiteral("%1 > Closet").arg(design->TopSheet()->NavigatorNode)}));
    toolCalls.clear();
    design->Activate();
    // The tab is selected between setting booResetting and clearing it; the order of the three
    // calls is part of what is checked.
    EXPECT_EQ(toolCalls, (QStringList{QStringLiteral("booResetting: True"),
                                      QStringLiteral("SelectTab: %1").arg(design->NavigatorTab),
                                      QStringLiteral("booResetting: False")}));
    // Both numbers are copied before Unload(), so the expectations do not depend on what the
    // design still holds afterwards.
    const int tab = design->NavigatorTab, tree = design->NavigatorTree;
    toolCalls.clear();
    ASSERT_TRUE(design->Unload());
    EXPECT_TRUE(toolCalls.contains(QStringLiteral("UnloadTree: %1").arg(tree)));
    EXPECT_TRUE(toolCalls.contains(QStringLiteral("ReleaseTab: %1").arg(tab)));
}

TEST_F(SheetTest, UnloadAsksFirstAndKeepsEverythingWhenCancelled) {
    auto design = newDesign();
    addDevice(*design->TopSheet(), "CRV-H812", 1000, 1000);
    // A QPointer turns null when its object is destroyed, so it can show later that the form is
    // gone without touching freed memory.
    QPointer<frmChild> form = design->TopSheet()->DesignForm();
    saveQuestion.answers = {true}; // Cancel
    EXPECT_FALSE(design->Unload());
    EXPECT_EQ(sheets.DesignSheets.Count(), 1);
    EXPECT_NE(design->KVDesignSheet(), nullptr);
    // The undo data must outlive a cancelled close, since the user goes on working with the same
    // design.
    EXPECT_EQ(undo.purges, 0);

    const int windowsBefore = cSheetWindow::liveCount();
    // No answer is queued this time, and the close goes through. The question is still asked,
    // which makes two in all at the end.
    EXPECT_TRUE(design->Unload());
    settle();
    EXPECT_EQ(sheets.DesignSheets.Count(), 0);
    // The test still holds the design object itself, so it can be read after unloading; its sheet
    // and its windows are gone.
    EXPECT_EQ(design->KVDesignSheet(), nullptr);
    EXPECT_EQ(design->SheetWindows.Count(), 0);
    EXPECT_GE(undo.purges, 1);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(cSheetWindow::liveCount(), windowsBefore - 1);
    EXPECT_EQ(saveQuestion.asked, 2);
}

TEST_F(SheetTest, CloseDesignSheetAsksOnceOnlyWhenPrompted) {
    auto first = newDesign();
    first->CloseDesignSheet(true);
    EXPECT_EQ(saveQuestion.asked, 1);
    EXPECT_EQ(sheets.DesignSheets.Count(), 0);
    auto second = newDesign();
    // With Cancel the second design stays in the collection. The first has already left it, so the
    // count of 1 can only be the second.
    saveQuestion.answers = {true};
    second->CloseDesignSheet(true);
    EXPECT_EQ(sheets.DesignSheets.Count(), 1);
}

TEST_F(SheetTest, UpdateScreenGridTakesTheProgramSetting) {
    auto design = newDesign();
    design->NewWindow(0);
    // The setting changes after both windows were opened, so they can show the grid only if
    // UpdateScreenGrid() passes it on to each of them.
    kv::settings().showGrid = true;
    design->UpdateScreenGrid();
    for (const auto &window : design->SheetWindows.values())
        EXPECT_TRUE(window->booShowGrid());
}

} // namespace kvsheettest
