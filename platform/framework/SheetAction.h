// SheetAction.h - an action on a sheet that is whole or taken back (a paste, a drop), as a
// scope: from its start the sheet notes every record and picture row it gains
// (FrameworkDesignSheet::BeginAction); the action ends whole as the scope ends, unless an
// error leaves the scope, which takes it back, or it was taken back before. An action that
// passes over errors on its way asks raiseIfRolledBack before it goes on or ends.
#pragma once

namespace kvf {

class FrameworkDesignSheet;

class SheetAction {
public:
    // An action on sheet; none where there is no sheet.
    explicit SheetAction(FrameworkDesignSheet *sheet);
    ~SheetAction();
    SheetAction(const SheetAction &) = delete;
    SheetAction &operator=(const SheetAction &) = delete;

    // Takes back every row the action made (FrameworkDesignSheet::TakeBackAction).
    void takeBack();
    // Whether an error is leaving the action's scope: it takes the action back as it ends.
    bool errorLeaves() const;
    // Raises the error of a write that SQLite answered by rolling back what the action made
    // since its last commit (FrameworkDesignSheet::RaiseIfActionRolledBack): nothing is
    // left to go on from, and the error takes the action back as it leaves the scope.
    void raiseIfRolledBack() const;

private:
    FrameworkDesignSheet *m_sheet;
    int m_exceptions; // those under way when the action began
    bool m_ended = false;
};

} // namespace kvf
