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
  row.Add(QStringLiteral("IsDel"), 2)
      .Add(QStringLiteral("GUIDB"), NodeGUID)
      .Add(QStringLiteral("GUIDE"), ContractKey)
      .Add(QStringLiteral("GCFX_FileType"), Node != nullptr ? GridFileName(Node->CurrentGridKind) : FileType)
      .Add(QStringLiteral("GCFX_RowGUID"), RowGUID)
      .Add(QStringLiteral("GCFX_Content"), Content)
      .Add(QStringLiteral("GCFX_RowData"), RowData)
      .Add(QStringLiteral("GCFX_Pt"), Pt)
      .Add(QStringLiteral("GCFX_RowType"), RowStructType)
      .Add(QStringLiteral("GCFX_Level"), Level)
      .Add(QStringLiteral("GCFX_OldBh"), OldBh)
      .Add(QStringLiteral("GCFX_DBName"), DbName)
      .Add(QStringLiteral("GCFX_ZYName"), ZyName)
      .Add(QStringLiteral("GCFX_IsUserDefine"), IsUserDefine ? -1 : 0)
      .Add(QStringLiteral("GCFX_RowStructType"), RowStructType);
  return row;
}
