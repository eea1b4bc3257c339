// Launch.cpp - the launcher over the platform's shell execution, with its log line.
#include "foundation/Launch.h"

#include "foundation/Log.h"
#include "platform/win/Launch.h"

namespace kv {

// Starts the file through the platform's shell execution and returns its result unchanged, after
// logging a failure, so that the caller can still act on the code.
int LaunchProgram(const QString &file, const QString &directory, QWidget *owner,
                  const QStringList &parameters) {
    Q_UNUSED(owner);
    const int result = win::ShellExecute(file, parameters, directory);
    if (result > 32)
        return result;
    QString line =
        QLatin1String("Error launching ") + file + QLatin1String(": error code ") + QString::number(result);
    // Result 3 ends the line with "error code 3 ERROR_PATH_NOT_FOUND"; a code not listed here is
    // logged by its number alone.
    switch (result) {
    case win::ERROR_BAD_FORMAT:
        line += QLatin1String(" ERROR_BAD_FORMAT");
        break;
    case win::SE_ERR_FNF:
        line += QLatin1String(" ERROR_FILE_NOT_FOUND");
        break;
    case win::SE_ERR_PNF:
        line += QLatin1String(" ERROR_PATH_NOT_FOUND");
        break;
    default:
        break;
    }
    LogMessage(line);
    return result;
}

} // namespace kv
