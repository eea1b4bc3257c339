// main.cpp - kvimport, the device import wizard: one window, started without arguments.
#include "foundation/ProgramStart.h"
#include "import/Import.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::StartProgram(kv::ProgramId::Import);
    kv::setApplicationTitle(QStringLiteral("Import"));
    // kvimport ends where its window unloads, and nowhere else: while that window is hidden
    // for Finish Import, the progress window or a message box is the last one, and closing
    // it must not end the program under the import nor take away the box that says how far
    // the import got.
    QApplication::setQuitOnLastWindowClosed(false);
    kvimport::Import form;
    form.setProgramEnd([] { QCoreApplication::quit(); });
    form.show();
    return QApplication::exec();
}
