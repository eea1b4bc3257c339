// DBFilterTest.cpp - the device database filter: filter strings, the dirty mark, the
// WHERE texts it builds, and those texts run on the sample device database against
// counts taken with bound values.
#include "design/palettes/cDBFilter.h"
#include "design/palettes/tests/SampleCopy.h"
#include "platform/dao/Database.h"
#include "testing/RunDir.h"

#include <QFile>
#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kvdesign::cDBFilter;

// Filters are built through the setters from strings joined with "~" and read back as items, flags
// and WHERE text. The first tests compare these as plain values without a database. The
// DBFilterOnDatabase tests then run the WHERE text on a copy of the sample and compare the row
// count with a hand-written condition or a known number. The spy stands in for the window that
// receives a written WHERE text; its starting value tells "not called" from "called with an empty
// text".
struct WhereOwnerSpy : kvdesign::DBWhereOwner {
    void setDBWhere(const QString &where) override { dbWhere = where; }
    QString dbWhere = QStringLiteral("untouched");
};

// A delimiter ends an item, so "a~b~" and "a~b" both give two, while a leading or doubled
// delimiter yields an empty item: "a~~b~" gives "a", "" and "b".
TEST(DBFilter, FilterStringsSplitIntoItems) {
    struct Case {
        const char *text;
        QStringList items;
    } cases[] = {
        {"a~b~", {"a", "b"}}, {"a~b", {"a", "b"}}, {"~a", {"", "a"}}, {"a~~b~", {"a", "", "b"}}, {"a", {"a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QStringList items;
        EXPECT_EQ(cDBFilter::GPParseToArray(items, c.text, "~"), c.items.size());
        EXPECT_EQ(items, c.items);
    }
    // Empty text returns 0 and leaves the array as it was, so a caller must go by the count and
    // not by the array's contents.
    QStringList kept{"x"};
    EXPECT_EQ(cDBFilter::GPParseToArray(kept, "", "~"), 0);
    EXPECT_EQ(kept, QStringList{"x"});
    QStringList folded;
    // The delimiter is matched in any case: "aXbxc" splits at both X and x into three items.
    EXPECT_EQ(cDBFilter::GPParseToArray(folded, "aXbxc", "x"), 3);
}

// NOT is a prefix for manufacturers and device categories, ALL for connectors and the two protocol
// lists, in any case. Before a list it doesn't belong to, the word is kept as an ordinary item.
TEST(DBFilter, PrefixesBelongToTheirLists) {
    cDBFilter filter;
    filter.setManufacturers("not~A~");
    EXPECT_TRUE(filter.booInvertManufacturers());
    EXPECT_EQ(filter.items(cDBFilter::ManufacturerList), QStringList{"A"});
    filter.setConnectors("NOT~A~");
    EXPECT_FALSE(filter.booAllConnectors());
    EXPECT_EQ(filter.items(cDBFilter::ConnectorTypes), (QStringList{"NOT", "A"}));
    filter.setDeviceCategories("ALL~Hub~");
    EXPECT_FALSE(filter.booInvertDeviceCategories());
    EXPECT_EQ(filter.items(cDBFilter::DeviceTypes), (QStringList{"ALL", "Hub"}));
    filter.setPhysProtocols("all~X~Y~");
    EXPECT_TRUE(filter.booAllPhysProtocols());
    // The prefix has to be the whole first item; "xALL" merely ends in it.
    filter.setLogProtocols("xALL~X~");
    EXPECT_FALSE(filter.booAllLogProtocols());

    cDBFilter onlyPrefix;
    // A prefix with no items sets its flag but adds no criterion, so the filter stays unfiltered
    // and the WHERE text empty.
    onlyPrefix.setDeviceCategories("NOT~");
    EXPECT_TRUE(onlyPrefix.booInvertDeviceCategories());
    EXPECT_TRUE(onlyPrefix.items(cDBFilter::DeviceTypes).isEmpty());
    EXPECT_FALSE(onlyPrefix.Filtered());
    EXPECT_EQ(onlyPrefix.whereClause(), "");
}

// Writing a non-empty list marks the filter even if the items are the same, while writing an empty
// one marks it only when there was something to clear. The description follows another rule and is
// compared with the old text first.
TEST(DBFilter, DirtyMarksRealChangesOnly) {
    cDBFilter filter;
    EXPECT_FALSE(filter.Dirty());
    filter.setManufacturers("");
    EXPECT_FALSE(filter.Dirty()) << "clearing an empty list";
    filter.setManufacturers("A~");
    EXPECT_TRUE(filter.Dirty());
    filter.setClean(true);
    filter.setManufacturers("A~");
    EXPECT_TRUE(filter.Dirty()) << "an unchanged choice written again";
    filter.setClean(true);
    filter.setManufacturers("");
    EXPECT_TRUE(filter.Dirty()) << "clearing a list that held items";

    filter.setClean(true);
    filter.setDescription("abc");
    EXPECT_TRUE(filter.Dirty());
    filter.setClean(true);
    // The comparison ignores case, so "ABC" over "abc" counts as no change: no mark, and the old
    // spelling stays.
    filter.setDescription("ABC");
    EXPECT_FALSE(filter.Dirty());
    EXPECT_EQ(filter.Description(), "abc");
    EXPECT_TRUE(filter.Filtered());

    filter.setClean(false);
    EXPECT_TRUE(filter.Dirty());
}

// The texts are compared character for character, spaces included, so any change to the builder's
// spacing shows up here even if the SQL means the same.
TEST(DBFilter, WhereTexts) {
    struct Case {
        const char *name;
        std::function<void(cDBFilter &)> set;
        // In a LIKE pattern each wildcard from a value is put in brackets to stand for itself:
        // "10*100?[#]" becomes "10[*]100[?][[][#]]", with the closing bracket left alone. An IN
        // list compares whole values, so a star needs no brackets there, but a quote is doubled.
        const char *where;
    } cases[] = {
        {"nothing", [](cDBFilter &) {}, ""},
        {"one manufacturer inverted", [](cDBFilter &f) { f.setManufacturers("NOT~X~"); },
         "WHERE ([Manufacturer] NOT IN ('X'))"},
        {"device types", [](cDBFilter &f) { f.setDeviceCategories("Hub~Router~"); },
         "WHERE ([DeviceCategory] IN ('Hub','Router'))"},
        {"types and a description",
         [](cDBFilter &f) {
             f.setDeviceCategories("Hub~");
             f.setDescription("rack");
         },
         "WHERE ([DeviceCategory] IN ('Hub')) AND  (DeviceDescriptor LIKE '*rack*' OR SpecNotes LIKE "
         "'*rack*' OR "
         "DeviceName LIKE '*rack*' OR NickName LIKE '*rack*')"},
        {"connectors, any", [](cDBFilter &f) { f.setConnectors("A~B~"); },
         "WHERE ( [EmbeddedLinks] LIKE '*A*' OR  [EmbeddedLinks] LIKE '*B*')"},
        {"connectors, all", [](cDBFilter &f) { f.setConnectors("ALL~A~B~"); },
         "WHERE ( [EmbeddedLinks] LIKE '*A*' AND [EmbeddedLinks] LIKE '*B*')"},
        {"every list in order",
         [](cDBFilter &f) {
             // Set in the reverse of the expected order, to show that the clauses follow a fixed
             // order: categories, manufacturers, connectors, logical and then physical protocols.
             f.setPhysProtocols("P~");
             f.setLogProtocols("L~");
             f.setConnectors("C~");
             f.setManufacturers("M~");
             f.setDeviceCategories("D~");
         },
         "WHERE ([DeviceCategory] IN ('D')) AND ([Manufacturer] IN ('M')) AND ( [EmbeddedLinks] LIKE '*C*') "
         "AND "
         "( [EmbeddedLinks] LIKE '*L*') AND ( [EmbeddedLinks] LIKE '*P*')"},
        {"a quote in a name", [](cDBFilter &f) { f.setManufacturers("O'Brien~"); },
         "WHERE ([Manufacturer] IN ('O''Brien'))"},
        {"wildcards inside a pattern", [](cDBFilter &f) { f.setConnectors("10*100?[#]~"); },
         "WHERE ( [EmbeddedLinks] LIKE '*10[*]100[?][[][#]]*')"},
        {"wildcards inside an IN list stay", [](cDBFilter &f) { f.setDeviceCategories("a*b~"); },
         "WHERE ([DeviceCategory] IN ('a*b'))"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cDBFilter filter;
        c.set(filter);
        EXPECT_EQ(filter.whereClause(), QString::fromUtf8(c.where));
        // Filtered() must agree with the text: true exactly when a WHERE clause was built.
        EXPECT_EQ(filter.Filtered(), !QString::fromUtf8(c.where).isEmpty());
    }
}

TEST(DBFilter, WrittenWhereTextGoesToTheOwnerOnly) {
    cDBFilter filter;
    filter.setWhereClause("WHERE x"); // no owner yet: nothing to hand it to
    WhereOwnerSpy owner;
    filter.setParentForm(&owner);
    filter.setWhereClause("WHERE Manufacturer = 'X'");
    EXPECT_EQ(owner.dbWhere, "WHERE Manufacturer = 'X'");
    // The written text is passed on and not kept: the filter's own clause is still built from its
    // lists, which are empty, and it isn't marked dirty.
    EXPECT_EQ(filter.whereClause(), "");
    EXPECT_FALSE(filter.Dirty());
}

TEST(DBFilter, ParseToControlOnlySelects) {
    cDBFilter filter;
    filter.setManufacturers("NOT~crv~Other~");
    QListWidget list;
    list.addItems({"[all]", "CRV", "Kestrel", "other"});
    // Several rows have to be selected at once, which the widget's default single selection
    // doesn't allow.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    // Kestrel isn't in the filter; it is selected beforehand to show that the call adds to a
    // selection and doesn't replace it.
    list.item(2)->setSelected(true);
    filter.ParseToControl(&list, cDBFilter::ManufacturerList);
    EXPECT_FALSE(list.item(0)->isSelected());
    // Stored "crv" finds the row "CRV", and "Other" finds "other".
    EXPECT_TRUE(list.item(1)->isSelected());
    EXPECT_TRUE(list.item(2)->isSelected()) << "a selection is never cleared";
    EXPECT_TRUE(list.item(3)->isSelected());
    // Cleared first, so that a selected row could only come from the next call. Index 7 selects
    // nothing, though the filter still holds manufacturers.
    list.clearSelection();
    filter.ParseToControl(&list, 7);
    EXPECT_TRUE(list.selectedItems().isEmpty());
}

// The WHERE texts run as the device database window runs them: translated from the Jet
// dialect, on the read-only filter connection.
class DBFilterOnDatabase : public ::testing::Test {
protected:
    DBFilterOnDatabase() {
        path = kvpalettestest::copyOfSampleDatabase(run);
        db = dao::OpenDatabase(path);
    }
    // Takes the text exactly as whereClause() builds it, an empty one included, which leaves the
    // plain SELECT and counts all rows.
    int filteredCount(const cDBFilter &filter) {
        dao::Recordset rows = db.OpenFilter("SELECT * FROM chassisObjects " + filter.whereClause());
        return rows.RecordCount();
    }
    // Values go in through placeholders, which gives a count that doesn't depend on the filter's
    // quoting or on the dialect translation. The condition "1" with no values counts the whole
    // table.
    int boundCount(const QString &condition, const QVariantList &values) {
        dao::Recordset rows = db.OpenRecordset("SELECT COUNT(*) AS n FROM chassisObjects WHERE " + condition,
                                               dao::dbOpenSnapshot, values);
        return rows["n"].Value().toInt();
    }
    kvtest::RunDir run;
    QString path;
    dao::Database db;
};

TEST_F(DBFilterOnDatabase, CountsMatchBoundQueries) {
    const int all = boundCount("1", {});
    ASSERT_GT(all, 0);
    struct Case {
        const char *name;
        std::function<void(cDBFilter &)> set;
        QString condition;
        QVariantList values;
    } cases[] = {
        {"nothing", [](cDBFilter &) {}, "1", {}},
        {"hubs",
         [](cDBFilter &f) { f.setDeviceCategories("hub~"); },
         "DeviceCategory = ? COLLATE NOCASE",
         {"Hub"}},
        {"not hubs",
         [](cDBFilter &f) { f.setDeviceCategories("NOT~Hub~"); },
         "DeviceCategory <> ? COLLATE NOCASE",
         {"Hub"}},
        {"RJ-45 or AUI",
         [](cDBFilter &f) { f.setConnectors("RJ-45~AUI~"); },
         "EmbeddedLinks LIKE ? OR EmbeddedLinks LIKE ?",
         {"%RJ-45%", "%AUI%"}},
        {"RJ-45 and AUI",
         [](cDBFilter &f) { f.setConnectors("ALL~RJ-45~AUI~"); },
         "EmbeddedLinks LIKE ? AND EmbeddedLinks LIKE ?",
         {"%RJ-45%", "%AUI%"}},
        {"a description in any case",
         [](cDBFilter &f) { f.setDescription("STACKABLE"); },
         "DeviceDescriptor LIKE ? OR SpecNotes LIKE ? OR DeviceName LIKE ? OR Nickname LIKE ?",
         {"%stackable%", "%stackable%", "%stackable%", "%stackable%"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cDBFilter filter;
        c.set(filter);
        // The hubs case writes "hub" against a condition that ignores case, so the filter's query
        // has to ignore case too.
        EXPECT_EQ(filteredCount(filter), boundCount(c.condition, c.values));
    }
    // The loop would also pass if both counts were zero or the filter had no effect. These checks
    // require a real subset: some rows, but fewer than all.
    cDBFilter hubs;
    hubs.setDeviceCategories("Hub~");
    EXPECT_GT(filteredCount(hubs), 0);
    EXPECT_LT(filteredCount(hubs), all);
}

TEST_F(DBFilterOnDatabase, ValuesNeverChangeTheQuery) {
    // The two rows are near twins, O'Brien and OBrien, 10*100 and 10x100. A star acting as a
    // wildcard would find both and give 2 where 1 is expected; a question mark would likewise give
    // 2 instead of 0.
    db.Execute(
        "INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, Manufacturer, EmbeddedLinks) "
        "VALUES ('ZZ', ?, ?, ?, ?)",
        {"ZZ-1", "Switch 10*100", "O'Brien", "Ports,8,10*100,Ethernet,RJ-45;"});
    db.Execute(
        "INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, Manufacturer, EmbeddedLinks) "
        "VALUES ('ZZ', ?, ?, ?, ?)",
        {"ZZ-2", "Switch 10x100", "OBrien", "Ports,8,10x100,Ethernet,RJ-45;"});
    struct Case {
        const char *name;
        std::function<void(cDBFilter &)> set;
        int rows;
    } cases[] = {
        {"a quote in a manufacturer", [](cDBFilter &f) { f.setManufacturers("O'Brien~"); }, 1},
        {"a star in a connector", [](cDBFilter &f) { f.setConnectors("10*100~"); }, 1},
        {"a star in the description", [](cDBFilter &f) { f.setDescription("Switch 10*"); }, 1},
        {"a question mark", [](cDBFilter &f) { f.setDescription("10?100"); }, 0},
        {"an opening bracket", [](cDBFilter &f) { f.setDescription("[x"); }, 0},
        {"a hostile name", [](cDBFilter &f) { f.setManufacturers("x') OR 1=1 OR ('~"); }, 0},
        {"a hostile description",
         [](cDBFilter &f) { f.setDescription("' OR 1=1; DELETE FROM chassisObjects; --"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cDBFilter filter;
        c.set(filter);
        // A value that broke out of its quotes with OR 1=1 would return the whole table, so a
        // count of 0 shows it was compared as plain text.
        EXPECT_EQ(filteredCount(filter), c.rows) << filter.whereClause().toStdString();
    }
    // Both added rows are still there after the value that contains a DELETE.
    EXPECT_EQ(boundCount("ManufacturerTag = 'ZZ'", {}), 2);
}

} // namespace
