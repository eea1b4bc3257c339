// DatabaseFilterQueryTest.cpp - the custom device database filter of DBFILTER.INI.
#include "foundation/DatabaseFilterQuery.h"
#include "SettingsFixture.h"

using kvtest::SettingsTest;

namespace {
const QString kInvalid =
    "Invalid format for custom database query. The Device Database will not be filtered.";
const QString kTooComplex =
    "The custom Device Database query is too complex. The Device Database will not be filtered.";
} // namespace

// The value is optional because a missing key and an empty value are separate inputs, even though
// both mean no filter and no message. A refused value also leaves the query empty and the filter
// off, but carries its text in refusal.
TEST(ParseCustomQuery, Table) {
    struct Case {
        std::optional<QString> value;
        QString query;
        bool on;
        QString refusal;
    };
    // A bare condition gets this prefix, which is 35 characters long. The long accepted case is
    // therefore 35 + 964 = 999 characters in all. The refused one is 1000 characters before any
    // prefix is added.
    const QString chassis = "SELECT * FROM ChassisObjects WHERE ";
    const Case cases[] = {
        {QString("DeviceCategory = 3"), chassis + "DeviceCategory = 3", true, {}},
        {QString("select * from chassisobjects where x=1"),
         "select * from chassisobjects where x=1",
         true,
         {}},
        {QString("SELECT Name FROM chassisObjects"), {}, false, kInvalid},
        {QString("Selected = True"), {}, false, kInvalid}, // begins "SELECT": refused as the file has it
        {std::nullopt, {}, false, {}},                     // no key: no filter
        {QString(), {}, false, {}},                        // empty value: no filter
        {QString(999 - chassis.size(), 'x').prepend(chassis),
         QString(999 - chassis.size(), 'x').prepend(chassis),
         true,
         {}},
        {QString(1000, 'x'), {}, false, kTooComplex}, // never a cut query
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.value_or("<none>").left(60).toStdString());
        const kv::CustomQuery result = kv::ParseCustomQuery(c.value);
        EXPECT_EQ(result.query, c.query);
        EXPECT_EQ(result.on, c.on);
        EXPECT_EQ(result.refusal, c.refusal);
    }
}

// The steps share one file and one settings object, so their order matters: each load must replace
// what the load before it left behind.
TEST_F(SettingsTest, FilterFileMissingEmptyOrRefused) {
    kv::LoadDatabaseFilterQuery();
    EXPECT_FALSE(kv::settings().customQueryOn);
    EXPECT_TRUE(messages.isEmpty());

    const QString filter = install() + "DBFILTER.INI";
    // The section exists but has no Query key, which is the missing-key case of the table above.
    writeFile(filter, "[Custom]\r\n; no query yet\r\n");
    kv::LoadDatabaseFilterQuery();
    EXPECT_FALSE(kv::settings().customQueryOn);
    EXPECT_TRUE(kv::settings().strCustomDBQuery.isEmpty());

    win::WritePrivateProfileString("Custom", "Query", "Manufacturer = 'Acme'", filter);
    kv::LoadDatabaseFilterQuery();
    EXPECT_TRUE(kv::settings().customQueryOn);
    EXPECT_EQ(kv::settings().strCustomDBQuery, "SELECT * FROM ChassisObjects WHERE Manufacturer = 'Acme'");

    // The 1200 letters alone pass the limit. The load before this one switched the filter on, so
    // the checks below show that a refusal clears the old query as well as the switch.
    win::WritePrivateProfileString("Custom", "Query", "Manufacturer LIKE '" + QString(1200, 'A') + "'",
                                   filter);
    kv::LoadDatabaseFilterQuery();
    EXPECT_FALSE(kv::settings().customQueryOn);
    EXPECT_TRUE(kv::settings().strCustomDBQuery.isEmpty());
    // Comparing the whole list also proves that the earlier loads gave no message.
    EXPECT_EQ(messages, QStringList{kTooComplex});

    win::WritePrivateProfileString("Custom", "Query", "SELECT Name FROM chassisObjects", filter);
    kv::LoadDatabaseFilterQuery();
    EXPECT_FALSE(kv::settings().customQueryOn);
    // Only the last message is checked, because the list still holds the one from the step before.
    EXPECT_EQ(messages.last(), kInvalid);
}
