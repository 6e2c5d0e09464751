-- Contract ledger: ledger tree, contract cards, fee rows, annexes, visa and correspondence records.
-- Belongs to the template database Data/Moban/Contact.db; see data/README.md for the
-- conventions (SID key, flag defaults, text columns, indexes).

-- Annex rows (folders and files) of contracts, custom ledgers, visas, correspondence, measurement
-- and document management. Tree by GUIDA/GUIDB; never removed (IsDel −1).
CREATE TABLE ContractFjList (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "GUIDA" VARCHAR(100),
  "GUIDB" VARCHAR(100),
  "GUIDC" VARCHAR(100),
  "GUIDD" VARCHAR(100),
  "GUIDE" VARCHAR(100),
  "GUIDF" VARCHAR(100),
  "Ver" INTEGER,
  "FYID" INTEGER,
  "FYType" INTEGER,
  "FjName" VARCHAR(200),
  "FjJsonName" VARCHAR(200),
  "FjNewName" VARCHAR(200),
  "FjSuffix" VARCHAR(100),
  "FjDate" VARCHAR(100),
  "FJSize" VARCHAR(100),
  "Address" VARCHAR(500),
  "Source" INTEGER,
  "AOperType" INTEGER,
  "AOperID" INTEGER,
  "ABillType" INTEGER,
  "AIEditID" INTEGER,
  "Method" INTEGER,
  "FJType" INTEGER,
  "FJState" VARCHAR(100),
  "FJRemarks" VARCHAR(500),
  "IsDefault" INTEGER DEFAULT 0,
  "IsDrf" INTEGER DEFAULT 0,
  "ImgIndex" INTEGER,
  "DelFileName" TEXT,
  "UpdateA" TEXT
);

-- Ledger types: the six system types and the user's own fee (2) and non-fee (3) types.
CREATE TABLE ContractFYTaiCustom (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "Name" TEXT,
  "TaiType" INTEGER,
  "IsDel" INTEGER DEFAULT 0
);

-- Correspondence records (往来函件) of a custom ledger of Type 2; companion of ContractHT rows of kind
-- 3 (same GUIDA).
CREATE TABLE ContractHJA (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "Ver" INTEGER,
  "IsDrf" INTEGER DEFAULT 0,
  "IsSql" INTEGER DEFAULT 0,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "OrderIndex" INTEGER,
  "GUIDA" VARCHAR(100),
  "GUIDB" VARCHAR(100),
  "GUIDC" VARCHAR(100),
  "GUIDD" VARCHAR(100),
  "GUIDE" VARCHAR(100),
  "GUIDF" VARCHAR(100),
  "Code" VARCHAR(100),
  "Name" VARCHAR(200),
  "ZJLB" VARCHAR(200),
  "BZDate" VARCHAR(100),
  "BZR" VARCHAR(50),
  "GLHT" VARCHAR(100),
  "GLHTID" TEXT,
  "ZLLB" VARCHAR(100),
  "SDDate" VARCHAR(50),
  "YSDJBH" VARCHAR(100),
  "FWUnit" VARCHAR(50),
  "ZYNR" VARCHAR(500),
  "Remarks" VARCHAR(500),
  "IsApply" INTEGER DEFAULT 0,
  "UpdateA" VARCHAR(100)
);

-- Ledger tree: one row per ledger entry of any kind: TaiType 1 contract, 2 fee-category ledger
-- (visa, change, claim, user fee kinds), 3 non-fee ledger (correspondence, user kinds), 4 section.
CREATE TABLE ContractHT (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "GUIDA" VARCHAR(100),
  "GUIDB" VARCHAR(100),
  "GUIDC" VARCHAR(100),
  "GUIDD" VARCHAR(100),
  "Parent" TEXT,
  "DataID" TEXT,
  "Level" INTEGER,
  "SonCount" INTEGER,
  "SonAll" INTEGER,
  "IsSon" INTEGER DEFAULT 0,
  "Code" VARCHAR(100),
  "Name" VARCHAR(200),
  "Remark" VARCHAR(200),
  "TaiType" INTEGER,
  "ProLabel" VARCHAR(200),
  "TaiTypeLabel" VARCHAR(200),
  "FYTaiTypeGUID" VARCHAR(100),
  "FYTaiNexus" INTEGER,
  "TaiMoney" REAL,
  "HTMoney" REAL,
  "HTNMoney" REAL,
  "HTWMoney" REAL,
  "IsHTQD" VARCHAR(200),
  "IsApply" INTEGER DEFAULT 0,
  "IsApplyJP" INTEGER DEFAULT 0,
  "SPState" INTEGER DEFAULT 0,
  "SPStateLabel" VARCHAR(200),
  "BSState" INTEGER,
  "BSStateLabel" VARCHAR(200),
  "IsDef" INTEGER DEFAULT 0,
  "UpdateA" VARCHAR(100),
  "gdBkColor" VARCHAR(100),
  "gdHeight" INTEGER,
  "gdFont" VARCHAR(100),
  "IsExpanded" INTEGER,
  "IsHidden" INTEGER DEFAULT 0,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "OrderIndex" INTEGER,
  "IsDrf" INTEGER DEFAULT 0,
  "IsDel" INTEGER DEFAULT 0,
  "Ver" INTEGER,
  "IsSql" INTEGER DEFAULT 0
);

-- Contract card, one row per contract (TaiType 1), same GUIDA as its ContractHT row. SID names the
-- contract's progress partition table.
CREATE TABLE ContractHTA (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "GUIDA" VARCHAR(100),
  "GUIDB" VARCHAR(100),
  "GUIDC" VARCHAR(100),
  "GUIDD" VARCHAR(100),
  "GUIDE" VARCHAR(100),
  "GUIDF" VARCHAR(100),
  "Code" VARCHAR(100),
  "Name" VARCHAR(200),
  "Money" REAL,
  "JJFS" VARCHAR(200),
  "ZYLB" VARCHAR(100),
  "ZJLB" VARCHAR(100),
  "ZhaiYao" VARCHAR(500),
  "LeiB" VARCHAR(100),
  "CBDW" VARCHAR(100),
  "FBDW" VARCHAR(100),
  "LinkMan" VARCHAR(100),
  "MakeMan" VARCHAR(100),
  "MakeDate" TEXT,
  "OldBillSN" VARCHAR(100),
  "KGDate" TEXT,
  "JGDate" TEXT,
  "GongQi" TEXT,
  "JZMJ" VARCHAR(50),
  "ZDY1" VARCHAR(100),
  "Memo" VARCHAR(500),
  "JLDW" TEXT,
  "JLRY" TEXT,
  "GKDW" TEXT,
  "GKRY" TEXT,
  "IsHTQD" VARCHAR(200),
  "FjName" VARCHAR(200),
  "FjJsonName" VARCHAR(200),
  "HTWZJ" REAL,
  "JCHJ" REAL,
  "ShiFuMoney" REAL,
  "YingFuMoney" REAL,
  "JSMoney" REAL,
  "IsApply" INTEGER DEFAULT 0,
  "State" VARCHAR(50),
  "AOperType" INTEGER,
  "AOperID" INTEGER,
  "ABillType" INTEGER,
  "AIEditID" INTEGER,
  "IsSql" INTEGER DEFAULT 0,
  "Ver" INTEGER,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "OrderIndex" INTEGER,
  "IsDrf" INTEGER DEFAULT 0,
  "IsDel" INTEGER DEFAULT 0,
  "UpdateA" VARCHAR(100)
);

-- Fee composition rows of a contract; GUIDB = contract. Bills of a fee row are keyed by CJZ*.GUIDC
-- = ContractHTB.GUIDA.
CREATE TABLE ContractHTB (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "GUIDA" VARCHAR(100),
  "GUIDB" VARCHAR(100),
  "GUIDC" VARCHAR(100),
  "GUIDD" VARCHAR(100),
  "GUIDE" VARCHAR(100),
  "GUIDF" VARCHAR(100),
  "Code" VARCHAR(100),
  "Name" VARCHAR(200),
  "Money" REAL,
  "FileFormat" VARCHAR(100),
  "Remark" VARCHAR(500),
  "IsHTQDFY" INTEGER DEFAULT 0,
  "IsStop" INTEGER DEFAULT 0,
  "IsState" INTEGER DEFAULT 0,
  "FJID" INTEGER,
  "MID" INTEGER,
  "AOperType" INTEGER,
  "AIEditID" INTEGER,
  "ABillType" INTEGER,
  "AOperID" INTEGER,
  "IsSql" INTEGER DEFAULT 0,
  "IsDrf" INTEGER DEFAULT 0,
  "IsDel" INTEGER DEFAULT 0,
  "OrderA" INTEGER,
  "UpdateA" VARCHAR(100)
);

-- Visa records of a custom/standard visa ledger; companion of ContractHT rows of kind 2 (same
-- GUIDA). Read by progress payment (ProgreHTW.GUIDC), settlement (FinishWork_QTHZ.GUIDC).
CREATE TABLE ContractQZA (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "GUIDA" VARCHAR(100),
  "GUIDB" VARCHAR(100),
  "GUIDC" VARCHAR(100),
  "GUIDD" VARCHAR(100),
  "GUIDE" VARCHAR(100),
  "GUIDF" VARCHAR(100),
  "Ver" INTEGER,
  "IsDrf" INTEGER DEFAULT 0,
  "IsSql" INTEGER DEFAULT 0,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "OrderIndex" INTEGER,
  "Code" VARCHAR(100),
  "Name" VARCHAR(200),
  "GCName" TEXT,
  "ZJLB" VARCHAR(100),
  "ZY" VARCHAR(500),
  "JYNR" VARCHAR(500),
  "Money" REAL,
  "ZYMoney" REAL,
  "GLHT" VARCHAR(100),
  "GLHTID" TEXT,
  "ZYLB" VARCHAR(100),
  "RWMS" VARCHAR(100),
  "RWZT" VARCHAR(100),
  "CYYY" VARCHAR(500),
  "BSJZ" VARCHAR(100),
  "QRZT" VARCHAR(100),
  "YXZT" VARCHAR(100),
  "BZR" VARCHAR(100),
  "SGBW" VARCHAR(100),
  "BZDate" VARCHAR(100),
  "YSDJBH" VARCHAR(100),
  "TH" VARCHAR(100),
  "Remarks" VARCHAR(500),
  "ZDYLB" VARCHAR(100),
  "AOperType" INTEGER,
  "AOperID" INTEGER,
  "ABillType" INTEGER,
  "AIEditID" INTEGER,
  "IsApply" INTEGER DEFAULT 0,
  "IsSel" INTEGER DEFAULT 0,
  "IsStatus" INTEGER DEFAULT 0,
  "UpdateA" VARCHAR(100)
);

-- Fee rows of a visa; GUIDB = visa. Key column of the visa pricing tables (QZZJ_*).
CREATE TABLE ContractQZB (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "OrderA" INTEGER,
  "Ver" INTEGER,
  "IsDrf" INTEGER DEFAULT 0,
  "GUIDA" VARCHAR(100),
  "GUIDB" VARCHAR(100),
  "GUIDC" VARCHAR(100),
  "GUIDD" VARCHAR(100),
  "GUIDE" VARCHAR(100),
  "GUIDF" VARCHAR(100),
  "Code" VARCHAR(50),
  "FYName" VARCHAR(200),
  "SSMoney" REAL,
  "SSZJFS" VARCHAR(100),
  "SSZJMethod" INTEGER,
  "SDMoney" REAL,
  "SDZJFS" VARCHAR(100),
  "SDZJMethod" INTEGER,
  "CEMoney" REAL,
  "FYZJFS" VARCHAR(100),
  "Remark" VARCHAR(500),
  "IsStop" INTEGER DEFAULT 0,
  "IsState" INTEGER DEFAULT 0,
  "FjID" INTEGER,
  "AOperType" INTEGER,
  "AOperID" INTEGER,
  "ABillType" INTEGER,
  "AIEditID" INTEGER,
  "IsImportSS" INTEGER DEFAULT 0,
  "IsImportSD" INTEGER DEFAULT 0,
  "UpdateA" VARCHAR(100)
);

-- Custom ledgers of the navigation bar: Type 1 visa-kind fee ledger, 2 correspondence.
CREATE TABLE ContractTZGNBtn (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "Ver" INTEGER,
  "Name" TEXT,
  "Type" INTEGER,
  "Position" INTEGER,
  "ImgIndex" INTEGER,
  "IsApply" INTEGER DEFAULT 0,
  "IsDel" INTEGER DEFAULT 0,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "OrderIndex" INTEGER
);

-- Indexes on the keys the modules search by.
CREATE INDEX IX_ContractFjList_GUIDA ON ContractFjList ("GUIDA");
CREATE INDEX IX_ContractFjList_GUIDB ON ContractFjList ("GUIDB");
CREATE INDEX IX_ContractFjList_GUIDD_Source ON ContractFjList ("GUIDD", "Source");
CREATE INDEX IX_ContractFjList_GUIDC ON ContractFjList ("GUIDC");
CREATE INDEX IX_ContractFjList_Source_FjNewName ON ContractFjList ("Source", "FjNewName");
CREATE INDEX IX_ContractFYTaiCustom_GUIDA ON ContractFYTaiCustom ("GUIDA");
CREATE INDEX IX_ContractHJA_GUIDA ON ContractHJA ("GUIDA");
CREATE INDEX IX_ContractHJA_GUIDB ON ContractHJA ("GUIDB");
CREATE INDEX IX_ContractHJA_Code ON ContractHJA ("Code");
CREATE INDEX IX_ContractHT_GUIDA ON ContractHT ("GUIDA");
CREATE INDEX IX_ContractHT_Parent ON ContractHT ("Parent");
CREATE INDEX IX_ContractHT_DataID ON ContractHT ("DataID");
CREATE INDEX IX_ContractHTA_GUIDA ON ContractHTA ("GUIDA");
CREATE INDEX IX_ContractHTA_Code ON ContractHTA ("Code");
CREATE INDEX IX_ContractHTB_GUIDA ON ContractHTB ("GUIDA");
CREATE INDEX IX_ContractHTB_GUIDB ON ContractHTB ("GUIDB");
CREATE INDEX IX_ContractQZA_GUIDA ON ContractQZA ("GUIDA");
CREATE INDEX IX_ContractQZA_GUIDB ON ContractQZA ("GUIDB");
CREATE INDEX IX_ContractQZA_GLHTID ON ContractQZA ("GLHTID");
CREATE INDEX IX_ContractQZA_Code ON ContractQZA ("Code");
CREATE INDEX IX_ContractQZB_GUIDA ON ContractQZB ("GUIDA");
CREATE INDEX IX_ContractQZB_GUIDB ON ContractQZB ("GUIDB");
CREATE INDEX IX_ContractTZGNBtn_GUIDA ON ContractTZGNBtn ("GUIDA");
