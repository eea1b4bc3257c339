// RecordFile.h - the record file: a text file in the system's code page that lists the
// vendors, cards and devices a merge added or updated, one line each, ended by CR LF.
// It is created anew when opened and stays open until the merge completes or the
// program ends.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace kvmerge {

class RecordFile {
public:
    // Creates (or replaces) the file for writing; false when it cannot be created.
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    // WriteUpdateRecord: the text and CR LF. Raises the file error 52 (bad file name or
    // number) when no record file is open, and 61 when the line cannot be written.
    void write(const QString &line);
    void close();

    // While a merge's changes are not yet saved, its lines are held back: a merge that
    // fails saves nothing, and its record file then lists nothing either.
    void holdLines();
    void writeHeldLines(); // the changes were saved
    void dropHeldLines();  // the changes were undone

private:
    void writeNow(const QString &line);
    QFile m_file;
    bool m_holding = false;
    QStringList m_held;
};

} // namespace kvmerge
