// SaveHelper.cpp - a program the save tests kill in the middle of a save: it opens the
// sheet named on its command line, changes every device, and saves; when the copy has
// begun it says "saving" on its output and waits for its input, which never comes.
#include "platform/framework/KVFramework.h"
#include "platform/framework/SafeWrite.h"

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
    kvf::testing::setCopyPageHook([](int pages) {
        std::printf("saving %d\n", pages);
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line); // until the test kills us
    });
    sheet->SaveSheet();
    return 0;
}
