/*
 * Exercises records of a sheet (devices, media, aggregates, collections and foreign tables)
 * through their named properties, back references, row fields and stored files. A typical test
 * makes a sheet, writes through the record objects, saves it to a path from file(), then checks a
 * newly opened sheet or queries the saved file directly. The walk tests step through a set with
 * GetFirst and GetNext, change records ahead of the current one, and update a hash of expected
 * values by device key in the same step, so a stale value from a read ahead shows as a mismatch.
 * Other tests change the working copy through its connection, by plain SQL, savepoints or a
 * trigger that rolls back, and ask the same record objects again. Where a test needs the pending
 * edits committed first, it runs the event loop.
 */
#include "FrameworkFixture.h"
#include "platform/framework/DeviceFieldWrites.h"
#include "platform/framework/SheetStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using namespace kvf;
using kvtest::raisedError;

namespace {

// Adds nothing to the framework fixture. It gives the tests their suite name, and RecordsWalk
// derives from it to add a prepared file.
class Records : public kvftest::FrameworkTest {};

} // namespace

TEST_F(Records, NamedPropertiesReadBackExactlyAlsoAfterSaveAndOpen) {
    const QString path = file("props.kds");
    // Values that trimming, quoting, recoding or cutting would change. EmbeddedNul passes its
    // length, 12 = 6 + 1 + 5, because a length found by looking for the terminator would stop at
    // 6. VeryLong has 1048576 + 3 characters, and its different ending shows whether the tail
    // survived.
    const struct {
        const char *name;
        QString value;
    } cases[] = {
        {"ScreenLeft", QStringLiteral("1440")},
        {"LabelString", QStringLiteral("<0>%N<3>,1,0;Arial,8")},
        {"Caption", QStringLiteral("  leading and trailing blanks  ")},
        {"Japanese", QStringLiteral("ネットワーク機器 ①")},
        {"Quotes", QStringLiteral("it's \"quoted\"; DROP TABLE chassisObjects; --")},
        {"Controls", QStringLiteral("line1\r\nline2\ttab")},
        {"EmbeddedNul", QString::fromUtf16(u"before\0after", 12)},
        {"VeryLong", QString(1 << 20, QChar(u'x')) + QStringLiteral("end")},
    };
    {
        // This sheet and its device live in an inner scope and the sheet is closed there, so the
        // reads further down go through newly opened sheets and not through the objects that did
        // the writing.
        SheetPtr sheet = framework.NewSheet();
        DevicePtr device = sheet->DeviceSet().Create();
        for (const auto &c : cases)
            device->SetProperty(QLatin1String(c.name), c.value);
        // A second loop, after all the writes: reading each value straight after writing it would
        // miss a later write that damages an earlier value.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(device->GetProperty(QLatin1String(c.name)), c.value);
        }
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    DevicePtr device = sheet->DeviceSet().GetFirst();
    ASSERT_TRUE(device);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(device->GetProperty(QLatin1String(c.name)), c.value);
    }
    // The same after a batch load.
    SheetPtr again = framework.OpenSheetFile(path);
    DevicePtr batched = again->DeviceSet().GetFirst();
    // Names two properties only. The loop below still asks for all of them, so the batch must
    // neither hide a property it was not asked for nor make it read as empty.
    batched->BatchGetProperty(QStringLiteral("ScreenLeft,Caption"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(batched->GetProperty(QLatin1String(c.name)), c.value);
    }
}

// A walk takes each record's values from those read ahead of it, packed as they come from
// the file: ASCII as SQLite holds it, any other text through a text of its own.
TEST_F(Records, AWalkReadsEveryKindOfValueAsWrittenOneAtATimeOrAllAtOnce) {
    const QString path = file("walked-values.kds");
    const struct {
        QString name, value;
    } cases[] = {
        {QStringLiteral("ScreenLeft"), QStringLiteral("1440")},
        {QStringLiteral("Caption"), QStringLiteral("  leading and trailing blanks  ")},
        {QStringLiteral("Japanese"), QStringLiteral("ネットワーク機器 ①")},
        {QStringLiteral("Latin"), QStringLiteral("ÿ é\u00a0")}, // a byte each, above ASCII
        {QStringLiteral("Größe"), QStringLiteral("12")},        // a name above ASCII
        {QStringLiteral("寸法Key"), QStringLiteral("Ā 寸法")},
        {QStringLiteral("EmbeddedNul"), QString::fromUtf16(u"before\0after", 12)},
        {QStringLiteral("VeryLong"), QString(1 << 16, QChar(u'x')) + QStringLiteral("end")},
    };
    // Appending the device's index gives each device its own text under every name. ScreenLeft is
    // "14400" for device 0 and "14403" for device 3, so a value taken from a neighbouring record
    // cannot pass unnoticed.
    const auto valueOf = [](const QString &value, int device) { return value + QString::number(device); };
    const int devices = 5; // the first read alone, the others from the run read ahead
    {
        SheetPtr sheet = framework.NewSheet();
        for (int d = 0; d < devices; ++d) {
            DevicePtr device = sheet->DeviceSet().Create();
            for (const auto &c : cases)
                device->SetProperty(c.name, valueOf(c.value, d));
        }
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    // Four passes over the same file. Each opens the sheet anew and closes it at the end, so
    // values kept by the record objects of one pass cannot answer for the next.
    for (const bool allAtOnce : {false, true})
        for (const bool upper : {false, true}) {
            SCOPED_TRACE(allAtOnce ? "all at once" : "one at a time");
            SCOPED_TRACE(upper ? "names in capitals" : "names as written");
            SheetPtr sheet = framework.OpenSheetFile(path);
            int d = 0;
            for (DevicePtr device = sheet->DeviceSet().GetFirst(); device;
                 device = sheet->DeviceSet().GetNext(), ++d) {
                SCOPED_TRACE(d);
                // One name is given, and then all eight names are read from the record. The other
                // seven must come out the same as they do without the batch call.
                if (allAtOnce)
                    device->BatchGetProperty(QStringLiteral("ScreenLeft"));
                for (const auto &c : cases) {
                    SCOPED_TRACE(c.name.toStdString());
                    // A copy, as the capitals are made in place. "Größe" turns into "GRößE": ö
                    // lies above 0x7F and stays as it is, whereas a full toUpper would give Ö and
                    // so a different name. "寸法Key" turns into "寸法KEY".
                    QString name = c.name;
                    if (upper) // names compare by their ASCII letters' case alone
                        std::transform(name.begin(), name.end(), name.begin(),
                                       [](QChar ch) { return ch.unicode() < 0x80 ? ch.toUpper() : ch; });
                    EXPECT_EQ(device->GetProperty(name), valueOf(c.value, d));
                    EXPECT_TRUE(device->propertyIs(name, valueOf(c.value, d)));
                }
                // A name that no device has must read as empty and not as a value of the record
                // before or after. QString compares null and empty text as equal, so this does not
                // tell the two apart.
                EXPECT_EQ(device->GetProperty(QStringLiteral("Missing")), QString());
            }
            // Without this count a walk that ended early would pass, having merely compared less.
            EXPECT_EQ(d, devices);
            sheet->CloseSheet(false);
        }
}

// Values packed one name after another read as a hash by folded name would hold them:
// a name given again keeps its last value, whatever its case and whatever form the name
// or value comes in.
TEST(PackedValues, ABuilderKeepsWhatAHashByFoldedNameKeeps) {
    using detail::PropertyValues;
    // The table below holds these texts as views, which own no characters. They are therefore
    // named variables declared before it; a view of a temporary string would dangle by the time
    // the loop reads it.
    const QString japanese = QStringLiteral("寸法"), key = QStringLiteral("寸法Key"),
                  keyCaps = QStringLiteral("寸法KEY");
    // The length 3 counts 'a', the NUL and 'b', so the text does not end at the NUL.
    const QString nul = QString::fromUtf16(u"a\0b", 3);
    const struct {
        const char *name;
        // Added to the builder in this order, which matters for a repeated name. The any-string
        // view lets one list mix Latin-1 and UTF-16 texts, so that both forms meet in a single
        // builder.
        std::vector<std::pair<QAnyStringView, QAnyStringView>> added;
        // Keyed by folded name, with the ASCII letters in small case: "MediaID" is held under
        // "mediaid" and "寸法Key" under "寸法key".
        QHash<QString, QString> expected;
    } cases[] = {
        {"none", {}, {}},
        {"one of each form",
         {{QLatin1StringView("ScreenLeft"), QLatin1StringView("1440")},
          {QStringView(key), QStringView(japanese)}},
         {{QStringLiteral("screenleft"), QStringLiteral("1440")}, {QStringLiteral("寸法key"), japanese}}},
        {"a name again in other case",
         {{QLatin1StringView("Caption"), QLatin1StringView("first")},
          {QLatin1StringView("MediaID"), QLatin1StringView("7")},
          {QLatin1StringView("CAPTION"), QLatin1StringView("second")}},
         {{QStringLiteral("caption"), QStringLiteral("second")},
          {QStringLiteral("mediaid"), QStringLiteral("7")}}},
        {"a name again in another form",
         {{QStringView(key), QLatin1StringView("first")}, {QStringView(keyCaps), QStringView(japanese)}},
         {{QStringLiteral("寸法key"), japanese}}},
        {"empty, null and NUL values",
         {{QLatin1StringView("Empty"), QLatin1StringView("")},
          {QLatin1StringView("Null"), QAnyStringView(QString())},
          {QLatin1StringView("Nul"), QStringView(nul)}},
         {{QStringLiteral("empty"), QStringLiteral("")},
          {QStringLiteral("null"), QString()},
          {QStringLiteral("nul"), nul}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PropertyValues::Builder builder;
        for (const auto &[name, value] : c.added)
            builder.add(name, value);
        const PropertyValues values = builder.take();
        // take() hands over what was gathered and leaves the builder empty.
        EXPECT_TRUE(builder.isEmpty());
        const QHash<QString, QString> held = values.toHash();
        EXPECT_EQ(held, c.expected);
        // The same contents are checked twice, as a whole hash and by looking up one name at a
        // time, because find() works on the packed form and not on the hash made from it.
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // Asks in capitals for a name that is held folded, so find() has to fold its argument:
            // "caption" is looked up as "CAPTION".
            const std::optional<QString> found = values.find(it.key().toUpper());
            // An assertion that ends the test, since the lines below dereference the optional.
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, *it);
            // Equality cannot tell a null text from an empty one, so this is checked apart. It is
            // what separates the "Null" entry from the "Empty" one.
            EXPECT_EQ(found->isNull(), it->isNull());
            // value() would also give a null text for a key that is absent, but the comparison of
            // the whole hash above already covers which keys are present.
            EXPECT_EQ(held.value(it.key()).isNull(), it->isNull());
        }
        // A name that was never added gives an empty optional, whereas a stored null text is found
        // and reads as null.
        EXPECT_FALSE(values.find(u"Missing"));
    }
}

TEST_F(Records, AValueRewrittenLongerOrShorterLeavesTheRecordsOtherValuesAsTheyWere) {
    SheetPtr sheet = framework.NewSheet();
    MediaPtr media = sheet->MediaSet().Create();
    // Names of plain ASCII, of a letter above ASCII and of characters beyond one byte, so that a
    // rewrite has neighbours of each form around it.
    const QString names[] = {QStringLiteral("CollectionKey"), QStringLiteral("FreeNodeString"),
                             QStringLiteral("MediaID"), QStringLiteral("Größe"), QStringLiteral("寸法Key")};
    QMap<QString, QString> expected;
    for (const QString &name : names)
        expected[name] = name + QStringLiteral("-value");
    for (const QString &name : names)
        media->SetProperty(name, expected[name]);
    // Applied in order to the same record, each starting from what the one before left.
    // FreeNodeString goes from 20 characters ("FreeNodeString-value") to 70000, then 3, 31 and 32,
    // so the record's other values must survive both growing and shrinking. Reordering the rows
    // changes which of these transitions are covered.
    const struct {
        QString name;
        QString value;
    } rewrites[] = {
        {QStringLiteral("FreeNodeString"), QString(70000, QChar(u'n'))}, // longer than a 16-bit length
        {QStringLiteral("FreeNodeString"), QStringLiteral("1,2")},
        {QStringLiteral("FreeNodeString"), QString(31, QChar(u'a'))}, // the longest with a one-byte length
        {QStringLiteral("FreeNodeString"), QString(32, QChar(u'b'))},
        {QStringLiteral("CollectionKey"), QString::fromUtf16(u"\0", 1)},
        {QStringLiteral("CollectionKey"), QStringLiteral("ÿ é\u00a0")}, // a byte each, above ASCII
        {QStringLiteral("CollectionKey"), QStringLiteral("Ā 寸法")},    // beyond a byte
        {QStringLiteral("MediaID"), QString()},                         // removes it
        {QStringLiteral("MediaID"), QStringLiteral("7")},
        {QStringLiteral("collectionkey"), QStringLiteral("12")},
        {QStringLiteral("Größe"), QStringLiteral("ÿ")},
        {QStringLiteral("寸法KEY"), QStringLiteral("1")},
    };
    // Captures the expected values by reference, so one lambda serves after every rewrite and
    // again for the reopened file, each time with the values current at that moment.
    const auto expectEach = [&](const RecordPtr &record) {
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(record->GetProperty(name), expected[name]);
        }
    };
    for (const auto &r : rewrites) {
        SCOPED_TRACE(r.name.toStdString());
        media->SetProperty(r.name, r.value);
        // Finds the entry by folded name because some rewrites spell it in another case:
        // "collectionkey" must change CollectionKey, and "寸法KEY" must change 寸法Key, without a
        // second property coming into being.
        for (const QString &name : names)
            if (detail::foldName(name) == detail::foldName(r.name))
                expected[name] = r.value;
        // Reads all five names and not just the rewritten one, because damage to a neighbour is
        // what this test looks for.
        expectEach(media);
    }
    // Read again from the file: one value at a time, and all at once.
    const QString path = file("rewritten.kds");
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    sheet->CloseSheet(false);
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "all at once" : "one at a time");
        SheetPtr again = framework.OpenSheetFile(path);
        MediaPtr read = again->MediaSet().GetFirst();
        ASSERT_TRUE(read);
        // Only the second pass loads in a batch; the first lets each GetProperty fetch for itself.
        // The sheet is opened anew for each pass, so the two ways do not share what they have
        // read.
        if (batch)
            read->BatchGetProperty(QStringLiteral("MediaID"));
        expectEach(read);
        again->CloseSheet(false);
    }
}

// A saved design of more devices than a run read ahead holds, each but every seventh
// with a name, a window and a back reference, for walks over it in key order.
class RecordsWalk : public Records {
protected:
    // Saves the design to path and keeps only the expected texts. The tests open the file
    // themselves, so their walks read stored rows and not the record objects made here.
    void SetUp() override {
        SheetPtr sheet = framework.NewSheet();
        sheet->CollectionSet().Create()->SetProperty(QStringLiteral("SheetKey"), QStringLiteral("1"));
        for (int i = 0; i < 600; ++i) {
            DevicePtr device = sheet->DeviceSet().Create();
            // Devices 3, 10, 17 and so on up to 598 stay bare, 86 of the 600. They sit between
            // devices with values, so a walk that carries a value over to a record without one is
            // caught.
            if (i % 7 == 3)
                continue;
            // Keyed by the key the device was given, not by the loop index. A bare device has no
            // entry, and value() then gives a null text, which is what reading its property should
            // match.
            names.insert(device->ID(), QStringLiteral("device %1").arg(i));
            device->SetProperty(name, names.value(device->ID()));
            device->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("1"));
            backReferences.insert(device->ID(), QStringLiteral("Image%1").arg(i));
            device->setExtraData(backReferences.value(device->ID()));
        }
        ASSERT_TRUE(sheet->SaveSheetAs(path));
    }

    // Walks the devices of the design open in sheet in key order, calls atEleventh with the
    // eleventh before reading it, and expects each to read as expected holds for its key then.
    static void walkExpecting(const SheetPtr &sheet, const std::function<void(const DevicePtr &)> &atEleventh,
                              const std::function<QString(const DevicePtr &)> &read,
                              const QHash<qint64, QString> &expected) {
        // The expected hash has to stay a reference: atEleventh changes the caller's hash in the
        // middle of the walk, and the comparisons after that must see the change. A copy taken at
        // the call would hold the old texts.
        KFWDevices &devices = sheet->DeviceSet();
        int walked = 0;
        for (DevicePtr device = devices.GetFirst(); device; device = devices.GetNext(), ++walked) {
            // The counter holds the devices already passed, so 10 means the eleventh. The callback
            // runs after GetNext has delivered this device and before it is read, when earlier
            // reads may have fetched values for the devices ahead.
            if (walked == 10)
                atEleventh(device);
            SCOPED_TRACE(device->ID());
            EXPECT_EQ(read(device), expected.value(device->ID()));
        }
        // Writing ahead of the walk must neither end it early nor make it visit a device twice.
        EXPECT_EQ(walked, 600);
    }

    // Initialised while the fixture object is built, after its base class, so file() has to work
    // before SetUp runs.
    const QString path = file("walk.kds");
    const QString name = QStringLiteral("Name");
    QHash<qint64, QString> names, backReferences; // by device key; none for every seventh
};

TEST_F(RecordsWalk, AWalkInKeyOrderReadsEachRecordsOwnPropertiesAlsoWhenWrittenAheadOfItOrImported) {
    // A second small design with one named device, saved first so that the walk's sheet can import
    // it later.
    const QString other = file("other.kds");
    {
        SheetPtr small = framework.NewSheet();
        small->CollectionSet().Create()->SetProperty(QStringLiteral("SheetKey"), QStringLiteral("1"));
        DevicePtr device = small->DeviceSet().Create();
        device->SetProperty(name, QStringLiteral("imported"));
        device->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("1"));
        ASSERT_TRUE(small->SaveSheetAs(other));
    }
    // A walk reads all properties of each record, or asks one of each (in another case)
    // and takes it from what was read ahead of it.
    const struct {
        const char *name;
        bool allAtOnce;
    } walks[] = {{"all properties of each record", true}, {"one property of each record", false}};
    for (const auto &w : walks) {
        SCOPED_TRACE(w.name);
        // A copy for each pass, since the write-ahead step changes it and the second pass starts
        // again from the file as saved.
        QHash<qint64, QString> expected = names;
        SheetPtr sheet = framework.OpenSheetFile(path);
        // Either loads the whole record and asks for "Name", or asks for "NAME" alone, which must
        // be matched with the stored name regardless of case.
        const auto read = [&](const DevicePtr &device) {
            if (w.allAtOnce)
                device->BatchGetProperty(name);
            return device->GetProperty(w.allAtOnce ? name : name.toUpper());
        };
        // Ahead of the walk, among the properties read with the device before.
        const auto writeAhead = [&](const DevicePtr &device) {
            // With keys in sequence and devices counted from 0, the eleventh is 10. The keys then
            // belong to 20 and 30, which have names (20 % 7 = 6, 30 % 7 = 2), and to 31, which has
            // none (31 % 7 = 3). The writes therefore replace one value, remove one and add one.
            for (const auto &[key, value] : {std::pair{device->ID() + 10, QStringLiteral("renamed")},
                                             std::pair{device->ID() + 20, QString()},
                                             std::pair{device->ID() + 21, QStringLiteral("named now")}}) {
                sheet->DeviceSet().FindByID(key)->SetProperty(name, value);
                // Inserting replaces the old text for the key. A removed name is entered as a null
                // text, the same as value() gives for a device without an entry.
                expected.insert(key, value);
            }
        };
        walkExpecting(sheet, writeAhead, read, expected);
        // Imported devices take keys just after the walk's last.
        ASSERT_TRUE(sheet->ImportCollection(other));
        KFWDevices &devices = sheet->DeviceSet();
        int imported = 0;
        for (DevicePtr device = devices.GetFirst(); device; device = devices.GetNext()) {
            // Skips the devices of the original design. The hash alone is not enough, because the
            // bare devices have no entry in it; the bound of 600 covers those. What is left must
            // be the imported one.
            if (expected.contains(device->ID()) || device->ID() <= 600)
                continue;
            EXPECT_EQ(read(device), QStringLiteral("imported"));
            ++imported;
        }
        // Makes sure that the walk reached the imported device at all; otherwise the comparison in
        // the loop might never have run.
        EXPECT_EQ(imported, 1);
        sheet->CloseSheet(false);
    }
}

TEST_F(RecordsWalk, AWalkInKeyOrderReadsEachRecordsOwnBackReferenceAlsoWhenWrittenAheadOfItOrRolledBack) {
    // Back references written ahead of the walk, among those read with the device before:
    // kept, or taken back with the whole transaction by SQLite.
    const struct {
        const char *name;
        bool rolledBack;
    } walks[] = {{"written ahead", false}, {"written ahead and rolled back", true}};
    for (const auto &w : walks) {
        SCOPED_TRACE(w.name);
        QHash<qint64, QString> expected = backReferences;
        SheetPtr sheet = framework.OpenSheetFile(path);
        const auto writeAhead = [&](const DevicePtr &device) {
            // One back reference is replaced and one is cleared, 10 and 20 keys ahead. Setting
            // them through FindByID uses the records that the walk is going to meet.
            for (const auto &[key, value] : {std::pair{device->ID() + 10, QStringLiteral("renamed")},
                                             std::pair{device->ID() + 20, QString()}}) {
                sheet->DeviceSet().FindByID(key)->setExtraData(value);
                expected.insert(key, value);
            }
            if (!w.rolledBack)
                return;
            // RAISE(ROLLBACK) ends the whole transaction and not only the failing statement. The
            // back references written just above belong to that transaction, so they go as well,
            // without the code that wrote them being called again.
            const dao::ConnectionPtr working = sheet->workingConnection();
            working->execute(
                QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                               "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
            // The property write is there to set the trigger off. It must report an error; which
            // number it carries does not matter here.
            EXPECT_NE(
                kvtest::errorOf([&] { device->SetProperty(QStringLiteral("Mark"), QStringLiteral("lost")); }),
                0);
            // Gone with the rollback, which the next read sees.
            working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));
            // The devices themselves come from the saved file and were not made in this
            // transaction, so the rollback leaves all 600.
            EXPECT_EQ(sheet->DeviceSet().Count(), 600);
            // Back to the stored texts for every key, including the two entered above. This
            // assignment has to come after the rollback, as the rest of the walk compares with it.
            expected = backReferences;
        };
        walkExpecting(
            sheet, writeAhead, [](const DevicePtr &device) { return device->ExtraData(); }, expected);
        sheet->CloseSheet(false);
    }
}

// Whether a record holds a value answers as comparing what GetProperty reads, whether the
// value was written, read one at a time or read with all of the record's values.
TEST_F(Records, APropertyIsWhatGetPropertyReads) {
    const QString path = file("compared.kds");
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr device = sheet->DeviceSet().Create();
        device->SetProperty(QStringLiteral("ScreenLeft"), QStringLiteral("1440"));
        device->SetProperty(QStringLiteral("Caption"), QStringLiteral("寸法 ÿ"));
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    // Holds no expected answers; the loop takes them from what GetProperty reads. "144" and
    // "14400" are there because a comparison over the shared length only would accept them for
    // "1440". "寸法 y" differs from the stored text in its last character alone, and a missing
    // property must equal both null and empty text.
    const struct {
        const char *name;
        QString value;
    } cases[] = {
        {"ScreenLeft", QStringLiteral("1440")},
        {"screenleft", QStringLiteral("1440")},
        {"ScreenLeft", QStringLiteral("144")},
        {"ScreenLeft", QStringLiteral("14400")},
        {"ScreenLeft", QString()},
        {"Caption", QStringLiteral("寸法 ÿ")},
        {"Caption", QStringLiteral("寸法 y")},
        {"Missing", QString()},
        {"Missing", QStringLiteral("")},
        {"Missing", QStringLiteral("x")},
    };
    // The name given as a text or as a view of characters the caller holds.
    for (const bool byView : {false, true})
        for (const char *how : {"written", "one at a time", "all at once"}) {
            // Six combinations, each on a newly opened sheet, so that a value kept by one way of
            // reading is not there for another.
            SCOPED_TRACE(byView);
            SCOPED_TRACE(how);
            SheetPtr sheet = framework.OpenSheetFile(path);
            DevicePtr device = sheet->DeviceSet().GetFirst();
            ASSERT_TRUE(device);
            // The string_view makes this a comparison of characters; two plain char pointers would
            // be compared by address. The text written is the one already stored, so the same
            // table fits, but the value now comes from a write.
            if (how == std::string_view("written"))
                device->SetProperty(QStringLiteral("Caption"), QStringLiteral("寸法 ÿ"));
            if (how == std::string_view("all at once"))
                device->BatchGetProperty(QStringLiteral("ScreenLeft"));
            for (const auto &c : cases) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(c.value.toStdString());
                // A named variable, because the QStringView made from it below only points to its
                // characters.
                const QString name = QLatin1String(c.name);
                // Asked first, before a read keeps the value.
                const bool is = byView ? device->propertyIs(QStringView(name), c.value)
                                       : device->propertyIs(name, c.value);
                const QString read =
                    byView ? device->GetProperty(QStringView(name)) : device->GetProperty(name);
                // The rule under test: propertyIs must agree with comparing the text that is read,
                // for matches and mismatches alike.
                EXPECT_EQ(is, read == c.value);
                // The overloads for a view and for a text must read the same value.
                EXPECT_EQ(read, device->GetProperty(name));
            }
            sheet->CloseSheet(false);
        }
}

TEST_F(Records, PropertyNamesIgnoreCaseAndUnknownNamesReadEmpty) {
    SheetPtr sheet = framework.NewSheet();
    CollectionRecordPtr window = sheet->CollectionSet().Create();
    window->SetProperty(QStringLiteral("SheetTitle"), QStringLiteral("Floor 2"));
    EXPECT_EQ(window->GetProperty(QStringLiteral("sheettitle")), QStringLiteral("Floor 2"));
    // Writing under another case changes the existing property; the next line reads the new text
    // back under the first spelling.
    window->SetProperty(QStringLiteral("SHEETTITLE"), QStringLiteral("Floor 3"));
    EXPECT_EQ(window->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Floor 3"));
    EXPECT_EQ(window->GetProperty(QStringLiteral("NoSuchProperty")), QString());
    // An empty name may be read, and gives empty text. Writing under an empty name, at the end of
    // this test, raises error 5.
    EXPECT_EQ(window->GetProperty(QString()), QString());
    // Asks for an unknown name together with a known one. The unknown one must still read as empty
    // afterwards.
    window->BatchGetProperty(QStringLiteral("NoSuchProperty,SheetTitle"));
    EXPECT_EQ(window->GetProperty(QStringLiteral("NoSuchProperty")), QString());
    window->SetProperty(QStringLiteral("SheetTitle"), QString());
    EXPECT_EQ(window->GetProperty(QStringLiteral("SheetTitle")), QString());
    EXPECT_EQ(raisedError([&] { window->SetProperty(QString(), QStringLiteral("x")); }).number(), 5);
}

TEST_F(Records, EveryKindKeepsPropertiesAndExtraData) {
    const QString path = file("kinds.kds");
    // Kept outside the inner scope, so that the records can be found by key in the reopened sheet.
    qint64 keys[6] = {};
    {
        SheetPtr sheet = framework.NewSheet();
        // Each of these is the first record of its own table, so keys may coincide between the
        // tables. Properties and back references have to be kept apart by kind as well as by key.
        RecordPtr records[] = {
            sheet->DeviceSet().Create(),
            sheet->MediaSet().Create(),
            sheet->AggregateSet().Create(),
            sheet->CollectionSet().Create(),
            sheet
                ->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"))
                .Create(),
            sheet->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"))
                .Create(),
        };
        for (int i = 0; i < 6; ++i) {
            // Texts that differ from slot to slot, "1" to "6" here and "Image0" to "Image5" for
            // the back references, reveal a mix-up between kinds.
            records[i]->SetProperty(QStringLiteral("CollectionKey"), QString::number(i + 1));
            records[i]->setExtraData(QStringLiteral("Image%1").arg(i));
            keys[i] = records[i]->RecordKey();
        }
        sheet->SaveSheetAs(path);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    // The order must match that of the array above, since the keys are paired by position. The
    // last table is asked for as "childmedias" although it was made as "ChildMedias", so its name
    // must be found whatever its case.
    RecordPtr records[] = {
        sheet->DeviceSet().FindByID(keys[0]),
        sheet->MediaSet().FindByID(keys[1]),
        sheet->AggregateSet().FindByID(keys[2]),
        sheet->CollectionSet().FindByID(keys[3]),
        sheet->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"))
            .FindByID(keys[4]),
        sheet->ForeignTable(QStringLiteral("childmedias"), QString(), QStringLiteral("ChildMediaID"))
            .FindByID(keys[5]),
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Ends the test when a record is not found, as the lines below go through its pointer.
        ASSERT_TRUE(records[i]);
        EXPECT_EQ(records[i]->GetProperty(QStringLiteral("CollectionKey")), QString::number(i + 1));
        EXPECT_EQ(records[i]->ExtraData(), QStringLiteral("Image%1").arg(i));
    }
}

TEST_F(Records, TheBackReferenceIsKeptOnceReadAndReadAgainAfterSQLiteRollsAWriteBack) {
    SheetPtr sheet = framework.NewSheet();
    const DevicePtr device = sheet->DeviceSet().Create();
    device->setExtraData(QStringLiteral("Image1"));
    QCoreApplication::processEvents(); // the program waits: the edit is committed
    const dao::ConnectionPtr working = sheet->workingConnection();
    // Reads the column straight from the working copy, past the record and anything it keeps. A
    // missing row gives "(no row)", which cannot be confused with an empty back reference.
    const auto stored = [&] {
        dao::Statement q(working,
                         QStringLiteral("SELECT ExtraData FROM chassisObjects WHERE ChassisID = ?1"));
        q.bind(1, device->RecordKey());
        const QString value = q.step() ? q.text(0) : QStringLiteral("(no row)");
        // Ends the query before returning, so that it does not stay open in the middle of a read.
        q.reset();
        return value;
    };
    EXPECT_EQ(device->ExtraData(), QStringLiteral("Image1"));

    // A write that SQLite answers by rolling back the whole transaction takes the new
    // back reference with it; the record reads the stored one again.
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.namedProperties "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
    device->setExtraData(QStringLiteral("Image2"));
    // Before the failure the record answers with the new text; this also makes sure that it holds
    // a value which the rollback then makes wrong.
    EXPECT_EQ(device->ExtraData(), QStringLiteral("Image2"));
    EXPECT_NE(kvtest::errorOf([&] { device->SetProperty(QStringLiteral("Mark"), QStringLiteral("lost")); }),
              0);
    working->execute(QStringLiteral("DROP TRIGGER temp.failOnce"));
    sheet->DeviceSet().Create(); // the next write sees the rollback
    // The stored row is checked first and the record second: both must be back at "Image1", the
    // text committed before the trigger was made.
    EXPECT_EQ(stored(), QStringLiteral("Image1"));
    EXPECT_EQ(device->ExtraData(), QStringLiteral("Image1"));
}

TEST_F(Records, SetsGiveEachElementOnceAndTheSameObjectEachTime) {
    SheetPtr sheet = framework.NewSheet();
    KFWDevices &devices = sheet->DeviceSet();
    // Holds on to all the devices for the whole test, so no address in the set of seen pointers
    // can be used again for another device.
    QList<DevicePtr> made;
    for (int i = 0; i < 50; ++i)
        made.append(devices.Create());
    EXPECT_EQ(devices.Count(), 50);
    EXPECT_EQ(&devices, &sheet->DeviceSet());

    QSet<FrameworkDevice *> seen;
    int visited = 0;
    for (DevicePtr d = devices.GetFirst(); d; d = devices.GetNext()) {
        ++visited;
        EXPECT_FALSE(seen.contains(d.get()));
        seen.insert(d.get());
        // At the tenth visit made[20] is still ahead, so it must be left out. Of the 50 devices 49
        // are visited, and the one created here is not added to that number.
        if (visited == 10) {
            made[20]->Delete(); // deleted ahead of the walk: passed over
            devices.Create();   // created during the walk: not visited
        }
    }
    EXPECT_EQ(visited, 49);
    // Asking again after the end must not start the walk over.
    EXPECT_FALSE(devices.GetNext()); // stays at its end
    // Every device that is still live must have been met as the very object Create returned, which
    // is why the pointers are compared and not the keys.
    for (const DevicePtr &d : made) {
        if (!d->isDeleted()) {
            EXPECT_TRUE(seen.contains(d.get()));
        }
    }
    EXPECT_EQ(devices.FindByID(made[3]->ID()).get(), made[3].get());
    EXPECT_FALSE(devices.FindByID(made[20]->ID()));
    EXPECT_FALSE(devices.FindByID(99999));
    EXPECT_FALSE(sheet->MediaSet().GetFirst()); // an empty set
}

TEST_F(Records, DeletedObjectsLeaveSetsAndFilesUntilUndeleted) {
    const QString path = file("deleted.kds");
    SheetPtr sheet = framework.NewSheet();
    DevicePtr kept = sheet->DeviceSet().Create();
    DevicePtr gone = sheet->DeviceSet().Create();
    gone->SetProperty(QStringLiteral("ScreenLeft"), QStringLiteral("720"));
    gone->SetField(QStringLiteral("LabelTop"), QStringLiteral("Router 7"));
    ForeignObjectPtr text =
        sheet->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"))
            .Create();
    text->SetProperty(QStringLiteral("Caption"), QStringLiteral("secret note"));

    // The first Delete of a record can be taken back, which the second half of this test relies
    // on.
    gone->Delete();
    text->Delete();
    EXPECT_EQ(gone->deletionState(), DeletionState::Deleted);
    EXPECT_EQ(sheet->DeviceSet().Count(), 1);
    EXPECT_FALSE(sheet->DeviceSet().FindByID(gone->ID()));
    sheet->SaveSheetAs(path);
    // Only the row of the kept device is written. The count of 0 for namedProperties holds because
    // the kept device was never given a property, so any row there would belong to a deleted
    // record.
    EXPECT_EQ(kvftest::queryText(path, "SELECT COUNT(*) FROM chassisObjects"), QStringLiteral("1"));
    EXPECT_EQ(kvftest::queryText(path, "SELECT COUNT(*) FROM namedProperties"), QStringLiteral("0"));
    EXPECT_EQ(kvftest::queryText(path, "SELECT COUNT(*) FROM DrawingObjects"), QStringLiteral("0"));
    {
        // Looks at the raw bytes as well, since a query does not show text that remains in pages
        // no longer in use.
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_FALSE(bytes.contains("secret note")); // not left in free pages either
        EXPECT_FALSE(bytes.contains("Router 7"));
    }

    // The file no longer holds these two records, yet they can be restored: their rows and values
    // come from the open sheet and not from what was saved.
    gone->Undelete();
    text->Undelete();
    EXPECT_EQ(sheet->DeviceSet().Count(), 2);
    EXPECT_EQ(sheet->DeviceSet().FindByID(gone->ID()).get(), gone.get());
    // Writes to the path of the SaveSheetAs above, which is then opened and queried again.
    sheet->SaveSheet();
    SheetPtr reopened = framework.OpenSheetFile(path);
    DevicePtr back = reopened->DeviceSet().FindByID(gone->ID());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetProperty(QStringLiteral("ScreenLeft")), QStringLiteral("720"));
    EXPECT_EQ(back->Field(QStringLiteral("LabelTop")).toString(), QStringLiteral("Router 7"));
    EXPECT_EQ(kvftest::queryText(path, "SELECT COUNT(*) FROM DrawingObjects"), QStringLiteral("1"));
}

TEST_F(Records, ASaveDropsEachDeletedObjectWithWhatHangsOnItAndKeepsEveryOtherRow) {
    const QString path = file("dropped.kds"), stored = file("stored.txt");
    {
        QFile f(stored);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept bytes");
    }
    SheetPtr sheet = framework.NewSheet();
    // The table is fetched once and used through this reference by the lambda for drawings below.
    KFWForeignTable &drawings =
        sheet->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"));
    const struct {
        const char *kind;
        std::function<std::shared_ptr<FrameworkRecord>()> create;
    } kinds[] = {
        {"device", [&] { return sheet->DeviceSet().Create(); }},
        {"media", [&] { return sheet->MediaSet().Create(); }},
        {"aggregate", [&] { return sheet->AggregateSet().Create(); }},
        {"collection", [&] { return sheet->CollectionSet().Create(); }},
        {"drawing", [&] { return drawings.Create(); }},
    };
    // Three of each kind: the first kept, the second deleted, the third marked deleted by
    // another writer of the working copy.
    QStringList kept;
    // Works on three records of each kind, numbered 0 to 2 in their tags, so the tag alone tells
    // which of them a row in the saved file belonged to.
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        std::shared_ptr<FrameworkRecord> records[3];
        for (int i = 0; i < 3; ++i) {
            records[i] = k.create();
            records[i]->SetProperty(QStringLiteral("Tag"),
                                    QStringLiteral("%1 %2").arg(QLatin1String(k.kind)).arg(i));
            // The cast gives null for every kind but collections, so only those store a file.
            // Their files must go when the collection goes, as properties do.
            if (auto collection = std::dynamic_pointer_cast<CollectionRecord>(records[i]))
                collection->StoreFile(QStringLiteral("file %1").arg(i), stored);
        }
        // Only record 0 of each kind is expected to be in the saved file.
        kept << QStringLiteral("%1 0").arg(QLatin1String(k.kind));
        records[1]->Delete();
        const QString table = records[2]->tableName();
        // The key column has a different name in each table, and the UPDATE below needs it. A
        // table that is none of the four named here is taken for DrawingObjects, the only other
        // one in this test.
        const QString key = table == QLatin1String("chassisObjects")      ? QStringLiteral("ChassisID")
                            : table == QLatin1String("mediaObjects")      ? QStringLiteral("MediaID")
                            : table == QLatin1String("aggregateObjects")  ? QStringLiteral("AggregateID")
                            : table == QLatin1String("collectionObjects") ? QStringLiteral("CollectionID")
                                                                          : QStringLiteral("DrawingObjectID");
        // Sets the mark in the row only; no method of the record object is called. The save
        // therefore has to go by the column and not by what the objects know.
        dao::Statement mark(
            sheet->workingConnection(),
            QStringLiteral("UPDATE \"%1\" SET Deleted = 1 WHERE \"%2\" = ?1").arg(table, key));
        mark.bind(1, records[2]->ID()).run();
    }
    // Sorted to match the ORDER BY in the query. The tags are in small letters, so both sides give
    // "aggregate 0", "collection 0", "device 0", "drawing 0", "media 0".
    kept.sort();
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    EXPECT_EQ(kvftest::queryText(path,
                                 "SELECT group_concat(Value, ',') FROM (SELECT Value FROM namedProperties "
                                 "ORDER BY Value)"),
              kept.join(u','));
    EXPECT_EQ(kvftest::queryText(path, "SELECT group_concat(Name, ',') FROM storedFiles"),
              QStringLiteral("file 0"));
    for (const char *table :
         {"chassisObjects", "mediaObjects", "aggregateObjects", "collectionObjects", "DrawingObjects"}) {
        SCOPED_TRACE(table);
        // "1 0" stands for one row and a sum of 0 in the Deleted column, so a single query checks
        // both that the others are gone and that the row left is not marked.
        EXPECT_EQ(kvftest::queryText(path, QStringLiteral("SELECT COUNT(*) || ' ' || SUM(Deleted) FROM %1")
                                               .arg(QLatin1String(table))
                                               .toUtf8()
                                               .constData()),
                  QStringLiteral("1 0"));
    }

    // With nothing deleted, a save drops nothing: the same rows again.
    const QString again = file("again.kds");
    SheetPtr reopened = framework.OpenSheetFile(path);
    ASSERT_TRUE(reopened->SaveSheetAs(again));
    // Compares the two files with each other and not with fixed texts, since the first file has
    // already been checked above.
    for (const char *sql :
         {"SELECT group_concat(Value, ',') FROM (SELECT Value FROM namedProperties ORDER BY Value)",
          "SELECT group_concat(Name, ',') FROM storedFiles", "SELECT COUNT(*) FROM chassisObjects",
          "SELECT COUNT(*) FROM DrawingObjects"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(kvftest::queryText(again, sql), kvftest::queryText(path, sql));
    }
}

TEST_F(Records, DeletingTwiceDestroysAndAThirdTimeIsHarmless) {
    SheetPtr sheet = framework.NewSheet();
    MediaPtr media = sheet->MediaSet().Create();
    media->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("1"));
    // Destroy and Delete differ when repeated: a second Destroy leaves the record restorable,
    // while a second Delete, further down, makes the deletion final.
    media->Destroy(); // restorable
    media->Destroy(); // no further effect
    EXPECT_EQ(media->deletionState(), DeletionState::Deleted);
    media->Undelete();
    media->Undelete(); // a live record stays live
    EXPECT_EQ(media->deletionState(), DeletionState::Live);
    // Starts from a live record again. The first call leads to Deleted and the second to
    // Destroyed, from which there is no way back.
    media->Delete();
    media->Delete(); // for good
    EXPECT_EQ(media->deletionState(), DeletionState::Destroyed);
    media->Delete(); // harmless
    // Once destroyed, a record raises error 91 when it is restored or read, although a further
    // Delete is accepted without one.
    EXPECT_EQ(raisedError([&] { media->Undelete(); }).number(), 91);
    EXPECT_EQ(raisedError([&] { media->GetProperty(QStringLiteral("CollectionKey")); }).number(), 91);
    EXPECT_EQ(sheet->MediaSet().Count(), 0);
    // A new media never takes the destroyed one's key.
    EXPECT_GT(sheet->MediaSet().Create()->ID(), media->ID());
}

TEST_F(Records, DeviceFieldsReadWhatTheWorkingCopyHoldsAfterEveryKindOfChange) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr device = sheet->DeviceSet().Create();
    DevicePtr other = sheet->DeviceSet().Create();
    const QString label = QStringLiteral("LabelTop");
    const auto labelOf = [&](const DevicePtr &d) { return d->Field(label).toString(); };
    device->SetField(label, QStringLiteral("first"));
    other->SetField(label, QStringLiteral("other"));
    EXPECT_EQ(labelOf(device), QStringLiteral("first"));
    EXPECT_EQ(labelOf(other), QStringLiteral("other"));
    device->SetField(label, QStringLiteral("second"));
    EXPECT_EQ(labelOf(device), QStringLiteral("second"));
    // Written behind the device's back, and a step rolled back after it was read.
    const dao::ConnectionPtr working = sheet->workingConnection();
    // Without a WHERE clause, so both devices change, and neither object is told of it.
    working->execute(QStringLiteral("UPDATE chassisObjects SET LabelTop = 'plain SQL'"));
    EXPECT_EQ(labelOf(device), QStringLiteral("plain SQL"));
    {
        // The savepoint is never released, so leaving this block takes the write back. The read
        // inside the block is needed: it gives the device a value to keep that is wrong once the
        // block ends.
        dao::Savepoint step(working, "step");
        device->SetField(label, QStringLiteral("rolled back"));
        EXPECT_EQ(labelOf(device), QStringLiteral("rolled back"));
    }
    EXPECT_EQ(labelOf(device), QStringLiteral("plain SQL"));
    // Other code on the connection going back to a savepoint of its own through statements.
    dao::Statement(working, QStringLiteral("SAVEPOINT own")).run();
    device->SetField(label, QStringLiteral("taken back"));
    EXPECT_EQ(labelOf(device), QStringLiteral("taken back"));
    // ROLLBACK TO undoes the write but leaves the savepoint itself open, so a RELEASE has to
    // follow. The device must read "plain SQL" again although no dao::Savepoint was involved.
    dao::Statement(working, QStringLiteral("ROLLBACK TO own")).run();
    dao::Statement(working, QStringLiteral("RELEASE own")).run();
    EXPECT_EQ(labelOf(device), QStringLiteral("plain SQL"));
    EXPECT_EQ(labelOf(other), QStringLiteral("plain SQL"));

    // No other connection writes the working copy, even between two commits: it is the
    // program's alone.
    QCoreApplication::processEvents(); // the program waits: the transaction is committed
    // A precondition of the next check. With a transaction still open, a refused write would say
    // nothing about the time between two commits.
    ASSERT_FALSE(working->inTransaction());
    // A second connection to the same path, opened without waiting, must fail with error 3045
    // instead of writing the row.
    EXPECT_EQ(raisedError([&] {
                  dao::openConnectionNoWait(working->path(), false)
                      ->execute(QStringLiteral("UPDATE chassisObjects SET LabelTop = 'another program'"));
              }).number(),
              3045);
    EXPECT_EQ(labelOf(other), QStringLiteral("plain SQL"));
}

// A walk over the devices in key order that reads a field of each takes it from the column
// read ahead, which holds while no device row changes: written ahead of the walk or after
// each read, through the device, by plain SQL or in a step taken back, and beside writes
// that change no device row.
TEST_F(Records, AWalkInKeyOrderReadsEachDevicesOwnFieldWhateverIsWrittenAheadOrBeside) {
    const QString path = file("fields.kds"), label = QStringLiteral("LabelTop");
    QHash<qint64, QString> stored; // by device key; none for every seventh
    {
        SheetPtr sheet = framework.NewSheet();
        for (int i = 0; i < 600; ++i) { // more devices than a column read ahead holds
            DevicePtr device = sheet->DeviceSet().Create();
            if (i % 7 == 3)
                continue;
            stored.insert(device->ID(), QStringLiteral("label %1").arg(i));
            device->SetField(label, stored.value(device->ID()));
        }
        ASSERT_TRUE(sheet->SaveSheetAs(path));
    }
    using Write = std::function<void(const SheetPtr &, const DevicePtr &, QHash<qint64, QString> &)>;
    // Writes through the record and enters the same value in the expected hash, so that the two
    // cannot drift apart.
    const auto setField = [&](const SheetPtr &sheet, qint64 key, const QString &value,
                              QHash<qint64, QString> &expected) {
        sheet->DeviceSet().FindByID(key)->SetField(label, value);
        expected.insert(key, value);
    };
    const struct {
        const char *name;
        // Either may be left as {}, an empty function, and is then skipped; calling an empty
        // std::function would throw.
        Write atEleventh, afterEach;
    } walks[] = {
        {"properties and back references of other records written beside",
         {},
         [](const SheetPtr &sheet, const DevicePtr &device, QHash<qint64, QString> &) {
             // A named property and a new media row: both are writes to the working copy that
             // leave chassisObjects alone, so every label must still read as stored.
             device->SetProperty(QStringLiteral("ScreenLeft"), QString::number(device->ID()));
             sheet->MediaSet().Create()->setExtraData(QString::number(device->ID()));
         }},
        {"fields written ahead through the devices",
         [&](const SheetPtr &sheet, const DevicePtr &device, QHash<qint64, QString> &expected) {
             // Two devices close by and one 300 keys on, so the change is tried both near the
             // current device and far from it.
             setField(sheet, device->ID() + 10, QStringLiteral("renamed"), expected);
             setField(sheet, device->ID() + 20, QString(), expected);
             setField(sheet, device->ID() + 300, QStringLiteral("far ahead"), expected);
         },
         {}},
        {"a field written ahead by plain SQL",
         [](const SheetPtr &sheet, const DevicePtr &device, QHash<qint64, QString> &expected) {
             dao::Statement(
                 sheet->workingConnection(),
                 QStringLiteral("UPDATE chassisObjects SET LabelTop = 'plain SQL' WHERE ChassisID = ?1"))
                 .run({device->ID() + 10});
             expected.insert(device->ID() + 10, QStringLiteral("plain SQL"));
         },
         {}},
        {"a field written ahead in a step taken back",
         [&](const SheetPtr &sheet, const DevicePtr &device, QHash<qint64, QString> &) {
             // Taken back when this lambda returns, as nothing releases it. The value is entered
             // in a hash of its own, so the walk goes on expecting the stored label.
             dao::Savepoint step(sheet->workingConnection(), "step");
             QHash<qint64, QString> lost;
             setField(sheet, device->ID() + 10, QStringLiteral("taken back"), lost);
             // Read while the step is open, so that the value about to be taken back has been seen
             // once before the walk arrives there.
             EXPECT_EQ(sheet->DeviceSet().FindByID(device->ID() + 10)->Field(label).toString(),
                       QStringLiteral("taken back"));
         },
         {}},
        {"each device's field and back reference written after it is read",
         {},
         [&](const SheetPtr &sheet, const DevicePtr &device, QHash<qint64, QString> &expected) {
             // Runs after the device has been compared, so the new text is seen only by the query
             // at the end. A device without a label ends up with " again" alone, because value()
             // gives a null text for it.
             setField(sheet, device->ID(), expected.value(device->ID()) + QStringLiteral(" again"), expected);
             // The back reference is a column of chassisObjects too, so this changes the device's
             // row a second time.
             device->setExtraData(QStringLiteral("Image"));
         }},
    };
    for (const auto &w : walks) {
        SCOPED_TRACE(w.name);
        QHash<qint64, QString> expected = stored;
        SheetPtr sheet = framework.OpenSheetFile(path);
        KFWDevices &devices = sheet->DeviceSet();
        int walked = 0;
        for (DevicePtr device = devices.GetFirst(); device; device = devices.GetNext(), ++walked) {
            if (walked == 10 && w.atEleventh)
                w.atEleventh(sheet, device, expected);
            SCOPED_TRACE(device->ID());
            EXPECT_EQ(device->Field(label).toString(), expected.value(device->ID()));
            if (w.afterEach)
                w.afterEach(sheet, device, expected);
        }
        EXPECT_EQ(walked, 600);
        // Each as the working copy holds it.
        dao::Statement q(sheet->workingConnection(),
                         QStringLiteral("SELECT ChassisID, LabelTop FROM chassisObjects"));
        // Checks the expectations against the table itself, so that a wrong hash and a wrong read
        // cannot agree unnoticed. A label that is NULL in the table compares equal to the null
        // text of a missing entry.
        while (q.step())
            EXPECT_EQ(q.text(1), expected.value(q.int64(0)));
        sheet->CloseSheet(false);
    }
}

// A device whose fields are read a few at a time and one read many at a time (its row in
// one query) read what the working copy holds, in any order and after a change.
TEST_F(Records, DeviceFieldsReadAFewOrManyAtATimeReadTheRow) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr device = sheet->DeviceSet().Create(), other = sheet->DeviceSet().Create();
    // More fields than are read "a few at a time". The two devices get different texts in each,
    // "LabelTop of device" and "LabelTop of other", so a value from the wrong row or the wrong
    // column shows.
    const QStringList fields = {QStringLiteral("DeviceName"),   QStringLiteral("Nickname"),
                                QStringLiteral("LabelTop"),     QStringLiteral("PartNumber"),
                                QStringLiteral("Manufacturer"), QStringLiteral("UserField1"),
                                QStringLiteral("UserField2"),   QStringLiteral("AssetTag")};
    for (const QString &f : fields) {
        device->SetField(f, f + QStringLiteral(" of device"));
        other->SetField(f, f + QStringLiteral(" of other"));
    }
    const auto read = [&](const DevicePtr &d, const QStringList &names) {
        QStringList values;
        for (const QString &f : names)
            values.append(d->Field(f).toString());
        return values;
    };
    const auto expected = [&](const QStringList &names, const QString &of) {
        QStringList values;
        for (const QString &f : names)
            values.append(f + of);
        return values;
    };
    // Built from the reverse iterators, so the last field is asked for first.
    const QStringList reversed(fields.rbegin(), fields.rend());
    const struct {
        const char *what;
        QStringList names;
        bool readAhead; // the whole row asked for first
    } cases[] = {
        {"two fields", fields.mid(0, 2), false},
        {"all fields", fields, false},
        {"all fields, read twice", fields + fields, false},
        {"all fields backwards", reversed, false},
        {"two fields of a row read ahead", fields.mid(0, 2), true},
        {"all fields of a row read ahead", fields, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Alternates between the two devices in each case, so a row kept for one of them must not
        // answer for the other.
        for (const DevicePtr &d : {device, other}) {
            // After a field read alone, the rest of the row comes with the read ahead.
            if (c.readAhead) {
                d->Field(c.names.first());
                d->readFieldsAhead();
            }
            EXPECT_EQ(read(d, c.names), expected(c.names, d == device ? QStringLiteral(" of device")
                                                                      : QStringLiteral(" of other")));
        }
    }
    // Names as the table spells them and in any other case read the same field.
    for (const char *name : {"DeviceName", "devicename", "DEVICENAME"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(device->Field(QLatin1String(name)).toString(), QStringLiteral("DeviceName of device"));
    }
    EXPECT_EQ(raisedError([&] { device->Field(QLatin1String("NoSuchField")); }).number(), 5);
    // Changed behind the device's back after its whole row was read, and after a few fields.
    EXPECT_EQ(read(device, fields), expected(fields, QStringLiteral(" of device")));
    const dao::ConnectionPtr working = sheet->workingConnection();
    // Changes the first and the last field of the list for both devices and leaves the rest, so
    // the next reads must find the new texts and an untouched Nickname.
    working->execute(
        QStringLiteral("UPDATE chassisObjects SET AssetTag = 'changed', DeviceName = 'changed'"));
    EXPECT_EQ(device->Field(QStringLiteral("AssetTag")).toString(), QStringLiteral("changed"));
    EXPECT_EQ(device->Field(QStringLiteral("Nickname")).toString(), QStringLiteral("Nickname of device"));
    working->execute(QStringLiteral("UPDATE chassisObjects SET Nickname = 'changed too'"));
    EXPECT_EQ(read(device, fields.mid(0, 2)),
              (QStringList{QStringLiteral("changed"), QStringLiteral("changed too")}));
    // And after it was read ahead.
    device->readFieldsAhead();
    // The device was just told to read its row ahead. The change comes after that, so what was
    // read ahead must not be used for the next answer.
    working->execute(QStringLiteral("UPDATE chassisObjects SET UserField2 = 'changed after'"));
    EXPECT_EQ(device->Field(QStringLiteral("UserField2")).toString(), QStringLiteral("changed after"));
}

// A device's row is kept once read; writes held for one UPDATE reach it before it answers.
TEST_F(Records, DeviceFieldsReadWritesHeldSinceTheRowWasRead) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr device = sheet->DeviceSet().Create();
    const QString nickname = QStringLiteral("Nickname");
    device->SetField(nickname, QStringLiteral("before"));
    // From here on, fields set on the device are held until write() or until this object goes out
    // of scope.
    DeviceFieldWrites fields(*device);
    // This read makes the device keep its row before anything is held, which is the state the
    // writes below have to get past.
    EXPECT_EQ(device->Field(nickname).toString(), QStringLiteral("before"));
    device->SetField(nickname, QStringLiteral("held"));
    device->SetField(QStringLiteral("FirstPortNumber"), QStringLiteral("7"));
    EXPECT_EQ(device->Field(nickname).toString(), QStringLiteral("held"));
    // Written as the text "7" and read as a 64-bit integer: a held value must come back in the
    // type the column gives it, and not in the type it was handed over in.
    EXPECT_EQ(device->Field(QStringLiteral("FirstPortNumber")), QVariant(qint64(7))) << "as SQLite stores it";
    // Held after the earlier values were read, so write() has to store the newest text for the
    // field.
    device->SetField(nickname, QStringLiteral("held again"));
    fields.write();
    EXPECT_EQ(device->Field(nickname).toString(), QStringLiteral("held again"));
}

TEST_F(Records, DeviceFieldsAreChassisColumnsThatPlainSqlReads) {
    const QString path = file("fields.kdp");
    SheetPtr sheet = framework.NewSheet();
    DevicePtr device = sheet->DeviceSet().Create();
    device->SetField(QStringLiteral("ManufacturerTag"), QStringLiteral("ACME"));
    // Written under a name in small letters and read below as PartNumber, so field names ignore
    // case when writing as well.
    device->SetField(QStringLiteral("partnumber"), QStringLiteral("R-100"));
    device->SetField(QStringLiteral("UserField10"), QStringLiteral("rack 4"));
    device->SetField(QStringLiteral("PurchasePrice"), 1234.5);
    device->SetField(QStringLiteral("FirstPortNumber"), 1);
    device->SetField(QStringLiteral("BlackBox"), true);
    // An invalid QVariant clears the field; it reads back as invalid and not as empty text.
    device->SetField(QStringLiteral("Nickname"), QVariant());
    EXPECT_EQ(device->Field(QStringLiteral("PartNumber")).toString(), QStringLiteral("R-100"));
    EXPECT_EQ(device->Field(QStringLiteral("PurchasePrice")).toDouble(), 1234.5);
    EXPECT_EQ(device->Field(QStringLiteral("BlackBox")).toLongLong(), 1);
    EXPECT_FALSE(device->Field(QStringLiteral("Nickname")).isValid());
    EXPECT_EQ(raisedError([&] { device->Field(QStringLiteral("NoSuchField")); }).number(), 5);
    // Deleted is a column of the table but not a field, so a name is not accepted merely because
    // the column exists. An unknown name and one that contains a quote raise the same error 5.
    EXPECT_EQ(raisedError([&] { device->SetField(QStringLiteral("Deleted"), 0); }).number(), 5);
    EXPECT_EQ(raisedError([&] { device->SetField(QStringLiteral("x\" = 1; --"), 0); }).number(), 5);
    sheet->SaveSheetAs(path);
    // Stored as "rack 4" and found with 'RACK 4', so the column compares without regard to case in
    // plain SQL too.
    EXPECT_EQ(kvftest::queryText(path, "SELECT PartNumber FROM chassisObjects WHERE UserField10 = 'RACK 4'"),
              QStringLiteral("R-100"));
    EXPECT_TRUE(FrameworkDevice::fieldNames().contains(QStringLiteral("AlternatePartNumber")));
}

// Field writes held for one UPDATE leave the row, the black box's spare port and the
// values read in between that writing each field at once leaves.
TEST_F(Records, HeldFieldWritesLeaveWhatWritingEachFieldLeaves) {
    const QString path = file("held.kds");
    SheetPtr sheet = framework.NewSheet();
    // The order matters: fields are written twice, and BlackBox goes from false to true with port
    // numbers set both before and after. Held writes must give the same outcome although they
    // reach the row together.
    const struct {
        const char *field;
        QVariant value;
    } writes[] = {
        {"DeviceName", QStringLiteral("hub")},
        {"FirstPortNumber", 5},
        {"BlackBox", false},
        {"Nickname", QString()},
        {"DeviceName", QStringLiteral("hub two")}, // a field written twice
        {"Height", QStringLiteral("12.5")},
        {"BlackBox", true}, // its spare port reads the fields written before
        {"FirstPortNumber", 9},
        {"Record_Date", QDateTime(QDate(1999, 3, 4), QTime(12, 0))},
        {"UserField3", QStringLiteral("Zürich")},
        {"PurchasePrice", 12.25},
    };
    const auto writeAll = [&](const DevicePtr &device) {
        QStringList read; // what reads in between give
        for (const auto &w : writes) {
            device->SetField(QLatin1String(w.field), w.value);
            // Reads a field after each write, with its type name, so that a held value differing
            // in text or in type from one written at once shows at the step where it happens.
            const QVariant now = device->Field(QStringLiteral("DeviceName"));
            read.append(now.toString() + QLatin1Char('/') + QLatin1String(now.typeName()));
        }
        return read;
    };
    DevicePtr each = sheet->DeviceSet().Create(), held = sheet->DeviceSet().Create();
    const QStringList readEach = writeAll(each);
    QStringList readHeld;
    {
        // The hold ends with this block, which writes whatever is still held before the two
        // devices are compared.
        DeviceFieldWrites fields(*held);
        readHeld = writeAll(held);
        // The error must come from SetField itself, while the caller that gave the wrong name is
        // still running, and not later when the fields are written.
        EXPECT_EQ(raisedError([&] { held->SetField(QStringLiteral("NoSuchField"), 0); }).number(), 5)
            << "a name is checked when the field is written";
    }
    EXPECT_EQ(readHeld, readEach);
    ASSERT_EQ(held->GetAllPortCount(), each->GetAllPortCount());
    // Compared with 1 as well as with the other device, since two devices without a port would
    // agree too. AnyPort(0) below also needs one to exist.
    ASSERT_EQ(held->GetAllPortCount(), 1);
    EXPECT_EQ(held->AnyPort(0)->PortNumberOnSlot(), each->AnyPort(0)->PortNumberOnSlot());

    ASSERT_TRUE(sheet->SaveSheetAs(path));
    dao::Statement q(dao::openConnection(path, true),
                     QStringLiteral("SELECT * FROM chassisObjects WHERE ChassisID = ?1"));
    const auto row = [&](qint64 id) {
        // Lists every column as name, value and type, so a 5 stored as text differs from a 5
        // stored as a number. The key is left out, as it is the one column in which the two rows
        // must differ.
        QStringList values;
        q.bind(1, id);
        EXPECT_TRUE(q.step());
        for (int i = 0; i < q.columnCount(); ++i)
            if (q.columnName(i) != QLatin1String("ChassisID"))
                values.append(q.columnName(i) + QLatin1Char('=') + q.value(i).toString() + QLatin1Char('/') +
                              QLatin1String(q.value(i).typeName()));
        q.reset();
        return values;
    };
    EXPECT_EQ(row(held->ID()), row(each->ID()));
}

// Held writes are written by write(), and by the last hold on the device to close; an
// inner hold closing leaves the outer one's writes held.
TEST_F(Records, HeldFieldWritesReachTheFileWhenWritten) {
    const QString path = file("held.kds");
    SheetPtr sheet = framework.NewSheet();
    DevicePtr device = sheet->DeviceSet().Create();
    // Saves again to the same path each time and reads the only row there. COALESCE is needed
    // because joining NULL with || gives NULL, and one unset field would hide the other.
    const auto saved = [&] {
        EXPECT_TRUE(sheet->SaveSheetAs(path));
        return kvftest::queryText(path, "SELECT COALESCE(DeviceName, '-') || ',' || COALESCE(Nickname, '-') "
                                        "FROM chassisObjects");
    };
    {
        DeviceFieldWrites outer(*device);
        device->SetField(QStringLiteral("DeviceName"), QStringLiteral("hub"));
        {
            DeviceFieldWrites inner(*device);
            device->SetField(QStringLiteral("Nickname"), QStringLiteral("h"));
        }
        // Writes both fields, the second of them set while the inner hold was open. The save that
        // follows must find "hub,h" although the outer hold is still open.
        outer.write();
        EXPECT_EQ(saved(), QStringLiteral("hub,h"));
        // write() does not end the hold. This value is held again and reaches the row when the
        // block closes the last hold.
        device->SetField(QStringLiteral("Nickname"), QStringLiteral("h2"));
    }
    EXPECT_EQ(saved(), QStringLiteral("hub,h2"));
    device->SetField(QStringLiteral("Nickname"), QStringLiteral("h3"));
    EXPECT_EQ(saved(), QStringLiteral("hub,h3")) << "without a hold, at once";
}

TEST_F(Records, ForeignTableNamesAreChecked) {
    SheetPtr sheet = framework.NewSheet();
    // Registers the table with its key column. The list below has an entry that asks for the same
    // table with another key.
    KFWForeignTable &offpage =
        sheet->ForeignTable(QStringLiteral("OffpageIcons"), QString(), QStringLiteral("OffpageIconID"));
    // The same table object must come back for a name in another case, so there are not two sets
    // for one table.
    EXPECT_EQ(&offpage, &sheet->ForeignTable(QStringLiteral("offpageicons"), QString(),
                                             QStringLiteral("OffpageIconID")));
    // Names refused for their characters or for being empty, a known table asked for with a
    // different key, and tables that belong to the sheet or to SQLite. The latter include
    // "NamedProperties", whose case differs from the table used in the queries above.
    const QString bad[][2] = {
        {QStringLiteral("x\"; DROP TABLE pictures; --"), QStringLiteral("ID")},
        {QStringLiteral("Good"), QStringLiteral("bad key")},
        {QString(), QStringLiteral("ID")},
        {QStringLiteral("1abc"), QStringLiteral("ID")},
        {QStringLiteral("OffpageIcons"), QStringLiteral("OtherID")},
        {QStringLiteral("chassisObjects"), QStringLiteral("ChassisID")},
        {QStringLiteral("NamedProperties"), QStringLiteral("PropertyID")}, // the sheet's own tables
        {QStringLiteral("portObjects"), QStringLiteral("PortID")},
        {QStringLiteral("sqlite_sequence"), QStringLiteral("ID")},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b[0].toStdString());
        EXPECT_EQ(raisedError([&] { sheet->ForeignTable(b[0], QString(), b[1]); }).number(), 5);
    }
    // A refused name must leave nothing registered that a save would then try to write.
    EXPECT_TRUE(sheet->SaveSheetAs(file(QStringLiteral("checked.kds")))) << "no refused name stays behind";
}

TEST_F(Records, StoredFilesComeBackAsTemporaryFiles) {
    const QString picture = file("background.png");
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length 15 is that of the text without its terminator. With the filler the file has
        // 100015 bytes, and its first byte lies above ASCII, so it would not pass through a
        // conversion to text unchanged.
        f.write(QByteArray("\x89PNG not really", 15) + QByteArray(100000, '\7'));
    }
    const QString path = file("files.kds");
    qint64 key = 0;
    {
        SheetPtr sheet = framework.NewSheet();
        CollectionRecordPtr window = sheet->CollectionSet().Create();
        key = window->ID();
        window->StoreFile(QStringLiteral("SheetBackBitmap"), picture);
        // A source file that does not exist raises error 53 and must not disturb the file stored
        // just before.
        EXPECT_EQ(
            raisedError([&] { window->StoreFile(QStringLiteral("Other"), file("missing.png")); }).number(),
            53);
        sheet->SaveSheetAs(path);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    CollectionRecordPtr window = sheet->CollectionSet().FindByID(key);
    // Asks in small letters for a file stored as "SheetBackBitmap", so these names ignore case as
    // well. The extracted file must keep the suffix of its source.
    const QString extracted = window->ExtractFile(QStringLiteral("sheetbackbitmap"));
    EXPECT_TRUE(extracted.endsWith(QLatin1String(".png")));
    QFile a(picture), b(extracted);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // Storing an empty path removes the entry. Extracting it afterwards raises error 53, the same
    // as for a missing source file.
    window->StoreFile(QStringLiteral("SheetBackBitmap"), QString());
    EXPECT_FALSE(window->hasStoredFile(QStringLiteral("SheetBackBitmap")));
    EXPECT_EQ(raisedError([&] { window->ExtractFile(QStringLiteral("SheetBackBitmap")); }).number(), 53);
}

TEST_F(Records, AssociatedFormIsKeptInMemoryOnly) {
    SheetPtr sheet = framework.NewSheet();
    CollectionRecordPtr window = sheet->CollectionSet().Create();
    {
        // Destroyed at the end of this block while the window lives on, so the window must notice
        // this and give a null pointer instead of the old address.
        QObject form;
        window->setAssociatedForm(&form);
        EXPECT_EQ(window->AssociatedForm(), &form);
    }
    EXPECT_EQ(window->AssociatedForm(), nullptr); // the form went away
}

TEST_F(Records, ObjectsOfAClosedSheetRaiseError91) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr device = sheet->DeviceSet().Create();
    // Taken before the close, because sheet->DeviceSet() itself raises error 91 afterwards. The
    // reference stays usable while the sheet object is held, and its calls raise the error too.
    KFWDevices &devices = sheet->DeviceSet();
    sheet->CloseSheet(false);
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_EQ(raisedError([&] { device->GetProperty(QStringLiteral("x")); }).number(), 91);
    EXPECT_EQ(raisedError([&] { devices.Count(); }).number(), 91);
    EXPECT_EQ(raisedError([&] { sheet->DeviceSet(); }).number(), 91);
    EXPECT_EQ(raisedError([&] { sheet->SaveSheet(); }).number(), 91);
}
