// SheetNeighbours.h - what the sheets call of later layers: the arranger of a drawing
// form's selection (cArrange), the undo store of deleted items, the question whether to
// save a changed design, and the reader of version-2 sheets. Each does nothing until
// the program gives its own.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace kvdesign {

class cDesignSheet;
class cSheetWindow;
class frmChild;

// cArrange: the arrange handles around a selection of several items.
class Arranger {
public:
    virtual ~Arranger();
    // The window whose selection it arranges.
    virtual void setSheetWindow(cSheetWindow *) {}
    // Shows or hides the arrange handles.
    virtual void Show(bool) {}
    // Reads the window's selection afresh.
    virtual void UpdateSelect() {}
    // The selected items were dragged together so that their box starts at left, top.
    virtual void UpdatePosition(float /*left*/, float /*top*/) {}
    // Whether the last arrangement can be undone, and undoing it.
    virtual bool CanUndo() const { return false; }
    virtual void Undo() {}
};

// DeletedItems, the program's one undo store.
class UndoStore {
public:
    virtual ~UndoStore();
    // Forgets every deleted item (modKVDesign.PurgeDeletedItems).
    virtual void PurgeDeletedItems() {}
    // Whether it holds any deleted item.
    virtual bool HoldsItems() const { return false; }
};

// The save question of a design that is being closed.
class SaveQuestion {
public:
    virtual ~SaveQuestion();
    // booCheck_Save: offers to save the design when it changed; True when the user
    // cancelled, and the design then stays open.
    virtual bool booCheck_Save(cDesignSheet &) { return false; }
};

// The Save As dialog of a design: what it shows, and the name chosen (nothing when the
// user cancelled). The default is the file dialog; tests answer it themselves.
struct SaveAsRequest {
    QString title;
    QString folder;
    QString fileName; // the name part, empty for a new design
    QStringList nameFilters;
    QString defaultSuffix;
    bool mustExist = false; // an existing file is opened instead of one saved
};
class SaveAsDialog {
public:
    virtual ~SaveAsDialog();
    virtual std::optional<QString> chooseFile(const SaveAsRequest &request, QWidget *owner);
};

// The background picture and floor plan of a sheet window, drawn by a later part.
class SheetBackgrounds {
public:
    virtual ~SheetBackgrounds();
    // LoadSheetBackground: True when the picture at path is the window's background now.
    virtual bool LoadSheetBackground(cSheetWindow &, const QString & /*path*/) { return false; }
    // reload_mapped_groundview: the floor plan built again from the window's map text; a
    // plan that cannot be built raises its error (7 when out of memory), and none of it
    // stays on the form.
    virtual void reload_mapped_groundview(cSheetWindow &) {}
    // DrawScreenGrid: the grid dots on the form's drawing area (on), or the area cleared
    // to its background picture (off).
    virtual void DrawScreenGrid(frmChild &, bool /*on*/) {}
};

// The reader of version-2 design sheets.
class Ver2SheetReader {
public:
    virtual ~Ver2SheetReader();
    // ReadVer2Sheet: converts the file into a new design of its own.
    virtual void ReadVer2Sheet(const QString &) {}
};

} // namespace kvdesign
