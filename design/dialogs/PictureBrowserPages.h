// PictureBrowserPages.h - what the picture browser shows, page by page, without a window:
// the device database's pictures 27 at a time, running on past the end of the table into
// its start, a folder's picture files 15 at a time, and the clipboard's picture in four
// formats.
#pragma once

#include "platform/win/ClipboardReading.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QMimeData;

namespace dao {
class Database;
}
namespace vb {
class VbError;
}

namespace kvdesign {

inline constexpr int databasePageSize = 27;
inline constexpr int diskPageSize = 15;
inline constexpr int kDecodedPicturesMB = 64; // the database pictures kept decoded, at most
// The files a folder offers the browser.
QStringList pictureFilePatterns();

// Turns a picture's stored bytes into the picture; raises vb::VbError when it cannot.
using PictureDecoder = std::function<QImage(const QByteArray &)>;

// The pictures of the database's "pictures" table in table order, walked page by page.
//
// The decoded pictures are kept, by these rules:
//  1. m_decoded maps a picture id to its picture as first decoded; a picture that cannot
//     be read is kept as a null image, so it is not read again either, and m_refusals
//     keeps why in words for as long as the browser is open; unless its page left it for
//     later (m_later), which draws it afterwards and hands it to keep().
//  2. picture() and keep() are the only entry points: picture() reads and decodes an id it
//     does not hold.
//  3. The pictures held take at most kDecodedPicturesMB of pixels; past that the ones
//     least lately shown go first, and one larger than that is never held.
//  4. Nothing makes an entry stale: the ids are read once, when the browser opens, and
//     the pictures are taken as they were then too. The whole cache goes with this
//     object, that is with the browser's window.
// A table of fewer pictures than a page repeats them on every page, and a metafile costs
// a drawing in another process: the cache spares both.
class DatabasePictures {
public:
    // Reads outside input: the table's ids; the pictures are read as pages need them,
    // by decode (the program's picture reader unless a test counts its calls).
    explicit DatabasePictures(dao::Database &db, PictureDecoder decode = {});
    // The next page: 27 ids from where the last page ended, back to the first after the
    // last; none when the table is empty.
    QList<qint64> nextPage();
    // The picture of an id; a null image when it cannot be read.
    QImage picture(qint64 id);
    // Why the picture of an id could not be read, in words; "" when it could (or was not
    // read yet).
    QString refusal(qint64 id) const { return m_refusals.value(id); }
    // Whether the page it was read for left it for later, and its bytes as stored, which
    // are drawn then (errors of the database).
    bool leftForLater(qint64 id) const { return m_later.contains(id); }
    QByteArray bytes(qint64 id);
    // The picture of an id that its page left for later, drawn, or why it cannot be shown.
    void keep(qint64 id, const QImage &picture, const QString &refusal = {});

private:
    QImage readPicture(qint64 id);

    dao::Database &m_db;
    PictureDecoder m_decode;
    QList<qint64> m_ids;
    qsizetype m_next = 0;
    QCache<qint64, QImage> m_decoded;  // pictureId -> its picture, null when it cannot be read
    QHash<qint64, QString> m_refusals; // pictureId -> why it cannot be read
    QSet<qint64> m_later;              // pictureIds left for later, not kept yet
};

// One page of a folder: the file of each of the 15 cells (empty: the cell is cleared and
// disabled), whether "Show More Pictures" is on, and where the next page starts (0 after
// the last page).
struct DiskPage {
    QStringList cells;
    bool more = false;
    int next = 0;
};
DiskPage diskPage(const QStringList &files, int start);

// A picture file decoded by its content under the allocation limit; a null image (and a
// trace line) when it cannot be, and then in refusal, when given, what the user is told:
// the file cannot be shown, and why; or, when its page's open left it for later, later is
// set and refusal left empty.
QImage loadBrowserPicture(const QString &path, QString *refusal = nullptr, bool *later = nullptr);
// The largest picture file whose bytes a page reads to draw it later.
inline constexpr qint64 kLargestPictureFile = qint64(256) << 20;
// What the user is told of a picture file that cannot be shown.
QString refusedFileWords(const QString &path, const vb::VbError &error);

// The clipboard's picture in the browser's four boxes: bitmap, device-independent bitmap,
// metafile and enhanced metafile. As the system's clipboard gives each picture in the
// other format of its pair too, a bitmap fills both bitmap boxes and a drawing both
// metafile boxes; each box takes its own type first. A null image: the clipboard has no
// picture of that pair, or none that can be read (error then holds its number and
// description, else it is left as it was, and the box's refusal tells the user why).
struct ClipboardPictures {
    std::array<QImage, 4> pictures;
    std::array<QString, 4> refusals; // "" for a box with a picture or without one offered
    int errorNumber = 0;
    QString errorDescription;
};
// Reads outside input: picture bytes another program put on the clipboard, decoded by
// their content under the allocation limit; drawings are drawn at most 512 pixels wide
// or high. One bounded reading (ClipboardReading.h, timed by clock): it costs at most
// about one wait for an owner that answers slowly or not at all. madeHere: this program
// put the data there (it owns the clipboard), so an image it holds is taken as it is;
// another program's image is read as bytes.
ClipboardPictures clipboardPictures(const QMimeData &data, bool madeHere = false,
                                    win::ClipboardReading::Clock clock = {});

} // namespace kvdesign
