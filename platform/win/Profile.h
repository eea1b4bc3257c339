// Profile.h - profile strings with Windows semantics: private settings files
// (KVDESIGN.INI, DBFILTER.INI, .kdf, .kdi) and WIN.INI in the Windows folder.
//
// Sections and keys match without regard to case and the first match wins; lines
// starting with ";" are comments; blanks around names and values are dropped; files in
// CRLF or LF, with or without a BOM, are read; values come back whole, never cut at a
// buffer length, and one pair of quotes around a value is dropped (the writer quotes a
// value that needs it, so what is written reads back exactly). Reading never fails: a missing or unreadable
// file gives the default. Writing creates the file and the section as needed, changes only the line
// concerned, and replaces the file atomically, so a failed write leaves the old file as it was; a failure
// throws vb::VbError (75, or 70 when access is refused) naming the file and the reason. A file name without a
// folder lies in the Windows folder, as on Windows.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace win {

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file);
// The value's leading whole number (blanks, a sign, decimal digits or 0x and hex digits);
// 0 when the value does not start with one; defaultValue when the key is missing or empty.
int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &file);
void WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &file);
// Creates the section, without keys, unless the file has it.
void AddPrivateProfileSection(const QString &section, const QString &file);
void DeletePrivateProfileKey(const QString &section, const QString &key, const QString &file);
void DeletePrivateProfileSection(const QString &section, const QString &file);
// Names as first spelt in the file, each once, in file order.
QStringList GetPrivateProfileSectionNames(const QString &file);
QStringList GetPrivateProfileKeyNames(const QString &section, const QString &file);
// The keys of a section that have values, with their values, in file order.
QList<QPair<QString, QString>> GetPrivateProfileSection(const QString &section, const QString &file);

// WIN.INI in the Windows folder.
QString GetProfileString(const QString &section, const QString &key, const QString &defaultValue);
int GetProfileInt(const QString &section, const QString &key, int defaultValue);
void WriteProfileString(const QString &section, const QString &key, const QString &value);

// The file a profile name stands for: a name without a folder lies in the Windows folder.
QString profilePath(const QString &file);

// Collects the writes to one profile file into a single atomic rewrite, for callers that
// write many keys at once (each single write rewrites and syncs the whole file). While a
// batch is open for a file, every write and delete for that file (from any caller) changes
// the cached content only, and every read of it sees those changes. commit() writes the
// file once: a failure throws vb::VbError as a single write does and leaves the file as it
// was before the batch. Batches for one file nest: only the outermost writes. Changes
// another program makes to the file while a batch is open are overwritten by the batch's
// content.
class ProfileBatch {
public:
    explicit ProfileBatch(const QString &file);
    // Never throws. A batch left without commit() (an exception on its way) still writes
    // what it holds, as the single writes before the exception would have; a failure of
    // that write goes to the warning log, since only commit() can report it.
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch &) = delete;
    ProfileBatch &operator=(const ProfileBatch &) = delete;

    // Ends the batch; the outermost one writes the file when anything changed.
    void commit();

private:
    QString m_path;
    bool m_open = true;
};

} // namespace win
