// DesignDocumentFiles.h - what the program does with a design's file beyond opening it:
// the save that the shut-down asks for, the save question of a design's close, and the
// screen layer built from an opened file. Each runs the design's own procedure.
#pragma once

#include "design/sheet/SheetNeighbours.h"
#include "design/shell/ShellParts.h"

namespace kvdesign {

class States;

class DesignDocumentFiles : public DesignFiles, public SaveQuestion {
public:
    explicit DesignDocumentFiles(States &states) : m_states(states) {}
    // DesignFiles
    bool Populate(cDesignSheet &design) override;
    bool Save(cDesignSheet &design) override;
    // The Start Workorder dialog for the design.
    void StartWorkorder(cDesignSheet &design) override;
    // SaveQuestion
    bool booCheck_Save(cDesignSheet &design) override;

private:
    States &m_states;
};

} // namespace kvdesign
