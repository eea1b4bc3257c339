// DesignDocumentFiles.cpp - the design's own save procedures, for the shell and the close.
#include "design/shell/DesignDocumentFiles.h"

#include "design/model/States.h"
#include "design/sheet/cDesignSheet.h"

namespace kvdesign {

bool DesignDocumentFiles::Populate(cDesignSheet &design) {
    return design.Populate(0);
}

// The answer is kept before the reset, which runs after a failed save as well, so the program
// never stays in the saving state.
bool DesignDocumentFiles::Save(cDesignSheet &design) {
    const bool saved = design.Save();
    m_states.ResetToBaseState();
    return saved;
}

void DesignDocumentFiles::StartWorkorder(cDesignSheet &design) {
    design.InitWorkorder(0, 1, QString(), QString(), QString());
}

// True means the user cancelled, the reverse of Save's answer; the state is reset either way.
bool DesignDocumentFiles::booCheck_Save(cDesignSheet &design) {
    const bool cancelled = design.booCheck_Save();
    m_states.ResetToBaseState();
    return cancelled;
}

} // namespace kvdesign
