// Tests of mapped floor plans: a .kdf file loaded as a sheet's background, the map text
// it leaves on the sheet, the reload of that text when the sheet opens, the locations
// items take, and media shown as wired along the tie paths.
#include "design/canvas/MapTextFields.h"
#include "design/canvas/SheetDrops.h"
#include "design/canvas/WirePointEvents.h"
#include "design/canvas/kvKDFBackground.h"
#include "design/canvas/tests/BackgroundFixture.h"
#include "platform/framework/KFWLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include <sys/stat.h>

namespace kvcanvastest {

namespace {

// The background loader, standing in for the one that paints: it stores the picture as
// the real one does, and builds a stored plan again through the floor-plan reader.
class PlanBackgrounds : public SheetBackgrounds {
public:
    // The path is recorded even when the picture is refused, but a refusal returns before the
    // sheet is touched, so the picture stored earlier stays as it was.
    bool LoadSheetBackground(cSheetWindow &window, const QString &path) override {
        loaded.append(path);
        if (!accept)
            return false;
        window.KFWDevice->SetProperty(QStringLiteral("SheetBitmapPresent"), QStringLiteral("True"));
        window.KFWDevice->StoreFile(QStringLiteral("SheetBackBitmap"), path);
        return true;
    }
    // Goes to the real reader, so that opening a saved sheet builds its plan again from the stored
    // text.
    void reload_mapped_groundview(cSheetWindow &window) override {
        kvKDFBackground::reload_mapped_groundview(window);
    }
    bool accept = true;
    QStringList loaded;
};

// Labels that run out of memory when an item's labels are refreshed, the last step of
// building a plan.
class ExhaustedLabels : public fakes::FakeLabels {
public:
    using fakes::FakeLabels::RefreshLabels;
    // Only the overload for a single item throws; the using line keeps the others visible, which
    // this override would otherwise hide.
    void RefreshLabels(cScreenObject &) override { throw std::bad_alloc(); }
};

// The example plan: a location Lab, two domains West (no description) and East (a main
// frame) and one tie cable between them.
const char *const kExamplePlan[] = {"Version=2",
                                    "Usable=YES",
                                    "Bitmap File Name=C:\\plans\\floor.bmp",
                                    "Region Count=1",
                                    "Domain Count=2",
                                    "Tie Cable Count=1",
                                    "Region 1 name=Lab",
                                    "Region 1 left=0",
                                    "Region 1 top=0",
                                    "Region 1 right=100",
                                    "Region 1 bottom=80",
                                    "Domain 1 name=West",
                                    "Domain 1 left=0",
                                    "Domain 1 top=0",
                                    "Domain 1 right=50",
                                    "Domain 1 bottom=80",
                                    "Domain 1 wire block left=20",
                                    "Domain 1 wire block top=30",
                                    "Domain 2 name=East",
                                    "Domain 2 left=50",
                                    "Domain 2 top=0",
                                    "Domain 2 right=100",
                                    "Domain 2 bottom=80",
                                    "Domain 2 wire block left=80",
                                    "Domain 2 wire block top=30",
                                    "Domain 2 description=MDF~main frame",
                                    "Tie Cable 1=<West> to <East>"};

// Each section is a count followed by its entries, with no comma between a marker and its count. A
// location takes five fields: name and four edges. A domain takes eight: name, edges, wire block
// position and type~description. Edges stay in the file's pixels, but the wire block is in twips
// at 15 to the pixel: 20,30 becomes 300,450 and 80,30 becomes 1200,450. West has no description
// and gets IDF~none.
const QString kExampleText = QStringLiteral(
    "1,Lab,0,0,100,80,<<WIRE~DOMAINS>>2,West,0,0,50,80,300,450,IDF~none,East,50,0,100,80,1200,450,"
    "MDF~main frame,<<TIE~CABLES>>1,<West> to <East>");

class MappedPlanTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        sheets.backgrounds = &backgrounds;
        QDir().mkpath(run.path(QStringLiteral("plans")));
        // The two files hold no real image, only different bytes. The loader above stores them
        // unread, so the bytes kept by the sheet tell which picture it has.
        for (const char *name : {"floor", "other"}) {
            QFile bitmap(run.path(QStringLiteral("plans/%1.bmp").arg(QLatin1String(name))));
            ASSERT_TRUE(bitmap.open(QIODevice::WriteOnly));
            bitmap.write("BM " + QByteArray(name));
        }
        sheets.saveAsDialog = &files;
    }
    void TearDown() override {
        GestureTest::TearDown();
        sheets.backgrounds = &noBackgrounds;
    }

    // A .kdf file of the lines, with lines replaced or added by key ("Key=value"; a
    // value-less "Key=" still counts as written; "-Key" leaves the key out).
    QString planFile(const QStringList &changes = {}) {
        // Each change removes the lines with its key and then adds its own at the end. When two
        // changes name the same key the later one wins, which lets a caller put its own defaults
        // first.
        QStringList lines;
        for (const char *line : kExamplePlan)
            lines.append(QLatin1String(line));
        for (const QString &change : changes) {
            // The key is the text before the first equals sign, so "Region 1 name=Hall" gives
            // "Region 1 name", and "-Version" gives "Version". It is compared whole, so "Tie Cable
            // 1" leaves "Tie Cable Count" alone.
            const QString key = change.startsWith(u'-') ? change.mid(1) : change.section(u'=', 0, 0);
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [&](const QString &l) { return l.section(u'=', 0, 0) == key; }),
                        lines.end());
            if (!change.startsWith(u'-'))
                lines.append(change);
        }
        return writePlan(lines);
    }
    // A .kdf file of exactly these lines.
    QString writePlan(const QStringList &lines) {
        // The counter gives each call a new file, plan1.kdf, plan2.kdf and so on, so a plan
        // written earlier in the test is not overwritten.
        const QString path = run.path(QStringLiteral("plans/plan%1.kdf").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The lines end in CR LF below a section heading. The QFile closes when the function
        // returns, so the text is on disk before a caller reads the path.
        file.write(("[Kavolent Groundview Map]\r\n" + lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8());
        return path;
    }
    bool load(const QString &path) { return kvKDFBackground::load_mapped_groundview(*form, path); }
    FloorPlan &plan() const { return *form->floorPlan; }
    // Holds the messages since answers was last replaced. Tests that count the messages of one
    // load assign a new ScriptedAnswers first.
    QStringList prompts() const {
        QStringList all;
        for (const kv::Question &q : answers.asked())
            all.append(q.prompt);
        return all;
    }
    // The background picture the sheet keeps.
    QByteArray storedBitmap() const {
        // ExtractFile writes the stored picture out to a file, which is removed again after
        // reading. If it cannot be opened the result is empty and matches neither of the two
        // pictures.
        QFile f(top->KFWDevice->ExtractFile(QStringLiteral("SheetBackBitmap")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        f.remove();
        return bytes;
    }
    // The background command with a file chosen: 0 Specify Map on CD, 2 Reload.
    void choose(const QString &path, int Index) {
        // The chosen path is set first, because the command asks for its file while it runs.
        files.next = path;
        form->CallCommand(QStringLiteral("miScreenBackgroundChoice_Click"), Index);
    }
    // Builds the top sheet's map from a stored text.
    void reload(const QString &text) {
        // Puts the text straight on the sheet, with no plan file, picture or FloorDescription
        // involved, so only the parsing of the text is tested.
        top->SaveMapInfo = text;
        kvKDFBackground::reload_mapped_groundview(*top);
    }

    PlanBackgrounds backgrounds;
    SheetBackgrounds noBackgrounds;
    ChosenFile files;

private:
    int m_files = 0;
};

} // namespace

TEST_F(MappedPlanTest, TheExamplePlanLeavesTheExampleMapTextOnTheSheet) {
    ASSERT_TRUE(load(planFile()));
    // The plan names C:\plans\floor.bmp, which is not there, so the bitmap of the same name beside
    // the plan is taken.
    EXPECT_EQ(backgrounds.loaded, QStringList{run.path(QStringLiteral("plans/floor.bmp"))});
    // The text is kept in two places, on the window and as a property of the sheet's device, and
    // both must be the same.
    EXPECT_EQ(top->SaveMapInfo, kExampleText);
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("FloorDescription")), kExampleText);
    ASSERT_EQ(plan().WireCollection.Count(), 2);
    const cWireDomain &west = *plan().WireCollection.Item(1);
    const cWireDomain &east = *plan().WireCollection.Item(2);
    EXPECT_EQ(west.DFType(), QStringLiteral("IDF"));
    EXPECT_EQ(west.Description(), QStringLiteral("none"));
    EXPECT_EQ(east.DFType(), QStringLiteral("MDF"));
    EXPECT_EQ(east.Description(), QStringLiteral("main frame"));
    EXPECT_EQ(QPointF(west.Left(), west.Top()), QPointF(300, 450));
    // The path runs between points 67 twips inside the corner of each wire block: 300 + 67 = 367,
    // 1200 + 67 = 1267 and 450 + 67 = 517.
    EXPECT_EQ(plan().TiePath(1, 2), QStringLiteral("367,517,1267,517"));
    EXPECT_EQ(plan().LocationCollection.Item(1)->DomainName(), QStringLiteral("Lab"));
    EXPECT_TRUE(form->UseMapLocations);
    EXPECT_TRUE(top->booShowAsWired());
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    // The last progress call has to be 0, whatever was reported while the plan was read.
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowProgress")).last(), QStringLiteral("ShowProgress: 0"));
}

TEST_F(MappedPlanTest, FilesThatCannotBeUsedSayWhyAndLeaveNoMap) {
    // The rows follow a load from its first checks to its last step. "Usable" is compared without
    // regard to case, and a version below 2 is refused like a missing one. An empty bitmap name
    // and a file that does not exist have different messages. 40000 is more than a 16-bit integer
    // holds, which is at most 32767, and so ends in the overflow error.
    const struct {
        QStringList changes;
        bool accepted;
        const char *shown; // the start of the first message; nullptr for none
        int messages = 1;
        bool exhausted = false; // memory runs out once the plan stands
    } cases[] = {
        {{QStringLiteral("Version=1.9")}, false, "Background import failed. Version error."},
        {{QStringLiteral("-Version")}, false, "Background import failed. Version error."},
        {{QStringLiteral("Usable=no")}, false, "Background import failed. Incomplete definition."},
        {{QStringLiteral("Usable=yes")}, true, nullptr},
        {{QStringLiteral("Bitmap File Name=")}, false, "KV167: "},
        {{QStringLiteral("Bitmap File Name=/nowhere/gone.bmp")}, false, "KV165: "},
        // The only cable lost, the two domains cannot be joined either.
        {{QStringLiteral("Tie Cable 1=<West> to <Nowhere>")}, true, "KV164: ", 2},
        {{QStringLiteral("Region 1 left=40000")}, false, "Error reading mapped groundview file."},
        {{}, false, "Error reading mapped groundview file.", 1, true},
    };
    // The plan needs an item on the sheet: without one no labels would be refreshed and the last
    // row would not run out of memory.
    device(700, 600);
    ExhaustedLabels exhausted;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.changes.join(u' ').toStdString() + (c.exhausted ? "exhausted" : ""));
        // A load that fails keeps the plan that was there, so a plan left by an accepted row would
        // spoil the checks for an empty one.
        kvKDFBackground::remove_mapped_groundview(*form);
        answers = kv::ScriptedAnswers();
        model.labels = c.exhausted ? static_cast<LabelServices *>(&exhausted) : &labels;
        EXPECT_EQ(load(planFile(c.changes)), c.accepted);
        // Put back at once, because exhausted is a local and is gone before TearDown runs.
        model.labels = &labels;
        // The accepted flag alone is not enough: locations, domains, both copies of the text and
        // the map flag all have to be empty, even where the failure came after the plan was built.
        if (!c.accepted) {
            EXPECT_EQ(plan().LocationCollection.Count(), 0);
            EXPECT_EQ(plan().WireCollection.Count(), 0);
            EXPECT_FALSE(form->UseMapLocations);
            EXPECT_TRUE(top->SaveMapInfo.isEmpty()) << top->SaveMapInfo.toStdString();
            EXPECT_TRUE(top->KFWDevice->GetProperty(QStringLiteral("FloorDescription")).isEmpty());
        }
        if (c.shown) {
            ASSERT_EQ(prompts().size(), c.messages) << prompts().join(u'|').toStdString();
            EXPECT_TRUE(prompts().first().startsWith(QLatin1String(c.shown)))
                << prompts().first().toStdString();
        } else {
            EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
        }
    }
    // The reading error names its section and the error.
    EXPECT_TRUE(logged(QStringLiteral("Section 1 -- error code 6: Overflow")));
    // The bad_alloc thrown by the labels is caught by the reader and logged as error 7, not passed
    // on to the caller.
    EXPECT_TRUE(logged(QStringLiteral("Section 4 -- error code 7: Out of memory")));
}

TEST_F(MappedPlanTest, APipeNamedLikeAPlanIsRefusedWithoutWaitingOnIt) {
    const QString pipe = run.path(QStringLiteral("plans/pipe.kdf"));
    QDir().mkpath(QFileInfo(pipe).absolutePath());
    // Opening a pipe for reading blocks until something opens it for writing, and nothing does
    // here. A reader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(load(pipe));
    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'|').toStdString();
    // Nothing is read from the pipe, so it gets the same message as a plan with no version line.
    EXPECT_TRUE(prompts().first().startsWith(QLatin1String("Background import failed. Version error.")))
        << prompts().first().toStdString();
}

TEST_F(MappedPlanTest, AFileThatFailsLeavesTheLoadedPlanAndPicture) {
    // The rows fail at different stages: the header, the picture's path, the loader, a location
    // and a domain. The last two fail on numbers that are too large, with a picture that could
    // have been loaded, and still the old picture has to stay.
    const struct {
        QStringList changes; // to the example plan, whose bitmap is other.bmp
        bool refusedByLoader = false;
    } cases[] = {
        {{QStringLiteral("Version=1")}},
        {{QStringLiteral("Usable=no")}},
        {{QStringLiteral("Bitmap File Name=gone.bmp")}},
        {{}, true},
        {{QStringLiteral("Region 1 left=40000")}},
        {{QStringLiteral("Domain 2 wire block top=99999")}},
    };
    cScreenObject *inside = device(700, 600);
    // Both ways of choosing a file, specifying a map and reloading one, must treat the old plan
    // alike.
    for (int Index : {0, 2}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << Index << ": " << c.changes.join(u' ').toStdString());
            // Each row starts from the example plan with the floor picture, loaded while the
            // loader still accepts. Its refusal is switched on only after that.
            kvKDFBackground::remove_mapped_groundview(*form);
            backgrounds.accept = true;
            ASSERT_TRUE(load(planFile()));
            backgrounds.accept = !c.refusedByLoader;
            // Forgets the messages of the first load, so the count of one below belongs to the
            // failing file.
            answers = kv::ScriptedAnswers();
            // The other bitmap comes first in the list, so a row with its own "Bitmap File Name"
            // replaces it.
            choose(planFile(QStringList{QStringLiteral("Bitmap File Name=other.bmp")} + c.changes), Index);
            EXPECT_EQ(prompts().size(), 1) << prompts().join(u'|').toStdString();
            // The bytes show that the floor picture is still stored, or was put back; a stored
            // other.bmp would read "BM other".
            EXPECT_EQ(storedBitmap(), QByteArray("BM floor"));
            EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("FloorDescription")), kExampleText);
            EXPECT_EQ(top->SaveMapInfo, kExampleText);
            EXPECT_EQ(plan().WireCollection.Count(), 2);
            EXPECT_EQ(plan().LocationCollection.Count(), 1);
            EXPECT_TRUE(form->UseMapLocations);
            EXPECT_EQ(inside->objActual()->Member(QStringLiteral("MapLocation")).toString(),
                      QStringLiteral("Lab"));
        }
    }
}

TEST_F(MappedPlanTest, AReloadReplacesThePlanOnceTheNewFileIsTheBackground) {
    cScreenObject *inside = device(700, 600);
    ASSERT_TRUE(load(planFile()));
    // The picture and the location's name both change, so the old and the new plan can be told
    // apart in the picture, the text and the item.
    choose(planFile({QStringLiteral("Bitmap File Name=other.bmp"), QStringLiteral("Region 1 name=Hall")}), 2);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    EXPECT_EQ(storedBitmap(), QByteArray("BM other"));
    QString expected = kExampleText;
    expected.replace(QStringLiteral("1,Lab,"), QStringLiteral("1,Hall,"));
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("FloorDescription")), expected);
    // Still two domains and one location: the new entries took the place of the old ones and were
    // not added to them.
    EXPECT_EQ(plan().WireCollection.Count(), 2);
    EXPECT_EQ(plan().LocationCollection.Count(), 1);
    EXPECT_EQ(inside->objActual()->Member(QStringLiteral("MapLocation")).toString(), QStringLiteral("Hall"));
}

TEST_F(MappedPlanTest, TieCablesWithoutTheirDomainsAreShownInOneMessage) {
    // The first cable stays good and the seven added ones, 2 to 8, each name a domain that does
    // not exist.
    QStringList changes{QStringLiteral("Tie Cable Count=8")};
    for (int n = 2; n <= 8; ++n)
        changes.append(QStringLiteral("Tie Cable %1=<West> to <Nowhere %1>").arg(n));
    ASSERT_TRUE(load(planFile(changes)));
    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'|').toStdString(); // the good cable joins all
    const QString shown = prompts().first();
    EXPECT_TRUE(shown.startsWith(QStringLiteral(
        "KV164: Error loading mapped groundview. The tie cable definition is incorrect. (7)\n")))
        << shown.toStdString();
    // The message gives the full number, 7, but lists only the first five lines, cables 2 to 6,
    // and ends in dots. The log has them all, down to cable 8.
    for (int n = 2; n <= 8; ++n)
        EXPECT_EQ(shown.contains(QStringLiteral("\nTie Cable %1=<West> to <Nowhere %1>").arg(n)), n <= 6)
            << n;
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\n...")));
    EXPECT_TRUE(logged(QStringLiteral("tie cable with an unknown end: Tie Cable 8=<West> to <Nowhere 8>")));
    // Cables without their domains are still written to the map text, and the count stays 8, so
    // the text keeps what the file said.
    EXPECT_TRUE(
        top->SaveMapInfo.endsWith(QStringLiteral("<<TIE~CABLES>>8,<West> to <East>,<West> to <Nowhere "
                                                 "2>,<West> to <Nowhere 3>,<West> to <Nowhere 4>,<West> "
                                                 "to <Nowhere 5>,<West> to <Nowhere 6>,<West> to "
                                                 "<Nowhere 7>,<West> to <Nowhere 8>")));
}

TEST_F(MappedPlanTest, HugeCountsAreReadUpToTheMostAPlanHolds) {
    // The file holds 1,200 locations and domains, and says there are more; no cables.
    const int held = kMaxMapEntries + 200;
    QStringList lines{QStringLiteral("Version=2"),
                      QStringLiteral("Usable=YES"),
                      QStringLiteral("Bitmap File Name=floor.bmp"),
                      QStringLiteral("Region Count=50000"),
                      QStringLiteral("Domain Count=32767"),
                      QStringLiteral("Tie Cable Count=0")};
    for (int n = 1; n <= held; ++n) {
        // Every location and domain gets the same small square. The domains have no wire block
        // lines, and their position is read as 0,0, as the stored text below shows.
        for (const char *edge : {"left=0", "top=0", "right=10", "bottom=10"}) {
            lines.append(QStringLiteral("Region %1 %2").arg(n).arg(QLatin1String(edge)));
            lines.append(QStringLiteral("Domain %1 %2").arg(n).arg(QLatin1String(edge)));
        }
        lines.append(QStringLiteral("Region %1 name=Room %1").arg(n));
        lines.append(QStringLiteral("Domain %1 name=Jack %1").arg(n));
        // The first is the main frame, through which the jacks leave the sheet.
        lines.append(QStringLiteral("Domain %1 description=%2~").arg(n).arg(n == 1 ? "MDF" : "JACK"));
    }
    // Written directly, since none of the example's lines are wanted. Two limits apply in turn:
    // 50000 and 32767 are first cut to the 1200 entries in the file and then to kMaxMapEntries,
    // 1000.
    ASSERT_TRUE(load(writePlan(lines)));
    EXPECT_EQ(plan().WireCollection.Count(), kMaxMapEntries);
    EXPECT_EQ(plan().LocationCollection.Count(), kMaxMapEntries);
    EXPECT_TRUE(top->SaveMapInfo.startsWith(QStringLiteral("1000,Room 1,")));
    EXPECT_TRUE(
        top->SaveMapInfo.contains(QStringLiteral(",<<WIRE~DOMAINS>>1000,Jack 1,0,0,10,10,0,0,MDF~,")));
    // The log gives the 1200 entries found and not the 32767 claimed, so the limit by entries was
    // applied first.
    EXPECT_TRUE(logged(QStringLiteral("Domain Count of 1200 read as 1000")));
    // Jacks without cables cannot be joined: said once.
    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'|').toStdString();
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("KV155: ")));

    // A stored text that claims as many, and holds them, is read as far.
    QString text = top->SaveMapInfo;
    // The stored text holds only 1000 domains, so it is given a larger count and, in the loop
    // below, the entries missing up to 1200.
    text.replace(QStringLiteral("<<WIRE~DOMAINS>>1000,"), QStringLiteral("<<WIRE~DOMAINS>>30000,"));
    // The marker is looked up again for each entry because it moves on with every insertion. Each
    // new entry thus follows the one before, and the order stays 1001 to 1200.
    for (int n = kMaxMapEntries + 1; n <= held; ++n)
        text.insert(text.indexOf(QStringLiteral(",<<TIE~CABLES>>")),
                    QStringLiteral(",Jack %1,0,0,10,10,0,0,JACK~").arg(n));
    kvKDFBackground::remove_mapped_groundview(*form);
    reload(text);
    EXPECT_EQ(plan().WireCollection.Count(), kMaxMapEntries);
    EXPECT_EQ(plan().LocationCollection.Count(), kMaxMapEntries);
}

TEST_F(MappedPlanTest, CountsInTheFileAreBoundedByTheEntriesItHolds) {
    // 99999999 locations become 1, 2.4 domains become 2 and 70000 cables become 1, as the file
    // holds no more. The text is therefore exactly that of the unchanged plan. None of the three
    // counts is an error or brings up a message.
    ASSERT_TRUE(load(planFile({QStringLiteral("Region Count=99999999"), QStringLiteral("Domain Count=2.4"),
                               QStringLiteral("Tie Cable Count=70000")})));
    EXPECT_EQ(top->SaveMapInfo, kExampleText);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    kvKDFBackground::remove_mapped_groundview(*form);
    // A negative count and one that is no number are read as 0. The entries in the file are then
    // passed over, and the plan loads with its one location.
    ASSERT_TRUE(load(planFile({QStringLiteral("Domain Count=-4"), QStringLiteral("Tie Cable Count=x")})));
    EXPECT_EQ(top->SaveMapInfo, QStringLiteral("1,Lab,0,0,100,80,<<WIRE~DOMAINS>>0,<<TIE~CABLES>>0"));
    EXPECT_EQ(plan().WireCollection.Count(), 0);
    // A plan without domains does not switch the sheet to showing media as wired.
    EXPECT_FALSE(top->booShowAsWired());
}

TEST_F(MappedPlanTest, ABitmapThatCannotBeLoadedIsRefusedAfterTheLoaderSaidWhy) {
    backgrounds.accept = false;
    EXPECT_FALSE(load(planFile()));
    // The loader of this fixture refuses without a word, so the one message here is the plan
    // reader's own.
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("KV166: ")));
    EXPECT_EQ(plan().WireCollection.Count(), 0);
    EXPECT_FALSE(form->UseMapLocations);
}

TEST_F(MappedPlanTest, FrameTypesFromTheDescription) {
    // The type is what stands before the tilde and the description what follows it. Without a key
    // the domain is IDF~none, but a type given alone has an empty description, stored with its
    // tilde as "MDF~". A comma in the description is stored as a tick, because commas separate the
    // fields.
    const struct {
        const char *description; // nullptr: the key left out
        const char *type, *text, *field;
    } cases[] = {{nullptr, "IDF", "none", "IDF~none"},
                 {"MDF", "MDF", "", "MDF~"},
                 {"XDF~riser, north", "XDF", "riser, north", "XDF~riser` north"},
                 {"JACK~", "JACK", "", "JACK~"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        kvKDFBackground::remove_mapped_groundview(*form);
        const QString change = c.description
                                   ? QStringLiteral("Domain 1 description=") + QLatin1String(c.description)
                                   : QStringLiteral("-Domain 1 description");
        ASSERT_TRUE(load(planFile({change})));
        const cWireDomain &west = *plan().WireCollection.Item(1);
        EXPECT_EQ(west.DFType(), QLatin1String(c.type));
        EXPECT_EQ(west.Description(), QLatin1String(c.text));
        // The position 300,450 occurs in West's entry alone, East's being 1200,450, so the field
        // found is the one that was changed.
        EXPECT_TRUE(top->SaveMapInfo.contains(QStringLiteral(",300,450,") + QLatin1String(c.field) + u','));
    }
}

TEST_F(MappedPlanTest, CommasInNamesAndDescriptionsComeBackThroughAReload) {
    ASSERT_TRUE(load(planFile(
        {QStringLiteral("Domain 2 name=East, upper"), QStringLiteral("Domain 2 description=MDF~main, east"),
         QStringLiteral("Region 1 name=Lab, west"), QStringLiteral("Tie Cable 1=<West> to <East, upper>")})));
    // Copied before the plan is removed, since the removal takes the map text off the sheet.
    const QString text = top->SaveMapInfo;
    // Commas inside names and descriptions are stored as ticks. A plain comma would split "East,
    // upper" into two fields and shift all that follow.
    EXPECT_TRUE(text.contains(QStringLiteral("East` upper,50,0,100,80,1200,450,MDF~main` east,")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("<West> to <East` upper>")));
    kvKDFBackground::remove_mapped_groundview(*form);
    reload(text);
    ASSERT_EQ(plan().WireCollection.Count(), 2);
    const cWireDomain &east = *plan().WireCollection.Item(2);
    EXPECT_EQ(east.DomainName(), QStringLiteral("East, upper"));
    EXPECT_EQ(east.Description(), QStringLiteral("main, east"));
    // One partner shows that the cable's end was turned back to "East, upper" too and matched the
    // domain's name.
    EXPECT_EQ(east.PartnerCount(), 1);
    EXPECT_EQ(plan().LocationCollection.Item(1)->DomainName(), QStringLiteral("Lab, west"));
}

TEST_F(MappedPlanTest, TheExampleTextReloadsAsTheFileLoaded) {
    reload(kExampleText);
    ASSERT_EQ(plan().WireCollection.Count(), 2);
    EXPECT_EQ(plan().LocationCollection.Count(), 1);
    EXPECT_EQ(plan().WireCollection.Item(2)->DFType(), QStringLiteral("MDF"));
    // Asked from East to West, the path has the same two points as in the file test, in the
    // opposite order.
    EXPECT_EQ(plan().TiePath(2, 1), QStringLiteral("1267,517,367,517"));
    EXPECT_TRUE(form->UseMapLocations);
    EXPECT_EQ(top->SaveMapInfo, kExampleText); // not written back
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(MappedPlanTest, StoredTextsThatAreShortOrGarbledKeepWhatWasRead) {
    // Counts are cut to the complete entries that follow: 999999 with ten fields left gives two
    // locations of five, and 40000 with eight fields gives one domain. Markers are found in either
    // case, and a section that is absent counts as empty. A number out of range is different: the
    // 1e99 in the first location drops the whole map, Hall included. A text without a usable count
    // gives no map at all.
    const struct {
        const char *text;
        int locations, domains;
        bool mapped;
    } cases[] = {
        {"1,Lab,0,0,100,80,<<WIRE~DOMAINS>>0,<<TIE~CABLES>>0", 1, 0, true}, // locations without domains
        {"1,Lab,0,0,100,80", 1, 0, true},
        {"999999,Lab,0,0,100,80,Hall,100,0,200,80", 2, 0, true},
        {"2,Lab,0,0,1e99,80,Hall,100,0,200,80", 0, 0, false},
        {"0,<<wire~domains>>40000,West,0,0,50,80,300,450,IDF~none", 0, 1, true},
        {"0,<<WIRE~DOMAINS>>1,West,0,0,50,80,300,450,HUB,<<TIE~CABLES>>99999,<West> to <Nobody>,x", 0, 1,
         true},
        {"", 0, 0, false},
        {"garbage", 0, 0, false},
        {"-5,<<TIE~CABLES>>3", 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The plan is cleared for each row but answers is not, so the check after the loop covers
        // the messages of all the rows.
        kvKDFBackground::remove_mapped_groundview(*form);
        reload(QLatin1String(c.text));
        EXPECT_EQ(plan().LocationCollection.Count(), c.locations);
        EXPECT_EQ(plan().WireCollection.Count(), c.domains);
        EXPECT_EQ(form->UseMapLocations, c.mapped);
    }
    // Only the plan whose one domain is no distribution frame has no way off the sheet.
    EXPECT_EQ(prompts(), QStringList{kv::GetResString(2195)});
    EXPECT_EQ(plan().WireCollection.Count(), 0);
}

TEST_F(MappedPlanTest, AFrameFieldWithoutATildeIsItsTypeAndNoDescription) {
    reload(QStringLiteral("0,<<WIRE~DOMAINS>>1,West,0,0,50,80,300,450,XDF,<<TIE~CABLES>>0"));
    ASSERT_EQ(plan().WireCollection.Count(), 1);
    EXPECT_EQ(plan().WireCollection.Item(1)->DFType(), QStringLiteral("XDF"));
    // Here a type without a tilde gets "none", while the same in a plan file gives an empty
    // description, as FrameTypesFromTheDescription shows.
    EXPECT_EQ(plan().WireCollection.Item(1)->Description(), QStringLiteral("none"));
}

TEST_F(MappedPlanTest, TwoDomainsWithoutACableLoadWithOneWarning) {
    // The missing cables are a warning and no failure: the load succeeds and the text is stored
    // with a count of 0.
    ASSERT_TRUE(load(planFile({QStringLiteral("Tie Cable Count=0")})));
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("KV155: ")));
    EXPECT_TRUE(top->SaveMapInfo.endsWith(QStringLiteral("<<TIE~CABLES>>0")));
}

TEST_F(MappedPlanTest, ItemsTakeTheLocationOfTheirCentre) {
    kvf::KFWLog &log = *design->KFWLog;
    // The changes are logged under the open work order, by whose name they are looked up below.
    log.StartWorkorder(QStringLiteral("Move-in"), QStringLiteral("Ann"), QString());
    // Lab reaches to 100 by 80 pixels, which is 1500 by 1200 twips. A device at 700,600 lies
    // within it and one at 4000,4000 far outside.
    cScreenObject *inside = device(700, 600);
    cScreenObject *outside = device(4000, 4000);
    ASSERT_TRUE(load(planFile()));
    EXPECT_EQ(inside->objActual()->Member(QStringLiteral("MapLocation")).toString(), QStringLiteral("Lab"));
    EXPECT_EQ(outside->objActual()->Member(QStringLiteral("MapLocation")).toString(),
              QStringLiteral("unknown"));
    int changes = 0;
    for (const kvf::KFWLog::Entry &e : log.entries(QStringLiteral("Move-in")))
        changes += e.kind == QLatin1String("LocationChanged") ? 1 : 0;
    // One entry for each item: becoming "unknown" is logged as a change just like becoming "Lab".
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(kvKDFBackground::map_location_of(*form, *inside), QStringLiteral("Lab"));

    kvKDFBackground::remove_mapped_groundview(*form);
    // Removing the plan empties the location; it does not leave it at "unknown", which is for
    // items outside every location of a loaded plan.
    EXPECT_EQ(inside->objActual()->Member(QStringLiteral("MapLocation")).toString(), QString());
    EXPECT_EQ(kvKDFBackground::map_location_of(*form, *inside), QString());
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("FloorDescription")), QString());
    // Only element 0 of the control array is left, so the marks of both domains are gone.
    EXPECT_EQ(form->WirePoint->indexes(), QList<int>{0});
}

TEST_F(MappedPlanTest, MediaShownAsWiredFollowTheTiePath) {
    cScreenObject *west = device(400, 900);  // pixels 26, 60: in West
    cScreenObject *east = device(1300, 900); // pixels 86, 60: in East
    // Connected before the plan is loaded, so the load itself has to lay out media that are
    // already on the sheet.
    cMediaSegment *segment = connect(*west, *east);
    ASSERT_TRUE(load(planFile()));
    ASSERT_TRUE(top->booShowAsWired());
    const QList<QPointF> bends = bendCentres(*segment);
    // One bend at each end of the tie path between the two domains, 367,517 and 1267,517. The
    // tolerance of 15 twips is one pixel.
    ASSERT_EQ(bends.size(), 2);
    EXPECT_NEAR(bends[0].x(), 367, 15);
    EXPECT_NEAR(bends[0].y(), 517, 15);
    EXPECT_NEAR(bends[1].x(), 1267, 15);
    // The bends belong to the wired view, so switching it off must leave the segment without any.
    top->setBooShowAsWired(false);
    EXPECT_TRUE(bendCentres(*segment).isEmpty());
}

TEST_F(MappedPlanTest, TheMapComesBackAfterSaveAndReopen) {
    cScreenObject *inside = device(700, 600);
    ASSERT_TRUE(load(planFile()));
    // In the test's own folder: the settings name no sheet folder here.
    const QString file = run.path(QStringLiteral("sheets/mapped.kds"));
    ASSERT_TRUE(design->SaveWithName(file));

    // The reopened sheet is read back from the file, so everything checked below must have come
    // through the saved text. The shared pointers have to stay in scope, as the form and the item
    // are used through a plain reference and pointer.
    const std::shared_ptr<cDesignSheet> reopened = openSaved(file);
    ASSERT_NE(reopened, nullptr);
    const std::shared_ptr<cSheetWindow> again = reopened->TopSheet();
    frmChild &f = *again->DesignForm();
    EXPECT_EQ(again->SaveMapInfo, kExampleText);
    EXPECT_EQ(f.floorPlan->WireCollection.Count(), 2);
    EXPECT_EQ(f.floorPlan->TiePath(1, 2), QStringLiteral("367,517,1267,517"));
    EXPECT_TRUE(f.UseMapLocations);
    EXPECT_TRUE(again->booShowAsWired());
    cScreenObject *item = again->ScreenObjects.Item(1).get();
    // The item has its location both as a stored property and when worked out afresh from the
    // reopened plan.
    EXPECT_EQ(item->objActual()->Member(QStringLiteral("MapLocation")).toString(), QStringLiteral("Lab"));
    EXPECT_EQ(kvKDFBackground::map_location_of(f, *item), QStringLiteral("Lab"));
    (void)inside;
}

TEST_F(MappedPlanTest, AClickOnAFrameMarkSaysWhatItIs) {
    // West becomes a wall jack, so that the two marks have different wording: a jack names a
    // location, a main frame a wiring domain.
    ASSERT_TRUE(load(planFile({QStringLiteral("Domain 1 description=JACK~by the door")})));
    WirePointEvents *events = WirePointEvents::of(*form);
    ASSERT_NE(events, nullptr);
    const struct {
        int index, button;
        QString status;
    } cases[] = {
        {2, controls::vbLeftButton,
         QStringLiteral("This is a main distribution frame for wiring domain East. main frame")},
        {1, controls::vbLeftButton, QStringLiteral("This is a wall jack for location West. by the door")},
        {2, controls::vbRightButton, kv::GetResString(2624)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        shell.calls.clear();
        // A mark has the index of its domain in the plan, 1 for West and 2 for East. The right
        // button gives the same fixed text for whatever mark it is on.
        events->WirePoint_MouseDown(c.index, c.button, 0, 30, 30);
        // The record begins with "ShowStatusMessage: ", which is 19 characters long; the rest is
        // the text shown.
        EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage: ")).last().mid(19), c.status);
    }
    // The log lists the frame's cables one by one. The cable that goes to West can only come from
    // the click on East.
    EXPECT_TRUE(logged(QStringLiteral("this distribution frame has 1 on-floor tie cables.")));
    EXPECT_TRUE(logged(QStringLiteral(" . . . tie cable number 1 goes to frame 1: West")));
}

TEST_F(MappedPlanTest, ADeviceDroppedOnAFrameMarkLandsOnTheDrawingAreaUnderIt) {
    ASSERT_TRUE(load(planFile()));
    const int before = int(top->ScreenObjects.Count());
    // The drop is given within the mark, at 40,40. West's mark stands at 300,450, so the device
    // has to be centred at 340,490 on the drawing area; without the mark's position added it would
    // land near the corner.
    SheetDrops::of(*form)->WirePoint_DragDrop(
        1, controls::ControlDrag{QStringLiteral("frmDvcDatabase"), QStringLiteral("msDvcDbase"), 1}, 40, 40);
    ASSERT_EQ(top->ScreenObjects.Count(), before + 1);
    cScreenObject *item = top->ScreenObjects.Item(before + 1).get();
    EXPECT_NEAR(item->CenterX(), 340, 20);
    EXPECT_NEAR(item->CenterY(), 490, 20);
    // A device dropped after the plan was loaded also gets its location: 340,490 is about pixel
    // 22,32, inside Lab.
    EXPECT_EQ(item->objActual()->Member(QStringLiteral("MapLocation")).toString(), QStringLiteral("Lab"));
}

TEST(MapHelpersTest, BitmapsAreFoundWhereNamedOrBesideThePlan) {
    kvtest::RunDir run;
    QDir().mkpath(run.path(QStringLiteral("maps")));
    QDir().mkpath(run.path(QStringLiteral("pictures")));
    // The files are left empty, because only whether they exist matters here.
    for (const char *name : {"maps/floor.bmp", "pictures/other.bmp"}) {
        QFile f(run.path(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString kdf = run.path(QStringLiteral("maps/plan.kdf"));
    QString kdfBackslashed = kdf;
    kdfBackslashed.replace(u'/', u'\\');
    // The path is tried as it stands, and then its last part in the plan's own folder. Both kinds
    // of slash separate folders, in the bitmap's path and in the plan's. A path that ends in a
    // slash has no file name to look for, and a folder does not count as found.
    const struct {
        QString kdf, bitmap, found;
    } cases[] = {
        {kdf, run.path(QStringLiteral("pictures/other.bmp")), run.path(QStringLiteral("pictures/other.bmp"))},
        {kdf, QStringLiteral("C:\\plans\\floor.bmp"), run.path(QStringLiteral("maps/floor.bmp"))},
        {kdf, QStringLiteral("/elsewhere/floor.bmp"), run.path(QStringLiteral("maps/floor.bmp"))},
        {kdfBackslashed, QStringLiteral("floor.bmp"), run.path(QStringLiteral("maps/floor.bmp"))},
        {kdf, QStringLiteral("C:\\plans\\missing.bmp"), QString()},
        {kdf, QStringLiteral("C:\\plans\\"), QString()},
        {kdf, run.path(QStringLiteral("maps")), QString()}, // a folder is no bitmap
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bitmap.toStdString());
        EXPECT_EQ(kvKDFBackground::find_bitmap_file(c.kdf, c.bitmap), c.found);
    }
}

TEST(MapHelpersTest, CommasAndTicksSwapOneWay) {
    // The direction depends on the text: if it has a comma, commas become ticks, and otherwise
    // ticks become commas. With both, as in "a,b`c", the tick stays and the result is "a`b`c". A
    // second call on that would give "a,b,c".
    const struct {
        const char *text, *swapped;
    } cases[] = {{"a,b", "a`b"}, {"a`b", "a,b"}, {"a,b`c", "a`b`c"}, {"plain", "plain"}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kvKDFBackground::swap_commas_and_ticks(QLatin1String(c.text)), QLatin1String(c.swapped));
    }
}

TEST(MapHelpersTest, StoredCountsAreBoundedByTheFieldsLeft) {
    // The count is the smaller of the number given and the complete entries left: "9,a,b,c,d" has
    // four fields, which make two entries of two. Fractions are cut off and not rounded: 1.9 gives
    // 1 although two entries follow. Negative numbers and text give 0.
    const struct {
        const char *text;
        int perEntry, count;
    } cases[] = {{"2,a,b,c,d", 2, 2}, {"9,a,b,c,d", 2, 2}, {"99999999,a", 1, 1},
                 {"-3,a", 1, 0},      {"x,a", 1, 0},       {"1.9,a,b", 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        MapTextFields fields{QLatin1String(c.text)};
        EXPECT_EQ(fields.count(c.perEntry), c.count);
    }
    // However many entries follow, a plan is read up to its most.
    MapTextFields many{QStringLiteral("32767") + QStringLiteral(",a").repeated(kMaxMapEntries + 1)};
    // 1001 fields follow the count of 32767, one more than the limit, so it is the limit that
    // decides here and not the fields left.
    EXPECT_EQ(many.count(1), kMaxMapEntries);
}

} // namespace kvcanvastest
