// Design3Test.cpp - Design3 and the objects below it in this process: the same object
// for the same design or window while held, error 91 once a design has closed, the lock
// freed by any release, and the closing question only after the last client of a
// program the bus started.
#include "design/shell/tests/ShellFixture.h"

#include "design/model/States.h"
#include "design/shell/Design3.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "testing/VbErrors.h"

#include <QLabel>

using namespace kvshelltest;
using automation::DispatchPtr;
using automation::kindCall;
using automation::kindGet;
using automation::kindLet;

namespace {

class Design3Test : public ShellTest {
protected:
    Design3Test() {
        kv::settings().startupWorkorders = false;
        form().show();
    }
    std::shared_ptr<Design3> newClient() { return std::make_shared<Design3>(program->designAutomation); }
    static DispatchPtr object(const QVariant &v) { return v.value<DispatchPtr>(); }
};

} // namespace

TEST_F(Design3Test, ObjectsAreHandedOutOncePerDesignAndGoStaleWhenItCloses) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    ASSERT_TRUE(design);
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    ASSERT_TRUE(window);
    EXPECT_EQ(object(design->invoke(QStringLiteral("sheetwindows"), kindGet, {1})), window);
    EXPECT_EQ(object(client->invoke(QStringLiteral("ActiveDesignSheet"), kindGet, {})), design);

    program->sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    EXPECT_EQ(kvtest::errorOf([&] { window->invoke(QStringLiteral("SheetWidth"), kindGet, {}); }), 91);
    EXPECT_EQ(kvtest::errorOf([&] { design->invoke(QStringLiteral("strFileName"), kindGet, {}); }), 91);
    EXPECT_FALSE(object(client->invoke(QStringLiteral("ActiveSheetWindow"), kindGet, {})));
}

TEST_F(Design3Test, ASaveByAClientLeavesTheProgramInItsBaseState) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    ASSERT_TRUE(design);
    program->model.states.SetState(ST_META_SELECT); // the select tool, as the program starts
    const int base = program->model.states.st_state;
    ASSERT_NE(base, ST_SavingFile);
    const QString path = run.path(QStringLiteral("by-client.kds"));
    EXPECT_TRUE(design->invoke(QStringLiteral("SaveDesignSheet"), kindCall, {path}).toBool());
    EXPECT_EQ(program->model.states.st_state, base);
}

TEST_F(Design3Test, AnyReleaseUnlocksAndOnlyTheLastAsksWhetherToEnd) {
    program->automationStart = true;
    auto first = newClient();
    auto second = newClient();
    EXPECT_EQ(program->clients->intClientCount(), 2);
    first->invoke(QStringLiteral("Locked"), kindLet, {true});
    EXPECT_TRUE(second->invoke(QStringLiteral("Locked"), kindGet, {}).toBool());

    first->Class_Terminate();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form().GetLocked());
    EXPECT_TRUE(answers.asked().isEmpty());

    answers.then(kv::UserAnswer::click(1)); // No: the program stays
    second->Class_Terminate();
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, kv::GetResString(2263, {kv::GetResString(2262)}));
    EXPECT_EQ(program->clients->intClientCount(), 0);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(),
              kv::GetResString(2265, {kv::GetResString(2262)}));
}

TEST_F(Design3Test, AClientWalksFromAnItemToItsFrameworkDeviceAndWritesIt) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    const DispatchPtr item =
        object(window->invoke(QStringLiteral("AddNewDeviceByRowID"), kindCall, {1, 2000, 1500}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->invoke(QStringLiteral("intType"), kindGet, {}).toInt(), 1);
    EXPECT_NEAR(item->invoke(QStringLiteral("CenterX"), kindGet, {}).toDouble(), 2000, 15);
    EXPECT_NEAR(item->invoke(QStringLiteral("CenterY"), kindGet, {}).toDouble(), 1500, 15);
    EXPECT_GT(item->invoke(QStringLiteral("Width"), kindGet, {}).toDouble(), 0);

    const DispatchPtr actual = object(item->invoke(QStringLiteral("objActual"), kindGet, {}));
    ASSERT_TRUE(actual);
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
    device->invoke(QStringLiteral("UData"), kindLet, {3, "fourth field"});
    EXPECT_EQ(actual->invoke(QStringLiteral("deviceIdentifier"), kindGet, {}).toString(), "Core router");
    EXPECT_EQ(actual->invoke(QStringLiteral("SerialNumber"), kindGet, {}).toString(), "SN-4711");
    EXPECT_EQ(item->invoke(QStringLiteral("SerialNumber"), kindGet, {}).toString(), "SN-4711")
        << "an item offers its surrogate's properties";
    EXPECT_DOUBLE_EQ(actual->invoke(QStringLiteral("Price"), kindGet, {}).toDouble(), 12.5);
    EXPECT_EQ(actual->invoke(QStringLiteral("UData"), kindGet, {4}).toString(), "fourth field")
        << "the surrogate counts the user fields from 1";
    EXPECT_EQ(device->invoke(QStringLiteral("Member"), kindGet, {"belongsto"}).toString(), "Networks");
    EXPECT_EQ(device->invoke(QStringLiteral("UData"), kindGet, {3}).toString(), "fourth field");
    const DispatchPtr userFields = object(device->invoke(QStringLiteral("UData"), kindGet, {}));
    ASSERT_TRUE(userFields);
    EXPECT_EQ(userFields->invoke(QStringLiteral("3"), kindGet, {}).toString(), "fourth field");
    EXPECT_EQ(asset->invoke(QStringLiteral("walljack"), kindGet, {}).toString(), "B2-17");
    actual->invoke(QStringLiteral("UserLocation"), kindLet, {"Floor 2"});
    const DispatchPtr sheetData = object(device->invoke(QStringLiteral("SheetData"), kindGet, {}));
    EXPECT_EQ(sheetData->invoke(QStringLiteral("UserLocation"), kindGet, {}).toString(), "Floor 2");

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
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kvtest::errorOf([&] { c.target->invoke(QLatin1String(c.member), c.kind, c.args); }),
                  c.error);
    }

    answers.then(kv::UserAnswer::click(1)); // not saved
    program->sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    ASSERT_EQ(program->sheets.DesignSheets.Count(), 0);
    const std::pair<DispatchPtr, const char *> stale[] = {
        {item, "CenterX"}, {actual, "SerialNumber"}, {device, "BelongsTo"}, {asset, "WallJack"}};
    for (const auto &[target, member] : stale) {
        SCOPED_TRACE(target->className().toStdString());
        EXPECT_EQ(kvtest::errorOf([&] { target->invoke(QLatin1String(member), kindGet, {}); }), 91);
    }
}
