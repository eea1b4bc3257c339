// SheetAction.h - an action on a sheet that is whole or taken back (a paste, a drop), as a
// scope: from its start the sheet notes every record and picture row it gains
// (FrameworkDesignSheet::BeginAction); the action ends whole as the scope ends, unless an
// error leaves the scope, which takes it back, or it was taken back before.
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

private:
    FrameworkDesignSheet *m_sheet;
    int m_exceptions; // those under way when the action began
    bool m_ended = false;
};

} // namespace kvf
