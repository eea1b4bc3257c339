// ExportDigestTest.cpp - the export of the benchmarks' large design, cut to two windows
// with IP and IPX texts and bindings on the ports of its first devices, gives the
// export database it always gave: every row of its five tables holds the digest of the
// export the program wrote before it was made faster.
#include "design/model/cSurrogateDevice.h"
#include "design/output/ReportExport.h"
#include "design/sheet/bench/LargeDesign.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkProtocols.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <string>

namespace kvdesign {
namespace {

constexpr int kDigestWindows = 2;   // 500 items and 1,000 media
constexpr int kBoundDevices = 12;   // devices whose ports carry texts and bindings
constexpr int kDevicesPerGroup = 5; // devices sharing a network group

// Every row of the export's tables, each as the SQL literals of its columns in the order
// the export wrote them; and the number of rows of each table.
std::string exportDigest(const QString &path, std::string &counts) {
    const dao::ConnectionPtr conn = dao::openConnection(path, true);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *table : {"chassisObjects", "mediaObjects", "slotTable", "portTable", "networkGroups"}) {
        QStringList literals;
        for (const dao::ColumnInfo &c : dao::tableColumns(conn, QLatin1String(table)))
            literals << QStringLiteral("quote(\"%1\")").arg(c.name);
        dao::Statement rows(conn, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                      .arg(literals.join(QStringLiteral("||','||")), QLatin1String(table)));
        hash.addData(QByteArray(table) + '\n');
        int count = 0;
        for (; rows.step(); ++count)
            hash.addData(rows.text(0).toUtf8() + '\n');
        counts += std::string(table) + ' ' + std::to_string(count) + '\n';
    }
    return hash.result().toHex().toStdString();
}

// Texts and bindings of two protocols on every port of the design's first devices.
void bindPorts(cDesignSheet &design) {
    kvf::FrameworkProtocolFactory &protocols = *design.KFWProties;
    int bound = 0;
    for (const std::shared_ptr<cScreenObject> &item : design.TopSheet()->ScreenObjects) {
        if (item->intType() != sotDevice || bound == kBoundDevices)
            continue;
        const kvf::DevicePtr device = static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
        const QString group = QString::number(bound / kDevicesPerGroup);
        for (int p = 0; p < device->GetCountOfEveryPort(); ++p) {
            const kvf::PortPtr port = device->AnyPort(p);
            port->setText(QStringLiteral("IP"), QStringLiteral("10.0.%1.%2").arg(bound).arg(p + 1));
            port->setText(QStringLiteral("Notes"), QStringLiteral("port %1").arg(p));
            // A port whose protocols the binding does not fit takes none.
            if (const kvf::BindingPtr ip = protocols.Protocol(kvf::protocolIP)->CreateNewBinding(port))
                ip->setNetworkGroupName(QStringLiteral("Subnet ") + group);
            if (const kvf::BindingPtr ipx = protocols.Protocol(kvf::protocolIPX)->CreateNewBinding(port))
                ipx->setNetworkGroupName(QStringLiteral("Net ") + group);
        }
        ++bound;
    }
}

TEST(ExportDigestTest, TheLargeDesignExportsTheRowsItAlwaysDid) {
    bench::LargeDesign sheets;
    kv::settings().installFolder = sheets.run.path(QStringLiteral("install")) + u'/';
    QDir().mkpath(kv::settings().installFolder);
    ASSERT_TRUE(QFile::copy(kvtest::exportTemplate(), kv::settings().installFolder + "export.mdb"));
    const QString designFile = sheets.run.path(QStringLiteral("large.kds"));
    sheets.write(designFile, kDigestWindows);
    const std::shared_ptr<cDesignSheet> design = sheets.open(designFile);
    bindPorts(*design);

    ReportExport exporter;
    QStringList shown;
    exporter.showMessage = [&](const QString &text) { shown.append(text); };
    exporter.SetFileCheck = true;
    exporter.ExportDBName = sheets.run.path(QStringLiteral("large-export.mdb"));
    ASSERT_TRUE(exporter.ExportReportData(design.get()));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    std::string counts;
    const std::string digest = exportDigest(exporter.ExportDBName, counts);
    EXPECT_EQ(counts,
              "chassisObjects 499\nmediaObjects 1000\nslotTable 200\nportTable 8498\nnetworkGroups 6\n");
    EXPECT_EQ(digest, "d546f5d33fe0fbb953b986b4412a5788fcb7a76f9045f0cc93c396a9dd64dbdb");
}

} // namespace
} // namespace kvdesign
