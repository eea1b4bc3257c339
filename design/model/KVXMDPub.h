// KVXMDPub.h - helpers the sheet windows and the canvas share for items: a control's
// key, the grid snap, and device pictures by picture number from the device database
// or from another database (a version-2 sheet or palette).
#pragma once

#include "platform/dao/Database.h"
#include "platform/pictures/ShownPicture.h"
#include "platform/vb/Conversions.h"

#include <QImage>
#include <QString>

namespace controls {
class Control;
class ControlRef;
} // namespace controls
namespace kvf {
class KVFramework;
}

namespace kvdesign {

namespace KVXMDPub {

// The control's type name and index ("Image12"); "" for no control.
QString ControlKey(const controls::Control *control);

// Moves the control so that its centre lies on the nearest point of the sheet grid
// ("Grid Size" pixels at the zoom given; a zoom of 0 counts as 1). Errors are ignored.
void SnapToGrid(controls::Control &control, vb::Single zoom);
// The same for a control or a bend's junction that may still be a record.
void SnapToGrid(const controls::ControlRef &end, vb::Single zoom);

// The fields of a rules message ("E12 - 7 - 3 - Port speed mismatch": a severity letter
// and the message number, a field, the remedy code and the description, separated by
// " - "). Each answers a fixed text for a message it cannot take apart.
// The message number: "12"; "0" (and a log line) without " - ".
QString parse_errorContext(const QString &message);
// The number at the start of the third field, as text ("0" when it holds none); "" for
// fewer than three fields.
QString ParseRemedyCode(const QString &message);
// The text behind the third "-" of the message, whichever "-" it is (the three are
// searched as the original searched them; see the .cpp).
QString ParseErrorDescription(const QString &message);
// The fourth field in upper case; "" for fewer than four fields.
QString ParseErrorDescriptionUpper(const QString &message);

// The picture's width over its height at its natural size; 1 for a picture without height.
vb::Single PictureAspectRatio(const QImage &picture);

} // namespace KVXMDPub

// KVXMDPub.getPix: the pictures of devices by their DisplayIcon. For the device
// database in use the design manager reads them; any other database is opened
// read-only, once while it stays the one asked for. A picture that cannot be read gives
// the default device picture and one log line; nothing is raised.
class DevicePictureSource {
public:
    explicit DevicePictureSource(kvf::KVFramework &framework);
    ~DevicePictureSource();

    // The whole picture, which the cache that stores it keeps no larger than it shows it.
    // One not drawn for the time it had (its own, or its open's), for its open's memory, for
    // a font the machine lacks or a reader that does not start comes as a stand-in that
    // carries the database's bytes, stored as they are, so that it is drawn later or in a
    // later open. No picture for a number that no row has. copyOf: where databaseName is a
    // working copy, the file it was copied from, which the log line of a failure names.
    pictures::ShownPicture getPix(const QString &databaseName, vb::Long displayIcon,
                                  const QString &copyOf = {});

    // The database last opened for pictures ("" for none).
    QString lastDatabase() const { return m_lastName; }

private:
    QByteArray fromOtherDatabase(const QString &databaseName, vb::Long displayIcon, const QString &copyOf);

    kvf::KVFramework &m_framework;
    QString m_lastName;
    dao::Database m_database;
};

} // namespace kvdesign
