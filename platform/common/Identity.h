// Identity.h - the common library's program-wide state: who is running (identifier and
// title, for the log and the framework), the owner window of library dialogs, the
// current sheet, the snap-to-grid flag, and its two 32-bit bit operations.
#pragma once

#include <QString>

class QWidget;

namespace kvcomm {

// 0 for the design application, the DXF server and the import wizard, 2 for the merge
// utility; -1 until set.
void KVSetAppIdentifier(int identifier);
int KVGetAppIdentifier();

void KVSetApplicationName(const QString &title);
QString KVGetApplicationName();

// The window that owns the library's and the framework's dialogs. Held weakly: once the
// window is destroyed the getter gives nullptr.
void KVSetMDIFormHWnd(QWidget *window);
QWidget *KVGetMDIFormHWnd();

// The title of the sheet window that became active last.
void KVSetCurrentSheet(const QString &title);
QString KVGetCurrentSheet();

void KVSetSnapToGrid(bool on);
bool KVGetSnapToGrid();

// Bitwise AND and OR of two 32-bit values, as the library exports them for callers
// whose language has only signed arithmetic.
qint32 KVAnd32(qint32 a, qint32 b);
qint32 KVOr32(qint32 a, qint32 b);

} // namespace kvcomm
