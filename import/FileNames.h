// FileNames.h - the three file-name routines of the wizard's screens. Both "\" and "/"
// separate folders.
#pragma once

#include <QString>

namespace kvimport {

// The folder of a file: the text before its last separator; "" when there is none.
QString StripFileName(const QString &fileName);
// The text before the last "." wherever it stands, in a folder name too
// ("C:\my.dir\file" gives "C:\my"); the whole text when it has no ".".
QString StripFileExt(const QString &fileName);
// The last "." replaced by newSeparator ("J456123.TXT", "#" gives "J456123#TXT"); ""
// when the text has no ".".
QString SubstituteFileExt(const QString &fileName, const QString &newSeparator);

} // namespace kvimport
