// CanvasNeighbours.h - what the mouse and key handling of a drawing form hands on to
// the operations that live elsewhere: collections, offpage sheets, free text, the scale
// bar and freeform shapes. Each does nothing until the program
// gives its own, but the freeform shapes, which go to the form's own shape commands;
// tests record them.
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

    // Commands of the sheet form that other parts give.
    virtual void ExpandCollection(frmChild &) {}
    virtual void GoToOffpageSheet(frmChild &) {}
    virtual void EditText(frmChild &) {}
    virtual void OffpageLayout(frmChild &) {}
    virtual void DeviceLayout(frmChild &) {}
    // A new free text at the point (twips of the drawing area).
    virtual void NewText(frmChild &, vb::Single, vb::Single) {}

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
