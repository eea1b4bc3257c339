// DesignTestClient.cpp - a client of Design3 in a process of its own, for the tests whose
// server runs in the test process: kv_design_testclient CALLER [lock] creates a Design3
// object, gives it CALLER as its name (none when CALLER is "-"), locks the program when
// told, prints "ready" and, once its standard input ends, releases the object and ends;
// with "vanish" it ends without releasing, as a client that crashed.
#include "platform/automation/Object.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: kv_design_testclient CALLER [lock] [vanish]\n");
        return 2;
    }
    try {
        automation::Object design3 = automation::CreateObject(QStringLiteral("KVDesign.design3"));
        if (arguments[0] != QLatin1String("-"))
            design3.let(QStringLiteral("CallerName"), arguments[0]);
        if (arguments.contains(QLatin1String("lock")))
            design3.let(QStringLiteral("Locked"), true);
        std::printf("ready\n");
        std::fflush(stdout);
        QTextStream(stdin).readAll();
        if (arguments.contains(QLatin1String("vanish")))
            std::_Exit(0); // the bus tells the server that this client has gone
        design3.release();
        return 0;
    } catch (const vb::VbError &e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
}
