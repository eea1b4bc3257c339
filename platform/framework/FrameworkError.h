// FrameworkError.h - the error numbers the framework raises (vb::VbError, source
// "KVFramework"); callers test these numbers, so they never change.
#pragma once

#include <QString>

namespace kvf {

enum FrameworkErrorNumber : int {
    errVersion2Sheet = 5, // the file is a version-2 design sheet: the caller converts it
    errSubscript = 9,     // no picture under that index
    errCannotWrite = 28,  // the sheet file or its folder cannot be written
    errBadFileName = 52,  // no file name, or a name that names no file
    errFileNotFound = 53,
    errDeviceIo = 57, // the disk failed while reading or writing
    errDiskFull = 61,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectGone = 91,    // the object was removed for good, or its sheet is closed
    errInvalidValue = 380, // a value the framework refuses (a workorder name, an interval)
    errNotASheet = 321,    // a file that is not a design sheet, damaged, or of a later format
    errInvalidPicture = 481,
};

inline constexpr const char *kErrorSource = "KVFramework";

// Raises vb::VbError with the number, the description and the framework's source.
[[noreturn]] void raiseFramework(int number, const QString &description);

} // namespace kvf
