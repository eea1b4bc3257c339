UPDATE chassisObjects SET LabelTop = 'renamed, with ''quotes''';
INSERT INTO namedProperties (ObjectTable, ObjectID, Name, Value) SELECT 'chassisObjects', ChassisID, 'Location', 'Floor 2' FROM chassisObjects;
