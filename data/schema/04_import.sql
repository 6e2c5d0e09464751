-- Pricing-project import, exchange tasks and modification counters.
-- Belongs to the template database Data/Moban/Contact.db; see data/README.md for the
-- conventions (SID key, flag defaults, text columns, indexes).

-- Copy of every grid row imported from a pricing project; read back when a pricing project is
-- written. Staged rows IsDel 2.
CREATE TABLE GCFX_FileData (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "IsDel" INTEGER DEFAULT 0,
  "GUIDB" TEXT,
  "GUIDE" TEXT,
  "GCFX_FileType" TEXT,
  "GCFX_RowGUID" TEXT,
  "GCFX_Content" TEXT,
  "GCFX_RowData" TEXT,
  "GCFX_Pt" TEXT,
  "GCFX_RowType" INTEGER,
  "GCFX_Level" INTEGER,
  "GCFX_OldBh" TEXT,
  "GCFX_DBName" TEXT,
  "GCFX_ZYName" TEXT,
  "GCFX_IsUserDefine" INTEGER,
  "GCFX_RowStructType" INTEGER
);

-- The stored pricing-project members of an owner: one row per grid file (GUIDA = member name
-- "1001" …, GUIDB = node GUID) and one "SysProType" row (whole Config member).
CREATE TABLE GCFX_ProjectFile (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "IsDel" INTEGER DEFAULT 0,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDE" TEXT,
  "GCFX_ProjectType" TEXT,
  "GCFX_GcFileVersion" INTEGER,
  "GCFX_ProjectVersion" TEXT,
  "GCFX_FixedRows" INTEGER,
  "GCFX_FixedCols" INTEGER,
  "GCFX_InfoType" INTEGER,
  "GCFX_HeadInfo" TEXT,
  "GCFX_Level" INTEGER,
  "GCFX_Text" BLOB
);

-- Modification counters of a contract bill per unit project and table. IsDel 2 rows staged by
-- pricing-project imports.
CREATE TABLE modCount (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "IsDel" INTEGER DEFAULT 0,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDE" TEXT,
  "ModType" INTEGER,
  "ModCount" INTEGER,
  "TableName" TEXT,
  "Remark" TEXT,
  "RemarkA" TEXT,
  "RemarkB" TEXT,
  "RemarkC" TEXT
);

-- Budget-program exchange tasks. Task key "name|kind|method|".
CREATE TABLE TaskList (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "IsDel" INTEGER DEFAULT 0,
  "TaskGUID" TEXT,
  "TaskCode" TEXT,
  "TaskName" TEXT,
  "CallType" TEXT,
  "LifeDate" TEXT,
  "ProGUID" TEXT,
  "ActDate" TEXT
);

-- Indexes on the keys the modules search by.
CREATE INDEX IX_GCFX_FileData_GUIDE_GUIDB ON GCFX_FileData ("GUIDE", "GUIDB");
CREATE INDEX IX_GCFX_ProjectFile_GUIDE_GUIDA ON GCFX_ProjectFile ("GUIDE", "GUIDA");
CREATE INDEX IX_modCount_GUIDE_GUIDB_TableName_ModType ON modCount ("GUIDE", "GUIDB", "TableName", "ModType");
CREATE INDEX IX_TaskList_TaskGUID ON TaskList ("TaskGUID");
