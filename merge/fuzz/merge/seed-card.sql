UPDATE chassisObjects SET DeviceName = 'Renamed', CardsInstalled = 'x';
INSERT INTO card_template (ManufacturerTag, PartNumber, CardName) VALUES ('CRV', 'CARD-1', 'Card');
