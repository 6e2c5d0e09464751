#include "app/import/uRowBaseInfo.h"

#include "app/tools/uGuid.h"
#include "platform/gcfx/CodeTables.h"

QString GridFileName(int gridKind) { return QStringLiteral("File") + gcfx::GridMemberName(gridKind); }

void TRowBaseInfo::Init(const TZxgcNode& node, TImportContext& context) {
  const int topCounter = TopCounter;
  *this = TRowBaseInfo();
  TopCounter = topCounter;
  Node = &node;
  NodePath = node.JDPath;
  IsDel = node.IsDel;
  NewGUIDString(GUIDA);
  BillKey = node.BillKey;
  ContractKey = node.ContractKey;
  NodeGUID = node.GUIDA;
  RowGUID = GUIDA;
  TouchID = context.NextTouchID();
}

TStagedRow TRowBaseInfo::FileDataRow() const {
  TStagedRow row(QStringLiteral("GCFX_FileData"));
  row.Set(QStringLiteral("IsDel"), 2)
      .Set(QStringLiteral("GUIDB"), NodeGUID)
      .Set(QStringLiteral("GUIDE"), ContractKey)
      .Set(QStringLiteral("GCFX_FileType"), Node != nullptr ? GridFileName(Node->CurrentGridKind) : FileType)
      .Set(QStringLiteral("GCFX_RowGUID"), RowGUID)
      .Set(QStringLiteral("GCFX_Content"), Content)
      .Set(QStringLiteral("GCFX_RowData"), RowData)
      .Set(QStringLiteral("GCFX_Pt"), Pt)
      .Set(QStringLiteral("GCFX_RowType"), RowStructType)
      .Set(QStringLiteral("GCFX_Level"), Level)
      .Set(QStringLiteral("GCFX_OldBh"), OldBh)
      .Set(QStringLiteral("GCFX_DBName"), DbName)
      .Set(QStringLiteral("GCFX_ZYName"), ZyName)
      .Set(QStringLiteral("GCFX_IsUserDefine"), IsUserDefine ? -1 : 0)
      .Set(QStringLiteral("GCFX_RowStructType"), RowStructType);
  return row;
}
