// DaoTypes.h - the engine's numbers for field types, field attributes and recordset
// types, kept as callers and stored settings know them.
#pragma once

namespace dao {

enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

enum FieldAttribute : int {
    dbAutoIncrField = 16, // a counter: numbered by the database when a row is added
};

enum RecordsetType : int {
    dbOpenDefault = 0, // a table when the source names one, else a dynaset
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
};

// Options of a recordset, added together.
enum RecordsetOption : int {
    // Rows can only be added: none of the table's rows are read, and none added are kept
    // to move to, so a table filled row by row costs no memory for the rows it holds.
    dbAppendOnly = 8,
};

enum EditModeValue : int {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

} // namespace dao
