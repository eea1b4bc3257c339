UPDATE chassisObjects SET Deleted = 'no'; UPDATE portObjects SET Position = 'first';
