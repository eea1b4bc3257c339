// StartUp.h - the start of the static field editor: it refuses to run beside the design
// application or a second copy of itself, then loads its frame.
#pragma once

namespace win {
class ProgramLock;
}

namespace kvstatic {

enum class StartRefusal { None, DesignRunning, SecondCopy };

struct ProgramState;

// Sets the program's identity and title (into program); then tells the user (and
// returns) why the program may not run, else takes this program's lock into lock and
// removes the temporary files no running program holds. The design application is asked
// about first.
StartRefusal CheckStart(win::ProgramLock &lock, ProgramState &program);

// PriceEditor.Main: the whole program; returns the exit code.
int Main();

} // namespace kvstatic
