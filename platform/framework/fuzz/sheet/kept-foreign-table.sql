CREATE TABLE notes (NoteID INTEGER PRIMARY KEY AUTOINCREMENT, ExtraData TEXT, Deleted INTEGER NOT NULL DEFAULT 0, CHECK (length(ExtraData) < 5));
INSERT INTO objectTables VALUES ('notes', 'NoteID'); INSERT INTO notes (ExtraData) VALUES ('x');
