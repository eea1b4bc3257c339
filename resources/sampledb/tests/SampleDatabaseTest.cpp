/*
 * Builds sample databases in a temporary run folder from the real catalogue text and reads them
 * back through the DAO layer. The first test gathers the permitted values from the filter tables,
 * then the bus of each card, and holds the devices against both, so its loops depend on that
 * order. Two small parsers take apart the packed port and slot texts for it. The other tests cover
 * a catalogue enlarged with variants and the refusal of a bad row. Each test builds its own
 * database, so none relies on another having run.
 */
#include "resources/sampledb/SampleDatabase.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace dao;

namespace {

QString dataDir() {
    return kvtest::sourceDir() + "/resources/sampledb/data";
}

// Takes the first field of each row as text. Duplicates collapse in the set, which serves only for
// membership tests, and a null would enter as an empty string.
QSet<QString> column(Database &db, const QString &sql) {
    QSet<QString> values;
    for (Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot); !rs.Eof(); rs.MoveNext())
        values.insert(rs.Fields(0).Value().toString());
    return values;
}

// The forms that the device suggestion reads: port group entries "label,count,..." ended
// by ";", and slot group entries "k ...CardName=[a;b]);".
void checkPortList(const QString &text, const QSet<QString> &physical, const QSet<QString> &logical,
                   const QSet<QString> &connectors) {
    // Skipping empty parts drops the piece after the closing ";", and lets an empty text pass, so
    // a device or card without ports is accepted.
    for (const QString &entry : text.split(';', Qt::SkipEmptyParts)) {
        SCOPED_TRACE(entry.toStdString());
        const QStringList fields = entry.split(',');
        // Guards the indexing up to fields[4]. A failed ASSERT returns from this helper only: the
        // remaining entries of this text go unchecked, but the calling test carries on with its
        // next row.
        ASSERT_EQ(fields.size(), 5);
        bool numeric = false;
        // Text that is not a number converts to 0 and so fails here as well; the flag checked next
        // tells it from a written zero.
        EXPECT_GT(fields[1].toInt(&numeric), 0);
        EXPECT_TRUE(numeric);
        EXPECT_TRUE(physical.contains(fields[2]));
        EXPECT_TRUE(logical.contains(fields[3]));
        EXPECT_TRUE(connectors.contains(fields[4]));
    }
}

struct SlotGroup {
    int count;
    QString bus;
    QStringList cards;
};

QList<SlotGroup> slotGroups(const QString &text) {
    QList<SlotGroup> groups;
    // Splitting at "]);" also strips the end of the card list. For "2 Bus=X,CardName=[a;b]);" the
    // piece is "2 Bus=X,CardName=[a;b", which gives count 2, bus "X" and cards "a" and "b".
    for (const QString &entry : text.split("]);", Qt::SkipEmptyParts)) {
        SlotGroup g;
        g.count = entry.left(entry.indexOf(' ')).toInt();
        const int bus = entry.indexOf("Bus=");
        // The 4 is the length of "Bus=". In the example above it stands at 2 and the next comma at
        // 7, so one character is taken from position 6.
        g.bus = entry.mid(bus + 4, entry.indexOf(',', bus) - bus - 4);
        const int names = entry.indexOf("CardName=");
        EXPECT_GE(names, 0);
        // Skips the 9 characters of "CardName=" and the opening bracket.
        g.cards = entry.mid(names + 10).split(';');
        groups.append(g);
    }
    return groups;
}

} // namespace

TEST(SampleDatabase, CatalogueIsCompleteAndConsistent) {
    kvtest::RunDir dir;
    const QString path = dir.path("template.kdt");
    sampledb::buildSampleDatabase(path, dataDir());
    Database db = OpenDatabase(path, false, true);
    // An exact count, unlike the lower bounds that follow: a family added to the catalogue text
    // needs this number changed, while added devices or cards do not.
    EXPECT_EQ(db.OpenRecordset("product_family").RecordCount(), 12);
    EXPECT_GE(db.OpenRecordset("chassisObjects").RecordCount(), 50);
    EXPECT_GE(db.OpenRecordset("card_template").RecordCount(), 20);
    Recordset revision = db.OpenRecordset("revisionData");
    ASSERT_EQ(revision.RecordCount(), 1);
    EXPECT_EQ(revision["LastUpdated"].Value().toDateTime().date(), QDate(1998, 12, 31));

    const QSet<QString> physical = column(db, "SELECT AttributeValue FROM PhysicalProtocol");
    const QSet<QString> logical = column(db, "SELECT AttributeValue FROM LogicalProtocol");
    const QSet<QString> connectors = column(db, "SELECT AttributeValue FROM ConnectorType");
    const QSet<QString> categories = column(db, "SELECT AttributeValue FROM DeviceCategory");
    const QSet<QString> buses = column(db, "SELECT AttributeValue FROM CardBus");

    // Filled while the cards are checked and read in the device loop, so the cards must come
    // first.
    QHash<QString, QString> busOfCard;
    for (Recordset cards = db.OpenRecordset("card_template"); !cards.Eof(); cards.MoveNext()) {
        SCOPED_TRACE(cards["CardName"].Value().toString().toStdString());
        checkPortList(cards["LinkModules"].Value().toString(), physical, logical, connectors);
        EXPECT_TRUE(buses.contains(cards["CardBus"].Value().toString()));
        EXPECT_FALSE(cards["Manufacturer"].isNull());
        busOfCard[cards["CardName"].Value().toString()] = cards["CardBus"].Value().toString();
    }

    for (Recordset devices = db.OpenRecordset("chassisObjects"); !devices.Eof(); devices.MoveNext()) {
        SCOPED_TRACE(devices["PartNumber"].Value().toString().toStdString());
        EXPECT_TRUE(categories.contains(devices["DeviceCategory"].Value().toString()));
        checkPortList(devices["EmbeddedLinks"].Value().toString(), physical, logical, connectors);
        // Collects the cards permitted in any slot group of this device, and the slots of all
        // groups together, for the check of the installed cards below.
        QSet<QString> fitting;
        int slotCount = 0;
        for (const SlotGroup &g : slotGroups(devices["SlotsDescription"].Value().toString())) {
            EXPECT_GT(g.count, 0);
            slotCount += g.count;
            for (const QString &card : g.cards) {
                // A card name absent from card_template looks up as an empty string, so a misspelt
                // name in a slot group fails here against the group's bus.
                EXPECT_EQ(busOfCard.value(card), g.bus) << card.toStdString();
                fitting.insert(card);
            }
        }
        const QStringList installed =
            devices["CardsInstalled"].Value().toString().split(',', Qt::SkipEmptyParts);
        // Compared with the total over the groups: groups of 3 and 1 slots allow up to four
        // installed cards. An empty list passes.
        EXPECT_LE(installed.size(), slotCount);
        for (const QString &card : installed)
            EXPECT_TRUE(fitting.contains(card)) << card.toStdString();
        Recordset picture = db.OpenRecordset("SELECT * FROM pictures WHERE pictureId = ?", dbOpenSnapshot,
                                             {devices["DisplayIcon"].Value()});
        // The picture's fields are read next, so a missing row ends the whole test here.
        ASSERT_EQ(picture.RecordCount(), 1);
        const QImage image = QImage::fromData(picture["Picture"].Value().toByteArray());
        // Bytes that do not decode give a null image of size 0 x 0, so this also proves that the
        // picture is readable.
        EXPECT_EQ(image.size(), QSize(64, 48));
        EXPECT_TRUE(picture["Description"].Value().toString().startsWith(
            devices["DeviceCategory"].Value().toString()));
    }
}

TEST(SampleDatabase, LargeCatalogueHasUniqueKeys) {
    kvtest::RunDir dir;
    const QString path = dir.path("large.kdt");
    sampledb::buildSampleDatabase(path, dataDir(), 500);
    Database db = OpenDatabase(path, false, true);
    EXPECT_EQ(db.OpenRecordset("chassisObjects").RecordCount(), 500);
    // NOCASE makes part numbers that differ only in letter case count as one, so a variant
    // clashing with another device in that way brings the count below 500.
    Recordset keys = db.OpenRecordset("SELECT count(*) AS n FROM (SELECT DISTINCT ManufacturerTag, "
                                      "PartNumber COLLATE NOCASE FROM chassisObjects)");
    EXPECT_EQ(keys["n"].Value().toInt(), 500);
}

TEST(SampleDatabase, BadTextNamesTheLineAndLeavesNoFile) {
    kvtest::RunDir dir;
    const QString data = dir.path("data");
    QDir().mkpath(data);
    // Works on a copy, so that the bad row never reaches the catalogue the other tests build from.
    for (const QString &name : QDir(dataDir()).entryList({"*.tsv"}))
        QFile::copy(dataDir() + '/' + name, data + '/' + name);
    QFile devices(data + "/devices.tsv");
    ASSERT_TRUE(devices.open(QIODevice::Append));
    // The tag ZZZ belongs to no vendor, which is the fault the build has to report.
    devices.write("ZZZ\tZ-1\tNobody's device\tHub\n");
    devices.close();
    const QString path = dir.path("template.kdt");
    try {
        sampledb::buildSampleDatabase(path, data);
        FAIL() << "an unknown vendor tag was accepted";
    } catch (const vb::VbError &e) {
        EXPECT_TRUE(e.description().contains("devices.tsv line 61")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("ZZZ"));
    }
    // A failed build must leave neither the database nor its ".part" neighbour behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));
}
