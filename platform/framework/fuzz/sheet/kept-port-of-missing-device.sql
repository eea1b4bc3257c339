UPDATE portObjects SET ChassisID = 9999 WHERE PortID = (SELECT min(PortID) FROM portObjects);
UPDATE slotObjects SET ChassisID = 9999 WHERE SlotID = (SELECT min(SlotID) FROM slotObjects);
