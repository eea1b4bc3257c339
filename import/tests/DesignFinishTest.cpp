// DesignFinishTest.cpp - Finish Import across processes: kvdesign, started offscreen by
// the test's own bus as the automation server, receives the devices of the wizard's
// window, driven through screens 1 to 4 by its controls' names on text sources with and
// without coordinates; kvdesign ending in the middle of an import; and an import that
// stops after the user closed its progress window.
#include "foundation/AnswerProvider.h"
#include "foundation/ScreenMetrics.h"
#include "import/DeviceTypes.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "import/tests/ImportWindowDriver.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <csignal>

namespace kvimport::test {
namespace {

using automation::Object;
using automation::test::PrivateBus;

const QString kDesign3 = QStringLiteral("KVDesign.design3");
// The stand-in for the design application (tests/standin), which refuses a member on request.
const QString kStandIn = QStringLiteral("KVImportTest.Design3");

// A window of the program by its name, wherever it stands.
QWidget *topLevel(const QString &name) {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

class DesignFinishTest : public ::testing::Test, protected ImportWindowDriver {
protected:
    // One installation for every test: kvdesign, once started, keeps the folders it was
    // started with. Both programs read the sample device database.
    static void SetUpTestSuite() {
        installation = new Installation;
        installation->useSampleDeviceDatabase();
        PrivateBus::passEnvironmentToActivatedServers();
    }
    static void TearDownTestSuite() {
        delete installation;
        installation = nullptr;
    }
    void SetUp() override {
        // The test's own client keeps kvdesign serving after the wizard has let it go.
        design3 = automation::CreateObject(kDesign3);
        kv::setTwipsPerPixel(15, 15);
        // kvimport ends where its window unloads, and nowhere else (its main).
        QApplication::setQuitOnLastWindowClosed(false);
        form = std::make_unique<Import>();
        form->setProgramEnd([this] { ended = true; });
        form->show();
    }
    void TearDown() override {
        form.reset();
        design3.release();
    }

    // Screens 1 to 4 on a text source with these lines, column n mapped to property row
    // rows[n - 1], and the device types of the sample device database's rows 1, 2, 3, ...
    void toScreenFour(const QStringList &lines, const QList<int> &rows) {
        toTextScreenThree(installation->data(QStringLiteral("finish/devices.txt")), lines);
        if (HasFatalFailure())
            return;
        // The drag and drop of each field, as its logic receives it: rows far down the
        // property grid are out of the offscreen window's sight.
        ImportWizard &wizard = form->wizard();
        for (int n = 1; n <= rows.size(); ++n) {
            chooseInList(QStringLiteral("Column_%1").arg(n));
            ASSERT_TRUE(wizard.list2_MouseDown(1));
            wizard.Grid1_DragOver(rowMiddle(rows[n - 1]), rowTop);
            wizard.Grid1_DragDrop();
        }
        form->showState();
        click("NextButton");
        ASSERT_EQ(form->wizard().currentScreen, 4);
        for (int row = 1; row <= lines.size(); ++row)
            ASSERT_TRUE(form->wizard().deviceTypes().ReadDeviceDefinition(row, row));
        form->wizard().view.NextButton.enabled = true; // as a dropped device type enables it
        form->showState();
    }
    // The new design's device of that identifier: its item, surrogate's device and asset.
    struct Placed {
        Object item, device, asset;
    };
    Placed deviceOnSheet(const Object &window, const QString &identifier) {
        Placed p;
        p.item = automation::toObject(window.call("GetDeviceOnSheet", {identifier, "", ""}));
        EXPECT_FALSE(p.item.isNothing()) << identifier.toStdString();
        if (p.item.isNothing())
            return p;
        p.device = automation::toObject(automation::toObject(p.item.get("objActual")).get("KFWDevice"));
        p.asset = automation::toObject(p.device.get("AssetDynamic"));
        return p;
    }
    static inline Installation *installation = nullptr;
    Object design3;
    bool ended = false;
};

TEST_F(DesignFinishTest, DevicesAtTheirScaledCoordinatesWithTheirPropertiesAlsoAfterSaving) {
    // X, Y, Device Identifier, Serial Number, Date Purchased, Purchase Price, Owned By,
    // Warranty Duration, User Field 1, User Field 10. The second date has a two-digit
    // year, as LibreOffice writes a sheet's dates to CSV.
    toScreenFour({"10,30,dev-1,SN-1,2/15/1999,12.50,Ops,24,rack 1,a",
                  "20,15,dev-2,SN-2,03/01/00,99,Lab,36,rack 2,b",
                  "40,60,dev-3,SN-3,4/2/2001,0.5,Ops,12,rack 3,c"},
                 {1, 2, 4, 3, 6, 7, 14, 19, 25, 34});
    const QString workFolder = form->wizard().workFolder().path();
    click("NextButton"); // Finish Import
    EXPECT_TRUE(ended) << installation->prompts().join('\n').toStdString();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(workFolder)) << "no working files left";

    const Object design = automation::toObject(design3.get("ActiveDesignSheet"));
    ASSERT_FALSE(design.isNothing());
    const Object window = automation::toObject(design.get("SheetWindows", {1}));
    const double width = window.get("SheetWidth").toDouble(), height = window.get("SheetHeight").toDouble();
    const struct {
        const char *identifier;
        double x, y;
        const char *serial, *owner, *field1;
        QDateTime bought;
        double price, warranty;
    } expected[] = {
        {"dev-1", 10 / 40.0, 30 / 60.0, "SN-1", "Ops", "rack 1", QDateTime(QDate(1999, 2, 15), QTime(0, 0)),
         12.5, 24},
        {"dev-2", 20 / 40.0, 15 / 60.0, "SN-2", "Lab", "rack 2", QDateTime(QDate(2000, 3, 1), QTime(0, 0)),
         99, 36},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.identifier);
        const Placed p = deviceOnSheet(window, QString::fromLatin1(e.identifier));
        ASSERT_FALSE(p.item.isNothing());
        EXPECT_NEAR(p.item.get("CenterX").toDouble(), e.x * width, 15);
        EXPECT_NEAR(p.item.get("CenterY").toDouble(), e.y * height, 15);
        EXPECT_EQ(p.asset.get("SerialNumber").toString(), e.serial);
        EXPECT_EQ(p.device.get("BelongsTo").toString(), e.owner);
        EXPECT_EQ(p.device.get("UData", {0}).toString(), e.field1);
        EXPECT_EQ(p.asset.get("DatePurchased").toDateTime(), e.bought);
        EXPECT_DOUBLE_EQ(p.asset.get("Price").toDouble(), e.price);
        EXPECT_DOUBLE_EQ(p.asset.get("WarrantyDuration").toDouble(), e.warranty);
    }
    // The largest X and Y land on the sheet's edges, as far as the item fits.
    const Placed last = deviceOnSheet(window, QStringLiteral("dev-3"));
    EXPECT_GT(last.item.get("CenterX").toDouble(), width * 0.75);
    EXPECT_GT(last.item.get("CenterY").toDouble(), height * 0.75);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Imported.kds"));
    ASSERT_TRUE(design.call("SaveDesignSheet", {path}).toBool());
    kvf::KVFramework framework;
    kvf::SheetPtr saved = framework.OpenSheetFile(path);
    int devices = 0;
    for (kvf::DevicePtr d = saved->DeviceSet().GetFirst(); d; d = saved->DeviceSet().GetNext()) {
        ++devices;
        const QString identifier = d->deviceIdentifier();
        SCOPED_TRACE(identifier.toStdString());
        const int n = identifier.mid(4).toInt();
        EXPECT_EQ(d->AssetDynamic().value("SerialNumber").toString(), QStringLiteral("SN-%1").arg(n));
        EXPECT_EQ(d->UData().value(0).toString(), QStringLiteral("rack %1").arg(n));
        EXPECT_EQ(d->UData().value(9).toString(), QString(QChar('a' + n - 1)));
    }
    EXPECT_EQ(devices, 3);
    saved->CloseSheet(false);
}

// A source column mapped to Location, Finish Import: the design shows each value where a
// planner looks for it, as the device's Location (the spreadsheet's column and Find), in
// a report's Location column, and in the saved sheet's field that a file search reads.
TEST_F(DesignFinishTest, AnImportedLocationIsWhereAPlannerLooksForIt) {
    const QString osaka = QString::fromUtf8("\u5927\u962a 3F"), zurich = QString::fromUtf8("Z\u00fcrich");
    toScreenFour({"dev-1," + osaka, "dev-2,", "dev-3," + zurich}, {4, 5});
    click("NextButton"); // Finish Import
    ASSERT_TRUE(ended) << installation->prompts().join('\n').toStdString();
    const Object design = automation::toObject(design3.get("ActiveDesignSheet"));
    ASSERT_FALSE(design.isNothing());
    const Object window = automation::toObject(design.get("SheetWindows", {1}));
    const QString expected[] = {osaka, QString(), zurich};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Placed p = deviceOnSheet(window, QStringLiteral("dev-%1").arg(n));
        ASSERT_FALSE(p.item.isNothing());
        EXPECT_EQ(automation::toObject(p.item.get("objActual")).get("UserLocation").toString(),
                  expected[n - 1]);
    }

    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report.mdb"));
    QFile::remove(installation->install + QStringLiteral("export.mdb"));
    ASSERT_TRUE(QFile::copy(kvtest::exportTemplate(), installation->install + QStringLiteral("export.mdb")));
    ASSERT_TRUE(design.call("CreateReportExport", {report}).toBool());
    {
        dao::Statement rows(dao::openConnection(report, true),
                            QStringLiteral("SELECT Location FROM chassisObjects ORDER BY deviceIdentifier"));
        QStringList locations;
        while (rows.step())
            locations.append(rows.text(0).trimmed());
        EXPECT_EQ(locations, QStringList({osaka, QString(), zurich}));
    }

    const QString path = folder.filePath(QStringLiteral("Imported.kds"));
    ASSERT_TRUE(design.call("SaveDesignSheet", {path}).toBool());
    dao::Statement stored(dao::openConnection(path, true),
                          QStringLiteral("SELECT WallJack FROM chassisObjects WHERE LabelTop = 'dev-1'"));
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.text(0), osaka);
}

TEST_F(DesignFinishTest, WithoutCoordinatesTheDevicesGoInRowsOf510By610) {
    toScreenFour({"dev-1", "dev-2", "dev-3"}, {4});
    click("NextButton");
    EXPECT_TRUE(ended);
    const Object design = automation::toObject(design3.get("ActiveDesignSheet"));
    const Object window = automation::toObject(design.get("SheetWindows", {1}));
    const int perRow = std::max(1, window.get("SheetWidth").toInt() / 510);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Placed p = deviceOnSheet(window, QStringLiteral("dev-%1").arg(n));
        ASSERT_FALSE(p.item.isNothing());
        const int row = n / perRow, column = n - row * perRow;
        // An item is kept inside the sheet, so the first column's centre moves right.
        EXPECT_NEAR(p.item.get("CenterX").toDouble(),
                    std::max(510.0 * column, p.item.get("Width").toDouble() / 2), 15);
    }
}

TEST_F(DesignFinishTest, KvdesignEndingInTheMiddleLeavesTheWizardOnScreenFourWithItsData) {
    toScreenFour({"dev-1", "dev-2", "dev-3"}, {4});
    const qint64 pid = PrivateBus::ownerPid(kDesign3);
    ASSERT_GT(pid, 0);
    // Window events run before each row: at the second row kvdesign is killed.
    int rowsStarted = 0;
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, [&] {
        if (form->wizard().currentScreen == 5 && ++rowsStarted == 2)
            ::kill(pid_t(pid), SIGKILL);
    });
    killer.start(0);
    click("NextButton");
    killer.stop();
    EXPECT_FALSE(ended);
    EXPECT_EQ(form->wizard().currentScreen, 4);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(control<QAbstractButton>("NextButton")->isEnabled());
    EXPECT_EQ(installation->prompts().last().toStdString(),
              "The design application ended before all the devices were created. 1 of 3 devices were "
              "created. The devices already created are gone with its new design. The import is kept: "
              "choose Finish Import again.");
    EXPECT_EQ(form->wizard().deviceGrid().grid().text(3, 0), "*") << "the device types are kept";
    design3 = Object(); // its server has gone
    EXPECT_TRUE(automation::test::waitUntilNameGone(kDesign3));
}

// Finish Import stopped part way after the user closed the progress window, the wizard's
// own window being hidden: kvimport goes on, shows the wizard again and, on the screen,
// the box that says how far the import got. Run in the application's event loop, as
// kvimport runs, with the box shown as the user sees it.
TEST_F(DesignFinishTest, AStopAfterTheProgressWindowIsClosedShowsHowFarTheImportGot) {
    enum Stop { DesignClosed, KvdesignGone, CallRefused };
    const struct {
        const char *what;
        Stop stop;
        const char *message; // %1 devices made when the import stopped
    } cases[] = {{"the design closed", DesignClosed,
                  "The new design was closed before all the devices were created in it. %1 of 6 devices "
                  "were created. The devices already created were closed with it. The import is kept: "
                  "choose Finish Import again."},
                 {"kvdesign gone", KvdesignGone,
                  "The design application ended before all the devices were created. %1 of 6 devices "
                  "were created. The devices already created are gone with its new design. The import "
                  "is kept: choose Finish Import again."},
                 {"a call refused", CallRefused,
                  "The design application refused a device (Invalid property value). %1 of 6 devices "
                  "were created. The devices already created stay in its new design. The import is "
                  "kept: correct the problem and choose Finish Import again."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Object standIn;
        if (c.stop == CallRefused) {
            standIn = automation::CreateObject(kStandIn);
            form->wizard().designClass = kStandIn;
        }
        const QStringList lines = {"dev-1", "dev-2", "dev-3", "dev-4", "dev-5", "dev-6"};
        toScreenFour(lines, {4});
        ASSERT_FALSE(HasFatalFailure());
        const qint64 kvdesign = PrivateBus::ownerPid(kDesign3);
        ASSERT_GT(kvdesign, 0);
        // The devices in the design so far, as the design application holds them.
        const auto devicesMade = [&] {
            if (c.stop == CallRefused)
                return int(standIn.get("Log").toString().split('\n').filter(" from row ").size());
            const Object design = automation::toObject(design3.get("ActiveDesignSheet"));
            const Object window = automation::toObject(design.get("SheetWindows", {1}));
            int made = 0;
            while (made < lines.size() && window.call("IsDeviceOnSheet", {lines[made], "", ""}).toBool())
                ++made;
            return made;
        };

        // The user, while the devices are made: the progress window closed, then the stop
        // once a device is in. Window events run before each row.
        bool progressClosed = false;
        int createdAtStop = -1;
        const QTemporaryDir saved;
        const auto stopImport = [&] {
            if (form->wizard().currentScreen != 5 || createdAtStop >= 0)
                return;
            if (!progressClosed) {
                QWidget *progress = topLevel(QStringLiteral("ImportProgressWindow"));
                if (progress && progress->isVisible())
                    progressClosed = progress->close();
                return;
            }
            const int made = devicesMade();
            if (made == 0)
                return;
            createdAtStop = made;
            switch (c.stop) {
            case DesignClosed: {
                // Saved first, so that it closes without asking.
                const Object design = automation::toObject(design3.get("ActiveDesignSheet"));
                ASSERT_TRUE(
                    design.call("SaveDesignSheet", {saved.filePath(QStringLiteral("Stopped.kds"))}).toBool());
                design.call("CloseDesignSheet", {false});
                break;
            }
            case KvdesignGone:
                ::kill(pid_t(kvdesign), SIGKILL);
                break;
            case CallRefused:
                standIn.let("RefusedMember", "deviceIdentifier"); // the next device is made, then refused
                ++createdAtStop;
                break;
            }
        };
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            try {
                stopImport();
            } catch (const vb::VbError &e) { // not to be taken for the import's own failure
                ADD_FAILURE() << e.description().toStdString();
                createdAtStop = 0;
            }
        });
        user.start(0);
        // The box as the user sees it: read and answered with OK once it is up.
        QStringList boxes;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(topLevel(QStringLiteral("MsgBox")));
            if (!box || !box->isVisible())
                return;
            boxes << box->text();
            box->findChild<QAbstractButton *>(QStringLiteral("MsgBoxButton1"))->click();
        });
        reader.start(0);
        bool ranOn = false;
        {
            const kv::ScopedAnswerProvider onScreen(nullptr);
            QTimer::singleShot(0, [&] {
                click("NextButton"); // Finish Import
                QTimer::singleShot(0, [&] {
                    ranOn = true;
                    QCoreApplication::exit(0);
                });
            });
            QApplication::exec();
        }
        user.stop();
        reader.stop();

        EXPECT_TRUE(progressClosed);
        EXPECT_TRUE(ranOn) << "kvimport ended with the import";
        EXPECT_FALSE(ended);
        EXPECT_EQ(form->wizard().currentScreen, 4);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        EXPECT_EQ(boxes.value(0).toStdString(),
                  QString::fromLatin1(c.message).arg(createdAtStop).toStdString());
        if (c.stop == KvdesignGone) {
            design3 = Object(); // its server has gone
            EXPECT_TRUE(automation::test::waitUntilNameGone(kDesign3));
        }
    }
}

} // namespace
} // namespace kvimport::test
