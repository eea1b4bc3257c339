// CanvasNeighbours.h - what the mouse and key handling of a drawing form hands on to
// the operations that live elsewhere: collections, offpage sheets, free text, the scale
// bar and freeform shapes. Each goes to the form's own command of that name; tests
// record them instead.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>

namespace controls {
class Control;
}

namespace kvdesign {

class cScreenObject;
class cSheetWindow;
class frmChild;

class CanvasNeighbours {
public:
    virtual ~CanvasNeighbours();

    // The form's commands over its active item: expand the collection, show the sheet
    // the offpage connector leads to, the free text editor, the label layout dialogs.
    virtual void ExpandCollection(frmChild &form);
    virtual void GoToOffpageSheet(frmChild &form);
    virtual void EditText(frmChild &form);
    virtual void OffpageLayout(frmChild &form);
    virtual void DeviceLayout(frmChild &form);
    // A new free text at the point (twips of the drawing area), opened in the editor.
    virtual void NewText(frmChild &form, vb::Single x, vb::Single y);

    // The scale bar from its placed markers (the form's scale commands' Add_Scale, unless
    // a test records it), and freeform shapes.
    virtual void Add_Scale(frmChild &form);
    // Creates a shape of the tool from corner to corner and makes it the current shape
    // (the form's shape commands, unless a test records it).
    virtual void Create_Shape(frmChild &form, int tool, vb::Single x1, vb::Single y1, vb::Single x2, vb::Single y2);

    // The deletion of the current freeform shape.
    virtual void DeleteCurrentShape(frmChild &form);
};

} // namespace kvdesign
