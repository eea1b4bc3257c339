// DesignServerTest.cpp - a client process drives kvdesign, started by D-Bus activation
// on the test's own bus, as the device import wizard does: it opens a new design, reads
// the size of its first window, adds devices by device-database row and saves.
#include "design/shell/tests/DesignInstallation.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/common/Log.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/VbErrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using automation::test::PrivateBus;
using kvtest::errorOf;

namespace {

// Used both to create the object and to ask the bus which process owns it, so the two must stay
// the same string.
const QString kDesign3 = QStringLiteral("KVDesign.design3");

// The tests share one server process, so whatever one of them leaves behind, such as a lock or an
// open design, is met by those that run after it.
class DesignServer : public ::testing::Test {
protected:
    // Google Test runs this once, before the first test of the suite and so before the first
    // CreateObject. The order matters because a process gets its environment when it starts:
    // variables handed over later would not reach a server that is already running.
    static void SetUpTestSuite() {
        ASSERT_TRUE(kvshelltest::configureDesignInstallation());
        PrivateBus::passEnvironmentToActivatedServers();
        PrivateBus::setActivationEnvironment(
            {{QStringLiteral("KVDESIGN_TEST_ANSWERS"), QStringLiteral("1")}});
    }
};

} // namespace

TEST_F(DesignServer, AClientOpensANewDesignAddsDevicesByRowAndSavesIt) {
    Object design3 = CreateObject(kDesign3);
    // Kept for the end of the test, where the same number shows that the server was neither ended
    // nor replaced between the calls.
    const qint64 pid = PrivateBus::ownerPid(kDesign3);
    EXPECT_GT(pid, 0);
    // If the test process owned the name itself, the calls below would not cross a process
    // boundary and the test would prove little.
    EXPECT_NE(pid, QCoreApplication::applicationPid());
    design3.let("CallerName", "Import Wizard");

    Object design = design3.call("OpenNewDesign").value<Object>();
    ASSERT_FALSE(design.isNothing());
    // SheetWindows with an index answers the window itself; without one, below, it answers the
    // collection, whose Item must lead to the same window. Indexes count from 1.
    Object window = design.get("SheetWindows", {1}).value<Object>();
    ASSERT_FALSE(window.isNothing());
    EXPECT_GT(window.get("SheetWidth").toDouble(), 0);
    EXPECT_GT(window.get("SheetHeight").toDouble(), 0);
    Object windows = design.get("SheetWindows").value<Object>();
    EXPECT_EQ(windows.get("Count").toInt(), 1);
    Object again = windows.call("Item", {1}).value<Object>();
    EXPECT_EQ(again.get("Title").toString(), window.get("Title").toString());

    // The arguments are the database row and then the position; the two devices stand 2000 apart.
    Object first = window.call("AddNewDeviceByRowID", {1, 1000, 1000}).value<Object>();
    Object second = window.call("AddNewDeviceByRowID", {2, 3000, 1000}).value<Object>();
    ASSERT_FALSE(first.isNothing());
    ASSERT_FALSE(second.isNothing());
    EXPECT_NE(first.get("ID").toString(), second.get("ID").toString());

    // Locked, the program refuses new devices and the client gets Nothing.
    design3.let("Locked", true);
    EXPECT_TRUE(design3.get("Locked").toBool());
    EXPECT_TRUE(window.call("AddNewDeviceByRowID", {3, 5000, 1000}).value<Object>().isNothing());
    // The lock belongs to the shared server, not to this client's object alone: left on, it would
    // make the later tests get Nothing for their devices.
    design3.let("Locked", false);
    EXPECT_FALSE(design3.get("Locked").toBool());
    // Nothing is read back here. A failing call throws a VbError, which would fail the test.
    design3.call("WaitIcon", {true});
    design3.call("WaitIcon", {false});

    QTemporaryDir folder;
    // The folder is deleted with its contents when the test's scope ends, so the saved design must
    // be looked at before then.
    const QString path = folder.filePath(QStringLiteral("Imported.kds"));
    EXPECT_TRUE(design.call("SaveDesignSheet", {path}).toBool());
    EXPECT_TRUE(QFileInfo(path).isFile());
    // Saving under a path also makes that path the design's file name.
    EXPECT_EQ(design.get("strFileName").toString(), path);
    EXPECT_EQ(PrivateBus::ownerPid(kDesign3), pid) << "one server served it all";
}

TEST_F(DesignServer, BadCallsGetErrorsAndTheServerCarriesOn) {
    Object design3 = CreateObject(kDesign3);
    Object design = design3.call("OpenNewDesign").value<Object>();
    Object window = design.get("SheetWindows", {1}).value<Object>();
    // The numbers are Visual Basic's own run-time errors: 438 for a member the object does not
    // have, 13 for a type mismatch, here text where a row number belongs, and 9 for an index
    // outside the collection.
    EXPECT_EQ(errorOf([&] { design3.call("Vanish"); }), 438);
    EXPECT_EQ(errorOf([&] { window.call("AddNewDeviceByRowID", {"a row", 0, 0}); }), 13);
    EXPECT_EQ(errorOf([&] { design.get("SheetWindows", {99}); }), 9);
    // A plain read after the three errors shows that the window is still there and the server
    // still answers.
    EXPECT_FALSE(window.get("Title").toString().isEmpty());
}

namespace {

// What the device import wizard writes into each new device: on the device itself, in its
// AssetDynamic group and in its user fields, as the wizard's grid gives them.
struct WrittenValue {
    // Compared by its first character, so it must be an empty string for the device itself and not
    // null.
    const char *group; // "" the device, else the field group
    // Null marks a user field. Both loops that use the list test this before they look at the
    // group, so "UData" is never fetched as a group, and the field's number comes from its place
    // in the list.
    const char *member;
    QVariant value;
};

// Depends on nothing but row, so the writing loop and the checking loop can each call it and get
// the same values. The row also serves as a day of the month, February included, so it must stay
// within 1 to 28. Row 2 gives the serial number "SN-2", the price 14.5, the warranty duration 26
// and the purchase date 2 June 1998.
QList<WrittenValue> importedValues(int row) {
    const QString n = QString::number(row);
    // Joins text and does not add: for row 2, text("10") is the string "102".
    const auto text = [&n](const char *prefix) { return QVariant(QLatin1String(prefix) + n); };
    QList<WrittenValue> values = {
        {"AssetDynamic", "SerialNumber", text("SN-")},
        {"", "deviceIdentifier", text("Router ")},
        {"AssetDynamic", "WallJack", text("B2-")},
        {"AssetDynamic", "DatePurchased", QDateTime(QDate(1998, 6, row), QTime(0, 0))},
        {"AssetDynamic", "Price", 12.5 + row},
        {"AssetDynamic", "PlacePurchased", text("Vendor ")},
        {"AssetDynamic", "Applications", text("Routing ")},
        {"AssetDynamic", "OperatingSystem", text("IOS ")},
        {"AssetDynamic", "InternalReqNum", text("REQ-")},
        {"AssetDynamic", "PurchaseOrderNum", text("PO-")},
        {"AssetDynamic", "Firmware", text("v")},
        {"", "BelongsTo", text("Networks ")},
        {"AssetDynamic", "InstallationDate", QDateTime(QDate(1999, 1, row), QTime(0, 0))},
        {"AssetDynamic", "AssetTag", text("AT-")},
        {"AssetDynamic", "CostCenter", text("CC-")},
        {"AssetDynamic", "WarrantyStartDate", QDateTime(QDate(1999, 2, row), QTime(0, 0))},
        {"AssetDynamic", "WarrantyDuration", 24 + row},
        {"AssetDynamic", "Processor", text("MIPS ")},
        {"AssetDynamic", "ProcessorClock", text("10")},
        {"AssetDynamic", "RAMInstalled", text("6")},
        {"AssetDynamic", "DiskType", text("Flash ")},
        {"AssetDynamic", "DiskSize", text("20")},
    };
    // Appended in the order of their numbers, 0 to 9, because the callers count the fields as they
    // meet them instead of reading a number from the entry.
    for (int field = 0; field < 10; ++field)
        values.append({"UData", nullptr, QStringLiteral("user %1 of %2").arg(field).arg(row)});
    return values;
}

// A stored value as the framework reads it back from the file, compared with what was written.
void expectStored(const QVariant &stored, const QVariant &written) {
    // The type written decides the comparison, as the stored value may come back as text. Dates
    // are parsed from ISO text and compared as times, and doubles are compared as numbers so that
    // their spelling does not matter. The rest, whole numbers included, compare as strings: 26
    // matches "26".
    if (written.typeId() == QMetaType::QDateTime)
        EXPECT_EQ(QDateTime::fromString(stored.toString(), Qt::ISODateWithMs), written.toDateTime());
    else if (written.typeId() == QMetaType::Double)
        EXPECT_DOUBLE_EQ(stored.toDouble(), written.toDouble());
    else
        EXPECT_EQ(stored.toString(), written.toString());
}

} // namespace

TEST_F(DesignServer, DeviceDataWrittenThroughTheWalkIsInTheSavedFile) {
    Object design3 = CreateObject(kDesign3);
    Object design = design3.call("OpenNewDesign").value<Object>();
    Object window = design.get("SheetWindows", {1}).value<Object>();
    // Also the highest day used in the dates of importedValues.
    const int devices = 3;
    for (int row = 1; row <= devices; ++row) {
        Object item = window.call("AddNewDeviceByRowID", {row, 1000 * row, 1000}).value<Object>();
        ASSERT_FALSE(item.isNothing());
        // Goes from the item on the sheet to the object it shows and on to the framework's device,
        // which is what the file stores.
        Object device = item.get("objActual").value<Object>().get("KFWDevice").value<Object>();
        ASSERT_FALSE(device.isNothing());
        int field = 0;
        // A value in a group is set on the object that the group's property returned. It reaches
        // the file only if that object is the device's own group and not a copy, which the
        // comparison after saving brings out.
        for (const WrittenValue &v : importedValues(row)) {
            if (!v.member)
                device.let("UData", v.value, {field++});
            else if (*v.group)
                device.get(QLatin1String(v.group)).value<Object>().let(QLatin1String(v.member), v.value);
            else
                device.let(QLatin1String(v.member), v.value);
        }
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Imported.kds"));
    ASSERT_TRUE(design.call("SaveDesignSheet", {path}).toBool());

    // A framework in the test's own process reads the file, so the values compared below come from
    // the disk and not from the server's memory.
    kvf::KVFramework framework;
    kvf::SheetPtr saved = framework.OpenSheetFile(path);
    // Keyed by identifier so that the check does not depend on the order in which the file holds
    // the devices.
    QHash<QString, kvf::DevicePtr> byIdentifier;
    for (kvf::DevicePtr d = saved->DeviceSet().GetFirst(); d; d = saved->DeviceSet().GetNext())
        byIdentifier.insert(d->deviceIdentifier(), d);
    for (int row = 1; row <= devices; ++row) {
        // "Router 1" to "Router 3" are the identifiers importedValues wrote. A device that is
        // missing, or whose identifier was lost, comes back as a null pointer and stops the test
        // here.
        const kvf::DevicePtr d = byIdentifier.value(QStringLiteral("Router %1").arg(row));
        ASSERT_TRUE(d) << "device " << row;
        int field = 0;
        for (const WrittenValue &v : importedValues(row)) {
            // expectStored reports failures at its own lines, so the trace is what tells which row
            // and member went wrong.
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(row)
                             .arg(QLatin1String(v.member ? v.member : "UData"))
                             .toStdString());
            // Any named group is looked up in AssetDynamic, the only one importedValues uses; an
            // entry for another group would need a branch of its own here.
            if (!v.member)
                expectStored(d->UData().value(field++), v.value);
            else if (*v.group)
                expectStored(d->AssetDynamic().value(QLatin1String(v.member)), v.value);
            else
                expectStored(d->Member(QLatin1String(v.member)), v.value);
        }
    }
    saved->CloseSheet(false);
}

namespace {

// The lines of the server's message boxes in the suite's log.
QStringList loggedMessageBoxes() {
    QFile log(kvcomm::KVLogFilePath());
    // A log that cannot be opened counts as one without message boxes, so a caller's count then
    // starts at 0.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList boxes;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("message box: ")))
            boxes.append(line);
    return boxes;
}

} // namespace

TEST_F(DesignServer, AServerStartedByTheBusAnswersItsOwnMessageBoxesAndCarriesOn) {
    Object design3 = CreateObject(kDesign3);
    Object window = design3.call("OpenNewDesign").value<Object>().get("SheetWindows", {1}).value<Object>();
    // The log also holds lines from earlier tests, so only those past this count belong to the
    // calls below: with 2 before and 3 after, mid(2) leaves the one new line.
    const qsizetype before = loggedMessageBoxes().size();

    // No user sits at this server, so a box that waited for an answer would hold up the client's
    // call. The row is one the sample database does not have.
    EXPECT_TRUE(window.call("AddNewDeviceByRowID", {987654, 1000, 1000}).value<Object>().isNothing());
    QStringList boxes = loggedMessageBoxes().mid(before);
    // Stops the test when there is no line, since boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QLatin1String("Error creating device from Database using row <987654>")))
        << boxes[0].toStdString();

    QTemporaryDir folder;
    EXPECT_TRUE(design3.call("OpenDesign", {folder.filePath(QStringLiteral("missing.kds"))})
                    .value<Object>()
                    .isNothing());
    // A folder where a file is expected must give Nothing, just as the missing file does.
    EXPECT_TRUE(design3.call("OpenDesign", {folder.path()}).value<Object>().isNothing());
    EXPECT_FALSE(window.call("AddNewDeviceByRowID", {1, 1000, 1000}).value<Object>().isNothing())
        << "the server carries on";
}

// Every member of Design3, of a design and of a sheet window that a client needs to open,
// build, save and close a design, walked group by group with its arguments, its errors
// and its answers.
TEST_F(DesignServer, EveryMemberAClientNeedsIsServedGroupByGroup) {
    // Declared outside the groups because the design saves into it in one group and is closed in a
    // later one.
    QTemporaryDir folder;
    Object design3 = CreateObject(kDesign3);
    {
        SCOPED_TRACE("Design3");
        design3.let("CallerName", "Member walk");
        design3.call("flood", {40});
        design3.call("flood", {0});
        EXPECT_EQ(errorOf([&] { design3.call("flood", {"half"}); }), 13);
        design3.let("Locked", true);
        EXPECT_TRUE(design3.get("Locked").toBool());
        design3.let("Locked", false);
        EXPECT_FALSE(design3.get("Locked").toBool());
        design3.call("WaitIcon", {true});
        design3.call("WaitIcon", {false});
        design3.call("ResetState");
        EXPECT_FALSE(design3.get("FrameWork").value<Object>().isNothing());
        // 450 is Visual Basic's error for a wrong number of arguments; here the path is left out.
        EXPECT_EQ(errorOf([&] { design3.call("OpenDesign"); }), 450);
    }
    // The server is shared with the tests before: designs they opened may still be open.
    const int open = design3.get("DesignSheets").value<Object>().get("Count").toInt();
    Object design = design3.call("OpenNewDesign").value<Object>();
    ASSERT_FALSE(design.isNothing());
    const QString id = design.get("ID").toString();
    // A new design becomes the active one at once, and its window the active window, which is how
    // the walk gets hold of it.
    EXPECT_EQ(design3.get("ActiveDesignSheet").value<Object>().get("ID").toString(), id);
    Object window = design3.get("ActiveSheetWindow").value<Object>();
    ASSERT_FALSE(window.isNothing());
    EXPECT_FALSE(design3.get("ProtocolFactory").value<Object>().isNothing());
    EXPECT_EQ(design3.get("DesignSheets").value<Object>().get("Count").toInt(), open + 1);
    {
        SCOPED_TRACE("sheet window");
        EXPECT_EQ(window.get("ID").toString(), QStringLiteral("1"));
        EXPECT_FALSE(window.get("Title").toString().isEmpty());
        const double width = window.get("SheetWidth").toDouble(),
                     height = window.get("SheetHeight").toDouble();
        window.let("SheetWidth", width + 1500);
        window.let("SheetHeight", height + 1500);
        // The tolerance of 1 leaves room for rounding between the size set and the size read back.
        EXPECT_NEAR(window.get("SheetWidth").toDouble(), width + 1500, 1);
        EXPECT_NEAR(window.get("SheetHeight").toDouble(), height + 1500, 1);
        Object byRow = window.call("AddNewDeviceByRowID", {1, 1000, 1000}).value<Object>();
        Object byPart = window.call("AddNewDevice", {"CRV", "CRV-H824", 4000, 1000, 150}).value<Object>();
        // The collection brings a sheet window of its own, which is why the design group below
        // counts two.
        Object lab = window.call("AddNewCollection", {"Lab", 4000, 4000}).value<Object>();
        ASSERT_FALSE(byRow.isNothing() || byPart.isNothing() || lab.isNothing());
        // A part the database lacks gives Nothing and not an error. The call also leaves out the
        // fifth argument given above, so that one is optional.
        EXPECT_TRUE(window.call("AddNewDevice", {"CRV", "NO-SUCH-PART", 0, 0}).value<Object>().isNothing());
        // Read from the device instead of being written into the test, because the program chose
        // it.
        const QString identifier = byPart.get("objActual").value<Object>().get("deviceIdentifier").toString();
        EXPECT_TRUE(window.call("IsDeviceOnSheet", {identifier, "", ""}).toBool());
        EXPECT_FALSE(window.call("IsDeviceOnSheet", {"nobody", "", ""}).toBool());
        // Compared by ID, since the two calls may hand out separate Object values for the same
        // device.
        EXPECT_EQ(window.call("GetDeviceOnSheet", {identifier, "", ""}).value<Object>().get("ID").toString(),
                  byPart.get("ID").toString());
        EXPECT_TRUE(window.call("GetDeviceOnSheet", {"nobody", "", ""}).value<Object>().isNothing());
        const QString bitmap = window.call("BmpToFile").toString();
        EXPECT_TRUE(QFileInfo(bitmap).size() > 0) << bitmap.toStdString();
        // The server chose where to write the picture, so the temporary folder does not clear it
        // away.
        QFile::remove(bitmap);
        EXPECT_EQ(errorOf([&] { window.call("AddNewDevice", {"CRV"}); }), 450);
    }
    {
        SCOPED_TRACE("design");
        EXPECT_EQ(design.get("TopSheet").value<Object>().get("ID").toString(), QStringLiteral("1"));
        EXPECT_EQ(design.get("SheetWindows").value<Object>().get("Count").toInt(), 2);
        EXPECT_EQ(design.call("InitWorkorder", {0, -1, "Cabling", "Ann", "first floor"}).toString(),
                  QStringLiteral("Cabling"));
        EXPECT_EQ(design.get("Workorder").toString(), QStringLiteral("Cabling"));
        EXPECT_TRUE(design.get("booWorkorderRunning").toBool());
        // The answer is the name of the workorder already running, unchanged by the empty
        // arguments.
        EXPECT_EQ(design.call("InitWorkorder", {0, 7, "", "", ""}).toString(), QStringLiteral("Cabling"))
            << "a prompt value other than -1, 0 and 1 does nothing";
        design.let("UserFieldTitle", "Cost centre", {3});
        EXPECT_EQ(design.get("UserFieldTitle", {3}).toString(), QStringLiteral("Cost centre"));
        // Unlike an index outside SheetWindows, a title number out of range gives an empty string
        // and no error.
        EXPECT_EQ(design.get("UserFieldTitle", {11}).toString(), QString());
        design.call("Activate");
        design.call("UpdateScreenGrid");
        const QString path = folder.filePath(QStringLiteral("Walked.kds"));
        EXPECT_TRUE(design.call("SaveWithName", {path}).toBool());
        EXPECT_EQ(design.get("strFileName").toString(), path);
        const QString copy = folder.filePath(QStringLiteral("Copy.kds"));
        // Moves the design on to Copy.kds. Without this it would still hold Walked.kds, and
        // opening that path below would give back this same design instead of a second one.
        EXPECT_TRUE(design.call("SaveDesignSheet", {copy}).toBool());
        EXPECT_EQ(design.get("strFileName").toString(), copy);
        EXPECT_EQ(errorOf([&] { design.call("SaveWithName"); }), 450);
        // A design opened from its file saves under its name; opened again, it is the
        // same design.
        Object walked = design3.call("OpenDesign", {path}).value<Object>();
        ASSERT_FALSE(walked.isNothing());
        EXPECT_EQ(walked.get("Workorder").toString(), QStringLiteral("Cabling"));
        // Changes the design so that Save has something to write.
        walked.let("UserFieldTitle", "Room", {4});
        EXPECT_TRUE(walked.call("Save").toBool());
        EXPECT_EQ(design3.call("OpenDesign", {path}).value<Object>().get("ID").toString(),
                  walked.get("ID").toString());
        // The design and the one opened from Walked.kds make two; the repeated OpenDesign added
        // none.
        EXPECT_EQ(design3.get("DesignSheets").value<Object>().get("Count").toInt(), open + 2);
        walked.call("CloseDesignSheet", {false});
    }
    {
        SCOPED_TRACE("closing");
        design.call("CloseDesignSheet", {false});
        // 91 is Visual Basic's error for an object that is not set: the server still runs, but the
        // design behind the client's object has gone, and its window with it.
        EXPECT_EQ(errorOf([&] { design.get("ID"); }), 91);
        EXPECT_EQ(errorOf([&] { window.get("SheetWidth"); }), 91);
        Object second = design3.call("OpenNewDesign").value<Object>();
        const QString secondId = second.get("ID").toString();
        EXPECT_TRUE(second.call("Unload").toBool()) << "an unchanged design closes without a question";
        // Back to the starting count: the walked design, the first design and the second have each
        // been closed.
        EXPECT_EQ(design3.get("DesignSheets").value<Object>().get("Count").toInt(), open);
        Object active = design3.get("ActiveDesignSheet").value<Object>();
        // Designs left open by earlier tests may become active, so the check only rules out the
        // two closed here.
        EXPECT_TRUE(active.isNothing() ||
                    (active.get("ID").toString() != id && active.get("ID").toString() != secondId));
    }
}

// Last here: it ends the server the tests before it shared.
TEST_F(DesignServer, ObjectsOfAServerThatHasGoneGiveError462) {
    Object design3 = CreateObject(kDesign3);
    Object design = design3.call("OpenNewDesign").value<Object>();
    const qint64 pid = PrivateBus::ownerPid(kDesign3);
    // Must hold before the kill: a pid of 0 would send the signal to the test's own process group,
    // and a negative one to other processes.
    ASSERT_GT(pid, 0);
    // SIGKILL cannot be caught, so the server ends without releasing its objects or telling its
    // clients.
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    // The bus drops the name a little after the process dies; calling sooner could race with that.
    ASSERT_TRUE(automation::test::waitUntilNameGone(kDesign3));
    // 462 is Visual Basic's error for a remote server that is unavailable. Both the design and the
    // program object must give it, on a read and on a write, instead of hanging or reaching a
    // newly started server.
    EXPECT_EQ(errorOf([&] { design.get("strFileName"); }), 462);
    EXPECT_EQ(errorOf([&] { design3.let("Locked", false); }), 462);
}
