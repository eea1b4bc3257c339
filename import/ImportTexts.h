// ImportTexts.h - the numbers of the wizard's texts in its string table.
#pragma once

#include "foundation/HelpContexts.h"
#include "foundation/modResource.h"

namespace kvimport {

// The common dialog's error for a cancelled choice.
constexpr int kDialogCancelled = 32755;

// A text of the wizard's string table by number, with its placeholders filled.
inline QString importText(int id, const QVariantList &args = {}) {
    return kv::GetResString(id, args);
}

enum ImportText : int {
    txtWizardTitle = 1000, // "Kavolent Draftwell - Import Wizard"
    txtNewDefinition = 1001,
    txtCurrentDefinition = 1002,
    txtHiddenOption = 1003,
    txtStatusScreenOne = 1004,
    txtBrowseForDefinition = 1005,
    txtWelcome = 1006, // 1006 to 1009, joined
    txtEmpty = 1010,   // not in the table: the empty text
    txtFieldsIn = 1014,
    txtTableEmpty = 1015,
    txtDefinitionError = 1016,
    txtDefinitionType = 1017,
    txtBothCoordinates = 1019,
    txtSetX = 1020,
    txtSetY = 1021,
    txtImportSources = 1030,
    txtStatusScreenTwo = 1031,
    txtSourcesExplained = 1032, // 1032 and 1033, joined
    txtDeviceProperties = 1034,
    txtStatusAssociate = 1035,
    txtTextFileColumns = 1036,
    txtDatabaseTables = 1037,
    txtStatusSelectDatabase = 1038,
    txtSaveDefinition = 1039,
    txtTableMissing = 1040,
    txtCancelHit = 1042,
    txtDeviceProperty = 1043,
    txtDatabaseField = 1044,
    txtUserField = 1069,
    txtFieldLimit = 1070,
    txtStatusImporting = 1071,
    txtStatusSetTypes = 1108,
    txtFinishImport = 1109,
    txtDeviceGrid = 1110,
    txtDeviceDatabase = 1111,
    txtNextPlain = 1112, // "&Next>"
    txtTypeMark = 1113,  // "*"
    txtNoDesign = 1118,
    txtNoSheetWindow = 1119,
    txtEmptyCoordinate = 1120, // the coordinate messages are composed: 1120 or 1121,
    txtNotNumeric = 1121,      // then 1122 or 1124, then 1123, each around the one before
    txtAsXCoordinate = 1122,
    txtCorrectCoordinate = 1123,
    txtAsYCoordinate = 1124,
    txtRowNotCreated = 1125,
    // 1126 to 1129 refuse a date or price, named in DeviceProperties.
    txtSaveDefinitionFilter = 1130,
    txtDefinitionExtension = 1131,
    txtDefinitionInitialName = 1132,
    txtSaveDefinitionTitle = 1133,
    txtUseDataSource = 1134,
    txtSourceMissing = 1135,
    txtFieldNotFound = 1136,
    txtChooseDefinitionFilter = 1161,
    txtChooseDefinitionTitle = 1162,
    txtStatusAnalyzing = 1163,
    txtAnalyzeError = 1164,
    txtInvalidValue = 1165,
    txtBadSourceType = 1177, // the reason of 1016 for a definition without a known source type
    // How a Finish Import stopped in the design application: it refused a device, the new
    // design was closed, it ended, or it could not be started.
    txtDesignRefused = 1178,
    txtDesignClosed = 1179,
    txtDesignEnded = 1180,
    txtDesignNotStarted = 1181,
};

// The window's help contexts are this plus the screen number.
constexpr int kHelpContextBase = kv::helpContext(kv::Help::ImportWizard).context - 1;

} // namespace kvimport
