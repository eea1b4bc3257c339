// FrameworkError.h - the error numbers the framework raises (vb::VbError, source
// "KVFramework"); callers test these numbers, so they never change.
#pragma once

#include "platform/pictures/ShownPicture.h"
#include "platform/vb/VbError.h"

#include <QString>

class QByteArray;
class QImage;

namespace kvf {

// What each number means when the framework raises it; the numbers are the runtime's
// (platform/vb), named here by the framework's meaning. Other failures raise the
// runtime's own names (vb::Err::InvalidCall, vb::Err::NoSuchMember).
enum FrameworkErrorNumber : int {
    errVersion2Sheet = vb::Err::InvalidCall,   // the file is a version-2 design sheet: the caller converts it
    errSubscript = vb::Err::Subscript,         // no picture, port or member under that index
    errCannotWrite = vb::Err::OutOfStackSpace, // the sheet file or its folder cannot be written
    errBadFileName = vb::Err::BadFileName,     // no file name, or a name that names no file
    errFileNotFound = vb::Err::FileNotFound,
    errDeviceIo = vb::Err::DeviceIo, // the disk failed while reading or writing
    errDiskFull = vb::Err::DiskFull,
    errPathFileAccess = vb::Err::PathFileAccess,
    errPathNotFound = vb::Err::PathNotFound,
    errObjectGone = vb::Err::ObjectNotSet, // the object was removed for good, or its sheet is closed
    errInvalidValue =
        vb::Err::InvalidPropertyValue, // a value the framework refuses (a workorder name, an interval)
    errNotASheet =
        vb::Err::InvalidFileFormat, // a file that is not a design sheet, damaged, or of a later format
    errInvalidPicture = vb::Err::InvalidPicture,
};

inline constexpr const char *kErrorSource = "KVFramework";

// Raises vb::VbError with the number, the description and the framework's source.
[[noreturn]] void raiseFramework(int number, const QString &description);

// Raises a failure of the storage layers (platform/dao, platform/win) while a sheet file
// was read or written as the framework's own error, with the numbers its callers test
// for a sheet file: 61 a full disk, 28 a file or folder that cannot be written, 70 a file
// another program holds locked, 321 a damaged file, 57 a failing disk, 75 anything else.
// file names the sheet file, and kind says what it was opened as ("device palette").
[[noreturn]] void raiseSheetFileError(const vb::VbError &error, const QString &file,
                                      const QString &kind = QStringLiteral("design sheet"));

// The picture in stored bytes, which an error names `what` ("Picture 3 of the design
// sheet"). One that cannot be shown raises error 481 as the framework's own error, with
// its reason (pictures::PictureError).
QImage storedPicture(const QByteArray &bytes, const QString &what);
// The same with its pixels sized to box as fit says (ShownPicture.h).
pictures::ShownPicture storedPicture(const QByteArray &bytes, const QSize &box, const QString &what,
                                     pictures::PictureFit fit);
// The whole of a picture kept for showing, errors as above.
QImage wholePicture(const pictures::ShownPicture &picture);
// The same picture with at least box's pixels, errors as above.
pictures::ShownPicture sharperPicture(const pictures::ShownPicture &picture, const QSize &box);
// A picture's bytes as they came, errors as above.
QByteArray pictureBytes(const pictures::ShownPicture &picture);

} // namespace kvf
