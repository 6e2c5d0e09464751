-- Settings and system tables.
-- Belongs to the template database Data/Moban/Contact.db; see data/README.md for the
-- conventions (SID key, flag defaults, text columns, indexes).

-- Data-version row of the project (AutoID 1); its texts are scrambled. The program adds it at the
-- first opening.
CREATE TABLE DataVer (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "TableName" TEXT,
  "GUIDE" TEXT,
  "GUIDF" TEXT,
  "UpdateA" TEXT
);

-- Per-window settings of TConfig: focused row / active page per (window class, control, key).
CREATE TABLE FormConfig (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "Form" TEXT,
  "Control" TEXT,
  "Key" TEXT,
  "Value" TEXT,
  "IsDel" INTEGER DEFAULT 0
);

-- Project-wide key/value settings (group "Meterage", key "SelQDInputMode": the measurement input
-- mode). The program adds its rows when missing.
CREATE TABLE KeyValue (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "ID" INTEGER,
  "GROUPNAME" TEXT,
  "KeyName" TEXT,
  "Value" INTEGER,
  "Memo" TEXT
);

-- Project information items; built-in items have a decimal GUIDA other than 0; the item "工程名称"
-- carries the project GUID in GUIDB.
CREATE TABLE ProInfo (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "Code" VARCHAR(100),
  "Name" VARCHAR(200),
  "DataName" VARCHAR(200),
  "PrintName" VARCHAR(200),
  "BillGUIDA" VARCHAR(100),
  "GUIDG" VARCHAR(300),
  "UpdateA" VARCHAR(100),
  "Ver" INTEGER,
  "IsSql" INTEGER DEFAULT 0,
  "OrderIndex" INTEGER,
  "OrderList" INTEGER,
  "OrderA" INTEGER,
  "IsDrf" INTEGER DEFAULT 0
);

-- Repair stages done on this project database; the program adds one row per stage at the first
-- opening.
CREATE TABLE RepairWay (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "RepairType" INTEGER,
  "Repair" INTEGER DEFAULT 0,
  "DBVer" TEXT,
  "DBUpdate" TEXT,
  "ExeVer" TEXT,
  "ExeUpdate" TEXT,
  "UpdateA" TEXT
);

-- Base settings of the project: preparer, default profession, task mode.
CREATE TABLE SetBase (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "Name" VARCHAR(100),
  "ConID" INTEGER,
  "Value" VARCHAR(200),
  "MakeName" VARCHAR(100),
  "DefZhuanYe" VARCHAR(100),
  "ModeRW" VARCHAR(100)
);

-- Numbering patterns, one row per record kind: Type 1 contracts, 4 visa/change records, 8
-- correspondence.
CREATE TABLE SetFormat (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "Type" INTEGER,
  "ExamplesCode" VARCHAR(100),
  "Code" VARCHAR(100),
  "LiuCode" VARCHAR(100),
  "NoB" TEXT,
  "NoE" TEXT,
  "View" VARCHAR(200),
  "FormatValue" VARCHAR(500),
  "NowNo" INTEGER DEFAULT 0,
  "LiuPostion" INTEGER,
  "YearPostion" INTEGER,
  "MonthPostion" INTEGER,
  "DayPostion" INTEGER,
  "IsDrf" INTEGER DEFAULT 0,
  "IsSql" INTEGER DEFAULT 0,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "IsDel" INTEGER DEFAULT 0,
  "OrderIndex" INTEGER,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "UpdateA" TEXT,
  "UpdateB" TEXT
);

-- User grid layouts, one row per column of a layout. No soft delete; a layout = rows with
-- (fmName,fmGUID,gdName).
CREATE TABLE SetgdField (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" VARCHAR(100),
  "fmName" TEXT,
  "fmGUID" TEXT,
  "gdName" VARCHAR(100),
  "gdType" INTEGER,
  "Name" VARCHAR(100),
  "DBFieldName" VARCHAR(100),
  "Origin" TEXT,
  "SysCaption" VARCHAR(100),
  "UseCaption" VARCHAR(100),
  "IsShow" INTEGER DEFAULT 0,
  "IsMoving" INTEGER DEFAULT 0,
  "IsSorting" INTEGER DEFAULT 0,
  "FieldWidth" REAL,
  "FieldHeight" REAL,
  "FieldColIndex" INTEGER,
  "FieldBandIndex" INTEGER,
  "BandCaption" VARCHAR(100),
  "BandIndex" INTEGER,
  "BandColIndex" INTEGER,
  "BandHeight" INTEGER,
  "BandFixedKind" INTEGER,
  "IsShowMoudle" INTEGER DEFAULT 0,
  "OrderA" INTEGER
);

-- Backup/template copy of grid layouts: the columns of SetgdField without fmGUID; rows selected by
-- fmName,gdName.
CREATE TABLE SetgdFieldMoudle (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" VARCHAR(100),
  "fmName" TEXT,
  "gdName" VARCHAR(100),
  "gdType" INTEGER,
  "Name" VARCHAR(100),
  "DBFieldName" VARCHAR(100),
  "Origin" TEXT,
  "SysCaption" VARCHAR(100),
  "UseCaption" VARCHAR(100),
  "IsShow" INTEGER DEFAULT 0,
  "IsMoving" INTEGER DEFAULT 0,
  "IsSorting" INTEGER DEFAULT 0,
  "FieldWidth" REAL,
  "FieldHeight" REAL,
  "FieldColIndex" INTEGER,
  "FieldBandIndex" INTEGER,
  "BandCaption" VARCHAR(100),
  "BandIndex" INTEGER,
  "BandColIndex" INTEGER,
  "BandHeight" INTEGER,
  "BandFixedKind" INTEGER,
  "IsShowMoudle" INTEGER DEFAULT 0,
  "OrderA" INTEGER
);

-- Formula library: Type 1 price-difference formulas, 2 owner-supplied material penalty formulas.
CREATE TABLE SetGS (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "Name" VARCHAR(100),
  "Memo" VARCHAR(500),
  "Type" INTEGER
);

-- Unified fee template of the price adjustments; copied into ProgreTCQFB/FinishWork_TCQFB (GUIDC =
-- SetMoney.GUIDA); MoneyType "合计" marks the total row.
CREATE TABLE SetMoney (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "GUIDA" TEXT,
  "No" VARCHAR(50),
  "Code" VARCHAR(100),
  "Name" VARCHAR(100),
  "JiShu" VARCHAR(100),
  "Tax" REAL,
  "MoneyType" VARCHAR(50),
  "IsDrf" INTEGER DEFAULT 0,
  "IsSql" INTEGER DEFAULT 0,
  "GUIDB" TEXT,
  "IsDel" INTEGER DEFAULT 0,
  "OrderIndex" INTEGER,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "UpdateA" TEXT,
  "UpdateB" TEXT
);

-- Trade statistics items, one row per item of a trade.
CREATE TABLE SetQDBindListA (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDD" TEXT,
  "GUIDE" TEXT,
  "GUIDF" TEXT,
  "MasterGroupID" TEXT,
  "Code" TEXT,
  "Code9" TEXT,
  "Name" TEXT,
  "Unit" TEXT,
  "OldGUIDA" TEXT,
  "HBTag" INTEGER DEFAULT 0,
  "HBHide" INTEGER DEFAULT 0,
  "BindCount" INTEGER,
  "BindSumCount" INTEGER
);

-- Bindings of bill items to statistics items.
CREATE TABLE SetQDBindListB (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDD" TEXT,
  "GUIDE" TEXT,
  "MasterGroupID" TEXT,
  "GroupID" TEXT,
  "GroupLabel" TEXT,
  "OldMasterGroupID" TEXT,
  "OldGroupID" TEXT,
  "HBTag" INTEGER DEFAULT 0,
  "IsDrf" INTEGER DEFAULT 0
);

-- One row: decimals of quantities, unit prices, amounts and ratios (3, 2, 2, 2 when missing or 0).
CREATE TABLE SetRadix (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GCLRadix" INTEGER DEFAULT 3,
  "PriceRadix" INTEGER DEFAULT 2,
  "TotalRadix" INTEGER DEFAULT 2,
  "RatioRadix" INTEGER DEFAULT 2,
  "IsDrf" INTEGER DEFAULT 0,
  "IsSql" INTEGER DEFAULT 0,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "IsDel" INTEGER DEFAULT 0,
  "OrderIndex" INTEGER,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "UpdateA" TEXT,
  "UpdateB" TEXT
);

-- Free-form on/off switches of module windows, keyed by (GUIDA, FormName, Mod).
CREATE TABLE SetSysConfig (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "FormName" TEXT,
  "Mod" TEXT,
  "SetValue" TEXT
);

-- Statistics trades per contract.
CREATE TABLE SetTJZY (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDE" TEXT,
  "Name" TEXT,
  "Remark" TEXT,
  "Code" TEXT,
  "IsDel" INTEGER DEFAULT 0,
  "IsDrf" INTEGER DEFAULT 0,
  "GroupKey" TEXT
);

-- Assignment of unit works (level-3 CJZTree nodes) to trades.
CREATE TABLE SetTJZYList (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDE" TEXT,
  "IsDel" INTEGER DEFAULT 0,
  "IsDrf" INTEGER DEFAULT 0
);

-- Dictionaries: Type 1 professions, 2 contract kinds, 3 change kinds, 4 deviation kinds, 5 date
-- formats (GUIDA 18/19/20/22; exactly one row checked).
CREATE TABLE SetZiD (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "Type" INTEGER,
  "Code" VARCHAR(50),
  "Name" VARCHAR(100),
  "IsCheck" INTEGER DEFAULT 0,
  "ShowView" VARCHAR(50),
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "IsDrf" INTEGER DEFAULT 0,
  "IsSql" INTEGER DEFAULT 0,
  "IsDel" INTEGER DEFAULT 0,
  "OrderIndex" INTEGER,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "UpdateA" TEXT,
  "UpdateB" TEXT
);

-- Versions of the upgrade scripts applied (OrderA = script number).
CREATE TABLE UpgradeList (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "DBVer" TEXT,
  "DBUpDate" TEXT,
  "OrderA" INTEGER
);

-- Project password and contract digest, one row per kind.
CREATE TABLE WPCSysTb (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "WpcFieldA" INTEGER,
  "WpcFieldB" TEXT
);

-- Indexes on the keys the modules search by.
CREATE INDEX IX_DataVer_AutoID ON DataVer ("AutoID");
CREATE INDEX IX_FormConfig_Form_Control_Key ON FormConfig ("Form", "Control", "Key");
CREATE INDEX IX_KeyValue_GROUPNAME_KeyName ON KeyValue ("GROUPNAME", "KeyName");
CREATE INDEX IX_RepairWay_RepairType ON RepairWay ("RepairType");
CREATE INDEX IX_SetFormat_Type ON SetFormat ("Type");
CREATE INDEX IX_SetgdField_fmName_fmGUID_gdName ON SetgdField ("fmName", "fmGUID", "gdName");
CREATE INDEX IX_SetgdFieldMoudle_fmName_gdName ON SetgdFieldMoudle ("fmName", "gdName");
CREATE INDEX IX_SetMoney_GUIDA ON SetMoney ("GUIDA");
-- Rows of SetQDBindListA are written again with REPLACE by this key.
CREATE UNIQUE INDEX UX_SetQDBindListA_GUIDC ON SetQDBindListA ("GUIDC");
CREATE INDEX IX_SetQDBindListA_GUIDE_MasterGroupID ON SetQDBindListA ("GUIDE", "MasterGroupID");
-- Rows of SetQDBindListB are written again with REPLACE by this key.
CREATE UNIQUE INDEX UX_SetQDBindListB_GUIDA ON SetQDBindListB ("GUIDA");
CREATE INDEX IX_SetQDBindListB_GUIDE_MasterGroupID ON SetQDBindListB ("GUIDE", "MasterGroupID");
CREATE INDEX IX_SetQDBindListB_GroupID ON SetQDBindListB ("GroupID");
CREATE INDEX IX_SetSysConfig_GUIDA_FormName_Mod ON SetSysConfig ("GUIDA", "FormName", "Mod");
CREATE INDEX IX_SetTJZY_GUIDE ON SetTJZY ("GUIDE");
CREATE INDEX IX_SetTJZYList_GUIDE ON SetTJZYList ("GUIDE");
CREATE INDEX IX_SetTJZYList_GUIDB ON SetTJZYList ("GUIDB");
CREATE INDEX IX_SetZiD_Type_GUIDA ON SetZiD ("Type", "GUIDA");
CREATE INDEX IX_UpgradeList_OrderA ON UpgradeList ("OrderA");
CREATE INDEX IX_WPCSysTb_WpcFieldA ON WPCSysTb ("WpcFieldA");
