// RemedyDevices.h - the adaptor devices of the device database that remedy a connection
// problem: the rows whose RemedyCode is the code a rules warning names.
#pragma once

#include "design/dialogs/ConnOptionsLogic.h"

namespace kvdesign {

// ParseRemedyDevicesToListbox: one entry "Add <category> <tag> <name>" per adaptor of the
// device database at databasePath that carries remedyCode, its item data the row id
// (ChassisID). The code is outside input: only a whole number above 0 is looked up.
// Empty when nothing was found or the database could not be read (logged).
QList<ConnOptionsEntry> ParseRemedyDevicesToListbox(const QString &remedyCode, const QString &databasePath);

} // namespace kvdesign
