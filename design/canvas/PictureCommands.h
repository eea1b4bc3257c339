// PictureCommands.h - the commands of a drawing form that copy its sheet as a picture for
// other programs: as a bitmap, and as a vector picture (SVG).
#pragma once

#include <QObject>

namespace kvdesign {

class frmChild;

class PictureCommands : public QObject {
public:
    explicit PictureCommands(frmChild &form);

    // The sheet as a bitmap on the clipboard, without media handles.
    void miEditCopyAsBitmap();
    // The sheet as a vector picture on the clipboard; the file variant copies to the
    // clipboard too.
    void miEditCopyAsVector();
    void miEditCopyAsVectorFile();

private:
    frmChild &m_form;
};

} // namespace kvdesign
