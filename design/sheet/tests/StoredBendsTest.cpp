// StoredBendsTest.cpp - the bends of media as a design file holds them: opened and saved
// again and again, redrawn at every zoom, they are written back as they were read, on the
// pixel grid or off it, and each stays drawn where it was.
#include "design/sheet/tests/SheetFixture.h"

#include "design/model/cLineSegment.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"

#include <map>
#include <sqlite3.h>

using namespace kvsheettest;

namespace {

// The node string each child media of a design file holds, by the child media's ID.
std::map<qint64, std::string> storedNodes(const QString &path) {
    std::map<qint64, std::string> nodes;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT ObjectID, Value FROM namedProperties WHERE lower(ObjectTable) = "
                           "'childmedias' AND lower(Name) = 'freenodestring'",
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            nodes[sqlite3_column_int64(st, 0)] = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return nodes;
}

// Writes node strings into a closed design file, as another writer or an earlier save
// left them.
void storeNodes(const QString &path, const std::map<qint64, std::string> &nodes) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE namedProperties SET Value = ?1 WHERE lower(ObjectTable) = 'childmedias' "
                       "AND lower(Name) = 'freenodestring' AND ObjectID = ?2",
                       -1, &st, nullptr);
    for (const auto &[id, text] : nodes) {
        sqlite3_bind_text(st, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, id);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db), 1) << "child media " << id;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

class StoredBendsTest : public SheetTest {
protected:
    ~StoredBendsTest() override {
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
    }

    // Opens the file as the shell opens a design.
    std::shared_ptr<cDesignSheet> open(const QString &path) {
        auto design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QString::number(++sheets.designNumber));
        EXPECT_TRUE(design->init_DesignSheet(path));
        design->setStrFileName(path);
        EXPECT_TRUE(design->Populate(0));
        sheets.DesignSheets.Add(design, design->ID());
        return design;
    }

    // Saves the design under a new name and closes it.
    static void saveAndClose(cDesignSheet &design, const QString &path) {
        ASSERT_TRUE(design.SaveWithName(path));
        ASSERT_TRUE(design.Unload());
    }

    // The centres of each segment's bends, "x,y x,y", by its child media's ID.
    static std::map<qint64, std::string> drawnBends(const cDesignSheet &design) {
        std::map<qint64, std::string> bends;
        for (const std::shared_ptr<cSheetWindow> &window : design.SheetWindows)
            for (cMediaSegment *segment : window->mediaSegments()) {
                std::string &centres = bends[segment->KFWChildMedia()->RecordKey()];
                for (const std::shared_ptr<cJunction> &jct : segment->Junctions)
                    if (jct->Control && jct->Control != segment->Terminus1() &&
                        jct->Control != segment->Terminus2())
                        centres += QStringLiteral("%1,%2 ")
                                       .arg(jct->Control.geometry().center().x())
                                       .arg(jct->Control.geometry().center().y())
                                       .toStdString();
            }
        return bends;
    }

    // A design of two devices with one media for each node string, written to path with
    // exactly those node strings; gives each one's child media ID.
    QList<qint64> writeDesign(const QString &path, const QStringList &nodeStrings) {
        std::shared_ptr<cDesignSheet> design = newDesign();
        std::shared_ptr<cSheetWindow> top = design->TopSheet();
        cScreenObject *a = addDevice(*top, "CRV-H824", 2000, 2000);
        cScreenObject *b = addDevice(*top, "CRV-H824", 7000, 2000);
        QList<qint64> ids;
        std::map<qint64, std::string> nodes;
        for (const QString &text : nodeStrings) {
            const std::shared_ptr<cMetaMedia> media = design->Connect(freePortOf(a), freePortOf(b), 2, 0);
            if (!media)
                return {};
            cMediaSegment *segment = media->ChildMedias.Item(QStringLiteral("1")).get();
            segment->setNodeString(text);
            segment->Redraw(false);
            ids << segment->KFWChildMedia()->RecordKey();
            nodes[ids.last()] = text.toStdString();
        }
        saveAndClose(*design, path);
        storeNodes(path, nodes);
        EXPECT_EQ(storedNodes(path), nodes);
        return ids;
    }
};

const QStringList kNodeStrings = {
    QStringLiteral("3000,3000,4000,3000"),          // on the 4-twip grid
    QStringLiteral("3000,3001,4000,3001"),          // a twip off it
    QStringLiteral("3002,3002,4002,3003"),          // two and three twips off
    QStringLiteral("3015,3030,3045,3075"),          // on pixels, off the 4-twip grid
    QStringLiteral("3012.5,3028.5,3999.9998,3000"), // as a zoom of 120% leaves them
    QStringLiteral("1200,865,1500,865"),            // as the benchmarks' large design holds them
};

} // namespace

TEST_F(StoredBendsTest, OpeningAndSavingWritesTheBendsBackAsTheyWereRead) {
    const QString first = run.path(QStringLiteral("bends.kds"));
    const QList<qint64> ids = writeDesign(first, kNodeStrings);
    ASSERT_EQ(ids.size(), kNodeStrings.size());
    const std::map<qint64, std::string> written = storedNodes(first);
    std::map<qint64, std::string> drawnFirst;
    QString path = first;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        std::shared_ptr<cDesignSheet> design = open(path);
        const std::map<qint64, std::string> drawn = drawnBends(*design);
        if (cycle == 1)
            drawnFirst = drawn;
        path = run.path(QStringLiteral("bends-%1.kds").arg(cycle));
        saveAndClose(*design, path);
        const std::map<qint64, std::string> stored = storedNodes(path);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(kNodeStrings.at(i).toStdString());
            EXPECT_EQ(stored.at(ids.at(i)), kNodeStrings.at(i).toStdString());
            EXPECT_EQ(drawn.at(ids.at(i)), drawnFirst.at(ids.at(i)));
        }
    }
    EXPECT_EQ(storedNodes(path), written);
}

TEST_F(StoredBendsTest, RedrawingAtAnyZoomLeavesTheBendsWhereTheyAre) {
    const QString first = run.path(QStringLiteral("bends.kds"));
    const QList<qint64> ids = writeDesign(first, kNodeStrings);
    ASSERT_EQ(ids.size(), kNodeStrings.size());
    for (vb::Single zoom : {0.4f, 0.6f, 1.2f, 1.4f, 2.0f}) {
        SCOPED_TRACE(zoom);
        std::shared_ptr<cDesignSheet> design = open(first);
        std::shared_ptr<cSheetWindow> top = design->TopSheet();
        const std::map<qint64, std::string> drawn = drawnBends(*design);
        top->DesignForm()->setSngZoomFactor(zoom);
        // A planner moves an end of every media away and back, twice: each move redraws
        // the media and stores their bends.
        cScreenObject *end = top->ScreenObjects.Item(2).get();
        const QVariantList home{end->Left(), end->Top()};
        for (int i = 0; i < 2; ++i) {
            end->Move({double(home.at(0).toDouble()) + 600, home.at(1)});
            end->Move(home);
        }
        for (cMediaSegment *segment : top->mediaSegments()) {
            const qsizetype i = ids.indexOf(segment->KFWChildMedia()->RecordKey());
            ASSERT_GE(i, 0);
            SCOPED_TRACE(kNodeStrings.at(i).toStdString());
            EXPECT_EQ(segment->NodeString().toStdString(), kNodeStrings.at(i).toStdString());
            EXPECT_EQ(segment->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")).toStdString(),
                      kNodeStrings.at(i).toStdString());
        }
        top->DesignForm()->setSngZoomFactor(1);
        EXPECT_EQ(drawnBends(*design), drawn);
        const QString saved = run.path(QStringLiteral("zoomed.kds"));
        saveAndClose(*design, saved);
        const std::map<qint64, std::string> stored = storedNodes(saved);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(kNodeStrings.at(i).toStdString());
            EXPECT_EQ(stored.at(ids.at(i)), kNodeStrings.at(i).toStdString());
        }
    }
}

TEST_F(StoredBendsTest, ABendPlacedByHandIsStoredWhereItIsDrawn) {
    // Dropped at points of the pixel grid, as the mouse gives them, at zoom 1 and 120%.
    const struct {
        vb::Single zoom;
        double x, y;
    } cases[] = {{1, 3000, 3000}, {1, 3015, 3030}, {1, 3045, 3090}, {1.2f, 3600, 3615}, {1.2f, 3630, 3660}};
    const QString path = run.path(QStringLiteral("dropped.kds"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.x << "," << c.y);
        std::shared_ptr<cDesignSheet> design = newDesign();
        std::shared_ptr<cSheetWindow> top = design->TopSheet();
        cScreenObject *a = addDevice(*top, "CRV-H824", 2000, 2000);
        cScreenObject *b = addDevice(*top, "CRV-H824", 7000, 2000);
        const std::shared_ptr<cMetaMedia> media = design->Connect(freePortOf(a), freePortOf(b), 2, 0);
        ASSERT_TRUE(media);
        cMediaSegment *segment = media->ChildMedias.Item(QStringLiteral("1")).get();
        top->DesignForm()->setSngZoomFactor(c.zoom);
        // As the canvas stores a bend it dropped: the node string read from the bends, and
        // the segment drawn from it.
        segment->AddJunction(segment->LineSegs.Item(1), vb::Single(c.x), vb::Single(c.y));
        segment->setNodeString(segment->NodeString());
        segment->Redraw(false);
        const qint64 id = segment->KFWChildMedia()->RecordKey();
        const std::string drawn = drawnBends(*design).at(id);
        const QString stored = segment->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString"));
        const QStringList node = stored.split(u',');
        ASSERT_EQ(node.size(), 2);
        EXPECT_EQ(QStringLiteral("%1,%2 ")
                      .arg(double(node.at(0).toFloat() * c.zoom))
                      .arg(double(node.at(1).toFloat() * c.zoom))
                      .toStdString(),
                  drawn);
        top->DesignForm()->setSngZoomFactor(1);
        saveAndClose(*design, path);
        for (int cycle = 1; cycle <= 2; ++cycle) {
            SCOPED_TRACE(cycle);
            std::shared_ptr<cDesignSheet> again = open(path);
            saveAndClose(*again, path);
            EXPECT_EQ(storedNodes(path).at(id), stored.toStdString());
        }
    }
}
