// PictureFile.h - a picture file from outside, opened once and read at places of its own:
// what was opened is what is checked and decoded, whatever its name names meanwhile.
#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

namespace pictures {

// A picture file opened for reading, never waiting: only a plain file is read (a pipe or a
// device would keep the reading waiting). What was opened is checked, not the name, which
// another program may give another file in between; a name that names no plain file is not
// opened at all, since opening some devices does something. Errors (PictureError.h): 53 for
// no such file (NoSuchFile) or something else of that name (NotAPicture), 481 (CannotRead)
// for one that cannot be opened.
class OpenedPictureFile {
public:
    explicit OpenedPictureFile(const QString &path);
    ~OpenedPictureFile();
    OpenedPictureFile(const OpenedPictureFile &) = delete;
    OpenedPictureFile &operator=(const OpenedPictureFile &) = delete;

    int descriptor() const { return m_descriptor; }
    qint64 size() const { return m_size; }

private:
    int m_descriptor = -1;
    qint64 m_size = 0;
};

// One reading of an opened picture file, at a place of its own (the file's own offset is
// shared by every reading): a window's open checks the file on its thread and has it decoded
// on another.
class PictureFileReading : public QIODevice {
public:
    explicit PictureFileReading(std::shared_ptr<const OpenedPictureFile> file);
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file->size(); }

protected:
    qint64 readData(char *data, qint64 most) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<const OpenedPictureFile> m_file;
};

} // namespace pictures
