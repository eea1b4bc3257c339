/*
 * Checks how program identifiers map to D-Bus well-known names. busNameForProgId does the mapping
 * and isValidBusName judges its results, so the two must agree with each other.
 */
#include "platform/automation/BusName.h"

#include <gtest/gtest.h>

using automation::busNameForProgId;
using automation::isValidBusName;

TEST(BusName, ProgIdsOfTheSuiteAreTheirOwnBusNames) {
    for (const char *id : {"KVSplash.Splash", "KVDesign.design3", "KVDXFImport.DXF"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(busNameForProgId(id), QString::fromLatin1(id));
        EXPECT_TRUE(isValidBusName(busNameForProgId(id)));
    }
}

// An unsuitable character becomes an underscore, a part that is empty or starts with a digit gets
// one, and a single part gains ".Application". So "Word.Application.8" turns into
// "Word.Application._8".
TEST(BusName, OtherIdentifiersBecomeValidNames) {
    const struct {
        const char *progId;
        const char *bus;
    } cases[] = {
        {"Excel.Application", "Excel.Application"},
        {"My App.Class 2", "My_App.Class_2"},
        {"Word.Application.8", "Word.Application._8"},
        {"Lonely", "Lonely.Application"},
        {"a..b", "a._.b"},
        {"Über.Klasse", "_ber.Klasse"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progId);
        const QString bus = busNameForProgId(QString::fromUtf8(c.progId));
        EXPECT_EQ(bus, QString::fromUtf8(c.bus));
        EXPECT_EQ(isValidBusName(bus), !bus.isEmpty());
    }
    // The identifier has 302 characters against D-Bus's limit of 255; it is refused, not
    // shortened, since cut names could collide.
    EXPECT_TRUE(busNameForProgId(QString(300, 'x') + ".y").isEmpty()) << "longer than the bus allows";
}

TEST(BusName, UniqueAndMalformedNamesAreNotWellKnownNames) {
    for (const char *name : {":1.5", "NoDot", ".Leading", "Trailing.", "9Digit.Start", "Bad!.Char"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isValidBusName(QString::fromLatin1(name)));
    }
}
