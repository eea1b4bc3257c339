// Version2Tables.h - the tables of a version-2 design sheet, as the older program wrote
// them: tests build version-2 files from this text and their own rows.
#pragma once

namespace kvtest {

// Holds the whole schema as one string, joined by the compiler from adjacent literals with nothing
// put between them, so a piece that ends inside a column definition needs its trailing space:
// "datasheetReference " and "TEXT, " would otherwise run into one word. It is nine CREATE TABLE
// statements, each closed by a semicolon, so it has to be run by something that accepts several
// statements in one text. There is no IF NOT EXISTS, so it belongs on a database without these
// tables. No rows are added and no foreign keys declared, so the schema does not check that the
// device numbers of a media row exist.
inline constexpr const char *kVersion2Tables =
    "CREATE TABLE designObjectList (ObjectID INTEGER PRIMARY KEY, collectionID INTEGER, datasheetReference "
    "TEXT, "
    "IdInDatasheet INTEGER, iteratorID INTEGER);"
    "CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, partNumber TEXT, "
    "LabelTop TEXT, DisplayIcon INTEGER, ScreenX REAL, ScreenY REAL, SizeOnScreen INTEGER, embeddedLinks "
    "TEXT);"
    "CREATE TABLE mediaObjects (MediaID INTEGER PRIMARY KEY, Device1 INTEGER, Device2 INTEGER, Connector1 "
    "INTEGER, "
    "Connector2 INTEGER, SheetReference1 INTEGER, SheetReference2 INTEGER, ConnectorIsGrey1 INTEGER, "
    "ConnectorIsGrey2 INTEGER, mediaType INTEGER, MediaTypeExtension INTEGER, Caption TEXT, Notes TEXT, "
    "MediaSpeed REAL, MediaLength REAL, MediaUnits INTEGER, CircuitIDInternal TEXT, CircuitIDExternal TEXT, "
    "InterExchangeCarrier TEXT, LocalExchangeCarrier TEXT, UseScaleForLength INTEGER, LinePoints TEXT);"
    "CREATE TABLE Pictures (PictureID INTEGER PRIMARY KEY, Picture BLOB);"
    "CREATE TABLE collectionObjects (collectionID INTEGER PRIMARY KEY, LabelTop TEXT, ScreenX REAL, ScreenY "
    "REAL, "
    "DisplayIcon INTEGER, SizeOnScreen INTEGER, SheetNotes TEXT, SheetScale TEXT, DimensionX REAL, "
    "DimensionY REAL);"
    "CREATE TABLE DrawingObjects (DrawingID INTEGER PRIMARY KEY, Type INTEGER, Left REAL, Top REAL, Width "
    "REAL, "
    "Height REAL, X1 REAL, Y1 REAL, X2 REAL, Y2 REAL, LineStyle INTEGER, LineWidth INTEGER, LineColor "
    "INTEGER, "
    "UseFill INTEGER, FillColor INTEGER, FontName TEXT, FontSize REAL, FontBold INTEGER, FontItalic INTEGER, "
    "FontUnderline INTEGER, text TEXT, textAlignment INTEGER);"
    "CREATE TABLE sheetData (notesID INTEGER PRIMARY KEY, DimensionX REAL, DimensionY REAL, "
    "sheetBitmapPresent INTEGER, floordescription TEXT, SheetNotes TEXT, SheetScale TEXT, UserField1Name "
    "TEXT, "
    "PrintHeaderLeft TEXT);"
    "CREATE TABLE WiredNodeStrings (ID INTEGER PRIMARY KEY);"
    "CREATE TABLE revisionData (ID INTEGER PRIMARY KEY);";

} // namespace kvtest
