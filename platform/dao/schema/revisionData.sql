-- The revision row of the device database and of a cumulative merge file. RevisionNotes
-- is the fourth field that marks a file of the current format.
CREATE TABLE revisionData (
    LastUpdated DATETIME,
    codeRevison TEXT(100) COLLATE NOCASE,
    Allow16ToAccess BOOLEAN,
    RevisionNotes TEXT(255) COLLATE NOCASE
);
