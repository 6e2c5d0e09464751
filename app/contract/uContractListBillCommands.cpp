#include "app/contract/uContractListBillCommands.h"

#include "app/contract/uAnnexStore.h"
#include "app/contract/uContractCJZ.h"
#include "app/contract/uContractTai.h"
#include "app/contract/uLedgerAmounts.h"
#include "app/import/uBudgetExchange.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "app/tools/uZipFiles.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/EditorProperties.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <memory>
#include <stdexcept>

namespace {

QString Text(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }

bool Named(const db::DataSet& d) { return d.Active() && !d.IsEmpty() && !Text(d, "Name").trimmed().isEmpty(); }

}  // namespace

TContractListBillCommands::TContractListBillCommands(TfmContractTai& window) : QObject(&window), w_(window) {
  for (db::Query* q : w_.Queries())
    if (q->Name() == QLatin1String("qryFjList")) annexes_ = q;
  if (!annexes_) {
    annexes_ = w_.CreateQuery(QStringLiteral("qryFjList"));
    w_.AddDataList(annexes_, QStringLiteral("ContractFjList"));
  }
  // The fee rows' own files, after the fee row buttons.
  QWidget* feePage = w_.btnFYDelete->parentWidget();
  QBoxLayout* feeBar = RowHolding(w_.btnFYDelete);
  btnImport = RowButtonBeforeStretch("BtnImport", QStringLiteral("导入费用构成文件"), feePage, feeBar);
  btnQueryFyCJZ = RowButtonBeforeStretch("btnQueryFyCJZ", QStringLiteral("查看组价明细"), feePage, feeBar);
  connect(btnImport, &QPushButton::clicked, this, &TContractListBillCommands::BtnImportClick);
  connect(btnQueryFyCJZ, &QPushButton::clicked, this, &TContractListBillCommands::actQueryFyCJZExecute);
  popMenuHT = new QMenu(&w_);
  popMenuHT->setObjectName(QStringLiteral("popMenuHT"));
  popMenuHT->addAction(QStringLiteral("导入预算合同清单"), this, &TContractListBillCommands::actHTQDImportExecute);
  popMenuHT->addAction(QStringLiteral("查看预算合同清单"), this, [this] { ShowBudgetBill(1); });
  popMenuHT->addAction(QStringLiteral("删除预算合同清单"), this, &TContractListBillCommands::actHTQDDeleteExecute);
  if (widgets::GridColumn* bill = w_.gdListView->ColumnByFieldName(QStringLiteral("IsHTQD"))) {
    widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    button.buttonTextEditable = false;
    bill->SetProperties(button);
    connect(w_.gdListView, &widgets::ColumnView::EditButtonClick, this,
            [this](const QModelIndex& index, widgets::GridColumn* column) {
              if (column && column->FieldName() == QLatin1String("IsHTQD"))
                PopupMenuBesideEdit(*w_.gdListView->FocusView(), index, *popMenuHT);
            });
  }
}

void TContractListBillCommands::EnableFeeEditing(bool named, bool applied) {
  for (QPushButton* b : {btnImport, btnQueryFyCJZ}) b->setEnabled(named && !applied);
  const QList<QAction*> items = popMenuHT->actions();
  for (QAction* item : {items.value(0), items.value(2)})
    if (item) item->setEnabled(!applied);
}

QString TContractListBillCommands::OwnerGuid() const {
  return w_.FShownOwnerGUID.isEmpty() && w_.qryList->Active() && !w_.qryList->IsEmpty() ? Text(*w_.qryList, "GUIDA")
                                                                                        : w_.FShownOwnerGUID;
}

bool TContractListBillCommands::Applied() const {
  return w_.qryList->Active() && !w_.qryList->IsEmpty() && w_.qryList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
}

void TContractListBillCommands::actHTQDImportExecute() {
  if (Applied()) {
    ShowMessageBox(QStringLiteral("当前台账已被应用，无法导入新的预算合同清单！"), 4);
    return;
  }
  if (IsBillUsedByVisaPricing(OwnerGuid())) {
    ShowMessageBox(QStringLiteral("签证台账-合同组价已使用本台账的预算合同清单，无法导入新的预算合同清单！"), 4);
    return;
  }
  ImportBudgetBill(1);
  w_.FocusContractAnnex();
}

void TContractListBillCommands::actHTQDDeleteExecute() {
  if (Applied()) {
    ShowMessageBox(QStringLiteral("当前台账已被应用，无法删除所关联的预算合同清单！"), 4);
    return;
  }
  if (IsBillUsedByVisaPricing(OwnerGuid())) {
    ShowMessageBox(QStringLiteral("签证台账-合同组价已使用本台账的预算合同清单，无法删除所关联的预算合同清单！"), 4);
    return;
  }
  {
    // A large bill takes a while.
    TProgressShown progress(2, QStringLiteral("正在删除数据，请稍后..."));
    const bool cleared = ClearBudgetBill();
    progress.Step();
    if (cleared) SyncContractModules(OwnerGuid(), 1);
  }
  w_.FocusContractAnnex();
}

void TContractListBillCommands::BtnImportClick() {
  if (!Named(*w_.qryList) || w_.qryHT->IsEmpty()) return;
  if (w_.qryHT->FieldByName(QStringLiteral("IsHTQDFY")).AsInteger() == 1) {
    ShowMessageBox(QStringLiteral("台账对应的预算合同清单关联费用不能重新导入数据！"), 4);
    return;
  }
  btnImport->setEnabled(false);
  auto enable = qScopeGuard([this] { btnImport->setEnabled(true); });
  ImportBudgetBill(2);
  w_.FocusFeeAnnex();
}

void TContractListBillCommands::actQueryFyCJZExecute() {
  if (!Named(*w_.qryList) || w_.qryHT->IsEmpty()) return;
  btnQueryFyCJZ->setEnabled(false);
  auto enable = qScopeGuard([this] { btnQueryFyCJZ->setEnabled(true); });
  const db::Field& linked = w_.qryHT->FieldByName(QStringLiteral("IsHTQDFY"));
  const int kind = linked.IsNull() ? 0 : static_cast<int>(linked.AsInteger());
  if (kind == 1) ShowBudgetBill(1);
  if (kind == 0) ShowBudgetBill(2);
  w_.FocusFeeAnnex();
}

void TContractListBillCommands::EnsureAnnexes() {
  if (!annexes_->Active())
    w_.OpenSQLData(annexes_, QStringLiteral("Select * from ContractFjList Where IsDel >=0 And Source=3"), true,
                   QStringLiteral("ContractFjList"));
}

bool TContractListBillCommands::ImportBudgetBill(int ownerKind) {
  EnsureAnnexes();
  db::Query& list = *w_.qryList;
  db::Query& fees = *w_.qryHT;
  db::Query& annexes = *annexes_;
  db::DataSet& row = ownerKind == 1 ? static_cast<db::DataSet&>(list) : fees;
  if (!Named(row)) {
    ShowMessageBox(QStringLiteral("请输入名称！"), 1);
    return false;
  }
  w_.setEnabled(false);
  QString tempFolder;
  std::unique_ptr<TfmContractCJZ> bill;
  bool done = false;
  auto cleanUp = qScopeGuard([&] {
    w_.setEnabled(true);
    bill.reset();
    if (!tempFolder.isEmpty() && QFileInfo(tempFolder).isDir()) DeleteFolder(tempFolder);
    if (AnnexSystemFolderID.isEmpty()) LoadAnnexRootFolderIDs(annexes, OwnerGuid());
  });
  const int anchor = static_cast<int>(ownerKind == 1 ? list.FieldByName(QStringLiteral("SID")).AsInteger()
                                                     : fees.FieldByName(QStringLiteral("AutoID")).AsInteger());
  QString feeKey = ownerKind == 2 ? Text(fees, "GUIDA") : QString();
  bill = std::make_unique<TfmContractCJZ>(&w_);
  bill->setWindowTitle(QStringLiteral("预算合同清单文件"));
  bill->ModuleName = w_.ModuleName;
  const QString file = widgets::Dialogs::GetOpenFileName(&w_, QStringLiteral("打开"), QString(),
                                                         QStringLiteral("预算合同清单文件(*.GCFX *.CJZ)"));
  if (file.isEmpty()) return false;
  const QString owner = OwnerGuid();
  const QString fileName = QFileInfo(file).fileName();
  // The module's system folder holds every owner's files: a name nothing there holds yet.
  const auto uniqueName = [&] {
    return UniqueSystemFolderAnnexName(annexes, QStringLiteral("GUIDD"), owner, fileName, w_.ModuleName);
  };
  QString annexName = uniqueName();
  AnnexFileInfo info;
  const QString annexFolder = PrepareAnnexFileInfo(file, AnnexSubPath(w_.ModuleName), false, annexName, info);
  if (annexFolder.isEmpty()) return false;
  // Converted and unpacked in a work folder of the module's own, never among the stored annexes.
  const QString moduleFolder = AnnexSubPath(w_.ModuleName);
  QDir().mkpath(moduleFolder);
  tempFolder = NormalizeFolder(QDir(moduleFolder).filePath(NewStampFolderName(moduleFolder)));
  QString packageFolder = tempFolder + QStringLiteral("TmpCJZ");
  const QString extension = QFileInfo(file).suffix();
  if (extension.compare(QLatin1String("GCFX"), Qt::CaseInsensitive) == 0) {
    QDir().mkpath(tempFolder);
    // The library tells the user why a conversion failed.
    if (!ImportBudgetProject(file, tempFolder + QStringLiteral("TmpCJZ.CJZ"))) return false;
    UnZipFiles(tempFolder + QStringLiteral("TmpCJZ.CJZ"), packageFolder);
  } else if (extension.compare(QLatin1String("CJZ"), Qt::CaseInsensitive) == 0) {
    UnZipFiles(file, packageFolder);
  } else {
    packageFolder.clear();
  }
  if (packageFolder.isEmpty() || !QFileInfo(packageFolder).isDir()) {
    ShowMessageBox(QStringLiteral("文件格式错误。请导入正确的计价文件或CJZ文件！"), 3);
    return false;
  }
  int linkedRow = -1;
  if (ownerKind == 1) {
    // The linked fee row: the one named for the bill, else the first unnamed, else a new one.
    const int name = fees.FieldIndex(QStringLiteral("Name"));
    for (int r = 0; r < fees.RecordCount() && linkedRow < 0; ++r)
      if (fees.RowValue(r, name).toString().trimmed().compare(kBudgetBillFeeName, Qt::CaseInsensitive) == 0) linkedRow = r;
    for (int r = 0; r < fees.RecordCount() && linkedRow < 0; ++r)
      if (fees.RowValue(r, name).toString().trimmed().isEmpty()) linkedRow = r;
    if (linkedRow < 0) {
      GridRowView view(*w_.gdListHT);
      AppendNewRows(w_.FFeeCounter, fees, &view, 1, TRowDefaults{{"GUIDB", owner.toStdString()}});
      linkedRow = fees.RecordCount() - 1;
    }
    feeKey = fees.RowValue(linkedRow, fees.FieldIndex(QStringLiteral("GUIDA"))).toString();
  }
  bill->FOwnerKind = ownerKind;
  bill->FHTGUID = owner;
  bill->FHTFYGUID = feeKey;
  bill->OpenFileCJZ(packageFolder);
  if (bill->FOpenResult == 2) return false;
  bill->FSourceKind = 1;  // also a converted pricing project: it is a package now
  if (widgets::Dialogs::ShowModal(*bill) == 1) {
    int counter = ContractAnnexCounter();
    if (ownerKind == 1) {
      if (Text(list, "IsHTQD").compare(fileName, Qt::CaseInsensitive) != 0) annexName = uniqueName();
      // The file first: marks without their annex would point at nothing.
      done = w_.SaveAnnexFile(annexes, anchor, 0, counter, annexFolder, file, QStringLiteral("3"), info.dateText,
                              info.sizeText, annexName, annexName, annexName, owner, QString());
      if (done) {
        list.Edit();
        list.FieldByName(QStringLiteral("IsHTQD")).SetAsString(annexName);
        list.FieldByName(QStringLiteral("FjJsonName")).SetAsString(annexName);
        list.FieldByName(QStringLiteral("FjName")).SetAsString(annexName);
        list.Post();
      }
      if (done && bill->FLinkFeeRow) {
        const db::Bookmark linked = fees.RowBookmark(linkedRow);
        ClearFieldForAllRecords(fees, QStringLiteral("IsHTQDFY"));
        fees.GotoBookmark(linked);
        MarkBudgetBillFeeRow(fees, w_.FFeeCounter, bill->FBillTotal, extension);
      }
    } else {
      done = w_.SaveAnnexFile(annexes, anchor, 0, counter, annexFolder, file, QStringLiteral("3"), info.dateText,
                              info.sizeText, annexName, annexName, annexName, owner, feeKey);
      if (done) {
        fees.Edit();
        fees.FieldByName(QStringLiteral("Money")).SetAsFloat(RoundByFormat3(bill->FBillTotal));
        fees.FieldByName(QStringLiteral("FileFormat")).SetAsString(extension);
        fees.Post();
      }
    }
  }
  w_.SumFeeRows();
  if (!done) return false;
  QString error;
  bool reported = false;  // the row writer shows its own failures
  const bool applied = RunInProjectTransaction(QStringLiteral("ImportBudgetBill"), [&] {
    // The ledger row keeps the mark the module chooser reads.
    if (ownerKind == 1)
      dmData().ConJS.Execute(QStringLiteral("Update ContractHT Set IsHTQD=:n Where GUIDA=:g And IsDel>=0"),
                             {{"n", annexName}, {"g", owner}});
    if (!w_.ZCArrSaveData({&list, &fees, &annexes},
                          {QStringLiteral("ContractHTA"), QStringLiteral("ContractHTB"), QStringLiteral("ContractFjList")},
                          false)) {
      reported = true;
      throw std::runtime_error("ImportBudgetBill");
    }
  }, error);
  if (!applied && !reported) ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("数据保存错误！"), error), 3);
  return applied;
}

void TContractListBillCommands::ShowBudgetBill(int ownerKind) {
  EnsureAnnexes();
  db::Query& list = *w_.qryList;
  db::Query& fees = *w_.qryHT;
  db::DataSet& row = ownerKind == 1 ? static_cast<db::DataSet&>(list) : fees;
  if (!Named(row)) {
    ShowMessageBox(QStringLiteral("名称不能为空！"), 1);
    return;
  }
  const QString feeKey = ownerKind == 2 ? Text(fees, "GUIDA") : QString();
  QString jsonName;
  if (ownerKind == 1) {
    jsonName = Text(list, "FjJsonName");
  } else {
    KeepView keep(*annexes_);
    annexes_->SetFilter(QStringLiteral(" GUIDC = ") + FilterLiteral(feeKey));
    annexes_->SetFiltered(true);
    if (!annexes_->IsEmpty()) jsonName = Text(*annexes_, "FjJsonName");
  }
  if (jsonName.isEmpty()) {
    if (ownerKind == 1 && ShowMessageBox(QStringLiteral("当前预算合同清单不存在，是否导入？"), 6) == 1) ImportBudgetBill(1);
    if (ownerKind == 2 && ShowMessageBox(QStringLiteral("当前合同清单不存在，是否导入？"), 2) == 1) ImportBudgetBill(2);
    return;
  }
  TfmContractCJZ bill(&w_);
  bill.FViewOnly = true;
  bill.ModuleName = w_.ModuleName;
  TCJZBillFilter filter;
  filter.Owner.Kind = ownerKind;
  filter.Owner.HTGUID = Text(list, "GUIDA");
  filter.Owner.HTFYGUID = feeKey;
  if (ownerKind == 2) bill.FOwnerKind = 2;
  if (!bill.LoadCJZTables(true, filter, true)) return;
  bill.FSourceKind = 1;
  bill.SetBandsVisible(ownerKind);
  widgets::Dialogs::ShowModal(bill);
}

bool TContractListBillCommands::ClearBudgetBill() {
  EnsureAnnexes();
  db::Query& list = *w_.qryList;
  if (!Named(list) || Text(list, "IsHTQD").isEmpty()) return false;
  const QString guid = Text(list, "GUIDA");
  QVariantMap marks;
  for (const char* field : {"IsHTQD", "FjName", "FjJsonName"})
    marks.insert(QLatin1String(field), list.FieldByName(QLatin1String(field)).AsString());
  QString error;
  bool reported = false;  // the row writer shows its own failures
  const bool cleared = RunInProjectTransaction(QStringLiteral("ClearBudgetBill"), [&] {
    if (!SoftDeleteLinkedRows(guid, 2) || !SoftDeleteContractModules(guid)) throw std::runtime_error("ClearBudgetBill");
    list.Edit();
    for (const char* field : {"IsHTQD", "FjName", "FjJsonName"}) list.FieldByName(QLatin1String(field)).SetAsString(QString());
    list.Post();
    dmData().ConJS.Execute(QStringLiteral("Update ContractHT Set IsHTQD='' Where GUIDA=:g And IsDel>=0"), {{"g", guid}});
    SoftDeleteByFilter(*annexes_, annexes_->Filter(),
                       QStringLiteral("AutoID>=0 And GUIDC=") + FilterLiteral(QString()) + QStringLiteral(" And GUIDD = ") +
                           FilterLiteral(guid));
    if (!w_.ZCArrSaveData({&list, annexes_}, {QStringLiteral("ContractHTA"), QStringLiteral("ContractFjList")}, false)) {
      reported = true;
      throw std::runtime_error("ClearBudgetBill");
    }
  }, error);
  if (!cleared) {
    // The window shows what the database still holds. Cancelling the cached updates would not do:
    // they still hold the rows of earlier saves (the bill's own import among them).
    if (list.State() == db::DataSetState::Edit || list.State() == db::DataSetState::Insert) list.Cancel();
    if (LocateFieldText(list, QStringLiteral("GUIDA"), guid)) {
      list.Edit();
      for (auto it = marks.cbegin(); it != marks.cend(); ++it) list.FieldByName(it.key()).SetAsString(it.value().toString());
      list.Post();
    }
    annexes_->Close();
    EnsureAnnexes();
    if (!reported) ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("数据保存错误！"), error), 3);
  }
  return cleared;
}
