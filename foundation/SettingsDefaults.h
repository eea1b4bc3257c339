// SettingsDefaults.h - fills a fresh run-time folder with complete settings files, so
// that every program starts usable and every key can be found and edited by hand.
#pragma once

#include <QString>

namespace kv {

// Gives WIN.INI the "Path" of the suite's sections when it has none, pointing at
// installFolder; then, in the install folder that WIN.INI names, writes every
// KVDESIGN.INI key that is still missing with its default and creates the folders the
// settings name. Values already there are kept.
void WriteDefaultSettingsFiles(const QString &installFolder);

} // namespace kv
