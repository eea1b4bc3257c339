// WorkFolder.h - where a text import keeps its working copy "j456123.txt" and its
// description "schema.ini": a folder of its own under the temporary folder, readable by
// this user only, made when first needed and removed with the window. Runs of the wizard
// never share it, and nothing is written into the install folder.
#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

namespace kvimport {

class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    // The folder, ending in "/"; made on the first call. vb::VbError 75 when it cannot be.
    QString path();
    QString copyPath() { return path() + QStringLiteral("j456123.txt"); }
    QString schemaPath() { return path() + QStringLiteral("schema.ini"); }
    // Removes the folder and all in it; the next path() makes a new one.
    void remove();
    bool exists() const { return m_dir != nullptr; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The names the text driver expects inside the folder.
inline const QString kWorkingCopyName = QStringLiteral("j456123.txt");
inline const QString kWorkingTableName = QStringLiteral("J456123.TXT");

} // namespace kvimport
