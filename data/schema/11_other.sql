-- Other tables.
-- Belongs to the template database Data/Moban/Contact.db; see data/README.md for the
-- conventions (SID key, flag defaults, text columns, indexes).

-- Catalogue of material classes offered when classes of the material adjustment are chosen; read
-- only by the program.
CREATE TABLE CLClass (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "Name" TEXT,
  "Parent" TEXT,
  "DataID" TEXT,
  "IsType" INTEGER DEFAULT 0,
  "IsDel" INTEGER DEFAULT 0
);
