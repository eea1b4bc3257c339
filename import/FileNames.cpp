/*
 * Takes file names apart by searching the text for its last separator or dot; the disk is not
 * consulted, so the file need not exist.
 */
#include "import/FileNames.h"

namespace kvimport {

QString StripFileName(const QString &fileName) {
    // A missing separator gives -1, so the later one wins.
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    return separator < 0 ? QString() : fileName.left(separator);
}

QString StripFileExt(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString SubstituteFileExt(const QString &fileName, const QString &newSeparator) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.left(dot) + newSeparator + fileName.mid(dot + 1);
}

} // namespace kvimport
