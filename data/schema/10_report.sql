-- Report centre configuration tables.
-- Belongs to the template database Data/Moban/Contact.db; see data/README.md for the
-- conventions (SID key, flag defaults, text columns, indexes).

-- Maps (report table, Chinese column caption) to a database column; the report centre refuses to
-- run when it is empty.
CREATE TABLE RptFieldIni (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "TableName" TEXT,
  "ChineseField" TEXT,
  "KeyField" TEXT
);

-- Maps a data-source key to its table.
CREATE TABLE RptIniInfo (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "IniValue" TEXT,
  "TableName" TEXT
);

-- Report system fields (Name, Value, Field); values are set in memory only.
CREATE TABLE RptSysField (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "Name" TEXT,
  "Value" TEXT,
  "Field" TEXT
);

-- Indexes on the keys the modules search by.
CREATE INDEX IX_RptFieldIni_TableName_ChineseField ON RptFieldIni ("TableName", "ChineseField");
CREATE INDEX IX_RptSysField_Name ON RptSysField ("Name");
