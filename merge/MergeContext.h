// MergeContext.h - what every step of a merge run shares: the run's flags and texts,
// the status log, the record file, the window's view, the file dialogs and message boxes, and the
// paths the settings give. One context lives for one run of the program.
#pragma once

#include "foundation/MessageBox.h"
#include "merge/MergeView.h"
#include "merge/Prompts.h"
#include "merge/RecordFile.h"
#include "merge/RunState.h"
#include "merge/StatusLog.h"

#include <QVariantList>

namespace kvmerge {

// "End": the program stops at once, without the close question. Thrown up to the start-up
// procedure, so that files and open databases are released on the way (an unfinished
// merge is rolled back).
struct ProgramEnd {
    int exitCode = 0;
};

// The title of message boxes that have none of their own.
inline QString programTitle() {
    return QStringLiteral("KVMERGE");
}

class MergeContext {
public:
    MergeContext(Prompts &prompts, MergeView &view) : prompts(prompts), view(view) {}

    RunState state;
    StatusLog log;
    RecordFile record;
    Prompts &prompts;
    MergeView &view;
    QString deviceDatabasePath; // template.kdt, from the settings
    QString programFolder;      // the executable's folder: update.txt goes there

    // True for an installation update or a silent run: no one is there to read the window
    // or to answer a message box.
    bool unattended() const { return state.booSilentMode || state.booInstallUpdate; }

    // AddStatusMessage. An unattended run's window closes with the program, so its
    // lines go to the suite's log too.
    void status(const QString &line);
    // A message box, OK only unless the style says otherwise. An unattended run logs it
    // and takes the answer of Esc (No to a yes/no question) instead of waiting for a person.
    int message(const QString &text, int style = kv::vbOKOnly, const QString &title = programTitle());
    // A question about the user's own command (closing the window): someone gave the
    // command, so it is asked in every mode.
    int askUser(const QString &text, int style, const QString &title = programTitle()) {
        return kv::MsgBox(text, style, title);
    }

    // LoadAllSettings, keeping the device database's path. Without one the user is told
    // "Unable to locate Device Database." and the program ends.
    void loadSettings();
    // The device database's folder, ending with "/".
    QString deviceDatabaseFolder() const;
};

// Texts by number from the merge utility's table.
QString res(int id, const QVariantList &args = {});
// A text by number whose arguments come from files (names, descriptors, paths): only
// %1 to %n are filled, in one pass, so a "%U" or "%1" inside a name stays as written.
QString resWith(int id, const QVariantList &args);

} // namespace kvmerge
