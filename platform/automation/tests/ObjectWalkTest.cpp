// A client walks the test server's object tree the way an import wizard walks a design
// application: class -> design -> sheet window -> item -> device, across processes.
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/automation/tests/Helpers.h"

#include "platform/vb/Conversions.h"
#include <QCoreApplication>

#include <QDateTime>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using automation::toObject;
using namespace automationtest;

namespace {

// Each test starts with a walker of its own and ends by waiting for the server to go, so design
// numbers such as "Untitled: 1" can be expected literally.
class ObjectWalk : public ::testing::Test {
protected:
    void TearDown() override {
        // The walker must be released before the wait, as it would keep the server alive and the
        // wait would fail. Objects local to a test body are already destroyed when TearDown runs.
        walker.release();
        // The activated server ends with its last object, so every test starts afresh.
        EXPECT_TRUE(automation::test::waitUntilNameGone(kWalker));
    }
    Object walker = CreateObject(kWalker);
};

} // namespace

TEST_F(ObjectWalk, CreateObjectStartsTheServerByActivation) {
    ASSERT_FALSE(walker.isNothing());
    const qint64 pid = walker.get("ProcessId").toLongLong();
    EXPECT_GT(pid, 0);
    EXPECT_NE(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(automation::test::PrivateBus::ownerPid(kWalker), pid);
    // A name with a leading colon belongs to a single bus connection, so later calls cannot end up
    // at another process that takes over the server's public name.
    EXPECT_TRUE(walker.busName().startsWith(':')) << "bound to the process, not to the name";
    EXPECT_EQ(walker.source(), kWalker);

    Object second = CreateObject(kWalker);
    EXPECT_EQ(second.get("ProcessId").toLongLong(), pid) << "one server process";
    EXPECT_NE(second.path(), walker.path()) << "a new instance for each creation";
    EXPECT_NE(second.get("ID"), walker.get("ID"));
}

TEST_F(ObjectWalk, ProgIdsAreFoundWithoutRegardToCase) {
    Object lower = CreateObject(kWalker.toLower());
    EXPECT_EQ(lower.get("ProcessId"), walker.get("ProcessId"));
}

TEST_F(ObjectWalk, WalksFromTheClassToADeviceAndBack) {
    const Object design = toObject(walker.call("OpenNewDesign"));
    EXPECT_EQ(design.get("Title").toString(), "Untitled: 1");
    // The index is passed as the property's argument, and the collections count from 1.
    const Object window = toObject(design.get("SheetWindows", {1}));
    const Object item = toObject(window.call("AddNewDeviceByRowID", {42, 510.0f, 0.0f}));
    EXPECT_EQ(item.get("RowID").toInt(), 42);
    EXPECT_DOUBLE_EQ(item.get("x").toDouble(), 510.0);
    const Object device = toObject(item.get("objActual"));
    device.let("SerialNumber", "SN-0042");
    // The value comes before the index list here: this sets entry 3 of UData, which the second
    // walk reads back with the same {3}.
    device.let("UData", "rack 7", {3});

    // A second walk from the top reaches the same objects with what was set.
    const Object again = toObject(
        toObject(
            toObject(toObject(walker.get("DesignSheets", {1})).get("SheetWindows", {1})).get("Item", {1}))
            .get("OBJACTUAL"));
    // The member is written in lower case on purpose; case must not matter across the bus either.
    EXPECT_EQ(again.get("serialnumber").toString(), "SN-0042");
    EXPECT_EQ(again.get("UData", {3}).toString(), "rack 7");
    EXPECT_EQ(again.path(), device.path()) << "one server object, one path";

    // An object of the server handed back to it arrives as that very object.
    design.let("Title", "Floor 2");
    EXPECT_EQ(walker.call("TitleOf", {QVariant::fromValue(design)}).toString(), "Floor 2");
    EXPECT_EQ(walker.call("TitleOf", {QVariant::fromValue(Object())}).toString(), "(Nothing)");
}

TEST_F(ObjectWalk, NothingComesBackAsNothing) {
    const Object window = toObject(toObject(walker.call("OpenNewDesign")).get("SheetWindows", {1}));
    const QVariant none = window.call("AddNewDeviceByRowID", {0, 0, 0});
    // The type is asserted first, since value() on a variant of another type would also return a
    // default Object, which counts as Nothing.
    ASSERT_EQ(none.typeId(), qMetaTypeId<Object>());
    EXPECT_TRUE(none.value<Object>().isNothing());
}

TEST_F(ObjectWalk, VariantsKeepTheirTypeAndValueOnTheWay) {
    const QDateTime when(QDate(2026, 12, 14), QTime(6, 30));
    // typeOnServer is the type the server reports for the argument it received. Integer goes
    // through fromValue because a plain short would be promoted to int and arrive as a Long. The
    // bytes carry an explicit length of 3, since the leading zero would otherwise end them, and
    // the empty text must stay a QString and not turn into Empty.
    const struct {
        const char *what;
        QVariant value;
        const char *typeOnServer;
    } cases[] = {
        {"Empty", QVariant(), "Empty"},
        {"Boolean", true, "bool"},
        {"Integer", QVariant::fromValue(vb::Integer(-7)), "short"},
        {"Long", vb::Long(100000), "int"},
        {"64-bit", qint64(1) << 40, "qlonglong"},
        {"Double", 2.5, "double"},
        {"Text", QStringLiteral("Kabel \u00fcber Flur 3 \u65e5\u672c"), "QString"},
        {"Empty text", QString(""), "QString"},
        {"Bytes", QByteArray("\x00\x01\xff", 3), "QByteArray"},
        {"Date", when, "QDateTime"},
        {"Nothing", QVariant::fromValue(Object()), "Nothing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The value is checked twice: TypeOf covers the way to the server, Echo the way there and
        // back.
        EXPECT_EQ(walker.call("TypeOf", {c.value}).toString(), QString::fromLatin1(c.typeOnServer));
        const QVariant back = walker.call("Echo", {c.value});
        if (c.value.typeId() == qMetaTypeId<Object>())
            EXPECT_TRUE(back.value<Object>().isNothing());
        else
            EXPECT_EQ(back, c.value);
    }
    // 1.25 has an exact binary form, so widening it to a Double changes nothing and the comparison
    // holds.
    EXPECT_DOUBLE_EQ(walker.call("Echo", {1.25f}).toDouble(), 1.25) << "a Single travels as a Double";
    // Each of these characters takes three bytes in UTF-8, the encoding of D-Bus strings, so the
    // text is 300000 bytes long on the bus.
    const QString phrase(100000, QChar(0x263A));
    EXPECT_EQ(walker.call("Echo", {phrase}).toString(), phrase) << "a very long text";
}

TEST_F(ObjectWalk, OptionalArgumentsMayBeLeftOut) {
    EXPECT_EQ(walker.call("Greet", {"Ada"}).toString(), "Ada");
    EXPECT_EQ(walker.call("Greet", {"Ada", "Dr."}).toString(), "Dr. Ada");
}
