-- The export database (export.mdb): five empty tables that the design application fills
-- with a design, a window or a selection before a report runs over them.
-- Texts compare without regard to case, as the reports group and look them up so. Only
-- Location has a declared size: the export cuts it to that size. Every other text is
-- written whole. Dates are OLE day numbers; currency is REAL. The unique IDs are the
-- design's own object numbers and join the tables.

CREATE TABLE chassisObjects (
    partNumber TEXT COLLATE NOCASE,
    deviceIdentifier TEXT COLLATE NOCASE,
    DeviceName TEXT COLLATE NOCASE,
    DeviceDescriptor TEXT COLLATE NOCASE,
    Manufacturer TEXT COLLATE NOCASE,
    Height TEXT COLLATE NOCASE,
    Width TEXT COLLATE NOCASE,
    Depth TEXT COLLATE NOCASE,
    Weight TEXT COLLATE NOCASE,
    OperatingSystem TEXT COLLATE NOCASE,
    DeviceCategory TEXT COLLATE NOCASE,
    Applications TEXT COLLATE NOCASE,
    SerialNumber TEXT COLLATE NOCASE,
    VendorForPurchase TEXT COLLATE NOCASE,
    PurchasePrice CURRENCY,
    Location TEXT(100) COLLATE NOCASE,
    Processor TEXT COLLATE NOCASE,
    ProcessorClock DOUBLE,
    RAMInstalled DOUBLE,
    RAMax DOUBLE,
    DiskType TEXT COLLATE NOCASE,
    DiskSize DOUBLE,
    UserField1 TEXT COLLATE NOCASE,
    UserField2 TEXT COLLATE NOCASE,
    UserField3 TEXT COLLATE NOCASE,
    UserField4 TEXT COLLATE NOCASE,
    UserField5 TEXT COLLATE NOCASE,
    UserField6 TEXT COLLATE NOCASE,
    UserField7 TEXT COLLATE NOCASE,
    UserField8 TEXT COLLATE NOCASE,
    UserField9 TEXT COLLATE NOCASE,
    UserField10 TEXT COLLATE NOCASE,
    Firmware TEXT COLLATE NOCASE,
    InternalReqNum TEXT COLLATE NOCASE,
    PurchaseOrderNum TEXT COLLATE NOCASE,
    InstallationDate DATETIME,
    AssetTag TEXT COLLATE NOCASE,
    CostCenter TEXT COLLATE NOCASE,
    WarrantyStartDate DATETIME,
    WarrantyDuration TEXT COLLATE NOCASE,
    DatePurchased DATETIME,
    SystemOID TEXT COLLATE NOCASE,
    SystemDescription TEXT COLLATE NOCASE,
    SystemLocation TEXT COLLATE NOCASE,
    SystemContact TEXT COLLATE NOCASE,
    SystemServices TEXT COLLATE NOCASE,
    DeviceUniqueID INTEGER,
    ScreenXCoord INTEGER,
    ScreenYCoord INTEGER,
    ScreenIndex SMALLINT,
    MapLocation TEXT COLLATE NOCASE
);

CREATE TABLE mediaObjects (
    mediaType TEXT COLLATE NOCASE,
    mediaTypeExtension TEXT COLLATE NOCASE,
    MediaSpeed DOUBLE,
    mediaLength DOUBLE,
    MediaUnits SMALLINT,
    CircuitIDInternal TEXT COLLATE NOCASE,
    CircuitIDExternal TEXT COLLATE NOCASE,
    Device1Name TEXT COLLATE NOCASE,
    Device2Name TEXT COLLATE NOCASE,
    Device1Type TEXT COLLATE NOCASE,
    Device2Type TEXT COLLATE NOCASE,
    Device1Location TEXT COLLATE NOCASE,
    Device2Location TEXT COLLATE NOCASE,
    MediaUniqueID INTEGER,
    Device1UniqueID INTEGER,
    Device2UniqueID INTEGER
);

CREATE TABLE slotTable (
    slotID INTEGER PRIMARY KEY,
    slotNumber SMALLINT,
    BusName TEXT COLLATE NOCASE,
    CardName TEXT COLLATE NOCASE,
    DeviceUniqueID INTEGER,
    Manufacturer TEXT COLLATE NOCASE,
    partNumber TEXT COLLATE NOCASE,
    Price CURRENCY,
    parentSlotID INTEGER
);

CREATE TABLE portTable (
    DeviceUniqueID INTEGER,
    EmbeddedPort BOOLEAN,
    embeddedPortNumber INTEGER,
    slotTableID INTEGER,
    cardPortNumber INTEGER,
    portConnector TEXT COLLATE NOCASE,
    portPhysicalProtocol TEXT COLLATE NOCASE,
    portLogicalProtocol TEXT COLLATE NOCASE,
    OnTConnector BOOLEAN,
    MediaUniqueID INTEGER,
    ConnectedDeviceID INTEGER,
    ConnectedDeviceLabelTop TEXT COLLATE NOCASE,
    portused BOOLEAN,
    PortBehavior TEXT COLLATE NOCASE,
    Notes TEXT COLLATE NOCASE,
    IP TEXT COLLATE NOCASE,
    DECnet TEXT COLLATE NOCASE,
    IPX TEXT COLLATE NOCASE,
    Netbios TEXT COLLATE NOCASE,
    DLCI TEXT COLLATE NOCASE,
    X25 TEXT COLLATE NOCASE,
    Mac TEXT COLLATE NOCASE,
    AppleTalk TEXT COLLATE NOCASE,
    IPNetwork INTEGER,
    IPXNetwork INTEGER,
    DecNetNetwork INTEGER,
    ATNetwork INTEGER
);

CREATE TABLE networkGroups (
    ID INTEGER PRIMARY KEY,
    majorProtocolID INTEGER,
    majProtocolString TEXT COLLATE NOCASE,
    NetworkGroupName TEXT COLLATE NOCASE
);

-- Every port's groups are looked up by protocol and name.
CREATE INDEX networkGroups_Group ON networkGroups (majorProtocolID, NetworkGroupName);
-- The indexes that reports search (a device's ports and slots) are made by each export
-- after its rows, so that an installed export database older than them gets them too.
