// LogoPicture.cpp - the logo picture with the main icon in place of an unreadable one.
#include "design/output/LogoPicture.h"

#include "foundation/ProgramStart.h"
#include "platform/pictures/Picture.h"
#include "platform/vb/VbError.h"

#include <QIcon>

namespace kvdesign {

QImage MainIconPicture() {
    return kv::ProgramIcon(kv::ProgramId::Design).pixmap(32, 32).toImage();
}

QImage LoadLogoPicture(const QString &fileName) {
    // "none" names no file, so it gives the icon like any name that cannot be read.
    if (fileName.isEmpty())
        return MainIconPicture();
    try {
        const QImage picture = pictures::LoadPicture(fileName);
        if (!picture.isNull() && picture.width() > 0 && picture.height() > 0)
            return picture;
    } catch (const vb::VbError &) {
        // Not a picture this program reads: the icon stands in.
    }
    return MainIconPicture();
}

} // namespace kvdesign
