-- Fee-formula variables.
-- Belongs to the template database Data/Moban/Contact.db; see data/README.md for the
-- conventions (SID key, flag defaults, text columns, indexes).

-- Fee-formula variables and fee-code lists (GroupB 7.7.1 / 7.7.2 / 7.6.1).
CREATE TABLE GSCOMLIST (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "IsType" INTEGER,
  "Parent" TEXT,
  "DataID" TEXT,
  "SonCount" INTEGER,
  "Level" INTEGER,
  "Code" TEXT,
  "Name" TEXT,
  "Label" TEXT,
  "GSMemo" TEXT,
  "GroupA" TEXT,
  "GroupB" TEXT,
  "GroupCode" TEXT,
  "IsDel" INTEGER DEFAULT 0
);

-- Variable values per (navigation node, bill node, code).
CREATE TABLE GSCOMLISTValue (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDE" TEXT,
  "Code" TEXT,
  "Name" TEXT,
  "SBMoney" REAL,
  "SDMoney" REAL,
  "LJMoney" REAL,
  "SYMoney" REAL,
  "UpLJMoney" REAL,
  "IsDel" INTEGER DEFAULT 0
);

-- Indexes on the keys the modules search by.
CREATE INDEX IX_GSCOMLIST_GroupB_IsType ON GSCOMLIST ("GroupB", "IsType");
CREATE INDEX IX_GSCOMLIST_Name ON GSCOMLIST ("Name");
CREATE INDEX IX_GSCOMLISTValue_GUIDB_GUIDC_Code ON GSCOMLISTValue ("GUIDB", "GUIDC", "Code");
CREATE INDEX IX_GSCOMLISTValue_GUIDE ON GSCOMLISTValue ("GUIDE");
