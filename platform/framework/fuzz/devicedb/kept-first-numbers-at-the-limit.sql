UPDATE chassisObjects SET FirstPortNumber = 2147483647 WHERE ChassisID = 1;
UPDATE chassisObjects SET FirstSlotNumber = 2147483647 WHERE ChassisID = 4;
UPDATE card_template SET FirstPortNumber = 2147483647;
