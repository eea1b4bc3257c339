CREATE TABLE designObjectList (ObjectID INTEGER PRIMARY KEY, collectionID INTEGER, datasheetReference TEXT, IdInDatasheet INTEGER, iteratorID INTEGER);
CREATE VIEW sheetData AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x AS notesID FROM r;
