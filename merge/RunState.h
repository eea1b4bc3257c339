// RunState.h - the flags and texts that the start-up, the merge steps and the status
// log share for one run of the merge utility.
#pragma once

#include <QDateTime>
#include <QString>

namespace kvmerge {

struct RunState {
    bool booSilentMode = false;       // no questions, no record file, older files merged too
    bool booInstallUpdate = false;    // installation update: update.txt, the close question
    bool booMergeCompleted = false;   // the last merge or identifier update ran to its end
    bool booDatabaseUpToDate = false; // refused: the merge file was not newer
    bool booRecordUpdates = false;    // the record file is open and takes record lines
    QString strTempFolder;            // $TEMP when the window loaded
    QString strRecordFile;
    QString strErrorContext; // names the failing phase in a failure report
    QDateTime dtLastUpdated; // LastUpdated of the device database's revision row
};

} // namespace kvmerge
