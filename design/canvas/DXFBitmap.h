// DXFBitmap.h - a DXF drawing turned into a bitmap by the DXF import server, a program of
// its own reached through automation, whose viewer the user closes with or without a
// result.
#pragma once

#include <QString>

namespace kvdesign {

// GetDXFBitmap: hands the DXF file to the server and shows its viewer while every window
// of this program is disabled and its event loop runs; the path of the bitmap the server
// made, or an empty text when the user cancelled. An error of the viewer is logged and
// raised once the windows are enabled again; the server that cannot be started or
// answered raises its error (429, 462).
QString GetDXFBitmap(const QString &dxfFileName);

// Outside input: a path the server handed back is taken only when it names a regular
// file (no link) whose name begins with "~KV", directly in kv::GetTempDir() or in the
// system's temporary folder where the suite makes its temporary files.
bool IsServerBitmap(const QString &path);

} // namespace kvdesign
