-- The revision row of a non-cumulative merge file, in the place of revisionData.
CREATE TABLE MergeRevisionData (
    LastUpdated DATETIME,
    PrerequisiteDate DATETIME,
    Allow16ToAccess BOOLEAN,
    RevisionNotes TEXT(255) COLLATE NOCASE
);
