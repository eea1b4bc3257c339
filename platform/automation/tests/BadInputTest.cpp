// Bad calls reach the client as clear automation errors and the server carries on.
#include "platform/automation/Errors.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/automation/tests/Helpers.h"

#include <QPointF>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using namespace automationtest;

TEST(BadInput, BadCallsGetAutomationErrorsAndTheServerKeepsRunning) {
    Object walker = CreateObject(kWalker);
    // Remembered as the baseline: a server that had crashed and been activated again would answer
    // with another process id.
    const qint64 pid = walker.get("ProcessId").toLongLong();
    // Each row pairs a bad call with the error number the client must see and a part of its text.
    // A member that is unknown or used the wrong way gives 438, a wrong argument count 450, and a
    // value of the wrong type 13.
    const struct {
        const char *what;
        std::function<void()> call;
        int error;
        const char *inText;
    } cases[] = {
        {"unknown member", [&] { walker.get("NoSuchMember"); }, 438, "Walker.NoSuchMember"},
        {"let of a read-only property", [&] { walker.let("ProcessId", 5); }, 438, "ProcessId"},
        {"let of a method", [&] { walker.let("OpenNewDesign", 1); }, 438, "OpenNewDesign"},
        {"too few arguments", [&] { walker.call("Add", {1}); }, 450, "1 given, 2 expected"},
        {"too many arguments",
         [&] {
             walker.call("Add", {1, 2, 3});
         },
         450, "3 given"},
        {"text for a Long",
         [&] {
             walker.call("Add", {"abc", 2});
         },
         13, "Type mismatch"},
        {"object for a Long",
         [&] {
             walker.call("Add", {QVariant::fromValue(walker), 2});
         },
         13, "Type mismatch"},
        {"number for an object", [&] { walker.call("TitleOf", {7}); }, 13, "Type mismatch"},
        {"overflow",
         [&] {
             // 3e10 is a number, but it lies beyond the Long maximum of 2147483647, so the result
             // is an overflow and not a type mismatch.
             walker.call("Add", {3e10, 1});
         },
         6, "Overflow"},
        {"index out of range", [&] { walker.get("DesignSheets", {99}); }, 9, "Subscript"},
        {"the server's own error", [&] { walker.call("Fail", {1001}); }, 1001, "Failure 1001 on request"},
        {"a type the wire cannot carry", [&] { walker.call("Echo", {QVariant(QPointF(1, 2))}); }, 13, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString text;
        EXPECT_EQ(errorOf(c.call, &text), c.error);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.inText))) << text.toStdString();
        // Asked after every case, so a failure points at the very call that ended or replaced the
        // server.
        EXPECT_EQ(walker.get("ProcessId").toLongLong(), pid) << "the server still serves";
    }
    try {
        walker.get("NoSuchMember");
    } catch (const vb::VbError &e) {
        // The source is the same identifier that CreateObject was given, without the member name.
        EXPECT_EQ(e.source(), kWalker) << "the error names the class it came from";
    }
}

// Whatever the reason, the client sees one error number and the same opening words, so callers
// need to handle only a single failure.
TEST(BadInput, ClassesThatCannotBeCreated) {
    for (const char *progId : {"KVNoSuch.Class", "", "not a prog id!", "KVAutomationTest.Nothing"}) {
        SCOPED_TRACE(progId);
        QString text;
        EXPECT_EQ(errorOf([&] { CreateObject(QString::fromLatin1(progId)); }, &text),
                  vb::Err::CantCreateObject);
        EXPECT_TRUE(text.startsWith("ActiveX component can't create object")) << text.toStdString();
    }
}

// A default-constructed Object refers to nothing, and using a member of it is a different error
// from converting a plain number to an object, which gives 424 (Object required).
TEST(BadInput, NothingHasNoMembers) {
    Object nothing;
    EXPECT_EQ(errorOf([&] { nothing.get("Name"); }), vb::Err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { automation::toObject(QVariant(5)); }), 424);
}
