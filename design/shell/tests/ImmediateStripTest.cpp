// ImmediateStripTest.cpp - the immediate strip's rows for a device and a media (also one
// whose ends are gone), the status bar's panel clicks, and F6 from the main window.
#include "design/shell/tests/ShellFixture.h"

#include "design/model/ItemActual.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/fakes/RecordingNeighbours.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWLog.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace kvshelltest;

namespace {

// The helper windows as far as F6 and the media panel see them.
class FakeHelpers : public HelperWindows {
public:
    // The order of this list is the order in which F6 is expected to visit the windows.
    QList<QWidget *> loadedForms() const override { return forms; }
    // Only counts the requests, so a panel click can be checked without opening a palette.
    void ShowMediaPalette() override { ++mediaPaletteShown; }
    // Not owned: the F6 test puts the addresses of its own local widgets here.
    QList<QWidget *> forms;
    int mediaPaletteShown = 0;
};

// Gives a test a loaded main window, its first design and that design's top sheet, with the fake
// helper windows in place of the real ones.
class StripTest : public ShellTest {
protected:
    void SetUp() override {
        kv::settings().startupWorkorders = false;
        // Put in before the load, so that the main window finds the fake from its start.
        program->helpers = &helpers;
        program->InitMediaPalette();
        form().MDIForm_Load();
        // The collection counts from 1. Both pointers are borrowed from the design sheets, so they
        // must not be used once the design has been closed.
        design = program->sheets.DesignSheets.Item(1).get();
        top = design->TopSheet().get();
    }

    // The labels are named with their row in brackets: row("lblSource", 2) reads the control
    // "lblSource(2)".
    QString row(const char *name, int index) {
        return control<QLabel>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index))->text();
    }

    // Same device type and height each time; only x differs, so that two devices to be joined
    // stand apart.
    cScreenObject *device(float x) {
        cScreenObject *item = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), x, 2000);
        EXPECT_NE(item, nullptr);
        return item;
    }

    // Reads the framework's own value, so the expected texts are built from the record and not
    // written out in the tests.
    static QString member(const kvf::DevicePtr &device, const char *name) {
        return device->Member(QLatin1String(name)).toString();
    }

    FakeHelpers helpers;
    cDesignSheet *design = nullptr;
    cSheetWindow *top = nullptr;
};

} // namespace

TEST_F(StripTest, ADeviceShowsItsIdentityAndItsLocationOnlyWhenItHasOne) {
    cScreenObject *item = device(2000);
    const auto kfw = std::static_pointer_cast<kvf::FrameworkDevice>(item->objActual()->frameworkRecord());
    form().fill_in_immediate_display(item);
    // The source row reads category in brackets, manufacturer, nickname and identifier.
    EXPECT_EQ(row("lblSource", 1), QStringLiteral("[%1] %2 %3 %4")
                                       .arg(member(kfw, "DeviceCategory"), member(kfw, "ManufacturerTag"),
                                            member(kfw, "NickName"), member(kfw, "deviceIdentifier")));
    EXPECT_EQ(row("lblSource", 2), QString());
    // The two rows are joined because the sum is empty only if both are.
    for (const char *cleared : {"lblMedia", "lblDest"})
        EXPECT_EQ(row(cleared, 1) + row(cleared, 2), QString()) << cleared;

    // The value ends in a blank that must not be shown. The strip is filled again afterwards,
    // since the test counts on no refresh when a member changes.
    item->objActual()->SetMember(QStringLiteral("UserLocation"), QStringLiteral("Room 4 "));
    form().fill_in_immediate_display(item);
    EXPECT_EQ(row("lblSource", 2), QStringLiteral("Room 4"));

    // A null item clears the strip; it is a valid call and not an error.
    form().fill_in_immediate_display(nullptr);
    EXPECT_EQ(row("lblSource", 1) + row("lblSource", 2), QString());
}

TEST_F(StripTest, ClosingTheLastDesignClearsTheStrip) {
    form().fill_in_immediate_display(device(2000));
    // The strip must hold something first, or finding it empty at the end would prove nothing.
    ASSERT_NE(row("lblSource", 1), QString());
    fakes::ScriptedSaveQuestion closeUnsaved; // no answers: close without saving
    program->sheets.saveQuestion = &closeUnsaved;
    // Walks the list given by values() while the closing takes designs out of DesignSheets itself.
    for (const std::shared_ptr<cDesignSheet> &open : program->sheets.DesignSheets.values()) {
        open->CloseDesignSheet(false);
        // Closing a design while others are open must leave the strip alone; only the last one
        // clears it.
        if (program->sheets.DesignSheets.Count() > 0) { // the others left: still there
            EXPECT_NE(row("lblSource", 1), QString());
        }
    }
    ASSERT_EQ(program->sheets.DesignSheets.Count(), 0);
    EXPECT_EQ(row("lblSource", 1) + row("lblSource", 2), QString());
}

TEST_F(StripTest, AMediaShowsBothEndsAndItsTypeAndProtocols) {
    cScreenObject *a = device(1000), *b = device(6000);
    // Only the second device gets a location, so one run covers an end with a location and an end
    // without.
    b->objActual()->SetMember(QStringLiteral("MapLocation"), QStringLiteral("B2"));
    const kvf::MediaPtr kfw = fakes::joinDevices(*design, *a, *b, false);
    cMediaSegment *segment = fakes::drawMedia(program->model, *top, *a, *b, kfw);
    ASSERT_NE(segment, nullptr);
    form().fill_in_immediate_display(static_cast<SheetSegment *>(segment));

    const kvf::DevicePtr one = kfw->Device1(), two = kfw->Device2();
    EXPECT_EQ(row("lblSource", 1), QStringLiteral("[%1] %2 %3 %4")
                                       .arg(member(one, "DeviceCategory"), member(one, "ManufacturerTag"),
                                            member(one, "NickName"), one->deviceIdentifier()));
    // No location on the left: the port text keeps its leading blank.
    EXPECT_EQ(row("lblSource", 2), QLatin1Char(' ') + kfw->Connector1()->PortNumDisplayString(3));
    // The type and protocol text is taken from the media's own record, so the test does not fix
    // its wording.
    EXPECT_EQ(row("lblMedia", 1), kfw->MediaLongTypeString());
    EXPECT_EQ(row("lblMedia", 2), kv::GetResString(2399)); // unvalidated, no length
    // The right end mirrors the left: identifier first, category in brackets last.
    EXPECT_EQ(row("lblDest", 1), QStringLiteral("%1 %2 %3 [%4]")
                                     .arg(two->deviceIdentifier(), member(two, "ManufacturerTag"),
                                          member(two, "NickName"), member(two, "DeviceCategory")));
    // Here the port comes first and the location after it, joined by a text from the resources.
    EXPECT_EQ(row("lblDest", 2), kfw->Connector2()->PortNumDisplayString(3) + QLatin1Char(' ') +
                                     kv::GetResString(564) + QStringLiteral(" B2"));

    // With a length set, the second media row keeps its first text and adds a blank and the
    // length. It shows only after the strip is filled again.
    kfw->SetMediaLength(12.5, 1);
    form().fill_in_immediate_display(static_cast<SheetSegment *>(segment));
    EXPECT_EQ(row("lblMedia", 2), kv::GetResString(2399) + QLatin1Char(' ') + kfw->GetMediaLengthString(1));
}

TEST_F(StripTest, AMediaWhoseEndsAreGoneShowsWhatIsLeft) {
    cScreenObject *a = device(1000), *b = device(6000);
    const kvf::MediaPtr kfw = fakes::joinDevices(*design, *a, *b, false);
    cMediaSegment *segment = fakes::drawMedia(program->model, *top, *a, *b, kfw);
    // Destroyed for good (the second Delete), not only deleted.
    for (const kvf::DevicePtr &end : {kfw->Device1(), kfw->Device2()}) {
        end->Delete();
        end->Delete();
    }
    // The drawn segment is still there although both devices are destroyed, so the strip has to
    // cope with missing ends.
    form().fill_in_immediate_display(static_cast<SheetSegment *>(segment));
    EXPECT_EQ(row("lblSource", 1), QString());
    EXPECT_EQ(row("lblDest", 1), QString());
    // The media's own text does not depend on its ends and stays.
    EXPECT_EQ(row("lblMedia", 1), kfw->MediaLongTypeString());
}

TEST_F(StripTest, PanelClicksOpenTheMediaPaletteAndTheWorkorderOfTheActiveDesign) {
    form().StatusBar1_PanelClick(2);
    EXPECT_EQ(helpers.mediaPaletteShown, 1);
    for (int other : {1, 4})
        form().StatusBar1_PanelClick(other);
    // Still 1: the clicks on panels 1 and 4 did nothing, and no workorder was opened either.
    EXPECT_EQ(helpers.mediaPaletteShown, 1);
    EXPECT_TRUE(files.workorders.isEmpty());

    // Panel 3 works on the active design, so a sheet window has to be made active before the
    // click.
    form().mdiArea()->setActiveSubWindow(form().mdiArea()->subWindowList().constFirst());
    design->KFWLog->StartWorkorder(QStringLiteral("WO-7"), QString(), QString());
    form().StatusBar1_PanelClick(3);
    // The request carries the design's ID, and Panel3 shows the workorder that its log reports as
    // active.
    EXPECT_EQ(files.workorders, QStringList{design->ID()});
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel3"))->text(), design->KFWLog->ActiveWorkorder());
}

TEST_F(StripTest, F6VisitsTheHelperWindowsInOrderWithoutWrappingRound) {
    QWidget navigator, palette, notAMember;
    // The names decide who takes part. FRMMEDPAL counts in spite of its case, while frmPalette is
    // loaded but not one of the windows F6 visits.
    navigator.setObjectName(QStringLiteral("frmNavigator"));
    palette.setObjectName(QStringLiteral("FRMMEDPAL"));
    notAMember.setObjectName(QStringLiteral("frmPalette"));
    helpers.forms = {&notAMember, &navigator, &palette};
    // With no active sheet, the end of the round has to be the strip.
    form().mdiArea()->setActiveSubWindow(nullptr);

    EXPECT_EQ(form().nextFocusTarget(&form()), &navigator); // from the main window: the first
    // A window outside the round is treated like the main window: the next stop is the first
    // member, even though this one stands before it in the list.
    EXPECT_EQ(form().nextFocusTarget(&notAMember), &navigator);
    EXPECT_EQ(form().nextFocusTarget(&navigator), &palette);
    // After the last: the active sheet window, else the strip.
    EXPECT_EQ(form().nextFocusTarget(&palette), form().picImmediate());
    QMdiSubWindow *sheet = form().mdiArea()->subWindowList().constFirst();
    form().mdiArea()->setActiveSubWindow(sheet);
    // The target is the form inside the MDI frame, not the QMdiSubWindow around it.
    EXPECT_EQ(form().nextFocusTarget(&palette), sheet->widget());

    // With no helper windows and no active sheet, F6 goes from the main window straight to the
    // strip.
    helpers.forms.clear();
    form().mdiArea()->setActiveSubWindow(nullptr);
    EXPECT_EQ(form().nextFocusTarget(&form()), form().picImmediate());
}
