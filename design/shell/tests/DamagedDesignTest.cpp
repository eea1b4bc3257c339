// DamagedDesignTest.cpp - design files damaged on disk, opened as File > Open opens them:
// each either opens with what could be read, or ends in the program's own message, and
// the damaged file is never written.
#include "design/shell/tests/ShellFixture.h"

#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/model/cShape.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "foundation/modResource.h"
#include "platform/controls/Shape.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KVFramework.h"
#include "testing/TestFiles.h"

#include <QFile>
#include <functional>
#include <sys/stat.h>

using namespace kvshelltest;

namespace {

// What a damaged file must give: a design, a refusal, or either of them (the sweeps over
// every field, where what the program can still read differs from field to field).
enum class Outcome { Opens, Refused, Either };

// One case of a test: apply changes the copy at the given path in place. The text in says is
// compared without regard to case and only when the open is refused; left empty, it matches any
// refusal.
struct Damage {
    QString name;
    std::function<void(const QString &path)> apply;
    Outcome outcome;
    QString says; // a part of the refusal's description
};

// A statement that fails is reported as a test failure, because the case would otherwise go on
// with a file that was not damaged as its name says.
void runSql(const QString &path, const QString &sql) {
    try {
        dao::openConnection(path, false)->execute(sql);
    } catch (const vb::VbError &e) {
        ADD_FAILURE() << "damaging " << path.toStdString() << " with " << sql.toStdString() << ": "
                      << e.what();
    }
}

// Returns the first column of the result as text, in the order the query gives.
QStringList column(const QString &path, const QString &sql) {
    QStringList values;
    dao::Statement q(dao::openConnection(path, true), sql);
    while (q.step())
        values.append(q.text(0));
    return values;
}

// Double quotes make SQL take the text as a name, even where a table or field is called like a
// keyword.
QString quoted(const QString &name) {
    return u'"' + name + u'"';
}

// The statements are copied into the function, since the case is kept in a list and applied long
// after this call has returned.
Damage sql(const QString &name, const QString &statements, Outcome outcome, const QString &says = {}) {
    return {name, [statements](const QString &path) { runSql(path, statements); }, outcome, says};
}

// Replaces the whole file with what change makes of its present bytes. These cases must all be
// refused, so says has to carry the reason the user is given.
Damage bytes(const QString &name, std::function<QByteArray(const QByteArray &)> change, const QString &says) {
    return {name, [change](const QString &path) { kvtest::writeFile(path, change(kvtest::readFile(path))); },
            Outcome::Refused, says};
}

// Each case works on a fresh copy of one sound design: soundDesign builds it, damaged copies and
// damages it, and openAsFileOpenDoes opens the copy and checks what came of it. No design may stay
// open between cases, as a refusal is also checked by there being none.
class DamagedDesignTest : public ShellTest {
protected:
    // The old time limit is read while the members are initialised, before the body sets the new
    // one, so the destructor has the right value to put back. The program opens and saves its
    // documents through the member real, which therefore has to stay in place while designs are
    // open.
    DamagedDesignTest() : real(program->model.states), timeLimitBefore(dao::statementTimeLimit()) {
        program->designFiles = &real;
        program->sheets.saveQuestion = &real;
        kv::settings().startupWorkorders = false;
        // Whatever goes wrong, no statement runs for long. The limit is the thread's
        // processor time, so a loaded or two-core machine does not bring it nearer; the
        // heaviest statement here takes well under a tenth of it.
        dao::setStatementTimeLimit(2000);
    }
    // The limit reaches beyond this fixture, so later tests on the same thread would inherit it.
    ~DamagedDesignTest() override { dao::setStatementTimeLimit(timeLimitBefore); }

    static kvf::PortPtr freePortOf(cScreenObject *item) { return fakes::freePortOf(*item); }

    // A small real design: a chassis with cards, a hub and a router joined by media, a
    // collection whose sub-sheet holds a device joined to the chassis, a free text, a
    // shape and sheet notes; saved, then closed.
    QString soundDesign() {
        // The design is built on the first call only. Later calls find the file and return at
        // once, which matters because damaged asks for it again in every case.
        const QString path = run.path(QStringLiteral("sound.kds"));
        if (QFile::exists(path))
            return path;
        cDesignSheet *design = program->OpenDesignSheet(QString(), true);
        EXPECT_NE(design, nullptr);
        std::shared_ptr<cSheetWindow> top = design->TopSheet();
        // The order in which things are added here matters to the tests below: their SQL names
        // records by number, such as ChassisID 1 or CollectionID 2. Adding or reordering items can
        // shift these numbers, and an UPDATE that then finds no row fails silently.
        cScreenObject *chassis =
            top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-C5000"), 2000, 2000);
        cScreenObject *hub = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 6000, 2000);
        cScreenObject *router =
            top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-R200"), 2000, 5000);
        EXPECT_TRUE(chassis && hub && router);
        EXPECT_TRUE(design->Connect(freePortOf(chassis), freePortOf(hub), 2, 0));
        EXPECT_TRUE(design->Connect(freePortOf(router), freePortOf(hub), 2, 0));
        cScreenObject *lab = top->AddNewCollection(QStringLiteral("Lab"), 6000, 6000);
        EXPECT_NE(lab, nullptr);
        // The item on the top sheet only stands for the collection. The window to draw in is
        // reached from the device behind that item, by way of its form.
        const auto *form = qobject_cast<frmChild *>(
            static_cast<cSurrogateColl *>(lab->objActual())->KFWDevice()->AssociatedForm());
        cSheetWindow *inner = form->SheetWindow;
        cScreenObject *inLab =
            inner->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H812"), 1500, 1500);
        // The chassis is on the top sheet and this device on the inner one, so the media runs
        // between two windows. It gives the damage cases a reference across windows to break.
        EXPECT_TRUE(design->Connect(freePortOf(chassis), freePortOf(inLab), 2, 0));
        inner->setStrSheetNotes(QStringLiteral("ask facilities about the lab"));
        top->setStrSheetNotes(QStringLiteral("second floor"));

        std::shared_ptr<cScreenObject> text = top->NewLabel();
        auto *label = static_cast<cLabel *>(text->objActual());
        label->setCaption(QStringLiteral("Floor 2"));
        text->Move({500.0, 500.0, 1200.0, 300.0});
        text->setVisible(true);
        label->Save();

        frmChild &drawing = *top->DesignForm();
        // The oval is not saved directly: the loop below saves what the window's ShapesCollection
        // holds, so the shape has to be handed to the drawing first.
        controls::Shape *oval = drawing.NewShape();
        oval->setShape(controls::Shape::vbShapeOval);
        oval->Move(8000, 1000, 600, 300);
        oval->setVisible(true);
        drawing.Load_Handles(*oval);
        drawing.AddToShapeCollection(*oval);
        for (const std::shared_ptr<cShape> &shape : top->ShapesCollection)
            shape->Save();
        top->storeShapeZOrder();

        EXPECT_TRUE(design->SaveWithName(path));
        // The file is copied and compared by its bytes from here on, so what was saved has to be
        // in the file itself before the design is closed.
        design->KVDesignSheet()->Checkpoint();
        EXPECT_TRUE(design->Unload());
        // Starts the answers afresh, so that questions asked while building the design do not
        // count in a test.
        answers = kv::ScriptedAnswers();
        return path;
    }

    // A copy of the sound design with damage done to it.
    QString damaged(const Damage &damage) {
        const QString path = run.path(QStringLiteral("damaged.kds"));
        // QFile::copy does not overwrite, so the copy left by the case before has to go first;
        // otherwise the copying fails and the old damage stays.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(soundDesign(), path));
        // The copy takes over the permissions of its source, and the damage needs to write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        damage.apply(path);
        return path;
    }

    // Opens path as File > Open does and checks the outcome; an opened design is saved
    // under another name, and that file opens again.
    void openAsFileOpenDoes(const QString &path, const Damage &damage) {
        // Taken after the damage was done, so the comparisons below show what the program itself
        // wrote. They are made twice: after the open, and again after an opened design was saved
        // elsewhere and closed.
        const QByteArray before = kvtest::readFile(path);
        answers = kv::ScriptedAnswers();
        // Answers the message a refusal shows. If the file opens without a question, the answer
        // stays unused.
        answers.then(kv::UserAnswer::click(0));
        cDesignSheet *design = nullptr;
        // The open should report trouble to the user and return null. An exception that gets out
        // is a failure of its own, and design then stays null, so the checks for a refusal run as
        // well.
        try {
            design = form().OpenDesignSheet(path, false);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "an error escaped the opening: " << e.what();
        }
        EXPECT_EQ(kvtest::readFile(path), before) << "the damaged file was written";
        // A refusal is the open's message, or the one for a file without any sheet window.
        const QString refusal = kv::GetResString(2996, {path}).section(u'\n', 0, 0);
        QString refused;
        // Other questions may come up during an open, so each is looked at and only a refusal is
        // kept. The message is matched by its first line, which names the path; the reason for it
        // differs from case to case.
        for (const kv::Question &q : answers.asked())
            if (q.prompt.startsWith(refusal) || q.prompt == kv::GetResString(2983))
                refused = q.prompt;
        // An outcome of Either passes here as well as below, but the other conditions still hold
        // for it: a file that does not open must leave no design behind and must have said why.
        if (!design) {
            EXPECT_NE(damage.outcome, Outcome::Opens) << "refused: " << refused.toStdString();
            EXPECT_EQ(program->sheets.DesignSheets.Count(), 0);
            // Exactly one message is wanted, not a chain of them. The check has to stop this
            // function when it fails, since last() below needs a question to have been asked.
            ASSERT_EQ(answers.asked().size(), 1);
            EXPECT_FALSE(refused.isEmpty()) << answers.last().prompt.toStdString();
            EXPECT_TRUE(refused.contains(damage.says, Qt::CaseInsensitive)) << refused.toStdString();
            return;
        }
        EXPECT_NE(damage.outcome, Outcome::Refused);
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        // Opening without a message is not enough. Saving under another name and opening the
        // result shows that what was read holds together well enough to be written and read once
        // more.
        const QString copy = run.path(QStringLiteral("resaved.kds"));
        QFile::remove(copy);
        EXPECT_TRUE(design->SaveWithName(copy)) << "what was opened cannot be saved";
        // The saved file is opened again below, so its contents have to be complete before the
        // design is let go.
        design->KVDesignSheet()->Checkpoint();
        EXPECT_TRUE(design->Unload());
        EXPECT_EQ(kvtest::readFile(path), before) << "the damaged file was written";
        // No answer is queued this time, as the saved copy should open without being refused.
        // Other messages are allowed; only the refusal's first line, with the damaged file's path
        // in it, is ruled out.
        answers = kv::ScriptedAnswers();
        cDesignSheet *again = form().OpenDesignSheet(copy, false);
        EXPECT_NE(again, nullptr) << "what was saved does not open";
        for (const kv::Question &q : answers.asked())
            EXPECT_FALSE(q.prompt.startsWith(refusal)) << q.prompt.toStdString();
        // Closes what is still open, so that the next case starts with none. The loop ends only
        // because Unload takes the design out of DesignSheets; one that stayed in would be item 1
        // again and again.
        while (program->sheets.DesignSheets.Count() > 0) {
            cDesignSheet *open = program->sheets.DesignSheets.Item(1).get();
            open->KVDesignSheet()->Checkpoint();
            EXPECT_TRUE(open->Unload());
        }
    }

    void runCases(const std::vector<Damage> &cases) {
        for (const Damage &damage : cases) {
            // The cases run in a loop through the same checks, so without the name a failure would
            // not tell which damage caused it.
            SCOPED_TRACE(damage.name.toStdString());
            const QString path = damaged(damage);
            openAsFileOpenDoes(path, damage);
            // Qt puts off objects given to deleteLater until an event loop gets to them, and none
            // runs between cases. Sending these events here keeps closed windows from piling up
            // over a long list.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    DesignDocumentFiles real;
    // Declared after real and set in the initialiser list, before the constructor's body changes
    // the limit.
    const int timeLimitBefore;
};

} // namespace

// These files are damaged as a whole, not in one field, so none of them may open. What differs is
// the reason given: damaged, empty, not a design sheet, or a device database.
TEST_F(DamagedDesignTest, DamagedBytesAreRefused) {
    const QString sound = soundDesign();
    const QByteArray all = kvtest::readFile(sound);
    QByteArray otherDatabase;
    {
        // A valid SQLite file with a table no design has, so only its contents can tell that it is
        // no design.
        const QString other = run.path(QStringLiteral("other.db"));
        dao::openConnection(other, false, true)
            ->execute(QStringLiteral("CREATE TABLE inventory (tag TEXT, seen REAL); "
                                     "INSERT INTO inventory VALUES ('A-17', 1.5)"));
        otherDatabase = kvtest::readFile(other);
    }
    // The functions below refer to this array and the two above without copying them, so runCases
    // has to finish inside this test.
    const QByteArray deviceDatabase = kvtest::readFile(kvtest::sampleDeviceDatabase());
    // SQLite's file header takes the first 100 bytes. A file that keeps them and has zeros after
    // still presents itself as a database and is called damaged; with the header zeroed too,
    // nothing marks it as one, and it is called not a design sheet.
    runCases({
        bytes(
            QStringLiteral("truncated to half"), [](const QByteArray &b) { return b.left(b.size() / 2); },
            QStringLiteral("damaged")),
        bytes(
            QStringLiteral("truncated to its header"), [](const QByteArray &b) { return b.left(100); },
            QStringLiteral("damaged")),
        bytes(
            QStringLiteral("truncated by one page"),
            [](const QByteArray &b) { return b.left(b.size() - 4096); }, QStringLiteral("damaged")),
        bytes(
            QStringLiteral("empty"), [](const QByteArray &) { return QByteArray(); },
            QStringLiteral("empty")),
        bytes(
            QStringLiteral("zeros"), [&](const QByteArray &) { return QByteArray(all.size(), '\0'); },
            QStringLiteral("not a design sheet")),
        bytes(
            QStringLiteral("zeros after the header"),
            [](const QByteArray &b) { return b.left(100) + QByteArray(b.size() - 100, '\0'); },
            QStringLiteral("damaged")),
        bytes(
            QStringLiteral("another program's database"), [&](const QByteArray &) { return otherDatabase; },
            QStringLiteral("not a design sheet")),
        bytes(
            QStringLiteral("a device database"), [&](const QByteArray &) { return deviceDatabase; },
            QStringLiteral("device database")),
    });
}

namespace {

// The tables of a sound design, and their columns with what SQLite allows to be done
// to each.
struct Column {
    QString table, name, type;
    // Both decide which damage is possible: SQLite refuses NULL in a notNull field, and key is set
    // for a field that belongs to the table's primary key, even if the key has several fields.
    bool notNull, key;
};

std::vector<Column> columnsOf(const QString &path) {
    std::vector<Column> all;
    // Tables whose names start with sqlite are SQLite's own and are left out. The fields of one
    // table follow each other in the result, and the test for missing tables relies on that.
    for (const QString &table :
         column(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                     "'table' AND name NOT LIKE 'sqlite%' ORDER BY name"))) {
        dao::Statement q(dao::openConnection(path, true),
                         QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)"));
        q.bind(1, table);
        // The type is put in upper case here because holdsNumbers and the tests look for
        // upper-case words in it. For pk, any value but 0 means the field is part of the key.
        while (q.step())
            all.push_back({table, q.text(0), q.text(1).toUpper(), q.int64(2) != 0, q.int64(3) != 0});
    }
    return all;
}

// Damage to one row when the field is a key, so that the keys stay distinct; to all rows
// otherwise.
QString update(const Column &c, const QString &value) {
    // The value goes into the statement as it stands, so text must bring its own quotes. NULL for
    // the field DeviceName of chassisObjects gives UPDATE "chassisObjects" SET "DeviceName" =
    // NULL, which changes all rows.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3").arg(quoted(c.table), quoted(c.name), value);
    if (!c.key)
        return sql;
    // The key of this table is made of several fields, and the row to damage is picked by name:
    // the SheetKey of collection record 2, so that a window loses its key. The sound design has to
    // contain that row, or the statement changes nothing.
    if (c.table == QLatin1String("namedProperties"))
        return sql + QStringLiteral(
                         " WHERE ObjectTable = 'collectionObjects' AND ObjectID = 2 AND Name = 'SheetKey'");
    // The row with the highest rowid is the one to change, so two rows can never be given the same
    // key.
    return sql + QStringLiteral(" WHERE rowid = (SELECT max(rowid) FROM %1)").arg(quoted(c.table));
}

// Looks for the words anywhere in the declared type, so both INTEGER and SMALLINT count through
// INT.
bool holdsNumbers(const Column &c) {
    for (const char *word : {"INT", "REAL", "DOUBLE", "CURRENCY", "BOOLEAN", "DATETIME"})
        if (c.type.contains(QLatin1String(word)))
            return true;
    return false;
}

// Named properties of the sound design that hold numbers, by record kind and name.
QStringList numberProperties(const QString &path) {
    // The pattern asks only that the value start with a digit or a minus sign, so a text such as
    // "12 ports" counts too. Each result joins table and property name, as in
    // "collectionObjects|SheetKey", which setProperty takes apart again.
    return column(path, QStringLiteral("SELECT DISTINCT ObjectTable || '|' || Name FROM namedProperties "
                                       "WHERE Value GLOB '[0-9-]*' ORDER BY 1"));
}

// Sets the property for all objects of the table that have it. The value is used as SQL and brings
// its own quotes. The name is everything after the first bar, so a bar inside a name would do no
// harm.
QString setProperty(const QString &tableAndName, const QString &value) {
    const QString table = tableAndName.section(u'|', 0, 0), name = tableAndName.section(u'|', 1);
    return QStringLiteral("UPDATE namedProperties SET Value = %3 WHERE ObjectTable = '%1' AND Name = '%2'")
        .arg(table, name, value);
}

} // namespace

TEST_F(DamagedDesignTest, AMissingTableOrColumn) {
    const QString sound = soundDesign();
    std::vector<Damage> cases;
    QString lastTable;
    for (const Column &c : columnsOf(sound)) {
        // The fields come grouped by table, so a new table name marks its first field and adds a
        // single case that drops the whole table.
        if (c.table != lastTable) {
            lastTable = c.table;
            cases.push_back(sql(QStringLiteral("no table ") + c.table,
                                QStringLiteral("DROP TABLE ") + quoted(c.table), Outcome::Either));
        }
        // This does not go through sql(), because runSql would count SQLite's refusal to drop a
        // field as a test failure. Where the field is kept, the case runs on a sound file, which
        // the outcome Either accepts.
        cases.push_back({QStringLiteral("no field %1.%2").arg(c.table, c.name),
                         [c](const QString &path) {
                             try {
                                 dao::openConnection(path, false)
                                     ->execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                                   .arg(quoted(c.table), quoted(c.name)));
                             } catch (const vb::VbError &) {
                                 // A key or indexed field: SQLite keeps it.
                             }
                         },
                         Outcome::Either,
                         {}});
    }
    runCases(cases);
}

TEST_F(DamagedDesignTest, NullInEveryFieldInTurn) {
    std::vector<Damage> cases;
    // Fields that cannot take NULL, and keys, are passed over; the UPDATE on them could fail, and
    // runSql would report that. The remaining fields lose their value in all rows at once.
    for (const Column &c : columnsOf(soundDesign()))
        if (!c.notNull && !c.key)
            cases.push_back(sql(QStringLiteral("Null in %1.%2").arg(c.table, c.name),
                                update(c, QStringLiteral("NULL")), Outcome::Either));
    runCases(cases);
}

TEST_F(DamagedDesignTest, TextHugeAndNegativeNumbers) {
    const QString sound = soundDesign();
    std::vector<Damage> cases;
    for (const Column &c : columnsOf(sound)) {
        // A field declared as text may hold any of these values, so nothing would be out of place
        // there. Numbers kept as text in namedProperties are handled by the second loop.
        if (!holdsNumbers(c))
            continue;
        // 1e308 is tried only in fields declared REAL or DOUBLE.
        const bool real = c.type.contains(QLatin1String("REAL")) || c.type.contains(QLatin1String("DOUBLE"));
        // For a key, the values that do not read as a whole number other than 0 are skipped, which
        // leaves 9223372036854775807 and -1. An INTEGER field that is no key gets three cases, as
        // 1e308 is left out, and a REAL one gets all four.
        for (const char *value : {"'twelve'", "9223372036854775807", "-1", "1e308"})
            if ((!c.key || QByteArray(value).toLongLong() != 0) && // SQLite keeps keys whole numbers
                (real || QByteArray(value) != "1e308"))
                cases.push_back(sql(QStringLiteral("%1 in %2.%3").arg(QLatin1String(value), c.table, c.name),
                                    update(c, QLatin1String(value)), Outcome::Either));
    }
    // Properties hold their numbers as text, so these values are quoted. The one with twenty nines
    // is past the range of 64 bits, and "nan" is a word that common number parsers accept as a
    // floating-point value.
    for (const QString &property : numberProperties(sound))
        for (const char *value : {"'twelve'", "'99999999999999999999'", "'-1'", "'nan'"})
            cases.push_back(sql(QStringLiteral("%1 in %2").arg(QLatin1String(value), property),
                                setProperty(property, QLatin1String(value)), Outcome::Either));
    runCases(cases);
}

TEST_F(DamagedDesignTest, LongTextsDuplicatesAndReferencesToNothing) {
    // 1 << 20 is 1048576 letters in a row without a space, so a label made of it offers no place
    // between words to break a line.
    const QString mega = QStringLiteral("'%1'").arg(QString(1 << 20, u'W'));
    // The text with spaces is made by SQLite itself: 200000 times "word" joined by blanks is
    // 999999 characters. In its parentheses the query is one value and can stand wherever mega
    // can.
    const QString words = QStringLiteral("(SELECT group_concat('word', ' ') FROM (WITH RECURSIVE r(x) AS "
                                         "(SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 200000) "
                                         "SELECT x FROM r))");
    // Gives the property to all records of a table, replacing the value where there is one. The
    // key field's name is first formed from the table's, as chassisObjectsID, and then replaced by
    // the real one, ChassisID. A table not listed here needs a line of its own, or the statement
    // names a field that does not exist.
    const auto property = [](const char *table, const char *name, const QString &value) {
        return QStringLiteral("INSERT OR REPLACE INTO namedProperties (ObjectTable, ObjectID, Name, Value) "
                              "SELECT '%1', %1ID, '%2', %3 FROM %1")
            .arg(QLatin1String(table), QLatin1String(name), value)
            .replace(QLatin1String("chassisObjectsID"), QLatin1String("ChassisID"))
            .replace(QLatin1String("collectionObjectsID"), QLatin1String("CollectionID"))
            .replace(QLatin1String("DrawingObjectsID"), QLatin1String("DrawingObjectID"))
            .replace(QLatin1String("OffpageIconsID"), QLatin1String("OffpageIconID"))
            .replace(QLatin1String("ChildMediasID"), QLatin1String("ChildMediaID"))
            .replace(QLatin1String("mediaObjectsID"), QLatin1String("MediaID"));
    };
    // Opens stands where the design has to survive the damage, and Either where refusing is
    // accepted too. The record numbers are those soundDesign produces. In the case of two windows
    // that are each other's parent, record 3 is added with parent 2 and window 2 is given parent
    // 3, so following the parents upwards would go round without end.
    runCases({
        // A megabyte of text where a short one belongs.
        sql(QStringLiteral("1 MB device name"),
            QStringLiteral("UPDATE chassisObjects SET DeviceName = ") + mega, Outcome::Opens),
        sql(QStringLiteral("1 MB card list"),
            QStringLiteral("UPDATE chassisObjects SET CardsInstalled = ") + mega, Outcome::Opens),
        sql(QStringLiteral("1 MB slot description"),
            QStringLiteral("UPDATE chassisObjects SET SlotsDescription = ") + mega, Outcome::Opens),
        sql(QStringLiteral("1 MB port list"),
            QStringLiteral("UPDATE chassisObjects SET EmbeddedLinks = ") + mega, Outcome::Opens),
        sql(QStringLiteral("1 MB card port list"),
            QStringLiteral("UPDATE slotObjects SET LinkModules = ") + mega, Outcome::Opens),
        sql(QStringLiteral("1 MB port protocol"),
            QStringLiteral("UPDATE portObjects SET PhysicalProtocol = ") + mega, Outcome::Opens),
        sql(QStringLiteral("1 MB media caption"), QStringLiteral("UPDATE mediaDetails SET Caption = ") + mega,
            Outcome::Opens),
        sql(QStringLiteral("1 MB device label"), property("chassisObjects", "LabelString", mega),
            Outcome::Opens),
        sql(QStringLiteral("1 MB of words in a device label"),
            property("chassisObjects", "LabelString", QStringLiteral("'2:<0>' || ") + words), Outcome::Opens),
        sql(QStringLiteral("1 MB window title"), property("collectionObjects", "SheetTitle", mega),
            Outcome::Opens),
        sql(QStringLiteral("1 MB sheet notes"), property("collectionObjects", "SheetNotes", mega),
            Outcome::Opens),
        sql(QStringLiteral("1 MB free text"), property("DrawingObjects", "Caption", mega), Outcome::Opens),
        sql(QStringLiteral("1 MB of words in a free text"), property("DrawingObjects", "Caption", words),
            Outcome::Opens),
        sql(QStringLiteral("1 MB font name"), property("DrawingObjects", "FontName", mega), Outcome::Opens),
        sql(QStringLiteral("1 MB bends of a media"), property("ChildMedias", "FreeNodeString", mega),
            Outcome::Opens),
        sql(QStringLiteral("1 MB of bends of a media"),
            property(
                "ChildMedias", "FreeNodeString",
                QStringLiteral("(SELECT group_concat(x, ',') FROM (WITH RECURSIVE r(x) AS (SELECT 1 UNION "
                               "ALL SELECT x + 1 FROM r WHERE x < 200000) SELECT x FROM r))")),
            Outcome::Opens),
        sql(QStringLiteral("1 MB offpage label"), property("OffpageIcons", "LabelString", mega),
            Outcome::Opens),
        sql(QStringLiteral("1 MB property name"),
            QStringLiteral("INSERT INTO namedProperties VALUES ('chassisObjects', 1, %1, 'x')").arg(mega),
            Outcome::Opens),
        sql(QStringLiteral("1 MB window key"), property("collectionObjects", "SheetKey", mega),
            Outcome::Either),
        sql(QStringLiteral("1 MB sheet info"),
            QStringLiteral("INSERT INTO sheetInfo VALUES ('Extra', %1)").arg(mega), Outcome::Opens),

        // Counts in texts: slots, ports of a device and of a card.
        sql(QStringLiteral("two thousand million slots"),
            QStringLiteral(
                "UPDATE chassisObjects SET SlotsDescription = '2147483647 Slots(Bus=XBUS,CardName=[CRV "
                "8x10BASET]);' WHERE ChassisID = 1"),
            Outcome::Opens),
        sql(QStringLiteral("a negative number of slots"),
            QStringLiteral("UPDATE chassisObjects SET SlotsDescription = '-5 Slots(Bus=XBUS,CardName=[CRV "
                           "8x10BASET]);' WHERE ChassisID = 1"),
            Outcome::Opens),
        sql(QStringLiteral("two thousand million ports of a device"),
            QStringLiteral("UPDATE chassisObjects SET EmbeddedLinks = 'Ports 1-2147483647,2147483647,10BASET,"
                           "Ethernet,RJ-45;' WHERE ChassisID = 2"),
            Outcome::Opens),
        sql(QStringLiteral("a negative number of ports of a card"),
            QStringLiteral("UPDATE slotObjects SET LinkModules = 'Ports 1-12,-12,10BASET,Ethernet,RJ-45;'"),
            Outcome::Opens),

        // The same key twice.
        sql(QStringLiteral("two windows with one key"),
            QStringLiteral("UPDATE namedProperties SET Value = '1' WHERE ObjectTable = 'collectionObjects' "
                           "AND Name = 'SheetKey'"),
            Outcome::Either),
        sql(QStringLiteral("a window whose key is another's record"),
            QStringLiteral("UPDATE namedProperties SET Value = '7' WHERE ObjectTable = 'collectionObjects' "
                           "AND Name = 'SheetKey' AND ObjectID = 2"),
            Outcome::Either),
        sql(QStringLiteral("the top window nested in itself"),
            QStringLiteral(
                "INSERT INTO namedProperties VALUES ('collectionObjects', 1, 'CollectionKey', '1')"),
            Outcome::Either),
        sql(QStringLiteral("two windows each the parent of the other"),
            QStringLiteral("INSERT INTO collectionObjects (CollectionID) VALUES (3); "
                           "INSERT INTO namedProperties VALUES ('collectionObjects', 3, 'SheetKey', '3'), "
                           "('collectionObjects', 3, 'CollectionKey', '2'); "
                           "UPDATE namedProperties SET Value = '3' WHERE ObjectTable = 'collectionObjects' "
                           "AND ObjectID = 2 AND Name = 'CollectionKey'"),
            Outcome::Either),
        sql(QStringLiteral("two devices with one screen item"),
            QStringLiteral("UPDATE chassisObjects SET ExtraData = 'Image1'"), Outcome::Opens),
        sql(QStringLiteral("two ports at one place"),
            QStringLiteral("UPDATE portObjects SET Position = 1 WHERE ChassisID = 2"), Outcome::Either),
        sql(QStringLiteral("two slots at one place"),
            QStringLiteral("UPDATE slotObjects SET Position = 1, SlotNumber = 1 WHERE ChassisID = 1"),
            Outcome::Either),
        sql(QStringLiteral("two media on one port"),
            QStringLiteral("UPDATE mediaDetails SET Device1 = 1, Port1 = 1 WHERE MediaID = 3"),
            Outcome::Either),
        sql(QStringLiteral("one media on two ports of a device"),
            QStringLiteral("UPDATE portObjects SET MediaID = 1 WHERE ChassisID = 1"), Outcome::Either),
        sql(QStringLiteral("a media's bends twice on one window"),
            QStringLiteral("INSERT INTO ChildMedias (ChildMediaID) VALUES (9); INSERT INTO namedProperties "
                           "SELECT ObjectTable, 9, Name, Value FROM namedProperties WHERE ObjectTable = "
                           "'ChildMedias' AND ObjectID = 1"),
            Outcome::Opens),
        sql(QStringLiteral("a foreign table named twice in other letters"),
            QStringLiteral("INSERT INTO objectTables VALUES ('drawingobjects ', 'DrawingObjectID')"),
            Outcome::Refused, QStringLiteral("cannot hold")),

        // References to nothing.
        sql(QStringLiteral("a device on a missing window"),
            QStringLiteral("UPDATE namedProperties SET Value = '99' WHERE ObjectTable = 'chassisObjects' "
                           "AND Name = 'CollectionKey'"),
            Outcome::Opens),
        sql(QStringLiteral("a window under a missing window"),
            QStringLiteral("UPDATE namedProperties SET Value = '99' WHERE ObjectTable = 'collectionObjects' "
                           "AND Name = 'CollectionKey'"),
            Outcome::Opens),
        sql(QStringLiteral("texts and shapes on a missing window"),
            QStringLiteral("UPDATE namedProperties SET Value = '99' WHERE ObjectTable = 'DrawingObjects' "
                           "AND Name = 'CollectionKey'"),
            Outcome::Opens),
        sql(QStringLiteral("bends on a missing window"),
            QStringLiteral("UPDATE namedProperties SET Value = '99' WHERE ObjectTable = 'ChildMedias' "
                           "AND Name = 'CollectionKey'"),
            Outcome::Opens),
        sql(QStringLiteral("bends of a missing media"),
            QStringLiteral("UPDATE namedProperties SET Value = '99' WHERE ObjectTable = 'ChildMedias' "
                           "AND Name = 'MediaID'"),
            Outcome::Opens),
        sql(QStringLiteral("an offpage connector to a missing window"),
            QStringLiteral("UPDATE namedProperties SET Value = '99' WHERE ObjectTable = 'OffpageIcons' "
                           "AND Name = 'AssociatedSheetKey'"),
            Outcome::Opens),
        sql(QStringLiteral("a media from a missing device"),
            QStringLiteral("UPDATE mediaDetails SET Device1 = 99 WHERE MediaID = 1"), Outcome::Either),
        sql(QStringLiteral("a media from a missing port"),
            QStringLiteral("UPDATE mediaDetails SET Port1 = 9999 WHERE MediaID = 1"), Outcome::Either),
        sql(QStringLiteral("a media without its ends"),
            QStringLiteral("DELETE FROM mediaDetails WHERE MediaID = 2"), Outcome::Either),
        sql(QStringLiteral("media ends without a media"),
            QStringLiteral("DELETE FROM mediaObjects WHERE MediaID = 2"), Outcome::Either),
        sql(QStringLiteral("a port on a missing media"),
            QStringLiteral("UPDATE portObjects SET MediaID = 99 WHERE PortID = 5"), Outcome::Either),
        sql(QStringLiteral("a picture that is not there"),
            QStringLiteral("UPDATE chassisObjects SET DisplayIcon = 99"), Outcome::Opens),
        sql(QStringLiteral("a window's picture that is not there"),
            QStringLiteral("UPDATE namedProperties SET Value = '99' WHERE ObjectTable = 'collectionObjects' "
                           "AND Name = 'DisplayIcon'"),
            Outcome::Opens),
        sql(QStringLiteral("a picture that is no picture"),
            QStringLiteral("UPDATE pictures SET Picture = x'00ff00ff'"), Outcome::Opens),
        sql(QStringLiteral("a combined device of missing devices"),
            QStringLiteral(
                "INSERT INTO aggregateObjects (AggregateID) VALUES (1); "
                "INSERT INTO memberObjects VALUES ('aggregateObjects', 1, 1, 1, 99); "
                "INSERT INTO namedProperties VALUES ('aggregateObjects', 1, 'CollectionKey', '1'), "
                "('aggregateObjects', 1, 'PrimaryDevice', '99')"),
            Outcome::Either),
        sql(QStringLiteral("a combined device on a missing window"),
            QStringLiteral(
                "INSERT INTO aggregateObjects (AggregateID) VALUES (1); "
                "INSERT INTO memberObjects VALUES ('aggregateObjects', 1, 1, 1, 3); "
                "INSERT INTO namedProperties VALUES ('aggregateObjects', 1, 'CollectionKey', '99'), "
                "('aggregateObjects', 1, 'PrimaryDevice', '3')"),
            Outcome::Either),
        // Without any window record a file reads as a palette; with records but no top
        // window to show, it is a damaged design.
        sql(QStringLiteral("no window records"),
            QStringLiteral("DELETE FROM namedProperties WHERE ObjectTable = 'collectionObjects'; "
                           "DELETE FROM collectionObjects"),
            Outcome::Refused, QStringLiteral("It was a palette")),
        sql(QStringLiteral("no windows at all"),
            QStringLiteral(
                "DELETE FROM namedProperties WHERE ObjectTable = 'collectionObjects' AND Name = 'SheetKey'"),
            Outcome::Refused, QStringLiteral("top window is missing")),
        sql(QStringLiteral("no top window"),
            QStringLiteral("DELETE FROM collectionObjects WHERE CollectionID = 1"), Outcome::Refused,
            QStringLiteral("top window is missing")),
    });
}

// Opening a pipe for reading waits until someone opens it for writing, which nobody does here, and
// /dev/zero never comes to an end. The kind of file therefore has to be checked before anything is
// read, or this test hangs.
TEST_F(DamagedDesignTest, APipeOrADeviceIsRefusedWithoutWaitingOnIt) {
    const QString pipe = run.path(QStringLiteral("pipe.kds")), zeros = run.path(QStringLiteral("zeros.kds"));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    // The path is a symbolic link with an ordinary design name, so neither its extension nor the
    // link itself gives the device away; what it points to does.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    // openAsFileOpenDoes cannot serve here, because it reads the whole file itself to compare the
    // bytes and would hang on both paths.
    for (const QString &path : {pipe, zeros}) {
        SCOPED_TRACE(path.toStdString());
        answers = kv::ScriptedAnswers();
        answers.then(kv::UserAnswer::click(0));
        EXPECT_EQ(form().OpenDesignSheet(path, false), nullptr);
        // One message per path, and it must exist before last() is used. The return here is from
        // the whole test, so a failure on the pipe leaves the link untried.
        ASSERT_EQ(answers.asked().size(), 1);
        EXPECT_TRUE(answers.last().prompt.contains(QLatin1String("is not a design sheet")))
            << answers.last().prompt.toStdString();
    }
}
