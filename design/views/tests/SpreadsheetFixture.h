// SpreadsheetFixture.h - what the spreadsheet tests share: an open design whose top sheet
// holds devices, a combined device, a collection, a free text, a free picture and an
// offpage connector between them, joined by media (one on a T-connector port), and the
// spreadsheet form over that sheet window with a timer the test fires and a hook into
// the pending events that a port load lets run.
#pragma once

#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/tests/MediaFixture.h"
#include "design/views/PortRowKey.h"
#include "design/views/frmGrid.h"
#include "platform/controls/Grid.h"
#include "platform/controls/Image.h"
#include "platform/framework/KFWCollection.h"
#include "testing/FakeTimer.h"

#include <QPointer>
#include <QTabBar>

namespace kvsheettest {

using kvf::DevicePtr;
using kvf::PortPtr;

// A free text or free picture, which the higher layers make; the spreadsheet only
// passes them by.
class StandInFreeItem : public ItemActual {
public:
    StandInFreeItem(sotType kind, controls::Image *image) : m_kind(kind), m_image(image) {}
    sotType kind() const override { return m_kind; }
    QString className() const override { return QStringLiteral("StandInFreeItem"); }
    controls::Control *Control() const override { return m_image; }
    void Save() override {}
    void setBooInitComplete(bool) override {}
    void setZoomFactor(vb::Single) override {}

private:
    sotType m_kind;
    controls::Image *m_image;
};

class SpreadsheetTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        model.newFreeText = [this](cScreenObject &, controls::PictureBox &) {
            return std::make_shared<StandInFreeItem>(sotText, form->NewImage());
        };
        model.newFreePicture = [this](cScreenObject &, controls::PictureBox &) {
            return std::make_shared<StandInFreeItem>(sotPicture, form->NewImage());
        };
        GridFormServices services;
        services.newTimer = [this] {
            auto timer = std::make_unique<kvtest::FakeTimer>(&timerStarts);
            firstTimer = timer.get();
            return timer;
        };
        services.letEventsRun = [this] {
            ++eventRuns;
            if (duringEvents)
                duringEvents();
        };
        // A real drag would wait for the mouse.
        services.beginColumnDrag = [this](controls::Grid &g, const QPixmap &icon) {
            if (onColumnDrag)
                onColumnDrag(g, icon);
        };
        grid = new frmGrid(sheets, std::move(services));
        grid->setAttribute(Qt::WA_DontShowOnScreen);
        grid->resize(900, 600);
        grid->show();
    }
    void TearDown() override {
        duringEvents = nullptr;
        onColumnDrag = nullptr;
        delete grid.data();
        MediaTest::TearDown();
        // The designs close before the fixture goes; their items' makers with them.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        model.newFreeText = nullptr;
        model.newFreePicture = nullptr;
    }

    // Switches the form to the top sheet, as the view switch does.
    void showSpreadsheet(cSheetWindow &window) {
        grid->setSheetWindow(&window);
        grid->populateDetails();
    }
    // populateDetails, then the port load from the timer.
    void fillAll(cSheetWindow &window) {
        showSpreadsheet(window);
        firstTimer->fire();
    }

    // The sheet: positions 1 hub A, 2 a free text, 3 hub B, 4 the collection "Lab", 5 the
    // combined device of two hubs, 6 a free picture, 7 the hub without identifier, 8 an
    // offpage connector. Media: hub A port 1 to hub B port 1; hub B port 2 on a T
    // connector to hub A port 3 and to the hub without identifier.
    void buildSheet() {
        hubA = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
        top->NewLabel();
        hubB = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
        lab = addCollectionWindow(*top, QStringLiteral("Lab"), 1000, 6000);
        cSurrogateAggie *combined = top->CreateAggregate(true);
        combined->objScreenObject->Center(9000, 3000);
        aggie = combined->KFWDevice();
        member1 = design->KFWDevices->CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-H812"));
        member2 = design->KFWDevices->CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-H812"));
        aggie->AddObject(member1);
        aggie->AddObject(member2);
        combined->setPrimaryDevice(member1);
        combined->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("pair"));
        top->NewPicture();
        blank = deviceOn(*top, "CRV-H812", QString(), 6000, 4500);

        local = design->Connect(chassisPort(hubA, 0), chassisPort(hubB, 0), 2, 0);
        chassisPort(hubB, 1)->setHasTConnector(true);
        tFirst = design->Connect(chassisPort(hubB, 1), chassisPort(hubA, 2), 2, 0);
        tSecond = design->Connect(chassisPort(hubB, 1), chassisPort(blank, 0), 2, 0);
        ASSERT_TRUE(local && tFirst && tSecond);
        // Made after the media, which tidy away offpage connectors that lead nowhere.
        top->NewScreenDevice(nullptr, sotOffpage);
        ASSERT_EQ(top->ScreenObjects.Count(), 8);
    }

    int portCount(cScreenObject *item) const { return deviceOf(item)->GetCountOfEveryPort(); }
    // The ports' rows a fully loaded port grid holds for the fixture.
    int fixturePortRows() const {
        return portCount(hubA) + portCount(hubB) + member1->GetCountOfEveryPort() +
               member2->GetCountOfEveryPort() + portCount(blank) + 1; // the T connector's second row
    }

    controls::GridModel &gridModel(int g) const { return grid->Grid1[size_t(g)]->gridModel(); }
    // The first data row whose column holds text; -1 when none does.
    int rowWith(int g, int column, const QString &text) const {
        const controls::GridModel &m = gridModel(g);
        for (int r = 1; r < m.rows(); ++r)
            if (m.text(r, column) == text)
                return r;
        return -1;
    }
    void chooseTab(int index) { grid->TabStrip1->setCurrentIndex(index); }

    QPointer<frmGrid> grid;
    kvtest::FakeTimer *firstTimer = nullptr;
    int timerStarts = 0;
    int eventRuns = 0;
    std::function<void()> duringEvents;
    std::function<void(controls::Grid &, const QPixmap &)> onColumnDrag;

    cScreenObject *hubA = nullptr, *hubB = nullptr, *blank = nullptr;
    std::shared_ptr<cSheetWindow> lab;
    kvf::AggregatePtr aggie;
    DevicePtr member1, member2;
    std::shared_ptr<cMetaMedia> local, tFirst, tSecond;
};

} // namespace kvsheettest
