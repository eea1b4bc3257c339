UPDATE chassisObjects SET LabelTop = 'renamed';
DELETE FROM chassisObjects WHERE ChassisID % 2 = 0;
