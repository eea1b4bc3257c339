UPDATE portObjects SET PortID = 9223372036854775807 WHERE PortID = (SELECT max(PortID) FROM portObjects);
UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'mediaObjects';
