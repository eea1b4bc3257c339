// PictureBrowserPages.h - what the picture browser shows, page by page, without a window:
// the device database's pictures 27 at a time, running on past the end of the table into
// its start, and a folder's picture files 15 at a time.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace kvdesign {

inline constexpr int databasePageSize = 27;
inline constexpr int diskPageSize = 15;
// The files a folder offers the browser.
QStringList pictureFilePatterns();

// The pictures of the database's "pictures" table in table order, walked page by page.
class DatabasePictures {
public:
    // Reads outside input: the table's ids; the pictures are read as pages need them.
    explicit DatabasePictures(dao::Database &db);
    // The next page: 27 ids from where the last page ended, back to the first after the
    // last; none when the table is empty.
    QList<qint64> nextPage();
    // The picture of an id; a null image when it cannot be read.
    QImage picture(qint64 id) const;

private:
    dao::Database &m_db;
    QList<qint64> m_ids;
    qsizetype m_next = 0;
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
// trace line) when it cannot be.
QImage loadBrowserPicture(const QString &path);

} // namespace kvdesign
