// Prompts.h - the open and save dialogs the merge utility shows. The program shows them
// with Qt; tests answer them from a script. Message boxes are the foundation's MsgBox
// (MergeContext::message), which the foundation's answer provider answers in tests.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kv {
class FileDialog;
}

namespace kvmerge {

struct FileDialogSpec {
    bool save = false; // a save dialog may name a file that does not exist yet
    QString title;
    QString filter;        // "Description (*.ext)|*.ext|" as the string table holds it
    QString defaultSuffix; // added to a name typed without one
    QString fileName;      // proposed name
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogSpec &spec) = 0;
};

// Real dialogs, owned by the window when there is one.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget *owner = nullptr) : m_owner(owner) {}
    std::optional<QString> chooseFile(const FileDialogSpec &spec) override;

private:
    QWidget *m_owner;
};

// The dialog chooseFile shows, set up from its description (tests look at its settings).
void configureFileDialog(kv::FileDialog &dialog, const FileDialogSpec &spec);
// "Text File (*.txt)|*.txt|" -> "Text File (*.txt)": the descriptions of a filter text.
QString qtFilterOf(const QString &filter);

} // namespace kvmerge
