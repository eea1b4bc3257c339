// kvinit - gives a run-time folder ($KV_WINDIR) complete default settings files:
// kvinit INSTALL_FOLDER. Values already there are kept.
#include "foundation/Program.h"
#include "foundation/SettingsDefaults.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kvinit INSTALL_FOLDER\n");
        return 2;
    }
    try {
        // The defaults that name the program (the print footer's "Printed by") name the
        // design application, whose settings file this is.
        kv::setApplicationTitle(kv::designApplicationTitle());
        kv::WriteDefaultSettingsFiles(args.at(1));
    } catch (const vb::VbError &e) {
        std::fprintf(stderr, "kvinit: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
