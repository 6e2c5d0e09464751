// "导出Excel" of the in-contract bar: the period's in-contract sheets as one workbook per unit work
// in a folder the user picks.
#include "app/import/uProgressWorkbooks.h"
#include "app/progress/uProgressPayment.h"
#include "app/progress/uQryProgreByZYTJ.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

bool TfmProgressPayment::WritePendingInContractRows() {
  progress::TProgreSheets& s = *sheets_;
  // The exports read the tables, so the edits not yet saved with the period go in first.
  const std::pair<db::DataSet*, QString> sheets[] = {
      {s.qryHTNFBFX, s.ItemTable},
      {s.qryHTNCSXM, QStringLiteral("ProgreHTNCSXM")},
      {s.qryHTNDJCS, QStringLiteral("ProgreHTNCSXM")},
      {s.qryHTNQTXM, QStringLiteral("ProgreHTNQTXM")},
      {s.qryHTNGLJHZ, QStringLiteral("ProgreHTNGLJHZ")},
      {s.qryHTNFYHZ, QStringLiteral("ProgreHTNFYHZ")},
  };
  bool written = true;
  for (const auto& [dataSet, table] : sheets)
    if (dataSet->Active() && !ZCSaveData(dataSet, table)) written = false;
  return written;
}

void TfmProgressPayment::actOutExcelExecute() {
  // A workbook without the figures the sheets show would pass for them: the write's error stops it.
  if (!WritePendingInContractRows()) return;
  const QString folder = widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("请选择文件夹"));
  if (folder.isEmpty()) return;
  const progress::TNavRow nav = sheets_->NavRow();
  const QString periodName = dmData()
                                 .ConJS
                                 .ScalarValue(QStringLiteral("Select Name From ProgreTree Where GUIDA = :k And IsDel >= 0"),
                                              {{QStringLiteral("k"), nav.GUIDB}})
                                 .toString();
  if (ExportProgressWorkbooks(periodName, *sheets_->qryChildTreeHTN, *gdHTNFBFX, true, nav.Period, sheets_->ContractGUID,
                              folder, *gdHTNFYHZ, *gdHTNGLJHZ, *gdViewHTNQTXM, *gdHTNCSXM, *gdHTNDJCS))
    ShowMessageBox(QStringLiteral("导出成功！"), 4);
}

void TfmProgressPayment::actQrySumGCLExecute() {
  progress::TProgreSheets& s = *sheets_;
  if (s.qryHTNFBFX->Active()) ZCSaveData(s.qryHTNFBFX, s.ItemTable);
  TfmQryProgreByZYTJ window(s.ContractGUID, s.NavRow().Period, this);
  widgets::Dialogs::ShowModal(window);
}
