// Prompts.h - the questions the merge utility puts to its user: message boxes and the
// open and save dialogs. The program shows them with Qt; tests answer them from a script.
#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace kvmerge {

// Message box styles and answers, numbered as the language runtime numbers them.
enum MsgStyle : int { OkOnly = 0, YesNo = 4, Critical = 16, Information = 64 };
enum MsgAnswer : int { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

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
    // Returns the answer of the button chosen.
    virtual int message(const QString &text, int style, const QString &title) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogSpec &spec) = 0;
};

// Real dialogs, owned by the window when there is one.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget *owner = nullptr) : m_owner(owner) {}
    int message(const QString &text, int style, const QString &title) override;
    std::optional<QString> chooseFile(const FileDialogSpec &spec) override;

private:
    QWidget *m_owner;
};

// The dialog chooseFile shows, set up from its description (tests look at its settings).
void configureFileDialog(QFileDialog &dialog, const FileDialogSpec &spec);
// "Text File (*.txt)|*.txt|" -> "Text File (*.txt)": the descriptions of a filter text.
QString qtFilterOf(const QString &filter);

} // namespace kvmerge
