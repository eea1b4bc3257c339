// DefinitionFiles.h - import definition files (.kdi): a saved source and mapping that the
// wizard applies in place of screens 2 and 3, the browse for one on screen 1 and the save
// of the current one on screen 3. NoDefinitionFiles stands in while they are not read.
#pragma once

namespace kvimport {

class DefinitionFiles {
public:
    virtual ~DefinitionFiles() = default;
    // Applies the wizard's storedDefinitionFile: shows screen 3 for it, or screen 1 again
    // when its source cannot be used.
    virtual void ReadStoredDefinition() = 0;
    virtual void SaveDefinition() = 0;
    virtual void BrowseForDefFile() = 0;
};

} // namespace kvimport
