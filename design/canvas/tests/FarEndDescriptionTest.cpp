// What a port is connected to, as one line.
#include "design/canvas/FarEndDescription.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "testing/RunDir.h"

#include <gtest/gtest.h>

using namespace kvdesign;

// Each end is described as medium, arrow, then the far device's identifier, manufacturer tag and
// name. The cases cover which of a port's connections the end number picks, and when the answer is
// "Unused".
TEST(FarEndDescription, UnusedConnectedGreyAndBothEndsOfATConnector) {
    kvtest::RunDir run;
    kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.NewSheet();
    const auto make = [&](const char *tag, const char *part) {
        return sheet->DeviceSet().CreateFromPartNumber(QLatin1String(tag), QLatin1String(part));
    };
    kvf::DevicePtr hub = make("CRV", "CRV-H812"), pc = make("QRT", "QRT-Q1"), other = make("QRT", "QRT-U2");
    const kvf::PortPtr t = hub->AnyPort(0);
    // The port is made a T-connector before it is connected twice, so pc becomes its first end and
    // other its second, in the order of the Connect calls.
    t->setHasTConnector(true);
    sheet->MediaSet().Connect(t, pc->AnyPort(0), 2, 2);
    sheet->MediaSet().Connect(t, other->AnyPort(0), 2, 2);
    const kvf::PortPtr grey = hub->GreyPort(hub->AddGreyPort(true));
    sheet->MediaSet().Connect(grey, pc->GreyPort(pc->AddGreyPort(true)), 2, 2);

    // The medium named here is a filler: the loop compares what follows the arrow, and the medium
    // is checked separately afterwards.
    const auto farEnd = [](const kvf::DevicePtr &d) {
        return QStringLiteral("10BASE-T -> %1 %2 %3")
            .arg(d->deviceIdentifier(), d->Member(QStringLiteral("ManufacturerTag")).toString(),
                 d->DeviceName());
    };
    struct Case {
        const char *name;
        kvf::PortPtr port;
        int which;
        QString expected;
    } cases[] = {
        {"a free port", hub->AnyPort(5), 1, QStringLiteral("Unused")},
        {"no port", nullptr, 1, QStringLiteral("Unused")},
        {"first end of a T-connector", t, 1, farEnd(pc)},
        {"second end of a T-connector", t, 2, farEnd(other)},
        {"second end of a plain port", pc->AnyPort(0), 2, QStringLiteral("Unused")},
        {"a grey port, whichever end is asked", grey, 2, farEnd(pc)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const kvf::PortPtr asked = c.port;
        // Section 1 onwards drops the medium and keeps the rest. "Unused" has no arrow, so its
        // section is empty on both sides.
        EXPECT_EQ(FarEndDescription(asked, c.which).section(QLatin1String(" -> "), 1),
                  c.expected.section(QLatin1String(" -> "), 1));
        EXPECT_EQ(asked, c.port) << "the caller's port stays its own";
    }
    EXPECT_TRUE(FarEndDescription(t, 1).startsWith(t->Media()->MediaTypeString() + QLatin1String(" -> ")));
    // The sheet is closed while its database path still stands; the path is program-wide, so it is
    // then reset for the tests that follow.
    sheet->CloseSheet(false);
    kvf::setDeviceDatabasePath(QString());
}
