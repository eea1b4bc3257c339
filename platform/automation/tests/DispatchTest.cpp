// Members by name in one process: lookup, conversions and errors, without a bus.
#include "platform/automation/Dispatch.h"
#include "platform/automation/tests/Helpers.h"

#include <cmath>
#include <gtest/gtest.h>

using automation::Dispatch;
using automation::kindCall;
using automation::kindGet;
using automation::kindLet;
using automationtest::errorOf;

namespace {

// Each member takes a different parameter or result type, so that one class exercises the whole
// conversion table. The lambdas that capture this write to the instance under test, and the tests
// read name, cell and calls directly to see what arrived.
class Sample : public Dispatch {
public:
    Sample() : Dispatch(QStringLiteral("Sample")) {
        getProperty("Name", [this] { return name; });
        letProperty("Name", [this](const QString &v) { name = v; });
        // In a let the assigned value comes last and the indexes before it: {3, "7", "x"} gives
        // row 3, column 7 and the text "3,7=x". Cell has no get, which the error table relies on
        // for its write-only case.
        letProperty("Cell", [this](vb::Integer row, vb::Long column, const QString &v) {
            cell = QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(v);
        });
        method("Scale", [](double value, float factor) { return value * factor; });
        // A missing argument and an Empty both arrive as an unset optional, so value_or(false)
        // leaves the text as it is.
        method("Label", [](const QString &text, std::optional<bool> upper) {
            return upper.value_or(false) ? text.toUpper() : text;
        });
        method("Sum", [](vb::Long a, vb::Long b) { return vb::Long(a + b); });
        // Wide hands back its argument unchanged, so that a digit lost in conversion shows in the
        // result.
        method("Wide", [](qint64 n) { return n; });
        method("Nothing", [] { return std::shared_ptr<Sample>(); });
        // Nothing arrives as a null pointer, so the pointer is tested before name is read.
        method("Peer", [](const std::shared_ptr<Sample> &other) {
            return other ? other->name : QStringLiteral("-");
        });
        method("Void", [this] { ++calls; });
    }
    QString name, cell;
    int calls = 0;
};

} // namespace

TEST(Dispatch, MembersAreFoundWithoutRegardToCase) {
    Sample s;
    s.invoke("NAME", kindLet, {"Ring"});
    EXPECT_EQ(s.invoke("name", kindGet, {}).toString(), "Ring");
    EXPECT_EQ(s.invoke("nAmE", kindCall, {}).toString(), "Ring") << "a call may read a property";
    EXPECT_EQ(s.invoke("sum", kindGet, {2, 3}).toInt(), 5) << "a get may run a method";
    s.invoke("void", kindCall, {});
    EXPECT_EQ(s.calls, 1);
    EXPECT_FALSE(s.invoke("Void", kindCall, {}).isValid()) << "a Sub gives Empty";
}

TEST(Dispatch, ArgumentsConvertAsTheRuntimeConverts) {
    Sample s;
    // The text is read as 40 in spite of its blanks, and 2.5 goes to the even neighbour 2, which
    // makes 42. Rounding halves up would give 43.
    EXPECT_EQ(s.invoke("Sum", kindCall, {QStringLiteral(" 40 "), 2.5}).toInt(), 42) << "2.5 rounds to 2";
    // With True as -1 the sum is -1 + 1 = 0; the C++ value of true would give 2.
    EXPECT_EQ(s.invoke("Sum", kindCall, {true, 1}).toInt(), 0) << "True is -1";
    EXPECT_DOUBLE_EQ(s.invoke("Scale", kindCall, {"1.5", 2}).toDouble(), 3.0);
    EXPECT_EQ(s.invoke("Label", kindCall, {42}).toString(), "42");
    EXPECT_EQ(s.invoke("Label", kindCall, {"ab", "True"}).toString(), "AB");
    EXPECT_EQ(s.invoke("Label", kindCall, {"ab", QVariant()}).toString(), "ab")
        << "Empty stands for a missing optional";
    s.invoke("Cell", kindLet, {3, "7", "x"});
    EXPECT_EQ(s.cell, "3,7=x");
    // This number needs 63 significant bits and a double holds 53, so a detour through double
    // would drop the final 1.
    const qint64 wide = (qint64(1) << 62) + 1;
    EXPECT_EQ(s.invoke("Wide", kindCall, {wide}).toLongLong(), wide) << "64 bits travel exactly";
    EXPECT_EQ(s.invoke("Wide", kindCall, {2.5}).toLongLong(), 2);
}

TEST(Dispatch, ObjectsOfTheServerTravelAsSharedPointers) {
    Sample s;
    auto other = std::make_shared<Sample>();
    other->name = "other";
    // The variant holds the base pointer DispatchPtr while Peer asks for a Sample, so the argument
    // has to be brought down to the derived class.
    EXPECT_EQ(s.invoke("Peer", kindCall, {QVariant::fromValue(automation::DispatchPtr(other))}).toString(),
              "other");
    EXPECT_EQ(s.invoke("Peer", kindCall, {QVariant::fromValue(automation::Object())}).toString(), "-");
    const QVariant nothing = s.invoke("Nothing", kindCall, {});
    // The type is checked first because value() also yields a null pointer for a variant of an
    // unrelated type; the null check alone would prove little.
    ASSERT_EQ(nothing.typeId(), qMetaTypeId<automation::DispatchPtr>());
    EXPECT_FALSE(nothing.value<automation::DispatchPtr>());
}

TEST(Dispatch, BadCallsRaiseClearErrors) {
    Sample s;
    const auto object = QVariant::fromValue(automation::DispatchPtr(std::make_shared<Sample>()));
    // 438 stands for a member that is not there for this kind of access, 450 for a wrong number of
    // arguments, 13 for a value of the wrong sort and 6 for one out of range. For example, 40000
    // is above the 32767 an Integer can hold, and 1e30 is above the roughly 9.2e18 of a qint64.
    const struct {
        const char *what;
        const char *member;
        int kind;
        QVariantList args;
        int error;
    } cases[] = {
        {"unknown member", "Colour", kindGet, {}, 438},
        {"let of a method", "Sum", kindLet, {1}, 438},
        {"get of a write-only property", "Cell", kindGet, {1, 2}, 438},
        {"too few arguments", "Sum", kindCall, {1}, 450},
        {"too many arguments", "Sum", kindCall, {1, 2, 3}, 450},
        {"too many for an optional", "Label", kindCall, {"a", true, 3}, 450},
        {"let without a value", "Name", kindLet, {}, 450},
        {"text that is no number", "Sum", kindCall, {"abc", 1}, 13},
        {"object for a number", "Sum", kindCall, {object, 1}, 13},
        {"object for a text", "Label", kindCall, {object}, 13},
        {"number for an object", "Peer", kindCall, {5}, 13},
        {"overflow of an Integer", "Cell", kindLet, {40000, 1, "x"}, 6},
        {"overflow of a 64-bit number", "Wide", kindCall, {1e30}, 6},
        {"not a number for a 64-bit number", "Wide", kindCall, {std::nan("")}, 6},
        {"unknown kind", "Name", 3, {}, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString text;
        EXPECT_EQ(errorOf([&] { s.invoke(c.member, c.kind, c.args); }, &text), c.error);
        EXPECT_FALSE(text.isEmpty());
    }
    QString text;
    errorOf([&] { s.invoke("Colour", kindGet, {}); }, &text);
    // The text joins the name given to the Dispatch constructor with the member as the caller
    // wrote it.
    EXPECT_TRUE(text.contains("Sample.Colour")) << text.toStdString();
}

namespace {

// A record whose fields are its members, named by its data.
class Record : public Dispatch {
public:
    Record() : Dispatch(QStringLiteral("Record")) {
        getProperty("Count", [this] { return vb::Long(fields.size()); });
        // This handler gets the names the member table does not know. It has to refuse foreign
        // names itself, or a misspelt member would read as Empty instead of raising 438.
        otherMembers([this](const QString &name, int kind, const QVariantList &args) -> QVariant {
            // One lower-case key per field lets "PRICE" and "Price" reach the same entry.
            const QString key = name.toLower();
            if (key != QLatin1String("serial") && key != QLatin1String("price"))
                vb::raise(vb::Err::NoSuchMember);
            // Every kind but a let falls through to the read below, so a call reads too. last()
            // needs at least one argument; the test below expects a let without a value to end in
            // 450.
            if (kind == automation::kindLet)
                fields.insert(key, args.last());
            return fields.value(key);
        });
    }
    QVariantMap fields;
};

} // namespace

TEST(Dispatch, ADataObjectTakesTheNamesItsDataKnows) {
    Record r;
    r.invoke("Serial", kindLet, {"SN-1"});
    r.invoke("PRICE", kindLet, {12.5});
    EXPECT_EQ(r.invoke("serial", kindGet, {}).toString(), "SN-1");
    EXPECT_DOUBLE_EQ(r.invoke("Price", kindCall, {}).toDouble(), 12.5);
    // The lets above stored serial and price, hence 2. The handler does not accept "count", so
    // this answer can only come from the registered property.
    EXPECT_EQ(r.invoke("count", kindGet, {}).toInt(), 2) << "the table's members come first";
    EXPECT_EQ(errorOf([&] { r.invoke("Colour", kindGet, {}); }), 438);
    EXPECT_EQ(errorOf([&] { r.invoke("Serial", kindLet, {}); }), 450);
    EXPECT_EQ(errorOf([&] { r.invoke("Serial", 3, {}); }), 5);
}
