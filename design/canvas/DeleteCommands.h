// DeleteCommands.h - the delete commands of a drawing form (the selection, the active
// device, free text or offpage connector) and Undo, which serves the arranger first and
// then brings back what the last deletion removed.
#pragma once

#include <QObject>

namespace kvdesign {

class CanvasContext;
class DeletedItems;
class cScreenObject;
class cSheetWindow;
class frmChild;

class DeleteCommands : public QObject {
public:
    DeleteCommands(frmChild &form, CanvasContext &canvas);

    // The commands of a form (nullptr for a form without).
    static DeleteCommands *of(const frmChild &form);

    // The selection, or else the active media, off the window; "Removed %1 items." counts
    // the items that went.
    void miEditDelete_Click();
    void miEditClear_Click() { miEditDelete_Click(); }
    void miMarqueeDelete_Click();
    void miDeviceDelete_Click();
    void miTextDelete_Click();
    void miOffpageRemove_Click();
    void miEditUndo_Click();

private:
    // The program's undo store, nullptr while the program gave none.
    DeletedItems *store() const;
    // Deletes a device or combined device with the media that end at it, all recorded.
    void deleteDevice(cScreenObject &item);
    // Deletes a free text or free picture with its record, recorded; true when it went.
    bool deleteFreeItem(cScreenObject &item, const char *type);
    // Asks before a collection goes for good; true when it went.
    bool deleteCollection(cScreenObject &item);
    // Removes an offpage connector that no media uses (else a beep and text 2547); true
    // when it went.
    bool removeOffpage(cScreenObject &item);

    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
