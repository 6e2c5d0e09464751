/*
 * Gives a row its identity before its cells are read and later turns the filled row into an insert
 * for GCFX_FileData; Init has to come first, because the insert takes its keys from there.
 */
#include "app/import/uRowBaseInfo.h"

#include "app/tools/uGuid.h"
#include "platform/gcfx/CodeTables.h"

QString GridFileName(int gridKind) { return QStringLiteral("File") + gcfx::GridMemberName(gridKind); }

void TRowBaseInfo::Init(const TZxgcNode& node, TImportContext& context) {
  const int topCounter = TopCounter;
  *this = TRowBaseInfo();
  TopCounter = topCounter;
  Node = &node;
  GridKind = node.CurrentGridKind;
  NodePath = node.JDPath;
  IsDel = node.IsDel;
  NewGUIDString(GUIDA);
  BillKey = node.BillKey;
  ContractKey = node.ContractKey;
  FileKey = node.FileKey;
  NodeGUID = node.GUIDA;
  // The same key goes into RowGUID, which ties the GCFX_FileData copy to the row itself.
  RowGUID = GUIDA;
  TouchID = context.NextTouchID();
}

TStagedRow TRowBaseInfo::FileDataRow() const {
  static const QStringList columns = {"IsDel",          "GUIDB",       "GUIDE",          "GCFX_FileType",    "GCFX_RowGUID",
                                      "GCFX_Content",   "GCFX_RowData", "GCFX_Pt",        "GCFX_RowType",     "GCFX_Level",
                                      "GCFX_OldBh",     "GCFX_DBName", "GCFX_ZYName",    "GCFX_IsUserDefine", "GCFX_RowStructType"};
  TStagedRow row(QStringLiteral("GCFX_FileData"));
  row.Columns = columns;
  row.Values.reserve(columns.size());
  // Values pair with columns by position, so a change to one list needs the same change in the
  // other; RowStructType is meant to appear twice.
  row.Values << 2 << NodeGUID << FileKey << (Node != nullptr ? GridFileName(GridKind) : FileType) << RowGUID << Content
             << RowData << Pt << RowStructType << Level << OldBh << DbName << ZyName << (IsUserDefine ? -1 : 0) << RowStructType;
  return row;
}
