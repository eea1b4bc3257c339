// HelperRestoreTest.cpp - saved layout lines going back to the kind of window they name:
// the type without regard to case, unknown kinds skipped, and an entry that fails leaving
// the ones after it to come back.
#include "design/palettes/HelperRestore.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

TEST(HelperRestore, EachLineGoesToItsKind) {
    kvtest::RunDir run;
    QStringList restored;
    HelperKinds kinds;
    kinds.add(QStringLiteral("frmDvcDatabase"), [&](const HelperLayout &parsed, const QString &layout) {
        if (parsed.filter == QLatin1String("WHERE fails"))
            throw vb::VbError(vb::Err::DuplicateKey);
        restored << QStringLiteral("db ") + parsed.filter + QStringLiteral(" | ") + layout.left(19);
    });
    kinds.add(QStringLiteral("frmNavigator"), [&](const HelperLayout &parsed, const QString &) {
        restored << QStringLiteral("nav %1").arg(parsed.rolledUp);
    });
    EXPECT_TRUE(kinds.knows(QStringLiteral("FRMNAVIGATOR")));
    EXPECT_FALSE(kinds.knows(QStringLiteral("frmPalette")));

    restoreHelperLayouts({QStringLiteral("Type:frmPalette,Docked:True,File:a.kdp"),
                          QStringLiteral("Type:FRMDVCDATABASE,Docked:False,Filter:WHERE fails"),
                          QStringLiteral("Type:frmNavigator,Docked:False,RolledUp:True"),
                          QStringLiteral("Type:frmDvcDatabase,Docked:False,Filter:WHERE x=1"), QString(),
                          QStringLiteral("garbage")},
                         kinds);
    EXPECT_EQ(restored,
              (QStringList{QStringLiteral("nav 1"), QStringLiteral("db WHERE x=1 | Type:frmDvcDatabase")}));
}

} // namespace
