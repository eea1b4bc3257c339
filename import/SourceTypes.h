// SourceTypes.h - the nine kinds of import source: their entry in the list of screen 2,
// the type specifier handed to the source reader, and their file dialog.
#pragma once

#include <QString>

namespace kvimport {

enum SourceTypeNumber : int {
    srcAccess = 0,
    srcText = 1,
    srcExcel = 2,
    srcFoxPro26 = 3,
    srcDBase50 = 8,
};
constexpr int kSourceTypeCount = 9;

// A file dialog as the wizard sets it up: texts by number.
struct FileDialogTexts {
    int filter;      // pairs of description and pattern, each followed by "|"
    int defaultExt;  // without the dot
    int initialName; // "*.mdb"
    int title;
};

struct SourceType {
    int listText;        // the entry of screen 2
    const char *connect; // the type specifier, exactly so (the Excel one has no ";")
    FileDialogTexts dialog;
};

// Types 0 to 8; nullptr for any other number.
const SourceType *sourceType(int type);

// The type specifier of a type; "" for a number outside 0 to 8.
QString ReturnDBString(int type);

// Access and Excel open the chosen file itself; the other types open its folder.
bool opensFileItself(int type);

} // namespace kvimport
