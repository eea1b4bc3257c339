-- The tables shared by the device database (template.kdt) and merge files (.kdm).
-- Short texts compare without regard to case, as keys are looked up that way; a card
-- bus kind is compared exactly. Dates are OLE day numbers; currency is REAL.

CREATE TABLE product_family (
    FamilyID INTEGER PRIMARY KEY AUTOINCREMENT,
    ManufacturerTag TEXT(20) COLLATE NOCASE,
    ManufacturerName TEXT(100) COLLATE NOCASE,
    Address TEXT(255) COLLATE NOCASE,
    GeneralPhone TEXT(50) COLLATE NOCASE,
    Record_Date DATETIME
);

CREATE TABLE CardBus (
    AttributeValue TEXT(50),
    Description TEXT(255) COLLATE NOCASE
);

CREATE TABLE card_template (
    CardID INTEGER PRIMARY KEY AUTOINCREMENT,
    CardName TEXT(50) COLLATE NOCASE,
    PartNumber TEXT(50) COLLATE NOCASE,
    LinkModules LONGTEXT,
    EnvironmentNotes LONGTEXT,
    SpecNotes LONGTEXT,
    Manufacturer TEXT(100) COLLATE NOCASE,
    ManufacturerTag TEXT(20) COLLATE NOCASE,
    CardBus TEXT(50),
    CardDescriptor TEXT(255) COLLATE NOCASE,
    RemedyCode INTEGER,
    SuggestedAccessories LONGTEXT,
    SlotsDescription LONGTEXT,
    FirstPortNumber SMALLINT,
    Record_Date DATETIME,
    Price CURRENCY,
    AlternateManufacturer TEXT(50) COLLATE NOCASE,
    AlternatePartNumber TEXT(50) COLLATE NOCASE
);

CREATE TABLE chassisObjects (
    ChassisID INTEGER PRIMARY KEY AUTOINCREMENT,
    ManufacturerTag TEXT(20) COLLATE NOCASE,
    PartNumber TEXT(50) COLLATE NOCASE,
    DeviceName TEXT(100) COLLATE NOCASE,
    SuggestedAccessories LONGTEXT,
    SlotsDescription LONGTEXT,
    CardsInstalled LONGTEXT,
    Height TEXT(50) COLLATE NOCASE,
    Width TEXT(50) COLLATE NOCASE,
    Depth TEXT(50) COLLATE NOCASE,
    Weight TEXT(50) COLLATE NOCASE,
    EnvironmentNotes LONGTEXT,
    PowerSupplies TEXT(50) COLLATE NOCASE,
    SpecNotes LONGTEXT,
    DeviceCategory TEXT(50) COLLATE NOCASE,
    OperatingSystem TEXT(100) COLLATE NOCASE,
    Nickname TEXT(50) COLLATE NOCASE,
    DeviceDescriptor TEXT(255) COLLATE NOCASE,
    RemedyCode INTEGER,
    Manufacturer TEXT(100) COLLATE NOCASE,
    EmbeddedLinks LONGTEXT,
    FirstPortNumber SMALLINT,
    ACPowerInput DOUBLE,
    DCPowerInput DOUBLE,
    Processor TEXT(50) COLLATE NOCASE,
    ProcessorClock DOUBLE,
    RAMInstalled DOUBLE,
    RAMax DOUBLE,
    DiskType TEXT(50) COLLATE NOCASE,
    Receptacle TEXT(50) COLLATE NOCASE,
    DiskSize DOUBLE,
    MaxAltitude DOUBLE,
    MinOpTemp DOUBLE,
    MaxOpTemp DOUBLE,
    MaxOpHumidity DOUBLE,
    BtuConsumption DOUBLE,
    RedundantPS BOOLEAN,
    PowerLoadSharing BOOLEAN,
    BatteryBackup BOOLEAN,
    HotSwapPower BOOLEAN,
    HotSwapComponents BOOLEAN,
    FlashEprom BOOLEAN,
    LocalConsoleManagement BOOLEAN,
    TelnetAccess BOOLEAN,
    BlackBox BOOLEAN,
    FrontPanelPicture TEXT(255) COLLATE NOCASE,
    AllowedComponents LONGTEXT,
    InstalledComponents LONGTEXT,
    ProtocolOverride TEXT(255) COLLATE NOCASE,
    Firmware TEXT(50) COLLATE NOCASE,
    FirstSlotNumber SMALLINT,
    SizeOnScreen SMALLINT,
    Record_Date DATETIME,
    OwnedBy TEXT(50) COLLATE NOCASE,
    SystemOID TEXT(255) COLLATE NOCASE,
    DisplayIcon INTEGER,
    PurchasePrice CURRENCY,
    AlternateManufacturer TEXT(50) COLLATE NOCASE,
    AlternatePartNumber TEXT(50) COLLATE NOCASE
);

CREATE TABLE pictures (
    pictureId INTEGER PRIMARY KEY AUTOINCREMENT,
    Description TEXT(255) COLLATE NOCASE,
    Picture BLOB
);

-- Lists of values for the design application's database filter.
CREATE TABLE DeviceCategory (AttributeID INTEGER PRIMARY KEY AUTOINCREMENT, AttributeValue TEXT(50) COLLATE NOCASE);
CREATE TABLE ConnectorType (AttributeID INTEGER PRIMARY KEY AUTOINCREMENT, AttributeValue TEXT(50) COLLATE NOCASE);
CREATE TABLE PhysicalProtocol (AttributeID INTEGER PRIMARY KEY AUTOINCREMENT, AttributeValue TEXT(50) COLLATE NOCASE);
CREATE TABLE LogicalProtocol (AttributeID INTEGER PRIMARY KEY AUTOINCREMENT, AttributeValue TEXT(50) COLLATE NOCASE);

-- The lookups: devices and cards by manufacturer tag and part number, vendors by tag,
-- pictures by description, devices by category, cards by the name slots refer to.
CREATE INDEX chassisObjects_Key ON chassisObjects (ManufacturerTag, PartNumber);
CREATE INDEX chassisObjects_Category ON chassisObjects (DeviceCategory);
CREATE INDEX card_template_Key ON card_template (ManufacturerTag, PartNumber);
CREATE INDEX card_template_CardName ON card_template (CardName);
CREATE INDEX product_family_Tag ON product_family (ManufacturerTag);
CREATE INDEX pictures_Description ON pictures (Description);
