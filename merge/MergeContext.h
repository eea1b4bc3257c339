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

    // AddStatusMessage.
    void status(const QString &line) { log.add(line); }
    // The foundation's message box, OK only unless the style says otherwise.
    int message(const QString &text, int style = kv::vbOKOnly, const QString &title = programTitle()) {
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
