// FrameworkError.cpp - raising the framework's errors.
#include "platform/framework/FrameworkError.h"

#include "platform/dao/DaoError.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureError.h"
#include "platform/vb/VbError.h"

namespace kvf {

// Errors raised here carry kErrorSource, the mark by which raiseSheetFileError tells the
// framework's own errors from those of the storage layers.
void raiseFramework(int number, const QString &description) {
    vb::raise(number, description, QString::fromLatin1(kErrorSource));
}

void raiseSheetFileError(const vb::VbError &error, const QString &file, const QString &kind) {
    if (error.source() == QLatin1String(kErrorSource))
        throw error; // the framework's own already
    // Brings its own leading space and brackets, so the sentences below read well either way: "The
    // disk is full (a.dat)." with a file name, "The disk is full." without one.
    const QString where = file.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(file);
    // Every case ends in raiseFramework, which does not return, so none runs on into the next
    // although there is no break.
    switch (error.number()) {
    // These numbers already say what a caller tests for, so number and text pass unchanged and
    // only the source becomes the framework's.
    case errBadFileName:
    case errFileNotFound:
    case errPathNotFound:
    case errNotASheet:
    case errCannotWrite:
    case vb::Err::OutOfMemory:
        raiseFramework(error.number(), error.description());
    case vb::Err::DiskFull:
        raiseFramework(errDiskFull, QStringLiteral("The disk is full%1.").arg(where));
    // An incoming PermissionDenied leaves as errCannotWrite. The outgoing PermissionDenied is kept
    // for a file that another program holds, raised further down.
    case vb::Err::PermissionDenied:
    case dao::jetReadOnly:
    case dao::jetCannotOpen:
        raiseFramework(errCannotWrite,
                       QStringLiteral("The file cannot be written%1: %2").arg(where, error.description()));
    case dao::jetCorrupt:
    case dao::jetUnrecognizedFormat:
        raiseFramework(errNotASheet, QStringLiteral("The file is damaged or not a %1%2.").arg(kind, where));
    case dao::jetFileInUse:
    case dao::jetCouldNotLock:
        raiseFramework(vb::Err::PermissionDenied,
                       QStringLiteral("The file is in use by another program%1.").arg(where));
    case dao::jetDiskIo:
        raiseFramework(errDeviceIo, QStringLiteral("The disk failed%1: %2").arg(where, error.description()));
    default:
        raiseFramework(errPathFileAccess,
                       QStringLiteral("Design sheet storage failed%1: %2").arg(where, error.description()));
    }
}

namespace {

// What read gives, its refusal raised as the framework's own error.
template <typename Read> auto asFrameworkPicture(Read read) {
    try {
        // The function's type is deduced from this return, so each caller gets what its own read
        // yields, by value even where read gives a reference.
        return read();
    } catch (const pictures::PictureError &e) {
        e.raiseAs(errInvalidPicture, QString::fromLatin1(kErrorSource)); // its reason goes along
    } catch (const vb::VbError &e) {
        // The number is replaced and only the text kept, so callers need to test for a single
        // number whatever went wrong in reading.
        raiseFramework(errInvalidPicture, e.description());
    }
}

} // namespace

QImage storedPicture(const QByteArray &bytes, const QString &what) {
    return asFrameworkPicture([&] { return pictures::PictureFromData(bytes, what); });
}

pictures::ShownPicture storedPicture(const QByteArray &bytes, const QSize &box, const QString &what,
                                     pictures::PictureFit fit) {
    return asFrameworkPicture([&] { return pictures::ShownPicture::fromData(bytes, box, what, fit); });
}

QImage wholePicture(const pictures::ShownPicture &picture) {
    return asFrameworkPicture([&] { return picture.whole(); });
}

pictures::ShownPicture sharperPicture(const pictures::ShownPicture &picture, const QSize &box) {
    return asFrameworkPicture([&] { return picture.atLeast(box); });
}

QByteArray pictureBytes(const pictures::ShownPicture &picture) {
    return asFrameworkPicture([&] { return picture.source().bytes(); });
}

} // namespace kvf
