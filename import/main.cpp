// main.cpp - kvimport, the device import wizard: one window, started without arguments.
#include "foundation/ProgramStart.h"
#include "import/Import.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::StartProgram(kv::ProgramId::Import);
    kv::setApplicationTitle(QStringLiteral("Import"));
    kvimport::Import form;
    form.setProgramEnd([] { QCoreApplication::quit(); });
    form.show();
    return QApplication::exec();
}
