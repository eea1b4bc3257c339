// The test server: serves Walker and Dialog. Started by the bus (with the automation
// switch) it ends when its last object is released; started by hand it keeps running.
#include "platform/automation/ActivationFile.h"
#include "platform/automation/Server.h"
#include "platform/automation/tests/server/TestClasses.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    automation::Server server;
    server.registerClass(QStringLiteral("KVAutomationTest.Walker"),
                         [] { return std::make_shared<automationtest::Walker>(); });
    server.registerClass(QStringLiteral("KVAutomationTest.Dialog"),
                         [] { return std::make_shared<automationtest::Dialog>(); });
    const bool startedByBus = automation::isAutomationStart(app.arguments().mid(1));
    if (!server.start(startedByBus)) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    if (startedByBus)
        server.quitWhenIdle();
    return app.exec();
}
