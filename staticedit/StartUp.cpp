// StartUp.cpp - the program's entry point and its two refusals.
#include "staticedit/StartUp.h"
#include "foundation/HelpContexts.h"

#include "foundation/Fonts.h"
#include "foundation/Help.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/ProgramStart.h"
#include "platform/vb/VbError.h"
#include "platform/win/Instances.h"
#include "platform/win/Leftovers.h"
#include "staticedit/MDIPrice.h"
#include "staticedit/ProgramState.h"

#include <QApplication>

namespace kvstatic {

StartRefusal CheckStart(win::ProgramLock &lock, ProgramState &program) {
    kv::StartProgram(kv::ProgramId::Static);
    program.strAppTitle = Text(50);
    kv::setApplicationTitle(program.strAppTitle);
    if (win::isProgramRunning(QStringLiteral("kvdesign"))) {
        const kv::HelpContext &help = kv::helpContext(kv::Help::DesignApplicationRunning);
        kv::MsgBox(Text(83), kv::vbOKOnly, program.strAppTitle, help.file.toString(), help.context);
        return StartRefusal::DesignRunning;
    }
    bool mine = false;
    try {
        mine = lock.tryAcquire(QStringLiteral("kvstatic"));
    } catch (const vb::VbError &) {
        mine = false; // a run folder that cannot be used: no way to know, so do not run twice
    }
    if (!mine) {
        kv::MsgBox(Text(52), kv::vbOKOnly, program.strAppTitle);
        return StartRefusal::SecondCopy;
    }
    // Working copies of a run that was killed or crashed; a copy kept after a failed save
    // has another name and stays.
    win::sweepTempFiles();
    return StartRefusal::None;
}

int Main() {
    win::ProgramLock lock;
    ProgramState program;
    if (CheckStart(lock, program) != StartRefusal::None)
        return 0;
    MDIPrice frame(program);
    if (!frame.MDIForm_Load())
        return 0; // nothing chosen at start: no window was ever shown
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}

} // namespace kvstatic
