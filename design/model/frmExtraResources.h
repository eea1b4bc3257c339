// frmExtraResources.h - pictures that several windows of the design application share,
// reached by the name and index of the image they were kept in: the collection
// pictures (imgCollection 0 to 4; 5 is the generic device picture that items show when
// they have no picture of their own), the twelve pictures a new collection may choose
// from (imgIcon 0 to 11, shared with the collapse dialog), the drag pointers (imgDragCursor
// 0 to 4: a plain drag, one item, several items, a picture, a network), the sheet-notes
// mark (imgNotes), the mark of a spreadsheet cell that cannot be edited (imgLocked) and
// the marks of a floor plan's frames (DFBitmap 0 XDF, 1 MDF, 2 IDF, 3 JACK). The pictures are drawn for this project and built into the program.
#pragma once

#include <QImage>
#include <QString>

namespace kvdesign {

class frmExtraResources {
public:
    static QImage imgCollection(int index);
    static QImage imgIcon(int index);
    static QImage imgDragCursor(int index);
    // A picture by image name (without regard to case) and index; error 340 for one the
    // program does not have.
    static QImage picture(const QString &name, int index);

    // The default picture of a device: imgCollection(5).
    static QImage defaultDevicePicture() { return imgCollection(5); }
};

} // namespace kvdesign
