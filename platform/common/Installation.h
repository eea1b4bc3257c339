// Installation.h - what the common library knows of the installation: the device
// database's path and the revision texts, from its configuration file KVCOMM.INI in
// the Windows folder:
//
//   [Installation]
//   Device Database=/home/me/.config/kavolent/Draftwell/template.kdt
//   Last Revision=3.0.0
//   Code Revision=3.0.0.0
//
// tools/run writes it when missing. A missing or damaged configuration makes the
// getters give nothing and KVGetConfigurationError() say what is wrong.
#pragma once

#include <QString>

namespace kvcomm {

// The device database's full path; empty when the configuration names none or the file
// it names does not exist.
QString KVGetTemplatePath();
// The device database's path as the configuration names it, unchecked: for a caller that
// checks the file itself.
QString KVGetTemplateSetting();
// The installation's last revision text; empty when the configuration has none.
QString KVGetLastRev();
// The program version the installation expects ("major.minor.revision.build") into out;
// 0 on success, 1 when the configuration is missing, 2 when it has no code revision.
int KVGetLastCodeRev(QString &out);

QString KVConfigurationPath();
// A sentence on what is wrong with the configuration, or an empty text when it serves.
QString KVGetConfigurationError();

} // namespace kvcomm
