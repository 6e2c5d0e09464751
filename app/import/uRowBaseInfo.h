#pragma once
// The common part of every row a grid loader takes from a pricing project: tree keys, owner keys,
// the staging mark and the row's copy in GCFX_FileData.
#include <QString>

#include "app/import/uGCFXProject.h"
#include "app/import/uStagedRows.h"

// "File" and the member of the grid kind ("File1016" for kind 14).
QString GridFileName(int gridKind);

struct TRowBaseInfo {
  qint32 CurIndex = -1;
  qint32 ParentIndex = -1;
  qint32 ParentRow = -1;
  qint32 AuditId = -1;
  qint32 RowNo = -1;
  qint32 RowStructType = 0;
  qint32 Level = 0;
  qint32 Expand = 0;
  qint32 CellHeight = 0;
  bool IsUserDefine = false;
  QString OldBh;
  QString DbName;
  QString ZyName;
  quint8 RowType = 0;
  qint32 CellCount = 0;
  QString NodePath;
  int IsDel = 2;
  QString GUIDA;  // the row's key
  QString GUIDB;
  QString BillKey;      // GUIDC of the bill rows
  QString ContractKey;  // GUIDD of the bill rows
  QString FileKey;      // GUIDE of GCFX_FileData: the import's owner key
  QString NodeGUID;     // GUIDE of the bill rows, GUIDB of GCFX_FileData
  QString GUIDF;
  QString Parent;
  QString DataID;
  int SonCount = 0;
  int SonAll = 0;
  int AutoID = -1;
  int TouchID = 0;
  int ProID = -7;  // 1 bill item, 2 quota, 3 resource, 0 division, -2 subtotal; -7 unset
  QString FileType;  // used when the row has no node
  // The grid the row was read from: rows are written after every grid of their node was read.
  int GridKind = -1;
  QString RowGUID;
  QString Content;
  QString RowData;  // the cells as JSON
  QString Pt;
  // Counts the top-level rows of one grid; a reset leaves it alone.
  int TopCounter = 0;
  const TZxgcNode* Node = nullptr;

  // Resets everything but the top-level counter and takes the next TouchID.
  void Init(const TZxgcNode& node, TImportContext& context);
  TStagedRow FileDataRow() const;
};
