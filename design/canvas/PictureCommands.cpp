// PictureCommands.cpp - copy as picture, over the sheet window's picture copies.
#include "design/canvas/PictureCommands.h"

#include "design/canvas/FormCommands.h"
#include "design/canvas/SheetPictures.h"
#include "design/sheet/frmChild.h"

namespace kvdesign {

// Registers the three copy commands on the form and passes them to SheetPictures with the form's
// sheet window.
PictureCommands::PictureCommands(frmChild &form) : QObject(&form), m_form(form) {
    const FormCommand<PictureCommands> commands[] = {
        {"miEditCopyAsBitmap", &PictureCommands::miEditCopyAsBitmap},
        {"miEditCopyAsVector", &PictureCommands::miEditCopyAsVector},
        {"miEditCopyAsVectorFile", &PictureCommands::miEditCopyAsVectorFile},
    };
    addFormCommands(form, this, commands);
}

void PictureCommands::miEditCopyAsBitmap() {
    // The window is read from the form at each call, since it can be null; the command then does
    // nothing.
    if (m_form.SheetWindow)
        SheetPictures::BmpToClipboard(*m_form.SheetWindow, false);
}

void PictureCommands::miEditCopyAsVector() {
    if (m_form.SheetWindow)
        SheetPictures::WmfToClipboard(*m_form.SheetWindow);
}

void PictureCommands::miEditCopyAsVectorFile() {
    // No file is written here; both vector commands share one path.
    miEditCopyAsVector();
}

} // namespace kvdesign
