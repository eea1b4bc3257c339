// ExtendedMediaTest.cpp - common parents of items on nested windows, offpage connectors
// and the length texts typed in the spreadsheet view.
#include "design/sheet/ExtendedMedia.h"
#include "design/model/cOffpage.h"
#include "design/sheet/frmChild.h"
#include "design/sheet/tests/FakeRoutes.h"
#include "design/sheet/tests/MediaFixture.h"
#include "platform/controls/Image.h"

namespace kvsheettest {
namespace {

class ExtendedMediaTest : public MediaTest {
protected:
    // A collection window below the top sheet.
    std::shared_ptr<cSheetWindow> collectionWindow() {
        // The new window is linked both ways by hand: it knows its parent, and the parent lists it
        // under its ID. The search for a common parent and the connectors between windows build on
        // these links.
        std::shared_ptr<cSheetWindow> w = design->NewWindow(0);
        w->setParentWindow(top.get());
        top->CollectionWindows.Add(w, w->ID());
        return w;
    }
    // Gives null for an item that is not an offpage connector, so a test must be sure of the type
    // before using the result.
    static const cOffpage *offpageOf(const cScreenObject &item) {
        return dynamic_cast<const cOffpage *>(item.objActualPtr().get());
    }
};

TEST_F(ExtendedMediaTest, TheSeventhOffpageConnectorStartsTheSecondColumn) {
    // Sizes are in twips, 15 to a pixel: 400 pixels are 6000 twips. Rows lie 64 pixels apart
    // starting at 64, so six fit, the last at 384. The seventh connector goes back to 64, one
    // column of 48 pixels further right, at 32 + 48 = 80.
    top->setSheetHeight(400 * 15);
    for (int i = 0; i < 6; ++i)
        top->NewScreenDevice(nullptr, sotOffpage); // connectors that lead nowhere yet
    std::shared_ptr<cSheetWindow> inner = collectionWindow();
    cScreenObject *connector = ExtendedMedia::FindOrCreateOffpage(*top, *inner);
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->intType(), sotOffpage);
    EXPECT_EQ(offpageOf(*connector)->AssociatedSheet, inner.get());
    EXPECT_DOUBLE_EQ(connector->CenterX(), 80 * 15);
    EXPECT_DOUBLE_EQ(connector->CenterY(), 64 * 15);
    EXPECT_TRUE(connector->Visible());
    const kvf::ForeignObjectPtr record = offpageOf(*connector)->KFWDevice();
    // The record names both ends by key: the window the connector lies on and the window it leads
    // to. The search for an existing record finds it again by this pair.
    EXPECT_EQ(record->GetProperty(QStringLiteral("CollectionKey")), top->ID());
    EXPECT_EQ(record->GetProperty(QStringLiteral("AssociatedSheetKey")), inner->ID());
    EXPECT_EQ(top->find_oldOffpage(*top, *inner), record);
    // Asked again, the same connector.
    EXPECT_EQ(ExtendedMedia::FindOrCreateOffpage(*top, *inner), connector);
}

TEST_F(ExtendedMediaTest, PlacementDownTheLeftEdge) {
    // With 13 connectors there, two columns of six are full and one stands in the third. The new
    // one therefore takes its second row: x = 32 + 2 * 48 = 128 and y = 2 * 64 = 128. Sheets too
    // low for a row must still end the count and stay in the first column.
    const struct {
        int sheetPixels;
        int before;  // connectors already there
        double x, y; // y < 0: not checked
    } cases[] = {
        {400, 0, 32, 64},    // first column, first row
        {400, 5, 32, 384},   // the sixth row still fits in 400 pixels
        {400, 13, 128, 128}, // third column
        {50, 3, 32, -1},     // a sheet lower than one row keeps one column (and ends)
        {6, 2, 32, -1},      // a sheet of 100 twips or less: no rows counted at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheetPixels << " " << c.before);
        // Each case has a window of its own, so the connectors counted there are just those the
        // case adds.
        std::shared_ptr<cSheetWindow> from = collectionWindow();
        from->setSheetHeight(float(c.sheetPixels * 15));
        for (int i = 0; i < c.before; ++i)
            from->NewScreenDevice(nullptr, sotOffpage);
        cScreenObject *connector = ExtendedMedia::FindOrCreateOffpage(*from, *top);
        EXPECT_DOUBLE_EQ(connector->CenterX(), c.x * 15);
        if (c.y >= 0) {
            EXPECT_DOUBLE_EQ(connector->CenterY(), c.y * 15);
        }
    }
}

TEST_F(ExtendedMediaTest, AStoredOffpageRecordIsBoundAgain) {
    std::shared_ptr<cSheetWindow> inner = collectionWindow();
    // The record is made before any item on screen exists, as in a sheet that was saved earlier.
    // The connector must then take over this record, with its place and label, and not make a
    // second one.
    const kvf::ForeignObjectPtr stored = top->find_kfwOffpage(*top, *inner);
    stored->SetProperty(QStringLiteral("ScreenLeft"), QStringLiteral("3000"));
    stored->SetProperty(QStringLiteral("ScreenTop"), QStringLiteral("1500"));
    stored->SetProperty(QStringLiteral("LabelString"), QStringLiteral("0:<1>[Arial; S=8]"));
    cScreenObject *connector = ExtendedMedia::FindOrCreateOffpage(*top, *inner);
    EXPECT_EQ(offpageOf(*connector)->KFWDevice(), stored);
    EXPECT_EQ(connector->Left(), 3000);
    EXPECT_EQ(connector->Top(), 1500);
    EXPECT_TRUE(labels.serialized.contains(connector->ID + QStringLiteral(": 0:<1>[Arial; S=8]")));
}

TEST_F(ExtendedMediaTest, CommonParents) {
    std::shared_ptr<cSheetWindow> inner = collectionWindow();
    cScreenObject *onTop = device(2000, 2000);
    cScreenObject *onTop2 = device(4000, 2000);
    cScreenObject *below = addDevice(*inner, "CRV-H824", 2000, 2000);
    EXPECT_EQ(ExtendedMedia::shtCommonParent(*onTop, *onTop2), top.get());
    EXPECT_EQ(ExtendedMedia::shtCommonParent(*onTop, *below), top.get());
    // The window below got a connector towards the top sheet; the top sheet none.
    int connectors = 0;
    for (const auto &item : inner->ScreenObjects)
        if (item->intType() == sotOffpage)
            ++connectors;
    EXPECT_EQ(connectors, 1);
    for (const auto &item : top->ScreenObjects)
        EXPECT_NE(item->intType(), sotOffpage);

    std::shared_ptr<cDesignSheet> other = newDesign();
    cScreenObject *elsewhere = addDevice(*other->TopSheet(), "CRV-H824", 2000, 2000);
    // Items of different designs can have no common parent, so null is returned and the log says
    // why.
    EXPECT_EQ(ExtendedMedia::shtCommonParent(*onTop, *elsewhere), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("Called shtCommonParent for two objects in different design sheets.")));
}

// A new connection takes away the connectors that no media leads to any more, and only
// those: the one its own media leads to on the window below stays.
TEST_F(ExtendedMediaTest, AConnectionTakesAwayConnectorsThatLeadNowhere) {
    std::shared_ptr<cSheetWindow> inner = addCollectionWindow(*top, QStringLiteral("Closet"), 6000, 2000);
    cScreenObject *onTop = device(2000, 2000);
    cScreenObject *below = addDevice(*inner, "CRV-H824", 2000, 2000);
    // The shared pointer keeps the stray connector alive after its removal from the sheet. Its
    // address can then not be given to a new item, which makes the pointer comparison below
    // reliable.
    const std::shared_ptr<cScreenObject> stray = inner->NewScreenDevice(nullptr, sotOffpage);
    const auto connectorsOf = [](const cSheetWindow &window) {
        QList<cScreenObject *> found;
        for (const auto &item : window.ScreenObjects)
            if (item->intType() == sotOffpage)
                found.append(item.get());
        return found;
    };
    const auto greyPort = [](cScreenObject *item) {
        const kvf::DevicePtr d = deviceOf(item);
        // AddGreyPort() gives the port's place among the grey ports, and AnyPort() counts these
        // after the ordinary ones, hence the sum.
        return d->AnyPort(d->AddGreyPort(true) + d->GetAllPortCount());
    };
    // The first round has to remove the stray connector and create a new one. In the second, that
    // one already has media and must be used again, leaving one connector for two segments.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(design->Connect(greyPort(onTop), greyPort(below), 2, 0));
        const QList<cScreenObject *> connectors = connectorsOf(*inner);
        ASSERT_EQ(connectors.size(), 1);
        EXPECT_NE(connectors[0], stray.get());
        EXPECT_TRUE(connectorsOf(*top).isEmpty());
        for (cMediaSegment *segment : inner->mediaSegments())
            EXPECT_EQ(segment->ObjTerminus2(), connectors[0]);
    }
    EXPECT_EQ(inner->mediaSegments().size(), 2);
}

// Shown as wired, a media to a connector is drawn to the domain it leaves through; the
// connector is still its end and stays.
TEST_F(ExtendedMediaTest, AConnectorAWiredMediaLeadsToStays) {
    std::shared_ptr<cSheetWindow> inner = addCollectionWindow(*top, QStringLiteral("Closet"), 6000, 2000);
    cScreenObject *onTop = device(2000, 2000);
    cScreenObject *below = addDevice(*inner, "CRV-H824", 2000, 2000);
    const auto greyPort = [](cScreenObject *item) {
        const kvf::DevicePtr d = deviceOf(item);
        return d->AnyPort(d->AddGreyPort(true) + d->GetAllPortCount());
    };
    ASSERT_TRUE(design->Connect(greyPort(onTop), greyPort(below), 2, 0));
    ASSERT_EQ(inner->mediaSegments().size(), 1);
    cMediaSegment *segment = inner->mediaSegments().front();
    cScreenObject *connector = segment->ObjTerminus2();
    ASSERT_NE(connector, nullptr);
    ASSERT_EQ(connector->intType(), sotOffpage);
    // The ID is copied now because the connector could be destroyed if the clean-up took it away;
    // looking it up by ID is then still valid.
    const QString connectorId = connector->ID;

    frmChild &innerForm = *inner->DesignForm();
    controls::Image *mark = innerForm.WirePoint->Load(1);
    mark->Move(6000, 6000);
    OffpageRoutes routes(mark);
    innerForm.wiringRoutes = &routes;
    inner->setBooShowAsWired(true);
    // The two ends now differ: Terminus2() is the control the line is drawn to, while
    // ObjTerminus2() remains the connector. The clean-up must go by the second, or it would see a
    // connector without media.
    ASSERT_EQ(segment->Terminus2(), mark);
    design->clear_offpage_icons();
    EXPECT_TRUE(inner->ScreenObjects.Contains(connectorId));
    EXPECT_EQ(segment->ObjTerminus2(), connector);
    // The wired view is switched off before the routes are detached, and both happen while routes
    // still exists: it is a local object, and the form must not keep its address.
    inner->setBooShowAsWired(false);
    innerForm.wiringRoutes = nullptr;
}

TEST_F(ExtendedMediaTest, TypedLengths) {
    // Units are known by their full names in any letter case: 1 for feet, 2 for kilometers, 3 for
    // miles. All else gives 0, the value for meters, so "12 ft" keeps its 12 but has units 0. A
    // negative number, one too large for a double such as 1e999, or no number at all gives length
    // 0.
    const struct {
        const char *text;
        int units;
        double length;
    } cases[] = {
        {"2 kilometers", 2, 2}, {"12 ft", 0, 12},  {"3.5 Meters", 0, 3.5},
        {"10 feet", 1, 10},     {"7 MILES", 3, 7}, {"1e999 meters", 0, 0},
        {"-5 m", 0, 0},         {"", 0, 0},        {"abc", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtendedMedia::ScaleUnitsFromText(QLatin1String(c.text)), c.units);
        EXPECT_EQ(ExtendedMedia::ParseLength(QLatin1String(c.text)), c.length);
    }
}

} // namespace
} // namespace kvsheettest
