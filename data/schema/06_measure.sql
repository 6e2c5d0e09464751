-- Measurement tables (Meterage*).
-- Belongs to the template database Data/Moban/Contact.db; see data/README.md for the
-- conventions (SID key, flag defaults, text columns, indexes).

-- Bill items of a measurement project-tree node, three sheets by QDType (1 分部分项, 2 总价措施, 3 单价措施).
CREATE TABLE MeterageA (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDD" TEXT,
  "GUIDE" TEXT,
  "GUIDF" TEXT,
  "GUIDG" TEXT,
  "GUIDZ" TEXT,
  "IsDrf" INTEGER DEFAULT 0,
  "IsSql" INTEGER DEFAULT 0,
  "Ver" INTEGER,
  "Code" TEXT,
  "Name" TEXT,
  "Unit" TEXT,
  "YSGCL" REAL,
  "GCL" REAL,
  "JLID" INTEGER,
  "Remarks" TEXT,
  "ProType" TEXT,
  "OrderIndex" INTEGER,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "ProID" INTEGER,
  "ColorID" INTEGER,
  "UpdateA" TEXT,
  "UpdateB" TEXT,
  "SumGCL" REAL,
  "Parent" TEXT,
  "DataID" TEXT,
  "Level" INTEGER,
  "SonCount" INTEGER,
  "SonAll" INTEGER,
  "QDID" INTEGER,
  "ZHDJ" REAL,
  "ZHHJ" REAL,
  "QDType" INTEGER,
  "QDLB" TEXT,
  "HTGUID" TEXT,
  "GCGUID" TEXT,
  "TouchID" INTEGER,
  "OldTouchID" INTEGER,
  "IsSon" INTEGER DEFAULT 0,
  "IsLock" INTEGER DEFAULT 0,
  "IsCLTC" INTEGER DEFAULT 0,
  "IsRGFTC" INTEGER DEFAULT 0,
  "SBLock" INTEGER,
  "SDLock" INTEGER,
  "IsExpanded" INTEGER,
  "gdHeight" INTEGER,
  "gdBkColor" TEXT,
  "gdFont" TEXT,
  "IsHidden" INTEGER DEFAULT 0,
  "QBGCL" REAL,
  "QBHJ" REAL,
  "XMTZ" TEXT,
  "AFLJQ" INTEGER
);

-- Stages (阶段属性) of a measurement node.
CREATE TABLE MeterageAttr (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "HTGUID" TEXT,
  "Name" TEXT,
  "DateB" TEXT,
  "DateE" TEXT,
  "Period" INTEGER,
  "Remark" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDE" TEXT,
  "GCGUID" TEXT,
  "XMGUID" TEXT,
  "XMMXGUID" TEXT,
  "ISDRF" INTEGER DEFAULT 0,
  "ISDEL" INTEGER DEFAULT 0,
  "Parent" TEXT,
  "DataID" TEXT,
  "Level" INTEGER,
  "SonCount" INTEGER,
  "SonAll" INTEGER,
  "IsDef" INTEGER DEFAULT 0,
  "IsType" INTEGER DEFAULT 0,
  "IsEnd" INTEGER DEFAULT 0
);

-- Stage rows (Level 0, one per item and stage) and detail lines (Level 1).
CREATE TABLE MeterageB (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "AutoID" INTEGER,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDD" TEXT,
  "GUIDE" TEXT,
  "GUIDF" TEXT,
  "DateB" TEXT,
  "DateE" TEXT,
  "PID" INTEGER,
  "Parent" TEXT,
  "DataID" TEXT,
  "Level" INTEGER,
  "SonCount" INTEGER,
  "SonAll" INTEGER,
  "IsType" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "IsStop" INTEGER DEFAULT 0,
  "IsStatus" INTEGER DEFAULT 0,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "Code" TEXT,
  "Adderss" TEXT,
  "Name" TEXT,
  "Units" TEXT,
  "JSS" TEXT,
  "JieG" TEXT,
  "JieD" TEXT,
  "IsDef" INTEGER DEFAULT 0,
  "RemarkA" TEXT,
  "Remark" TEXT,
  "MID" INTEGER,
  "Period" INTEGER,
  "IsEnd" INTEGER DEFAULT 0,
  "OrderIndex" INTEGER,
  "HTGUID" TEXT,
  "GCGUID" TEXT,
  "XMGUID" TEXT,
  "SourceJieG" TEXT,
  "ModifyType" INTEGER,
  "ParentSID" INTEGER,
  "AttribGUID" TEXT
);

-- Project tree (项目/单项/单位) of a measurement node.
CREATE TABLE MeterageChildTree (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDD" TEXT,
  "GUIDE" TEXT,
  "Name" TEXT,
  "Leve" INTEGER,
  "Level" INTEGER,
  "Parent" TEXT,
  "DataID" TEXT,
  "SonCount" INTEGER,
  "HTGUID" TEXT,
  "IsDel" INTEGER DEFAULT 0,
  "IsDrf" INTEGER DEFAULT 0,
  "AutoID" INTEGER,
  "GUIDF" TEXT,
  "IsSql" INTEGER DEFAULT 0,
  "MID" INTEGER,
  "Ver" INTEGER,
  "NID" INTEGER,
  "PID" INTEGER,
  "SonAll" INTEGER,
  "ProType" TEXT,
  "GUIDG" TEXT,
  "GUIDZ" TEXT,
  "OrderIndex" INTEGER,
  "OrderA" INTEGER,
  "OrderList" INTEGER,
  "IsType" INTEGER,
  "ColorID" INTEGER,
  "UpdateA" TEXT,
  "UpdateB" TEXT,
  "TouchID" INTEGER,
  "OldTouchID" INTEGER,
  "IsSon" INTEGER DEFAULT 0,
  "IsLock" INTEGER DEFAULT 0,
  "IsCLTC" INTEGER DEFAULT 0,
  "IsRGFTC" INTEGER DEFAULT 0,
  "SBLock" INTEGER,
  "SDLock" INTEGER,
  "IsExpanded" INTEGER,
  "gdHeight" INTEGER,
  "gdBkColor" TEXT,
  "gdFont" TEXT,
  "IsHidden" INTEGER DEFAULT 0
);

-- Component summary rows read from a quantity-takeoff file "*.JGK".
CREATE TABLE MeterageMXGCL (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDC" TEXT,
  "GUIDD" TEXT,
  "Code" TEXT,
  "GJName" TEXT,
  "GJCode" TEXT,
  "GJUnit" TEXT,
  "GJGCL" TEXT,
  "GJHSXX" TEXT,
  "Expression" TEXT,
  "PositionInfo" TEXT,
  "SpecialtyType" TEXT,
  "IsType" INTEGER,
  "HTGUID" TEXT,
  "GCGUID" TEXT,
  "XMGUID" TEXT,
  "IsSel" INTEGER DEFAULT 0,
  "GJRemarks" TEXT,
  "GJLC" TEXT,
  "IsDel" INTEGER DEFAULT 0,
  "RebarLevel" TEXT,
  "RebarNum" TEXT,
  "RebarType" TEXT,
  "Length" REAL,
  "Weight" REAL,
  "Joint" TEXT,
  "JointNum" TEXT,
  "TJTJ" TEXT
);

-- Component detail rows of a "*.JGK" file; tree by AutoID/PID (written 1/2).
CREATE TABLE MeterageMXGCLB (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GJCode" TEXT,
  "GUIDB" TEXT,
  "GJName" TEXT,
  "WZXX" TEXT,
  "GCL" TEXT,
  "JSS" TEXT,
  "WorkName" TEXT,
  "HTGUID" TEXT,
  "LC" TEXT,
  "GUIDA" TEXT,
  "GUIDC" TEXT,
  "AutoID" INTEGER,
  "PID" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "RebarName" TEXT,
  "ZJ" TEXT,
  "Length" REAL,
  "RebarNum" TEXT,
  "Equal" TEXT,
  "SumLength" REAL,
  "SumWeight" REAL
);

-- Rows of a hand-made quantity workbook; rewritten/released by cascades.
CREATE TABLE MeterageMXGCLE (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "Code" TEXT,
  "Name" TEXT,
  "LC" TEXT,
  "Unit" TEXT,
  "GCL" TEXT,
  "JSS" TEXT,
  "Address" TEXT,
  "Remarks" TEXT,
  "IsSel" INTEGER DEFAULT 0,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDC" TEXT,
  "GUIDD" TEXT,
  "HTGUID" TEXT,
  "GCGUID" TEXT,
  "XMGUID" TEXT,
  "ISDEL" INTEGER DEFAULT 0
);

-- Measurement navigation tree, one small tree per contract.
CREATE TABLE MeterageTree (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT,
  "GUIDB" TEXT,
  "GUIDE" TEXT,
  "Name" TEXT,
  "ProType" INTEGER,
  "IsDel" INTEGER DEFAULT 0,
  "IsShow" INTEGER DEFAULT 0,
  "DefAttrib" TEXT,
  "ShowAttrib" TEXT,
  "Leve" INTEGER,
  "AutoID" INTEGER,
  "PID" INTEGER,
  "Parent" TEXT,
  "DataID" TEXT,
  "Level" INTEGER,
  "SonCount" INTEGER,
  "SonAll" INTEGER
);

-- Indexes on the keys the modules search by.
CREATE INDEX IX_MeterageA_HTGUID_QDType ON MeterageA ("HTGUID", "QDType");
CREATE INDEX IX_MeterageA_GCGUID ON MeterageA ("GCGUID");
CREATE INDEX IX_MeterageA_GUIDA ON MeterageA ("GUIDA");
CREATE INDEX IX_MeterageAttr_HTGUID ON MeterageAttr ("HTGUID");
CREATE INDEX IX_MeterageAttr_GUIDA ON MeterageAttr ("GUIDA");
CREATE INDEX IX_MeterageB_XMGUID ON MeterageB ("XMGUID");
CREATE INDEX IX_MeterageB_ParentSID ON MeterageB ("ParentSID");
CREATE INDEX IX_MeterageB_AttribGUID ON MeterageB ("AttribGUID");
CREATE INDEX IX_MeterageB_HTGUID ON MeterageB ("HTGUID");
CREATE INDEX IX_MeterageB_GCGUID ON MeterageB ("GCGUID");
CREATE INDEX IX_MeterageChildTree_HTGUID ON MeterageChildTree ("HTGUID");
CREATE INDEX IX_MeterageChildTree_GUIDC ON MeterageChildTree ("GUIDC");
CREATE INDEX IX_MeterageChildTree_GUIDD ON MeterageChildTree ("GUIDD");
CREATE INDEX IX_MeterageChildTree_GUIDA ON MeterageChildTree ("GUIDA");
CREATE INDEX IX_MeterageMXGCL_GUIDC ON MeterageMXGCL ("GUIDC");
CREATE INDEX IX_MeterageMXGCL_GUIDA ON MeterageMXGCL ("GUIDA");
CREATE INDEX IX_MeterageMXGCL_GUIDD ON MeterageMXGCL ("GUIDD");
CREATE INDEX IX_MeterageMXGCLB_GUIDC ON MeterageMXGCLB ("GUIDC");
CREATE INDEX IX_MeterageMXGCLE_GUIDC ON MeterageMXGCLE ("GUIDC");
CREATE INDEX IX_MeterageMXGCLE_GUIDA ON MeterageMXGCLE ("GUIDA");
CREATE INDEX IX_MeterageTree_GUIDA ON MeterageTree ("GUIDA");
CREATE INDEX IX_MeterageTree_GUIDE ON MeterageTree ("GUIDE");
