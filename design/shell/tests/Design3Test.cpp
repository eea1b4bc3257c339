// Design3Test.cpp - Design3 and the objects below it in this process: the same object
// for the same design or window while held, error 91 once a design has closed, the lock
// freed by any release, and the closing question only after the last client of a
// program the bus started.
#include "design/shell/tests/ShellFixture.h"

#include "design/canvas/tests/Version2Tables.h"
#include "design/model/ItemLabel.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/AutomationServices.h"
#include "design/shell/Design3.h"
#include "design/shell/MenuForms.h"
#include "foundation/RegistrySettings.h"
#include "foundation/modResource.h"
#include "platform/controls/Label.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"
#include "testing/VbErrors.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using namespace kvshelltest;
using automation::DispatchPtr;
using automation::kindCall;
using automation::kindGet;
using automation::kindLet;

namespace {

// Each client here is a Design3 object in the test's own process, and its members are called by
// name through invoke with a get, let or call kind, as a late-bound caller would. The results are
// then compared with the program's own model, reached through program and form().
class Design3Test : public ShellTest {
protected:
    // The start-up work orders are switched off before the main window is shown, so the setting is
    // already in place when the show runs.
    Design3Test() {
        kv::settings().startupWorkorders = false;
        form().show();
    }
    // Every client is built on the same designAutomation, so two clients share the lock, the
    // client count and the objects handed out.
    std::shared_ptr<Design3> newClient() { return std::make_shared<Design3>(program->designAutomation); }
    // A QVariant that holds no DispatchPtr converts to an empty one, so a member that returned no
    // object can be checked simply by testing the pointer.
    static DispatchPtr object(const QVariant &v) { return v.value<DispatchPtr>(); }
};

} // namespace

TEST_F(Design3Test, ObjectsAreHandedOutOncePerDesignAndGoStaleWhenItCloses) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    ASSERT_TRUE(design);
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    ASSERT_TRUE(window);
    // The different spelling shows that member names are matched without regard to case. The
    // comparison is of object identity: a second wrapper for the same window would fail it.
    EXPECT_EQ(object(design->invoke(QStringLiteral("sheetwindows"), kindGet, {1})), window);
    EXPECT_EQ(object(client->invoke(QStringLiteral("ActiveDesignSheet"), kindGet, {})), design);

    // The design is closed through the model while the client still holds both wrappers. They stay
    // alive as objects, but what they stood for is gone.
    program->sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    // A call on a held wrapper has to end in error 91 rather than reach into the closed design.
    // The window is checked as well as the design, because it goes stale with its owner.
    EXPECT_EQ(kvtest::errorOf([&] { window->invoke(QStringLiteral("SheetWidth"), kindGet, {}); }), 91);
    EXPECT_EQ(kvtest::errorOf([&] { design->invoke(QStringLiteral("strFileName"), kindGet, {}); }), 91);
    // With no design left, asking the client for the active window is no error; it gives an empty
    // object.
    EXPECT_FALSE(object(client->invoke(QStringLiteral("ActiveSheetWindow"), kindGet, {})));
}

TEST_F(Design3Test, ASaveByAClientLeavesTheProgramInItsBaseState) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    ASSERT_TRUE(design);
    program->model.states.SetState(ST_META_SELECT); // the select tool, as the program starts
    // The base state is read back after SetState instead of being assumed equal to the constant
    // passed in.
    const int base = program->model.states.st_state;
    // Without this check the last comparison would prove nothing: if the base were already the
    // saving state, a save that never restored it would still compare equal.
    ASSERT_NE(base, ST_SavingFile);
    const QString path = run.path(QStringLiteral("by-client.kds"));
    EXPECT_TRUE(design->invoke(QStringLiteral("SaveDesignSheet"), kindCall, {path}).toBool());
    EXPECT_EQ(program->model.states.st_state, base);
}

TEST_F(Design3Test, AnyReleaseUnlocksAndOnlyTheLastAsksWhetherToEnd) {
    // The closing question is only for a program that automation started, so the flag is set
    // before any client ends.
    program->automationStart = true;
    auto first = newClient();
    auto second = newClient();
    // Creating a client is enough to count it; no member has to be called first.
    EXPECT_EQ(program->clients->intClientCount(), 2);
    first->invoke(QStringLiteral("Locked"), kindLet, {true});
    // The lock belongs to the program and not to the client that set it: the first client sets it
    // and the second reads it as true.
    EXPECT_TRUE(second->invoke(QStringLiteral("Locked"), kindGet, {}).toBool());

    // Class_Terminate is called directly, so the moment a client leaves is fixed by the test and
    // not by when the shared pointer is released.
    first->Class_Terminate();
    // Queued work is delivered before the checks. Otherwise a question posted for later would go
    // unnoticed, and the empty list of questions below would prove nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form().GetLocked());
    // One of the two clients is still connected, so its count of 1 keeps the question from being
    // asked.
    EXPECT_TRUE(answers.asked().isEmpty());

    // The answer has to be queued before the last client leaves, because the question comes up
    // during the calls that follow and nobody is there to click.
    answers.then(kv::UserAnswer::click(1)); // No: the program stays
    second->Class_Terminate();
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.asked().size(), 1);
    // The expected prompt is built from the same resources as the program's, with text 2262
    // inserted into text 2263, so the check does not depend on the wording.
    EXPECT_EQ(answers.last().prompt, kv::GetResString(2263, {kv::GetResString(2262)}));
    EXPECT_EQ(program->clients->intClientCount(), 0);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(),
              kv::GetResString(2265, {kv::GetResString(2262)}));
}

// A client may come and go while the start-up still asks its first question, before the
// main window shows; once gone it no longer holds the program open.
TEST_F(Design3Test, AClientGoneBeforeTheMainWindowShowsIsNoLongerCounted) {
    // The fixture has already shown the main window, so it is hidden again to recreate the moment
    // before start-up finishes. The client then arrives and leaves entirely within that time.
    form().hide();
    auto client = newClient();
    client->Class_Terminate();
    form().show();
    // The count is read after the window is shown, so a departure that took effect only while the
    // window was visible would leave it at 1 here.
    EXPECT_EQ(program->clients->intClientCount(), 0);
    // A true result lets the close go on. A client still counted would make it false, and no
    // question may be asked on the way.
    EXPECT_TRUE(form().MDIForm_QueryUnload()) << "the close is refused for a client that has gone";
    EXPECT_TRUE(answers.asked().isEmpty());
}

// What the device import wizard writes shows in the item's labels at once.
TEST_F(Design3Test, AnIdentifierWrittenThroughTheFrameworkDeviceShowsInTheItemsLabels) {
    // The label setting is put in place before the device is added, so that the new item's labels
    // are made from the built-in label text.
    kv::settings().defaultDeviceLabel = kv::BuiltInDeviceLabelString(); // as the program reads it
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    const DispatchPtr item =
        object(window->invoke(QStringLiteral("AddNewDeviceByRowID"), kindCall, {1, 2000, 1500}));
    ASSERT_TRUE(item);
    const DispatchPtr actual = object(item->invoke(QStringLiteral("objActual"), kindGet, {}));
    const DispatchPtr device = object(actual->invoke(QStringLiteral("KFWDevice"), kindGet, {}));
    ASSERT_TRUE(device);
    // The captions are taken from the model's own screen object and not through the client's
    // wrapper, so the check covers what the drawing holds. The reference is good only while the
    // design stays open.
    cScreenObject &shown = *program->sheets.DesignSheets.Item(1)->TopSheet()->ScreenObjects.Item(1);
    // The lambda reads the labels anew on each call, so the same expression serves before and
    // after the write. Labels whose control is not a controls::Label are skipped, and the rest are
    // joined so that one contains call searches them all.
    const auto captions = [&] {
        QStringList texts;
        for (const std::shared_ptr<ItemLabel> &label : shown.Labels)
            if (const auto *control = dynamic_cast<const controls::Label *>(label->Control()))
                texts << control->Caption();
        return texts.join(u'|');
    };
    // The text must be absent beforehand, or finding it after the write would not show that the
    // write caused it.
    ASSERT_FALSE(captions().contains(QStringLiteral("Router A")));
    device->invoke(QStringLiteral("deviceIdentifier"), kindLet, {"Router A"});
    EXPECT_TRUE(captions().contains(QStringLiteral("Router A"))) << captions().toStdString();
}

TEST_F(Design3Test, AClientWalksFromAnItemToItsFrameworkDeviceAndWritesIt) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    const DispatchPtr item =
        object(window->invoke(QStringLiteral("AddNewDeviceByRowID"), kindCall, {1, 2000, 1500}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->invoke(QStringLiteral("intType"), kindGet, {}).toInt(), 1);
    // The last two arguments of AddNewDeviceByRowID are the wanted centre. The item may end up
    // slightly off it, so anything from 1985 to 2015 passes for the 2000 asked for.
    EXPECT_NEAR(item->invoke(QStringLiteral("CenterX"), kindGet, {}).toDouble(), 2000, 15);
    EXPECT_NEAR(item->invoke(QStringLiteral("CenterY"), kindGet, {}).toDouble(), 1500, 15);
    EXPECT_GT(item->invoke(QStringLiteral("Width"), kindGet, {}).toDouble(), 0);

    const DispatchPtr actual = object(item->invoke(QStringLiteral("objActual"), kindGet, {}));
    ASSERT_TRUE(actual);
    // Asking twice must give the same surrogate, just as the asset group below stays the same
    // object under another spelling of its name.
    EXPECT_EQ(object(item->invoke(QStringLiteral("objActual"), kindGet, {})), actual);
    const DispatchPtr device = object(actual->invoke(QStringLiteral("KFWDevice"), kindGet, {}));
    ASSERT_TRUE(device);
    const DispatchPtr asset = object(device->invoke(QStringLiteral("AssetDynamic"), kindGet, {}));
    ASSERT_TRUE(asset);
    EXPECT_EQ(object(device->invoke(QStringLiteral("assetdynamic"), kindGet, {})), asset);

    // What the device import wizard writes, each read back on every path to it.
    device->invoke(QStringLiteral("deviceIdentifier"), kindLet, {"Core router"});
    device->invoke(QStringLiteral("BelongsTo"), kindLet, {"Networks"});
    asset->invoke(QStringLiteral("SerialNumber"), kindLet, {"SN-4711"});
    asset->invoke(QStringLiteral("WallJack"), kindLet, {"B2-17"});
    asset->invoke(QStringLiteral("Price"), kindLet, {12.5});
    // In an indexed write the index comes first and the new value last. The device counts its user
    // fields from 0 and the surrogate from 1, so index 3 here is the fourth field and is read back
    // below as UData 4 on the surrogate.
    device->invoke(QStringLiteral("UData"), kindLet, {3, "fourth field"});
    EXPECT_EQ(actual->invoke(QStringLiteral("deviceIdentifier"), kindGet, {}).toString(), "Core router");
    EXPECT_EQ(actual->invoke(QStringLiteral("SerialNumber"), kindGet, {}).toString(), "SN-4711");
    // The value was written to the asset group and is read from the screen item, so the lookup
    // passes from the item through its surrogate to the device's data.
    EXPECT_EQ(item->invoke(QStringLiteral("SerialNumber"), kindGet, {}).toString(), "SN-4711")
        << "an item offers its surrogate's properties";
    EXPECT_DOUBLE_EQ(actual->invoke(QStringLiteral("Price"), kindGet, {}).toDouble(), 12.5);
    EXPECT_EQ(actual->invoke(QStringLiteral("UData"), kindGet, {4}).toString(), "fourth field")
        << "the surrogate counts the user fields from 1";
    // Member takes the name of the wanted property as an argument, and that name too is matched
    // without regard to case.
    EXPECT_EQ(device->invoke(QStringLiteral("Member"), kindGet, {"belongsto"}).toString(), "Networks");
    EXPECT_EQ(device->invoke(QStringLiteral("UData"), kindGet, {3}).toString(), "fourth field");
    // Without an index, UData gives the whole group as an object. Its fields are then members
    // named by their number, so "3" is the same field as index 3 on the device.
    const DispatchPtr userFields = object(device->invoke(QStringLiteral("UData"), kindGet, {}));
    ASSERT_TRUE(userFields);
    EXPECT_EQ(userFields->invoke(QStringLiteral("3"), kindGet, {}).toString(), "fourth field");
    EXPECT_EQ(asset->invoke(QStringLiteral("walljack"), kindGet, {}).toString(), "B2-17");
    // This goes the other way: written on the surrogate and read from the device's SheetData
    // group.
    actual->invoke(QStringLiteral("UserLocation"), kindLet, {"Floor 2"});
    const DispatchPtr sheetData = object(device->invoke(QStringLiteral("SheetData"), kindGet, {}));
    EXPECT_EQ(sheetData->invoke(QStringLiteral("UserLocation"), kindGet, {}).toString(), "Floor 2");

    // Each row is one call that must fail, with the error number the client sees: 438 for an
    // unknown member, 9 for an index out of range, 450 for a wrong number of arguments and 13 for
    // a type mismatch. Ten user fields are 0 to 9 on the device and 1 to 10 on the surrogate, so
    // 10 fails on the first with 438 and 11 on the second with 9.
    const struct {
        const char *what;
        DispatchPtr target;
        const char *member;
        int kind;
        QVariantList args;
        int error;
    } cases[] = {
        {"a device lacks the member", device, "Colour", kindGet, {}, 438},
        {"a field group lacks the member", asset, "deviceIdentifier", kindLet, {"x"}, 438},
        {"a surrogate lacks the member", actual, "Colour", kindGet, {}, 438},
        {"an item lacks the member", item, "Colour", kindLet, {1}, 438},
        {"a device is not a combined device", actual, "PrimaryDevice", kindGet, {}, 438},
        {"a user field past the tenth", device, "UData", kindGet, {10}, 438},
        {"a surrogate's user field past the tenth", actual, "UData", kindGet, {11}, 9},
        {"a data member takes no index", device, "BelongsTo", kindGet, {1}, 450},
        {"a price that is no number", asset, "Price", kindLet, {"abc"}, 13},
    };
    for (const auto &c : cases) {
        // The description is added to a failure message, as every row fails at the same line.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kvtest::errorOf([&] { c.target->invoke(QLatin1String(c.member), c.kind, c.args); }),
                  c.error);
    }

    // The writes above have changed the design, so closing it asks about saving; the answer must
    // be waiting before the close.
    answers.then(kv::UserAnswer::click(1)); // not saved
    program->sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    // The stale checks make sense only if the design has really gone, so the test stops here
    // otherwise.
    ASSERT_EQ(program->sheets.DesignSheets.Count(), 0);
    // There is one object from each step of the path, each with a member it does offer. An error
    // 91 therefore comes from the closed design and cannot be confused with the 438 of an unknown
    // member.
    const std::pair<DispatchPtr, const char *> stale[] = {
        {item, "CenterX"}, {actual, "SerialNumber"}, {device, "BelongsTo"}, {asset, "WallJack"}};
    for (const auto &[target, member] : stale) {
        SCOPED_TRACE(target->className().toStdString());
        // Copied into the lambda: clang 14 captures no structured binding.
        EXPECT_EQ(kvtest::errorOf([target = target, member = member] {
                      target->invoke(QLatin1String(member), kindGet, {});
                  }),
                  91);
    }
}

namespace {

// Records what the wrappers hand to the other parts of the program.
class RecordingServices : public AutomationServices {
public:
    // Returning null lets the test see that the client then receives an empty object, and nothing
    // is added to the drawing.
    cScreenObject *AddNewCollection(cSheetWindow &, const QString &labelTop, float x, float y) override {
        calls.append(QStringLiteral("AddNewCollection %1 %2 %3").arg(labelTop).arg(x).arg(y));
        return nullptr;
    }
    // The path is only a marker to be recognised when it comes back through the wrapper; no file
    // is written. The flag is recorded as a number, so true appears as 1.
    QString BmpToFile(cSheetWindow &, bool showMediaHandles) override {
        calls.append(QStringLiteral("BmpToFile %1").arg(showMediaHandles));
        return QStringLiteral("/tmp/~KV1.tmp");
    }
    // The result is true so that it differs from the False a client gets when no export template
    // is there.
    bool CreateReportExport(cDesignSheet &, const QString &fileName) override {
        calls.append(QStringLiteral("CreateReportExport ") + fileName);
        return true;
    }
    QStringList calls;
};

} // namespace

TEST_F(Design3Test, TheOpenDesignsTheFrameworkAndItsProtocolsAreReachable) {
    auto client = newClient();
    const DispatchPtr first = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    const DispatchPtr second = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    // This collection object is kept to the end of the test, where it must still answer after both
    // designs have closed.
    const DispatchPtr designs = object(client->invoke(QStringLiteral("DesignSheets"), kindGet, {}));
    ASSERT_TRUE(designs);
    EXPECT_EQ(designs->invoke(QStringLiteral("Count"), kindGet, {}).toInt(), 2);
    // Item answers both as a method call and as a property read, since late-bound callers may use
    // either form.
    EXPECT_EQ(object(designs->invoke(QStringLiteral("Item"), kindCall, {1})), first);
    EXPECT_EQ(object(designs->invoke(QStringLiteral("Item"), kindGet, {2})), second);
    // A design can also be found by its ID given as text, which leads to the same object as its
    // position.
    const QString key = second->invoke(QStringLiteral("ID"), kindGet, {}).toString();
    EXPECT_EQ(object(designs->invoke(QStringLiteral("Item"), kindGet, {key})), second);
    // Two designs are open, so position 3 is out of range and raises error 9.
    EXPECT_EQ(kvtest::errorOf([&] { designs->invoke(QStringLiteral("Item"), kindGet, {3}); }), 9);
    EXPECT_EQ(object(first->invoke(QStringLiteral("TopSheet"), kindGet, {})),
              object(first->invoke(QStringLiteral("SheetWindows"), kindGet, {"1"})));

    EXPECT_TRUE(object(client->invoke(QStringLiteral("FrameWork"), kindGet, {})));
    const DispatchPtr protocols = object(client->invoke(QStringLiteral("ProtocolFactory"), kindGet, {}));
    ASSERT_TRUE(protocols);
    const int top = protocols->invoke(QStringLiteral("TopLevelCount"), kindGet, {}).toInt();
    EXPECT_GT(top, 1);
    QStringList names;
    // The walk keeps its place inside the protocols object, so FirstEntity must come before
    // NextEntity. It ends when an empty object is returned.
    for (DispatchPtr p = object(protocols->invoke(QStringLiteral("FirstEntity"), kindCall, {})); p;
         p = object(protocols->invoke(QStringLiteral("NextEntity"), kindCall, {})))
        names.append(p->invoke(QStringLiteral("Name"), kindGet, {}).toString());
    // TopLevelCount is one more than the number of entities the walk visits: a count of 8 would go
    // with 7 names.
    EXPECT_EQ(names.size(), top - 1);
    // Protocol counts from 1 in the order of the walk, so number 1 has the first name collected.
    const DispatchPtr one = object(protocols->invoke(QStringLiteral("Protocol"), kindCall, {1}));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->invoke(QStringLiteral("Name"), kindGet, {}).toString(), names.value(0));
    // A number beyond the last protocol gives an empty object, unlike the designs' Item, which
    // raises error 9.
    EXPECT_FALSE(object(protocols->invoke(QStringLiteral("Protocol"), kindCall, {99})));

    // The first design is closed each time because the rest move up; counting an index upwards
    // would skip one.
    while (program->sheets.DesignSheets.Count() > 0)
        program->sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    // The collection of designs does not depend on any one design, so it answers with 0. The
    // protocol objects held from before go stale and raise 91.
    EXPECT_EQ(designs->invoke(QStringLiteral("Count"), kindGet, {}).toInt(), 0);
    EXPECT_EQ(kvtest::errorOf([&] { protocols->invoke(QStringLiteral("TopLevelCount"), kindGet, {}); }), 91);
    EXPECT_EQ(kvtest::errorOf([&] { one->invoke(QStringLiteral("Name"), kindGet, {}); }), 91);
}

TEST_F(Design3Test, MembersThatOtherPartsCarryOutAreHandedToThem) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    // The bitmap file is the sheet window's own: a BMP of the drawing area in a new
    // temporary file.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Whether the variable existed is kept apart from its value, because qgetenv gives an empty
    // result both for an unset variable and for an empty one.
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // No services have been set at this point, so the window writes the file itself. TMPDIR leads
    // it into the test's own folder, which is removed with its contents.
    const QString bitmap = window->invoke(QStringLiteral("BmpToFile"), kindCall, {}).toString();
    EXPECT_TRUE(bitmap.startsWith(temp.path())) << bitmap.toStdString();
    // The two checks differ: the first recognises the format, the second shows that the image can
    // actually be decoded.
    EXPECT_EQ(QImageReader(bitmap).format(), "bmp");
    EXPECT_FALSE(QImage(bitmap).isNull());
    // Without a folder for temporary files the client gets error 75.
    qputenv("TMPDIR", (temp.path() + QStringLiteral("/none/deeper")).toLocal8Bit());
    EXPECT_EQ(kvtest::errorOf([&] { window->invoke(QStringLiteral("BmpToFile"), kindCall, {}); }), 75);
    // The environment is shared by the whole process, so later tests would inherit the changed
    // folder. Only EXPECT checks stand between the change and this point, since a failing ASSERT
    // would return before the restore.
    if (hadTmpdir)
        qputenv("TMPDIR", oldTmpdir);
    else
        qunsetenv("TMPDIR");
    // Without an export template: False, logged, nothing shown.
    EXPECT_FALSE(design->invoke(QStringLiteral("CreateReportExport"), kindCall, {"report.mdb"}).toBool());
    EXPECT_TRUE(logged(QStringLiteral("Failure of CreateReportExport to file <report.mdb>.")));

    RecordingServices services;
    // From here the same members go to the recorder instead of being carried out as above.
    program->designAutomation.objects.setServices(&services);
    EXPECT_FALSE(object(window->invoke(QStringLiteral("AddNewCollection"), kindCall, {"Floor 2", 100, 200})));
    EXPECT_EQ(window->invoke(QStringLiteral("BmpToFile"), kindCall, {true}).toString(), "/tmp/~KV1.tmp");
    EXPECT_TRUE(design->invoke(QStringLiteral("CreateReportExport"), kindCall, {"report.mdb"}).toBool());
    // The list checks the order of the calls as well as their arguments after conversion: the
    // client's numbers 100 and 200 arrive as the floats x and y.
    EXPECT_EQ(services.calls, QStringList({"AddNewCollection Floor 2 100 200", "BmpToFile 1",
                                           "CreateReportExport report.mdb"}));
    // The recorder is a local object while the program belongs to the fixture and outlives it, so
    // the pointer must be taken back before the test returns.
    program->designAutomation.objects.setServices(nullptr);
}

TEST_F(Design3Test, AClientsNewCollectionTakesTheSelectionUnlessLocked) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    ASSERT_TRUE(window);
    const std::shared_ptr<cSheetWindow> top = program->sheets.DesignSheets.Item(1)->TopSheet();
    for (const int x : {1500, 3000})
        ASSERT_TRUE(object(window->invoke(QStringLiteral("AddNewDeviceByRowID"), kindCall, {1, x, 1500})));
    ASSERT_EQ(top->ScreenObjects.Count(), 2);
    top->intAddToSelectedItems(nullptr, true);
    // Both devices are selected, since the selection is what a new collection takes in.
    for (const std::shared_ptr<cScreenObject> &device : top->ScreenObjects)
        top->intAddToSelectedItems(device.get(), false, true);

    client->invoke(QStringLiteral("Locked"), kindLet, {true});
    // The lock stops the request even though the client making it set the lock itself. The client
    // gets an empty object, the refusal is logged and the counts below show that nothing was
    // moved.
    EXPECT_FALSE(
        object(window->invoke(QStringLiteral("AddNewCollection"), kindCall, {"Floor 2", 5000, 4000})));
    EXPECT_TRUE(logged(QStringLiteral("Application has been locked by OLE Automation.")));
    EXPECT_EQ(top->CollectionWindows.Count(), 0);
    EXPECT_EQ(top->ScreenObjects.Count(), 2);

    client->invoke(QStringLiteral("Locked"), kindLet, {false});
    const DispatchPtr item =
        object(window->invoke(QStringLiteral("AddNewCollection"), kindCall, {"Floor 2", 5000, 4000}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->className(), "cScreenObject");
    // The item type is 2 for a collection, where a device has 1.
    EXPECT_EQ(item->invoke(QStringLiteral("intType"), kindGet, {}).toInt(), 2);
    EXPECT_EQ(item->invoke(QStringLiteral("CenterX"), kindGet, {}).toDouble(), 5000);
    EXPECT_EQ(item->invoke(QStringLiteral("CenterY"), kindGet, {}).toDouble(), 4000);
    // The two devices left the top sheet and one item for the collection took their place, so the
    // count drops from 2 to 1. The devices are found again in the collection's own window, which
    // points back to that item.
    ASSERT_EQ(top->ScreenObjects.Count(), 1) << "the selected devices went into the collection";
    ASSERT_EQ(top->CollectionWindows.Count(), 1);
    EXPECT_EQ(top->CollectionWindows.Item(1)->AssociatedScreenObject, top->ScreenObjects.Item(1).get());
    EXPECT_EQ(top->CollectionWindows.Item(1)->ScreenObjects.Count(), 2);
}

namespace {

// A spreadsheet form as the main window sees it: a sheet form of a sheet window.
class StandInGrid : public QWidget, public SheetForm {
public:
    // The form only borrows the sheet window, so the design must stay open for as long as the form
    // exists.
    explicit StandInGrid(cSheetWindow *window) : m_window(window) {}
    QString formName() const override { return QStringLiteral("frmGrid"); }
    cSheetWindow *SheetWindow() const override { return m_window; }
    // No command is offered, so a call to one is answered with the error for an unknown member.
    bool hasCommand(const QString &) const override { return false; }
    void CallCommand(const QString &) override { vb::raise(vb::Err::NoSuchMember); }
    int SelectionCount() const override { return 0; }

private:
    cSheetWindow *m_window;
};

} // namespace

TEST_F(Design3Test, TheActiveDesignAndWindowAreThoseOfTheActiveFormAlsoASpreadsheet) {
    auto client = newClient();
    const DispatchPtr first = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    const DispatchPtr second = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    ASSERT_TRUE(first && second);
    frmChild *drawing = program->sheets.DesignSheets.Item(1)->TopSheet()->DesignForm();
    // The first design's drawing is the last drawing form activated; then the second
    // design's spreadsheet becomes the main window's active form.
    form().mdiArea()->setActiveSubWindow(drawing->subWindow());
    // Form_Activate is called directly so that this form is recorded as the current drawing form
    // without waiting for an activation event.
    drawing->Form_Activate();
    auto *grid = new StandInGrid(program->sheets.DesignSheets.Item(2)->TopSheet().get());
    // The sub-window takes ownership of the grid, so the grid needs no delete of its own.
    QMdiSubWindow *gridWindow = form().mdiArea()->addSubWindow(grid);
    gridWindow->show();
    form().mdiArea()->setActiveSubWindow(gridWindow);
    // These two checks make sure that the current drawing form and the active sub-window belong to
    // different designs. Only then do the results below show that the active sub-window decides.
    ASSERT_EQ(program->sheets.currentDrawingForm, drawing);
    ASSERT_EQ(form().mdiArea()->currentSubWindow(), gridWindow);
    EXPECT_EQ(object(client->invoke(QStringLiteral("ActiveDesignSheet"), kindGet, {})), second);
    EXPECT_EQ(object(client->invoke(QStringLiteral("ActiveSheetWindow"), kindGet, {})),
              object(second->invoke(QStringLiteral("TopSheet"), kindGet, {})));

    // Back on the drawing, the answer changes to the first design, so it follows the active form
    // on each call and is not remembered.
    form().mdiArea()->setActiveSubWindow(drawing->subWindow());
    EXPECT_EQ(object(client->invoke(QStringLiteral("ActiveDesignSheet"), kindGet, {})), first);
    // Deleting the sub-window also deletes the grid inside it, while the sheet window it points to
    // still exists.
    delete gridWindow;
}

TEST_F(Design3Test, OpenDesignOfAVersion2SheetGivesTheDesignItWasConvertedInto) {
    const QString path = run.path(QStringLiteral("designs/Old Floor.kds"));
    // The old sheet is built by running the version 2 table statements on a database at the path,
    // so no sample file is needed.
    dao::openConnection(path, false, true)->execute(QLatin1String(kvtest::kVersion2Tables));
    auto client = newClient();
    const DispatchPtr converted = object(client->invoke(QStringLiteral("OpenDesign"), kindCall, {path}));
    ASSERT_TRUE(converted);
    // The converted design goes by the path the client asked for, so the client can go on using
    // that name.
    EXPECT_EQ(converted->invoke(QStringLiteral("strFileName"), kindGet, {}).toString(), path);
    // The conversion leaves one design open; the old sheet does not stay behind as a second one.
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 1);
    EXPECT_TRUE(logged(QStringLiteral("is a version 2 sheet")));
    // The search by name matches the name exactly: another spelling finds nothing.
    EXPECT_FALSE(object(client->invoke(QStringLiteral("OpenDesign"), kindCall, {path.toUpper()})));
}
