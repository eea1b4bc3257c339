// kvinit - gives a run-time folder ($KV_WINDIR) complete default settings files:
// kvinit [--reports] INSTALL_FOLDER. Values already there are kept. --reports: the
// installation has the export database and the predefined reports, so WIN.INI says so
// (REPORTS=TRUE, which enables Utilities > Reports) unless it already says otherwise.
#include "foundation/Program.h"
#include "foundation/SettingsDefaults.h"
#include "platform/vb/VbError.h"
#include "platform/win/Profile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool reports = args.removeAll(QStringLiteral("--reports")) > 0;
    if (args.size() != 1 || args.at(0).startsWith(u'-')) {
        std::fprintf(stderr, "usage: kvinit [--reports] INSTALL_FOLDER\n");
        return 2;
    }
    try {
        // The defaults that name the program (the print footer's "Printed by") name the
        // design application, whose settings file this is.
        kv::setApplicationTitle(kv::designApplicationTitle());
        kv::WriteDefaultSettingsFiles(args.at(0));
        const QString section = QStringLiteral("Kavolent::Design32"), key = QStringLiteral("REPORTS");
        if (reports && win::GetProfileString(section, key, QString()).isEmpty())
            win::WriteProfileString(section, key, QStringLiteral("TRUE"));
    } catch (const vb::VbError &e) {
        std::fprintf(stderr, "kvinit: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
