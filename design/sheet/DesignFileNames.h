// DesignFileNames.h - the file dialogs' filters for design sheet files.
#pragma once

#include <QStringList>

namespace kvdesign {

// The name filters of text 2104 for a file dialog, the design sheet filter taking the
// extension in either case.
QStringList designSheetNameFilters();

} // namespace kvdesign
