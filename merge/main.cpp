// main.cpp - the device database merge utility: devmerge [merge file | -INSTUPD:file | -TU:file]
#include "foundation/ProgramStart.h"
#include "merge/Form1.h"
#include "merge/RunMode.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::StartProgram(kv::ProgramId::Merge);
    kv::setApplicationTitle(kvmerge::programTitle());

    kvmerge::QtPrompts prompts;
    kvmerge::Form1 form(prompts, kvmerge::joinCommandLine(app.arguments().mid(1)),
                        QCoreApplication::applicationFilePath());
    int exitCode = 0;
    bool ended = false;
    // The end may be signalled while show() is still running. QCoreApplication::exit does nothing
    // before the event loop starts, so the flag and the code are kept here, and exec is then
    // skipped instead of waiting for an end already past.
    QObject::connect(&form, &kvmerge::Form1::programEnded, &app, [&](int code) {
        exitCode = code;
        ended = true;
        QCoreApplication::exit(code);
    });
    form.show();
    const int loopCode = ended ? exitCode : app.exec();
    return ended ? exitCode : loopCode;
}
