// PredefinedReportsTest.cpp - the 45 predefined entries paired with their files, every
// report file run over a fixture export with its headings whole, and the whole output of a
// few reports (grouping, sums and each print file type) compared with the files kept
// beside this test.
#include "design/output/PredefinedReports.h"

#include "foundation/modResource.h"
#include "platform/dao/Sqlite.h"
#include "platform/print/PrintSurface.h"
#include "platform/print/ReportEngine.h"
#include "platform/print/ReportFile.h"
#include "platform/print/ReportOutput.h"
#include "platform/print/tests/DrawnReport.h"
#include "platform/print/tests/ReportFixture.h"
#include "testing/RunDir.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvdesign {
namespace {

QString reportsSource() {
    return kvtest::sourceDir() + QStringLiteral("/resources/kvdesign/reports/");
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PredefinedReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = dir.filePath(QStringLiteral("export.mdb"));
        kvtest::writeReportFixture(data);
    }

    QByteArray run(const QString &report, int type) {
        print::ReportEngine engine;
        engine.dataFile = data;
        engine.reportFile = report;
        engine.destination = print::toFile;
        engine.printFileType = type;
        engine.printFile = dir.filePath(QStringLiteral("out-%1").arg(++m_runs));
        engine.run();
        return readAll(engine.printFile);
    }

    // Runs the report to the preview on `surface`.
    void preview(const QString &report, print::PrintSurface &surface) {
        print::ReportEngine engine;
        engine.dataFile = data;
        engine.reportFile = report;
        engine.destination = print::toWindow;
        engine.previewSurface = [&]() -> print::PrintSurface & { return surface; };
        engine.run();
    }

    QTemporaryDir dir;
    QString data;
    int m_runs = 0;
};

TEST_F(PredefinedReportsTest, EveryEntryNamesItsOwnReportFileWithItsTitle) {
    QStringList files;
    for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry) {
        SCOPED_TRACE(entry);
        const QString file = predefinedReportFile(entry, reportsSource());
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_FALSE(files.contains(file));
        files.append(file);
        EXPECT_EQ(print::readReportFile(file).title, predefinedReportTitle(entry).trimmed());
        EXPECT_FALSE(predefinedReportDescription(entry).isEmpty());
    }
    EXPECT_EQ(predefinedReportFile(7, QStringLiteral("R/")), QStringLiteral("R/devport1.rpt"));
    EXPECT_EQ(predefinedReportFile(0, QStringLiteral("R/")), QStringLiteral("R/devdetl1.rpt"));
}

TEST_F(PredefinedReportsTest, EveryReportRunsOverTheExportAndFindsRows) {
    for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry) {
        const QString file = predefinedReportFile(entry, reportsSource());
        SCOPED_TRACE(file.toStdString());
        QByteArray csv;
        try {
            csv = run(file, print::CommaSeparated);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // A heading line and at least one record: the fixture has something for each.
        EXPECT_GE(csv.count('\n'), 2) << csv.toStdString();
    }
}

TEST_F(PredefinedReportsTest, EveryHeadingShowsWholeOnALetterPageAndInTheTextFiles) {
    // The text formats give a column its width in characters; on paper a report wider than
    // the page is drawn narrower, its texts wrapped at fewer characters ("Serial Numb", "er").
    print::PrintSurface surface;
    surface.usePdfFile({});
    surface.printer()->setPageSize(QPageSize(QPageSize::Letter));
    for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry) {
        const QString file = predefinedReportFile(entry, reportsSource());
        SCOPED_TRACE(file.toStdString());
        for (const print::ReportColumn &column : print::readReportFile(file).columns)
            EXPECT_LE(column.heading.size(), column.width) << column.heading.toStdString();
        preview(file, surface);
        ASSERT_GE(surface.pageCount(), 1);
        QStringList texts;
        for (const auto &op : surface.document().page(0).ops)
            texts.append(op.text);
        for (const print::ReportColumn &column : print::readReportFile(file).columns)
            EXPECT_TRUE(texts.contains(column.heading)) << column.heading.toStdString();
    }
}

// A device with a long manufacturer's name and a long description, and a port connected to
// a device of a long name: every character of each stands on the page, within its column.
TEST_F(PredefinedReportsTest, LongValuesShowWholeInTheirColumns) {
    kvtest::writeReportFixture(data, 4, 2);
    const QString maker = QStringLiteral("Kestrel Computing Corporation");
    const QString description = QStringLiteral("Pentium 133 notebook computer with docking station");
    const QString peer = QStringLiteral("Corvel Networks Catalyst 5000 Switch");
    const QString physical = QStringLiteral("Allied Telesyn Ethernet");
    {
        const dao::ConnectionPtr conn = dao::openConnection(data, false);
        dao::Statement(
            conn, "UPDATE chassisObjects SET Manufacturer = ?, DeviceDescriptor = ? WHERE DeviceUniqueID = 2")
            .run({maker, description});
        dao::Statement(conn, "UPDATE portTable SET ConnectedDeviceLabelTop = ?, portPhysicalProtocol = ? "
                             "WHERE DeviceUniqueID = 2 AND embeddedPortNumber = 1")
            .run({peer, physical});
        conn->close();
    }
    const struct {
        const char *report;
        const char *heading;
        QString value;
    } cases[] = {
        {"devdetl1.rpt", "Manufacturer", maker},
        {"devdetl1.rpt", "Description", description},
        {"devport1.rpt", "Connected To", peer},
        {"devport1.rpt", "Physical", physical},
    };
    const auto withoutBlanks = [](QString text) { return text.remove(u' '); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        const QString file = reportsSource() + QString::fromUtf8(c.report);
        print::PrintSurface surface;
        surface.usePdfFile({});
        preview(file, surface);
        int width = 0;
        for (const print::ReportColumn &column : print::readReportFile(file).columns)
            if (column.heading == QString::fromUtf8(c.heading))
                width = column.width;
        ASSERT_GT(width, 0);
        // The column's lines top to bottom hold the value's characters in order, each line
        // within the column's width (fewer characters where the page draws columns narrower).
        QString drawn;
        std::pair<int, double> above(-1, 0);
        for (const kvtest::DrawnText &line :
             kvtest::drawnColumn(surface.document(), QString::fromUtf8(c.heading))) {
            EXPECT_LE(line.text.size(), width) << line.text.toStdString();
            EXPECT_LT(above, std::make_pair(line.page, line.y)) << "a line drawn over another";
            above = {line.page, line.y};
            drawn += line.text;
        }
        EXPECT_TRUE(withoutBlanks(drawn).contains(withoutBlanks(c.value))) << drawn.toStdString();
    }
}

// Seventeen switches may all be called "AT-8024": a report grouped by device still gives
// each device its own group, and a group or a report of one row says so in the singular.
TEST_F(PredefinedReportsTest, DevicesThatShareANameKeepTheirOwnGroups) {
    kvtest::writeReportFixture(data, 6, 1);
    const auto groupsAndFooters = [&](const QString &file) {
        const QByteArray text = run(file, print::TextFormat);
        QStringList lines;
        for (const QByteArray &line : text.split('\n'))
            if (line.startsWith("Device: ") || line.contains(" in all") || line.endsWith(" port") ||
                line.endsWith(" ports") || line.endsWith(" slot") || line.endsWith(" slots") ||
                line.endsWith(" card") || line.endsWith(" cards") || line.contains(" address"))
                lines.append(QString::fromUtf8(line));
        return lines;
    };
    QStringList groupedByDevice;
    QList<QStringList> before;
    for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry) {
        const QString file = predefinedReportFile(entry, reportsSource());
        const print::ReportDefinition definition = print::readReportFile(file);
        if (definition.group && definition.group->field == u"Device") {
            groupedByDevice.append(file);
            before.append(groupsAndFooters(file));
        }
    }
    ASSERT_EQ(groupedByDevice.size(), 9);
    {
        const dao::ConnectionPtr conn = dao::openConnection(data, false);
        conn->execute(QStringLiteral("UPDATE chassisObjects SET deviceIdentifier = 'AT-8024'"));
        conn->close();
    }
    for (int i = 0; i < groupedByDevice.size(); ++i) {
        SCOPED_TRACE(groupedByDevice[i].toStdString());
        QStringList after = groupsAndFooters(groupedByDevice[i]);
        QStringList expected = before[i];
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^Device: .*")),
                                  QStringLiteral("Device: AT-8024"));
        EXPECT_EQ(after, expected);
    }
    const QStringList ports = groupsAndFooters(reportsSource() + QStringLiteral("devport1.rpt"));
    EXPECT_EQ(ports.count(QStringLiteral("Device: AT-8024")), 6);
    EXPECT_TRUE(ports.contains(QStringLiteral("1 port"))) << ports.join(u'|').toStdString();
    EXPECT_FALSE(ports.contains(QStringLiteral("1 ports"))) << ports.join(u'|').toStdString();
}

TEST_F(PredefinedReportsTest, AFewReportsGiveExactlyTheKeptOutput) {
    kvtest::writeReportFixture(data, 13, 2);
    const struct {
        const char *report;
        int type;
        const char *kept;
    } cases[] = {
        {"devsum2.rpt", print::TextFormat, "devsum2.txt"},         // grouping with counts
        {"cstcntr1.rpt", print::TabSeparatedText, "cstcntr1.tsv"}, // group sums and totals
        {"devport1.rpt", print::CommaSeparated, "devport1.csv"},   // quoting, flags
        {"ipnets.rpt", print::TabSeparated, "ipnets.tab"},         // network groups
        {"medsum2.rpt", print::RecordFormat, "medsum2.rec"},       // an aggregate query
        {"purchse2.rpt", print::DifFormat, "purchse2.dif"},        // dates as groups
    };
    const QString keptFolder = kvtest::sourceDir() + QStringLiteral("/design/output/tests/reports/");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        const QByteArray output = run(reportsSource() + QString::fromUtf8(c.report), c.type);
        const QString kept = keptFolder + QString::fromUtf8(c.kept);
        if (qEnvironmentVariableIsSet("KV_WRITE_KEPT_REPORTS")) {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(output);
            continue;
        }
        EXPECT_EQ(output.toStdString(), readAll(kept).toStdString());
    }
}

} // namespace
} // namespace kvdesign
