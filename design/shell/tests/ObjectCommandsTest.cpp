// ObjectCommandsTest.cpp - the object pop-ups: every entry reaching its command method on
// a recording drawing form, the validation kinds, unknown tools, the point each pop-up
// opens at, and what the media, text and combined-device pop-ups set around it.
#include "design/shell/tests/MenuFixture.h"

#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cDesignSheet.h"
#include "platform/win/ScreenTwips.h"

#include <QComboBox>

using namespace kvshelltest;

namespace {

// What each entry calls on the drawing form: "method" or "method index"; an entry not
// listed calls nothing.
const QHash<QString, QString> &expectedCalls() {
    // The lambda fills the table once, on the first call, and later calls return the same object.
    // Callers depend on that: an iterator from one expectedCalls() call is compared with
    // constEnd() from another, which is valid only within a single container.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const char *const rows[] = {
            "miDeviceModifyDisplay miDeviceLayout_Click",
            "miDeviceQuickLook miDeviceQuickLook_Click",
            "miDeviceClone miDeviceClone_Click",
            "miDeviceCut miEditCut_Click",
            "miDeviceCopy miEditCopy_Click",
            "miDeviceDelete miDeviceDelete_Click",
            "miDeviceConfigure miDeviceConfigure_Click",
            "miDevicePortManagement miDevicePortMgt_Click",
            "miDeviceConnect miDeviceConnect_Click",
            "miDeviceConnectOffpage miDeviceConnectOffpage_Click",
            "miDeviceOrderBringToFront miDeviceOrderChoice_Click 0",
            "miDeviceOrderSendToBack miDeviceOrderChoice_Click 1",
            "miMediaEditMediaDetails miMediaEdit_Click",
            "miMediaModifyMediaLayout miMediaModifyMediaLayout_Click",
            "miMediaModifyMediaType miMediaChange_Click",
            "miMediaDisconnect miMediaDisconnect_Click",
            "miMediaStraighten miMediaStraighten_Click",
            "miMediaStraightenAll miMediaStraightenAll_Click",
            "miMediaRemoveJunction miMediaRemoveJunction_Click",
            "miMediaFanOut miMediaFanOut_Click",
            "miMediaOverrideShowAsWired miMediaOverrideShowAsWired_Click",
            "miCollectionModifyDisplay miCollectionLayout_Click",
            "miCollectionQuickLook miCollectionQuickLook_Click",
            "miCollectionExpand miCollectionExpand_Click",
            "miCollectionDelete miCollectionDelete_Click",
            "miCollectionExportAsSheet miCollectionExportAsSheet_Click",
            "miCollectionOrderBringToFront miCollectionOrderChoice_Click 0",
            "miCollectionOrderSendToBack miCollectionOrderChoice_Click 1",
            "miTextEdit miTextEdit_Click",
            "miTextDelete miTextDelete_Click",
            "miTextSizeSmaller miTextSizeChoice_Click 0",
            "miTextSizeLarger miTextSizeChoice_Click 1",
            "miTextAlignLeft miTextAlignChoice_Click 0",
            "miTextAlignRight miTextAlignChoice_Click 1",
            "miTextAlignCenter miTextAlignChoice_Click 2",
            "miTextOrderBringToFront miTextOrderChoice_Click 0",
            "miTextOrderSendToBack miTextOrderChoice_Click 1",
            "miMarqueeArrangeVertically miMarqueeArrange_Click 0",
            "miMarqueeArrangeHorizontally miMarqueeArrange_Click 1",
            "miMarqueeArrangeDownDiagonally miMarqueeArrange_Click 2",
            "miMarqueeArrangeUpDiagonally miMarqueeArrange_Click 3",
            "miMarqueeArrangeCircle miMarqueeArrange_Click 4",
            "miMarqueeAlignTops miMarqueeAlign_Click 0",
            "miMarqueeAlignCenters miMarqueeAlign_Click 1",
            "miMarqueeAlignBottoms miMarqueeAlign_Click 2",
            "miMarqueeAlignLefts miMarqueeAlign_Click 3",
            "miMarqueeAlignMiddles miMarqueeAlign_Click 4",
            "miMarqueeAlignRights miMarqueeAlign_Click 5",
            "miMarqueeSizeSmaller miMarqueeSizeChoice_Click 0",
            "miMarqueeSizeLarger miMarqueeSizeChoice_Click 1",
            "miMarqueeCut miEditCut_Click",
            "miMarqueeCopy miEditCopy_Click",
            "miMarqueeDelete miMarqueeDelete_Click",
            "miMarqueeGroupConnect miMarqueeGroupConnect_Click",
            "miMarqueeCreateCollection miMarqueeCreateCollection_Click 0",
            "miMarqueeCreateCombinedDevice miMarqueeCreateCollection_Click 1",
            "miScreenFreeformText miScreenText_Click",
            "miScreenNewCollection miFileNewCollection_Click",
            "miScreenImportCollection miFileImportSheet_Click",
            "miScreenAddScale miScreenScale_Click",
            "miScreenRemoveScale miScaleRemove_Click",
            "miScreenPasteHere Paste",
            "miScreenBackgroundSpecifyMapOnCD miScreenBackgroundChoice_Click 0",
            "miScreenBackgroundSpecifyGroundview miScreenBackgroundChoice_Click 1",
            "miScreenBackgroundReload miScreenBackgroundChoice_Click 2",
            "miScreenBackgroundRemove miScreenBackgroundChoice_Click 3",
            "miScaleModify miScaleModify_Click",
            "miScaleRemove miScaleRemove_Click",
            "miShapeDelete miShapeDelete_Click",
            "miOffpageModifyDisplay miOffpageLayout_Click",
            "miOffpageRemove miOffpageRemove_Click",
            "miOffpageGoToSelectedSheet miOffpageGoto_Click 0",
            "miOffpageGoToTopLevel miOffpageGoto_Click 1",
            "miOffpageOrderBringToFront miOffpageOrderChoice_Click 0",
            "miOffpageOrderSendToBack miOffpageOrderChoice_Click 1",
            "miMorphAddToCombinedDevice miMorphAdd_Click",
        };
        for (const char *row : rows) {
            const QString text = QLatin1String(row);
            // Only the first blank splits a row, so an index stays with its method.
            // "miDeviceOrderBringToFront miDeviceOrderChoice_Click 0" is cut at position 25 and
            // gives the value "miDeviceOrderChoice_Click 0". A tool name must therefore hold no
            // blank.
            const qsizetype blank = text.indexOf(u' ');
            // A tool listed in two rows would keep only the later one, since insert replaces the
            // value of an existing key.
            t.insert(text.left(blank), text.mid(blank + 1));
        }
        return t;
    }();
    return table;
}

// The bands from which the reachability test starts its walk. Bands opened from these are found by
// toolsOf, so a submenu needs no entry here, but a new top-level pop-up does, or its table rows
// are reported as being in no pop-up.
const char *const kPopups[] = {
    "mnuDevice",           "mnuMedia", "mnuCollection", "mnuText",    "mnuMarquee", "mnuScreen",
    "mnuScreenBackground", "mnuScale", "mnuShape",      "mnuOffpage", "mnuMorph"};

// Adds two recorders to the menu fixture: openRecordingDrawing notes the commands that arrive at a
// drawing in drawingCalls, and recordPopups notes the pop-ups opened in shown. A test calls init()
// first and then installs the recorders it needs. The test framework builds a new fixture for each
// test, so shown starts empty.
class ObjectCommandsTest : public MenuTest {
protected:
    // A drawing form whose object command methods record their calls.
    frmChild *openRecordingDrawing() {
        frmChild *drawing = openDrawing();
        // Iterating a QHash yields its values, here the calls and not the tool names. Several rows
        // share a method, such as miEditCut_Click or the two indexes of miTextSizeChoice_Click, so
        // a method is registered more than once. Its handlers record the same text, which keeps
        // the unordered iteration harmless.
        for (const QString &call : expectedCalls()) {
            const QStringList parts = call.split(u' ');
            // The number of parts decides the kind of command: "Paste" has one and is registered
            // without an index, "miTextAlignChoice_Click 2" has two and takes one.
            if (parts.size() == 1)
                drawing->addCommand(parts[0], [this, call] { drawingCalls.append(call); });
            else
                drawing->addIndexedCommand(parts[0], [this, parts](int index) {
                    // Records the index that was passed in, not the one from the table row, so an
                    // entry that sends the wrong index shows up as a different call.
                    drawingCalls.append(parts[0] + u' ' + QString::number(index));
                });
        }
        // Kept out of the table because its index comes from the user's choice in the combo box.
        // As a table row it would need a tool with a fixed index, and the reachability test would
        // look for that tool.
        drawing->addIndexedCommand(QStringLiteral("miMorphReplaceComboChoice_Click"), [this](int index) {
            drawingCalls.append(QStringLiteral("miMorphReplaceComboChoice_Click %1").arg(index));
        });
        return drawing;
    }
    // Every tool of the band and of the bands it opens.
    QStringList toolsOf(const char *bandName) {
        QStringList names;
        // The walk keeps its own stack of bands still to visit. A tool that opens a band is listed
        // itself as well as the tools behind it. Nothing remembers visited bands, so the walk ends
        // only if no band leads back to itself, and a band opened from two places is listed twice.
        std::vector<const bars::Band *> pending{&band(bandName)};
        while (!pending.empty()) {
            const bars::Band *b = pending.back();
            pending.pop_back();
            for (const auto &t : b->tools()) {
                names.append(t->name());
                if (t->subBand())
                    pending.push_back(t->subBand());
            }
        }
        return names;
    }
    // The state of one pop-up at the moment it opened. The flags default to false, so an
    // initializer may stop early, but the fields are filled by position and a new one belongs at
    // the end.
    struct Shown {
        QString band;
        QPoint at;
        bool removeJunction = false, replaceThis = false;
        bool alignLeft = false, alignRight = false, alignCenter = false;
    };
    // Pop-ups are recorded, with what their tools showed while they were open.
    void recordPopups() {
        // The tool states have to be read inside this callback, while the pop-up counts as open.
        // The menus put some of them back afterwards: miMediaRemoveJunction, for one, is visible
        // again once its pop-up has closed.
        menus().PopupBand = [this](bars::Band &b, QPoint at) {
            shown.push_back({b.name(), at, tool("mnuMedia", "miMediaRemoveJunction").visible(),
                             tool("mnuMorph", "miMorphReplaceThisDevice").visible(),
                             tool("mnuTextAlign", "miTextAlignLeft").checked(),
                             tool("mnuTextAlign", "miTextAlignRight").checked(),
                             tool("mnuTextAlign", "miTextAlignCenter").checked()});
        };
    }
    // One entry for each recorded pop-up, in the order they opened.
    std::vector<Shown> shown;
};

// Checks the table in both directions. Each tool found in the bands is dispatched by name and must
// cause just the call listed for it, and afterwards each row of the table must have been met in
// some band.
TEST_F(ObjectCommandsTest, EveryEntryOfThePopupsReachesItsCommandMethod) {
    init();
    openRecordingDrawing();
    QSet<QString> reached;
    for (const char *popup : kPopups) {
        for (const QString &name : toolsOf(popup)) {
            // Validation and the custom programs have tests of their own.
            if (name.startsWith(QLatin1String("miDeviceValidate")) ||
                name.startsWith(QLatin1String("miDeviceCustom")) ||
                name == QLatin1String("miMorphReplaceSelectedDevice"))
                continue;
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(name, QLatin1String(popup)).toStdString());
            // Both records are emptied for each tool, so a call or an error left by the previous
            // one is not counted against this one.
            drawingCalls.clear();
            log.clear();
            menus().DispatchCommand(name);
            const auto expected = expectedCalls().constFind(name);
            // The whole list is compared, so a command that arrives twice fails just like a
            // missing one. A tool without a row, such as one that merely opens a submenu, must
            // leave the list empty.
            EXPECT_EQ(drawingCalls,
                      expected == expectedCalls().constEnd() ? QStringList() : QStringList{*expected});
            EXPECT_FALSE(logged(QStringLiteral("Error "))) << log.join(u'\n').toStdString();
            reached.insert(name);
        }
    }
    // Finds rows whose tool was renamed or taken out of its band; the loop above would pass over
    // them silently.
    for (auto it = expectedCalls().cbegin(); it != expectedCalls().cend(); ++it)
        EXPECT_TRUE(reached.contains(it.key())) << it.key().toStdString() << " is in no pop-up";
}

// Two names and captions are crossed: miDeviceValidateFDDI_CDDI is captioned Token Ring and
// validates kind 2, while miDeviceValidateTokenRing is captioned FDDI / CDDI and validates kind 3.
// Matching the kinds to the names would make the menu validate something other than what it
// displays.
TEST_F(ObjectCommandsTest, ValidationKindsFollowTheCaptionsNotTheNames) {
    init();
    openRecordingDrawing();
    const struct {
        const char *tool, *caption;
        int kind;
    } cases[] = {{"miDeviceValidateEthernet", "&Ethernet", 1},
                 {"miDeviceValidateFDDI_CDDI", "&Token Ring", 2},
                 {"miDeviceValidateTokenRing", "&FDDI / CDDI", 3},
                 {"miDeviceValidateLayer3", "&Layer 3", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        neighbours.calls.clear();
        menus().DispatchCommand(QLatin1String(c.tool));
        // Validation arrives at the neighbours object, not at the drawing form, which is why the
        // reachability test leaves these tools out.
        EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("ValidateConnections %1").arg(c.kind)});
        EXPECT_EQ(tool("mnuDeviceValidate", c.tool).caption(), QLatin1String(c.caption));
    }
}

// The two messages are spelt differently, "tool" for the miMedia name and "Tool" for the miMarquee
// one, and the expected texts follow that.
TEST_F(ObjectCommandsTest, UnknownNamesAndMissingWindowsAreLogged) {
    init();
    openRecordingDrawing();
    menus().DispatchCommand(QStringLiteral("miMediaNoSuchThing"));
    EXPECT_TRUE(logged(QStringLiteral("tool not found: miMediaNoSuchThing")));
    menus().DispatchCommand(QStringLiteral("miMarqueeNoSuchThing"));
    EXPECT_TRUE(logged(QStringLiteral("Tool not found: miMarqueeNoSuchThing")));

    // The parent sheet of a top sheet is none: no error.
    log.clear();
    menus().DispatchCommand(QStringLiteral("miOffpageGoToParentSheet"));
    menus().DispatchCommand(QStringLiteral("miScreenGoToParentSheet"));
    EXPECT_FALSE(logged(QStringLiteral("Error ")));

    // Without an active child window the command fails and is logged.
    form().mdiArea()->setActiveSubWindow(nullptr);
    settle();
    // Were the drawing still active, miDeviceDelete would reach its recording handler and no error
    // would be logged, so the test stops here if a form is left.
    ASSERT_EQ(form().ActiveForm(), nullptr);
    menus().DispatchCommand(QStringLiteral("miDeviceDelete"));
    EXPECT_TRUE(logged(QStringLiteral("Error 91 in the menu command miDeviceDelete")));
}

// The points are given in twips relative to the form and recorded in screen pixels, and a negative
// x asks for the pointer's position instead.
TEST_F(ObjectCommandsTest, APopupOpensAtTheFormsPointOrAtThePointer) {
    init();
    recordPopups();
    QWidget place;
    place.setGeometry(0, 0, 400, 300);
    place.show();
    // The form's inner top-left corner at the screen's.
    place.move(place.pos() - place.mapToGlobal(QPoint(0, 0)));
    // With the form's inner corner at the screen's origin, form and screen coordinates are equal,
    // so the table can give its expected points as plain numbers.
    ASSERT_EQ(place.mapToGlobal(QPoint(0, 0)), QPoint(0, 0));
    // The conversion divides by 15: 1500 and 3000 become 100 and 200. The halves show the
    // rounding: 337.5 is 22.5 pixels and gives 22, 397.5 is 26.5 and gives 26, 412.5 is 27.5 and
    // gives 28.
    const struct {
        float x, y;
        QPoint expected;
    } cases[] = {
        {-1, -1, {-1, -1}},
        {-1,
         3000,
         {-1,
          3000}}, // left unconverted; the pointer is used {0, 0, {0, -1}}, // a y of 0 on the screen is none
        {1500, 3000, {100, 200}},   // 15 twips a pixel
        {337.5f, 397.5f, {22, 26}}, // halves to the even pixel
        {375, 412.5f, {25, 28}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        shown.clear();
        menus().Popup(PopupMenu::mnuDevice, &place, c.x, c.y);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].band, QStringLiteral("mnuDevice"));
        EXPECT_EQ(shown[0].at, c.expected);
    }
    // Away from the origin, the form's own position has to be added. 150 twips are 10 pixels, so
    // the pop-up belongs 10 pixels to the right of the form's inner left edge, wherever the window
    // system has put the frame.
    place.move(40, 60);
    shown.clear();
    menus().PopupScaleMenu(&place, 150, 0);
    EXPECT_EQ(shown.at(0).at, place.mapToGlobal(QPoint(10, 0)));
}

TEST_F(ObjectCommandsTest, EachPopupOpensItsBand) {
    init();
    recordPopups();
    frmChild *drawing = openRecordingDrawing();
    const PopupMenu menus_[] = {PopupMenu::mnuDevice,  PopupMenu::mnuCollection,
                                PopupMenu::mnuOffpage, PopupMenu::mnuMarquee,
                                PopupMenu::mnuScreen,  PopupMenu::mnuText,
                                PopupMenu::mnuMedia,   PopupMenu::mnuShape,
                                PopupMenu::mnuScale,   PopupMenu::mnuScreenBackground,
                                PopupMenu::mnuMorph};
    // Paired with menus_ by position, so the two lists must stay in the same order and of the same
    // length.
    const char *const bands[] = {
        "mnuDevice", "mnuCollection", "mnuOffpage", "mnuMarquee",          "mnuScreen", "mnuText",
        "mnuMedia",  "mnuShape",      "mnuScale",   "mnuScreenBackground", "mnuMorph"};
    for (size_t i = 0; i < std::size(menus_); ++i) {
        SCOPED_TRACE(bands[i]);
        shown.clear();
        form().Popup(menus_[i], drawing, -1, 0); // through the shell, as the canvas asks
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].band, QLatin1String(bands[i]));
        // The x of -1 means that no point was given, and the y of 0 passed along with it is
        // recorded as -1 too.
        EXPECT_EQ(shown[0].at, QPoint(-1, -1));
    }
}

TEST_F(ObjectCommandsTest, TheMediaPopupOnAJunctionAloneOffersRemoveJunction) {
    init();
    recordPopups();
    frmChild *drawing = openRecordingDrawing();
    // The item is switched before each pop-up opens. Hiding comes first, so the second pop-up also
    // shows that an earlier hiding does not last.
    menus().ShowRemoveJunctionItem(false);
    menus().PopupMediaMenu(drawing, -1, -1);
    menus().ShowRemoveJunctionItem(true);
    menus().PopupMediaMenu(drawing, -1, -1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[0].removeJunction);
    EXPECT_TRUE(shown[1].removeJunction);
    EXPECT_TRUE(tool("mnuMedia", "miMediaRemoveJunction").visible()); // visible again afterwards
}

TEST_F(ObjectCommandsTest, TheTextPopupChecksTheActiveTextsAlignment) {
    init();
    recordPopups();
    frmChild *drawing = openRecordingDrawing();
    cSheetWindow *sheet = drawing->SheetWindow;
    // The shared pointer keeps the label's object alive for the whole test, as the sheet is handed
    // only the raw pointer below.
    std::shared_ptr<cScreenObject> text = sheet->NewLabel();
    auto *label = dynamic_cast<cLabel *>(text->objActual());
    ASSERT_NE(label, nullptr);
    sheet->setObjActiveItem(text.get());
    // The numbers are those of the miTextAlignChoice_Click indexes: 0 left, 1 right, 2 center.
    // Center is not the middle value.
    for (int alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        label->setAlignment(alignment);
        shown.clear();
        menus().PopupTextMenu(drawing, -1, -1);
        ASSERT_EQ(shown.size(), 1u);
        // All three marks are checked each time, so one left over from the previous alignment is
        // noticed too.
        EXPECT_EQ(shown[0].alignLeft, alignment == 0);
        EXPECT_EQ(shown[0].alignRight, alignment == 1);
        EXPECT_EQ(shown[0].alignCenter, alignment == 2);
    }
}

// The combo box is filled before each pop-up and emptied when it closes. In between, only a change
// made while the menu is open may reach miMorphReplaceComboChoice_Click.
TEST_F(ObjectCommandsTest, TheMorphComboReplacesOnlyOnTheUsersChoice) {
    init();
    recordPopups();
    frmChild *drawing = openRecordingDrawing();
    QComboBox *combo = tool("mnuMorphSelectedDevice", "miMorphReplaceSelectedDevice").comboBox();
    ASSERT_NE(combo, nullptr);

    menus().AddMorphChoice(QStringLiteral("Chassis A"));
    EXPECT_EQ(menus().MorphChoiceCount(), 1);
    menus().PopupMorphMenu(drawing, -1, -1);
    // The first part is added again because the first pop-up used up its list on closing. Chassis
    // A is then index 0 and Chassis B index 1.
    menus().AddMorphChoice(QStringLiteral("Chassis A"));
    menus().AddMorphChoice(QStringLiteral("Chassis B"));
    // A QComboBox moves to index 0 by itself when the first item enters an empty box. That change
    // looks like a selection but must not replace a device.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(drawingCalls.isEmpty()); // filling chooses nothing

    // The user picks the second part while the menu is open.
    menus().PopupBand = [&](bars::Band &b, QPoint) {
        // Only the first four fields are given; the point is not of interest here and the
        // alignment flags stay false. The lambda refers to local variables, so no pop-up may open
        // through it once this test has ended.
        shown.push_back({b.name(), {}, false, tool("mnuMorph", "miMorphReplaceThisDevice").visible()});
        // Index 1 is picked because 0 is already current, and setting the same index again would
        // signal no change.
        combo->setCurrentIndex(1);
    };
    menus().PopupMorphMenu(drawing, -1, -1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[0].replaceThis); // one part on offer
    EXPECT_TRUE(shown[1].replaceThis);
    // Exactly one call, so neither filling the list nor emptying it on closing was taken for a
    // choice.
    EXPECT_EQ(drawingCalls, QStringList{QStringLiteral("miMorphReplaceComboChoice_Click 1")});
    EXPECT_EQ(menus().MorphChoiceCount(), 0); // emptied when the menu closed
    EXPECT_EQ(combo->count(), 0);
}

} // namespace
