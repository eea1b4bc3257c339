// TryDBFilter.cpp - opens the Filter Device Database dialog over the sample device
// database, for looking at it in a real X window (not a test). With --preset it shows a
// filter that already holds choices. It prints the WHERE text OK left behind. With
// --window it shows a device database window instead, its first manufacturer opened.
#include "design/palettes/cDBFilter.h"
#include "design/palettes/frmDBFilter.h"
#include "design/palettes/frmDvcDatabase.h"
#include "foundation/Program.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QTextStream>
#include <QTreeWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kvtest::RunDir run; // the dialog's saved position stays out of the user's settings
    kv::setApplicationTitle(QStringLiteral("Kavolent Draftwell"));
    if (app.arguments().contains(QStringLiteral("--window"))) {
        kvdesign::frmDvcDatabase window(kvtest::sampleDeviceDatabase(), {}, 1);
        window.move(100, 100);
        window.show();
        window.RefreshProductFamily();
        window.findChild<QTreeWidget *>(QStringLiteral("msDvcDbase"))->topLevelItem(0)->setExpanded(true);
        return app.exec();
    }
    kvdesign::cDBFilter filter;
    if (app.arguments().contains(QStringLiteral("--preset"))) {
        filter.setManufacturers(QStringLiteral("NOT~Corvel Networks~"));
        filter.setConnectors(QStringLiteral("ALL~RJ-45~AUI~"));
        filter.setDescription(QStringLiteral("stackable"));
    }
    filter.setClean(true);
    kvdesign::frmDBFilter dialog(kvtest::sampleDeviceDatabase());
    dialog.setFilter(&filter);
    dialog.exec();
    QTextStream(stdout) << "booReturn " << dialog.booReturn() << " dirty " << filter.Dirty() << " where <"
                        << filter.whereClause() << ">\n";
    return 0;
}
