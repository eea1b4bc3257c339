INSERT INTO portObjects (ChassisID, Position, PortKind, PortNumber) SELECT ChassisID, 1000, 1, 2147483647 FROM chassisObjects;
