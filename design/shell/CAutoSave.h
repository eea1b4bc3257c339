// CAutoSave.h - the program's say in the framework's timed autosaves: refused while an
// automation client holds the program locked or while an operation is under way, and
// taken only in a tool's base state, which it leaves for the autosave state until the
// framework reports the autosave done.
#pragma once

#include "platform/framework/AutoSaveHandler.h"

namespace kvdesign {

class SheetContext;

class CAutoSave : public kvf::AutoSaveHandler {
public:
    explicit CAutoSave(SheetContext &sheets) : m_sheets(sheets) {}

    // Also writes the sizes of the design's windows; a sheet unchanged before stays
    // unchanged, so that the size writes alone ask no save question at close.
    bool CanStartAutoSave(kvf::FrameworkDesignSheet &sheet) override;
    // Back to the base state, with "Autosave completed." on the status line when the
    // recovery file was written. An autosave that failed is logged, not shown (it comes
    // back on every interval, and the next save by hand reports what still fails), and
    // clears the status line.
    bool EndAutoSave() override;

private:
    SheetContext &m_sheets;
    kvf::FrameworkDesignSheet *m_saving = nullptr; // between the two calls
};

} // namespace kvdesign
