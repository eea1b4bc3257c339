// SaveHelper.cpp - a program the save tests kill in the middle of a save: it opens the
// sheet named on its command line, changes every device, and saves; when the copy has
// begun it says "saving" on its output and waits for its input, which never comes.
#include "platform/framework/KVFramework.h"
#include "testing/Faults.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.OpenSheetFile(QString::fromLocal8Bit(argv[1]));
    for (auto device = sheet->DeviceSet().GetFirst(); device; device = sheet->DeviceSet().GetNext())
        device->SetProperty(QStringLiteral("Mark"), QStringLiteral("new"));
    kvtest::setFaultHandler([](win::faults::Point point, const QString &, qint64 pages) {
        if (point == win::faults::Point::CopyStep) {
            std::printf("saving %lld\n", static_cast<long long>(pages));
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line); // until the test kills us
        }
        return 0;
    });
    sheet->SaveSheet();
    return 0;
}
