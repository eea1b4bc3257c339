DROP TABLE objectTables; CREATE VIEW objectTables AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT 'T' || x AS TableName, 'K' AS KeyField FROM r;
