/*
 * Drives the budget bill and visa fee commands of the contract ledger window, working on the
 * datasets that the window owns rather than on copies. A user's import goes from the file dialog
 * through unpacking and a preview window to the annex, the marks on contract and ledger, and the
 * fee amount. A task from another program takes a parallel path inside a project transaction and
 * is answered with a state number. The GUID of the current ledger row ties these tables together,
 * so code reads it first and locates rows by it again after a reload. Pending edits are saved
 * before the deletion and task transactions begin, since a failure there cancels the edits still
 * held in the datasets.
 */
#include "app/contract/uContractBillCommands.h"

#include "app/contract/uAnnexFocus.h"
#include "app/contract/uAnnexStore.h"

#include "app/contract/uContract.h"
#include "app/contract/uCJZBillFile.h"
#include "app/contract/uContractCJZ.h"
#include "app/contract/uContractVisaEntry.h"
#include "app/contract/uLedgerAmounts.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uReturnedFiles.h"
#include "app/shell/uBillPurge.h"
#include "app/shell/uCalcServices.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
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
#include "platform/widgets/TreeList.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <stdexcept>

// The pricing-project reader (app/import/uGCFXProject.h, whose row writer shares a name with the
// base form's): the unpacked project as the owner's bill rows, staged (accept false) or accepted.
bool OpenGCFXFile(const QString& folder, const QString& ownerKey, int ownerKind, bool accept, double& total);

namespace {

// Shown when the contract row of the current ledger cannot be located or has a blank name.
const QString kNamelessContract = QStringLiteral("台账定位失败，名称为空，请重试！");
const QString kNamelessFee = QStringLiteral("请输入费用名称！");
const QString kAppliedImport =
    QStringLiteral("当前台账已被关联应用，您确定导入新的预算合同清单？\r\r（注：此操作会删除此台账所关联的全部数据！）");

QString Text(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }

// The open and non-empty tests come before the field is read, so a closed or empty dataset answers
// false without touching a field. A name made only of spaces also counts as missing.
bool Named(const db::DataSet& d, const char* field = "Name") {
  return d.Active() && !d.IsEmpty() && !Text(d, field).trimmed().isEmpty();
}

// File kind of a bill file by its extension: 1 package, 2 pricing project, 0 anything else.
int BillFileKind(const QString& file) {
  // The suffix is the part after the last dot, compared without regard to case: "a.b.cjz" gives 1
  // and "a.GCFX" gives 2. An empty file name has no suffix and gives 0, which ChooseBudgetFile
  // takes as nothing to import.
  const QString suffix = QFileInfo(file).suffix();
  if (suffix.compare(QLatin1String("CJZ"), Qt::CaseInsensitive) == 0) return 1;
  if (suffix.compare(QLatin1String("GCFX"), Qt::CaseInsensitive) == 0) return 2;
  return 0;
}

}  // namespace

// Adds its columns, buttons and menus to controls the window already has, so the window's grids,
// bars and queries must exist before this object is built. The window is also the QObject parent
// and deletes this object with itself.
TContractBillCommands::TContractBillCommands(TfmContract& window)
    : QObject(&window), w_(window), visaEntry_(new TVisaFeeEntry(window)) {
  // The entry cells of the visa fee grid: their button opens the side's entry menu.
  widgets::GridView* grid = w_.gdListQZ;
  grid->BeginUpdate();
  // The first two letters of the field name pick the side, and the amount column is derived from
  // them: "SSZJFS" gives "SS" plus "Money", so the button column lands right after SSMoney, and
  // "SDZJFS" lands after SDMoney. If the grid has no such amount column, the new one stays where
  // it was created.
  for (const auto& [field, caption] : {std::pair{"SSZJFS", "送审录入方式"}, std::pair{"SDZJFS", "审定录入方式"}}) {
    widgets::GridColumn* column = grid->CreateColumn(QStringLiteral("gdListQZ") + QLatin1String(field),
                                                     QString::fromUtf8(caption), QLatin1String(field), 120);
    widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    // The cell's text cannot be typed over; its value is meant to change through the menu behind
    // the button.
    button.buttonTextEditable = false;
    column->SetProperties(button);
    column->SetEditing(true);
    // Beside the amount it fills.
    if (widgets::GridColumn* amount = grid->ColumnByFieldName(QLatin1String(field).left(2) + QStringLiteral("Money")))
      column->SetIndex(amount->Index() + 1);
  }
  grid->EndUpdate();
  // One handler serves the button columns of this grid, so the field name decides which side's
  // menu opens. Buttons in other columns fall through without effect.
  connect(grid, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    if (!column) return;
    if (column->FieldName() == QLatin1String("SSZJFS")) visaEntry_->PopupMenu(kSubmittedSide);
    if (column->FieldName() == QLatin1String("SDZJFS")) visaEntry_->PopupMenu(kApprovedSide);
  });

  // The annex of the side in focus follows the visa fee grid.
  const auto focusAnnex = [this] {
    // Without a valid focused cell the column is null and the submitted side is chosen. The
    // approved side needs the focus in SDMoney or SDZJFS; other columns count as submitted.
    const QModelIndex index = w_.gdListQZ->FocusView()->currentIndex();
    const widgets::GridColumn* column = index.isValid() ? w_.gdListQZ->ColumnOf(index) : nullptr;
    const bool approved = column && (column->FieldName() == QLatin1String("SDMoney") ||
                                     column->FieldName() == QLatin1String("SDZJFS"));
    visaEntry_->FocusVisaFeeAnnex(approved);
  };
  // Both signals are needed: a click from SSMoney to SDMoney in the same row changes the side
  // without changing the row, while keyboard movement changes the row without a click.
  connect(grid, &widgets::GridView::CellClick, this, [focusAnnex](int, widgets::GridColumn*) { focusAnnex(); });
  connect(grid, &widgets::GridView::FocusedRowChanged, this, [focusAnnex](int, int) { focusAnnex(); });

  // A typed amount is kept as an amount text; one that is no number is 0.
  auto opened = w_.qryQZ->AfterOpen;
  // The handler already set on the query is kept and called first, so what it does on opening
  // still happens. The field hooks are set again at each opening, and a column absent from the
  // result is skipped.
  w_.qryQZ->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    for (const char* column : {"SSMoney", "SDMoney"})
      if (db::Field* f = d.FindField(QLatin1String(column)))
        f->OnSetText = [](db::Field& field, const QString& text) {
          QString amount;
          StrRoundTextByFormat3(text, amount);
          field.SetAsString(amount);
        };
  };
  // Submitted and approved data files of the visa's fee amounts.
  QWidget* visaPage = w_.btnQZFYAdd->parentWidget();
  // The caption doubles as the command: ExchangeDataFile receives this text and nothing else to
  // tell import from export or one side from the other. Changing a caption here therefore also
  // changes what that method is given.
  QBoxLayout* visaBar = w_.visaFileBar;
  for (const auto& [name, caption] : {std::pair{"btnImportSS", "导入送审数据"}, std::pair{"btnExportSS", "导出送审数据"},
                                      std::pair{"btnImportSD", "导入审定数据"}, std::pair{"btnExportSD", "导出审定数据"}}) {
    QPushButton* button = RowButtonBeforeStretch(name, QString::fromUtf8(caption), visaPage, visaBar);
    connect(button, &QPushButton::clicked, this,
            [this, text = QString::fromUtf8(caption)] { visaEntry_->ExchangeDataFile(text); });
  }

  // The bill commands beside the ledger's own.
  QBoxLayout* tools = RowHolding(w_.btnAddTai);
  // If no row layout holds the ledger's add button, the layout of the top menu panel takes the
  // bill buttons instead.
  if (!tools) tools = qobject_cast<QBoxLayout*>(w_.PnTopMenu->layout());
  btnHTQDImport = RowButtonBeforeStretch("btnHTQDImport", QStringLiteral("导入预算合同清单"), w_.PnTopMenu, tools);
  btnHTQDQuery = RowButtonBeforeStretch("btnHTQDQuery", QStringLiteral("查看预算合同清单"), w_.PnTopMenu, tools);
  btnHTQDDelete = RowButtonBeforeStretch("btnHTQDDelete", QStringLiteral("删除预算合同清单"), w_.PnTopMenu, tools);
  btnHTTaiQB = RowButtonBeforeStretch("btnHTTaiQB", QStringLiteral("清标"), w_.PnTopMenu, tools);
  connect(btnHTQDImport, &QPushButton::clicked, this, &TContractBillCommands::actHTQDImportExecute);
  connect(btnHTQDQuery, &QPushButton::clicked, this, [this] { ShowBudgetBill(1); });
  connect(btnHTQDDelete, &QPushButton::clicked, this, &TContractBillCommands::actHTQDDeleteExecute);
  connect(btnHTTaiQB, &QPushButton::clicked, this, &TContractBillCommands::actHTTaiQBExecute);
  // Must follow the creation of all four bill buttons, because the method uses their pointers
  // without a null test.
  UpdateBillButtons();
  // The fee rows' own pricing files.
  QWidget* feePage = w_.btnFYAdd->parentWidget();
  QBoxLayout* feeBar = w_.feeFileBar;
  btnImport = RowButtonBeforeStretch("btnImport", QStringLiteral("导入费用构成文件"), feePage, feeBar);
  btnQueryFyCJZ = RowButtonBeforeStretch("btnQueryFyCJZ", QStringLiteral("查看组价明细"), feePage, feeBar);
  connect(btnImport, &QPushButton::clicked, this, &TContractBillCommands::BtnImportClick);
  connect(btnQueryFyCJZ, &QPushButton::clicked, this, &TContractBillCommands::actQueryFyCJZExecute);
  // The ellipsis of the "预算合同清单" cell offers the three bill commands.
  popMenuHT = new QMenu(&w_);
  popMenuHT->setObjectName(QStringLiteral("popMenuHT"));
  popMenuHT->addAction(QStringLiteral("导入预算合同清单"), this, &TContractBillCommands::actHTQDImportExecute);
  popMenuHT->addAction(QStringLiteral("查看预算合同清单"), this, [this] { ShowBudgetBill(1); });
  popMenuHT->addAction(QStringLiteral("删除预算合同清单"), this, &TContractBillCommands::actHTQDDeleteExecute);
  // The column is optional: without it the buttons above still offer the same commands, and only
  // the menu in the cell is missing.
  if (widgets::GridColumn* bill = w_.gdTaiList->ColumnByFieldName(QStringLiteral("IsHTQD"))) {
    widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    button.buttonTextEditable = false;
    bill->SetProperties(button);
    bill->SetEditing(true);
    connect(w_.gdTaiList, &widgets::ColumnView::EditButtonClick, this,
            [this](const QModelIndex& index, widgets::GridColumn* column) {
              // The menu opens for ledgers of kind 1 only, the same condition that the import and
              // delete commands test again for themselves.
              if (column && column->FieldName() == QLatin1String("IsHTQD") && w_.FCurrentKind == 1)
                PopupMenuBesideEdit(*w_.gdTaiList->FocusView(), index, *popMenuHT);
            });
  }
}

// Returns true when the message was one of the two handled here, not when its work succeeded. The
// state returned by ProcessExchangeTask is dropped at this point, because that method reports its
// own outcome by message or message box.
bool TContractBillCommands::HandleMessage(quint32 message, sys::LParam lParam) {
  if (message == WM_CMD_FJReload) {
    const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
    visaEntry_->ReloadQuantities(event.MsgValue, event.MsgValueA.toInt(), event.MsgValueB);
    return true;
  }
  // MsgValueA has a different meaning per message: a number for the reload above, but the window
  // handle to answer for an exchange task.
  if (message == WM_EXCHANGEBILL_HT) {
    ProcessExchangeTask(MsgInfoFromLParam(lParam));
    return true;
  }
  return false;
}

// Has to run again whenever the current ledger row, its kind or its bill mark changes, since the
// enabled state is computed here and not bound to the data.
void TContractBillCommands::UpdateBillButtons() {
  // Bills belong to contracts.
  for (QPushButton* b : {btnHTQDImport, btnHTQDQuery, btnHTQDDelete})
    b->setEnabled(w_.FCurrentKind == 1 && LedgerRowNamed());
  // Clearance works on a bill the contract has.
  btnHTTaiQB->setEnabled(w_.FCurrentKind == 1 && LedgerRowNamed() && !Text(*w_.qryTaiList, "IsHTQD").trimmed().isEmpty());
}

bool TContractBillCommands::LedgerRowNamed() const { return Named(*w_.qryTaiList); }

// Gives an empty string when there is no current ledger row. Callers use that as "no owner" and
// can call this without testing the query first.
QString TContractBillCommands::LedgerGuid() const {
  return w_.qryTaiList->Active() && !w_.qryTaiList->IsEmpty() ? Text(*w_.qryTaiList, "GUIDA") : QString();
}

// Besides answering, this moves the cursor of the contract query to the row of the current ledger.
// Callers then read and edit that query's current row directly, so the call must come before such
// access. An empty GUID fails at once and starts no search.
bool TContractBillCommands::LocateContractData() {
  db::Query& contracts = *w_.qryHTList;
  return !LedgerGuid().isEmpty() && LocateFieldText(contracts, QStringLiteral("GUIDA"), LedgerGuid()) && Named(contracts);
}

// Throws away unsaved changes in all the window's datasets listed here, not just those of one
// command, so user edits must be saved before the step that may end here. The tag is cleared too,
// because a value such as the 3 set after a fee row insert would otherwise still ask for row
// places to be written.
void TContractBillCommands::DropPendingEdits() {
  for (db::Query* d : {w_.qryTaiList, w_.qryHTList, w_.qryHT, w_.qryQZList, w_.qryQZ, w_.qryHJList, w_.qryFjList}) {
    if (!d->Active()) continue;
    d->CancelUpdates();
    d->SetTag(0);
  }
}

void TContractBillCommands::FocusContractAnnex() {
  db::Query& annexes = *w_.qryFjList;
  if (!annexes.Active()) return;
  const int row = w_.qryHTList->FindRow(QStringLiteral("GUIDA"), LedgerGuid());
  // The SID is read by row number, independent of the contract query's current row. When no
  // contract has the ledger's GUID, -1 is passed on instead.
  const int sid = row >= 0 ? w_.qryHTList->RowValue(row, w_.qryHTList->FieldIndex(QStringLiteral("SID"))).toInt() : -1;
  ::FocusContractAnnex(annexes, LedgerGuid(), sid);
}

void TContractBillCommands::FocusFeeAnnex() {
  db::Query& annexes = *w_.qryFjList;
  if (!annexes.Active()) return;
  ::FocusFeeAnnex(annexes, w_.qryHT->IsEmpty() ? QString() : Text(*w_.qryHT, "GUIDA"));
}

void TContractBillCommands::actHTQDImportExecute() {
  if (!LedgerRowNamed() || w_.FCurrentKind != 1) return;
  bool clearOld = false;
  // Contracts with module data need the user's consent, and only then is clearOld set. The
  // deletion itself waits until the new file has been read and accepted in ImportBudgetBill, so
  // cancelling the file dialog or the preview loses nothing.
  if (ContractHasModuleData(LedgerGuid())) {
    if (ShowMessageBox(kAppliedImport, 6) != 1) return;
    clearOld = true;
  }
  ChooseBudgetFile(1, clearOld);
  FocusContractAnnex();
}

void TContractBillCommands::BtnImportClick() {
  if (!LedgerRowNamed() || w_.qryHT->IsEmpty()) return;
  const db::Bookmark at = w_.qryHT->GetBookmark();
  // Import and refocusing can move the fee cursor, so the guard puts it back on each way out,
  // including the refusal just below.
  auto back = qScopeGuard([this, at] { w_.qryHT->GotoBookmark(at); });
  // A fee row with IsHTQDFY 1 takes its amount from the contract's budget bill, so it must not
  // receive a file of its own.
  if (w_.qryHT->FieldByName(QStringLiteral("IsHTQDFY")).AsInteger() == 1) {
    ShowMessageBox(QStringLiteral("台账对应的预算合同清单关联费用不能重新导入数据！"), 4);
    return;
  }
  btnImport->setEnabled(false);
  auto enable = qScopeGuard([this] { btnImport->setEnabled(true); });
  ChooseBudgetFile(2, false);
  FocusFeeAnnex();
}

void TContractBillCommands::ChooseBudgetFile(int ownerKind, bool clearOld) {
  try {
    const QString file = widgets::Dialogs::GetOpenFileName(
        &w_, QStringLiteral("打开"), QString(),
        QStringLiteral("预算合同清单文件(*.GCFX *.CJZ);;计价文件(*.GCFX);;CJZ文件(*.CJZ)"));
    // A cancelled dialog that yields an empty name gets kind 0 and ends here quietly, as does a
    // file with another extension.
    const int fileKind = BillFileKind(file);
    if (fileKind != 0) ImportBudgetBill(file, ownerKind, clearOld, fileKind);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("导入预算合同文件失败"), ErrorText(e));
  }
}

// Imports one bill file for a contract (ownerKind 1) or a fee row (ownerKind 2). The order is:
// check the owner, unpack, read, let the user confirm, store the annex, then write marks or
// amounts and recalculate. False means the import did not run to its end; the callers here do not
// look at the result.
bool TContractBillCommands::ImportBudgetBill(const QString& file, int ownerKind, bool clearOld, int fileKind) {
  db::Query& ledger = *w_.qryTaiList;
  db::Query& contracts = *w_.qryHTList;
  db::Query& fees = *w_.qryHT;
  db::Query& annexes = *w_.qryFjList;
  if (ownerKind == 1 && !LocateContractData()) {
    ShowMessageBox(kNamelessContract, 3);
    return false;
  }
  if (ownerKind == 2 && !Named(fees)) {
    ShowMessageBox(kNamelessFee, 3);
    return false;
  }
  // The window stays disabled from here until the guard below runs, so the user cannot move to
  // another ledger row while the import works on this one.
  w_.setEnabled(false);
  QString workFolder;
  std::unique_ptr<TfmContractCJZ> bill;
  // Runs on each exit after this point. The preview window is destroyed before the work folder is
  // deleted, and an empty workFolder means there is nothing to delete, either because none was
  // made yet or because the package reader took it over.
  auto cleanUp = qScopeGuard([&] {
    w_.setEnabled(true);
    bill.reset();
    if (!workFolder.isEmpty()) DeleteFolder(workFolder);
    if (AnnexSystemFolderID.isEmpty()) LoadAnnexRootFolderIDs(annexes, LedgerGuid());
  });
  // Owner and fee GUID are copied out now because a later reload can change the current rows; the
  // rows are found again by these values.
  const QString owner = LedgerGuid();
  const QString feeGuid = ownerKind == 2 ? Text(fees, "GUIDA") : QString();
  // The annex is attached to a different number per owner: SID of the contract row, or AutoID of
  // the fee row. This relies on LocateContractData above having placed the contract cursor.
  const int anchor = static_cast<int>(ownerKind == 1 ? contracts.FieldByName(QStringLiteral("SID")).AsInteger()
                                                     : fees.FieldByName(QStringLiteral("AutoID")).AsInteger());
  const QString fileName = QFileInfo(file).fileName();
  // The module's system folder holds every owner's files: a name nothing there holds yet.
  const auto uniqueName = [&] {
    return ownerKind == 1 ? UniqueSystemFolderAnnexName(annexes, QStringLiteral("GUIDD"), owner, fileName, w_.ModuleName)
                          : UniqueSystemFolderAnnexName(annexes, QStringLiteral("GUIDC"), feeGuid, fileName, w_.ModuleName);
  };
  QString annexName = uniqueName();
  AnnexFileInfo info;
  const QString moduleFolder = AnnexSubPath(w_.ModuleName);
  const QString annexFolder = PrepareAnnexFileInfo(file, moduleFolder, false, annexName, info);
  // No work folder exists yet at this point, so the guard only enables the window again and checks
  // the annex folder IDs.
  if (annexFolder.isEmpty()) return false;
  QDir().mkpath(moduleFolder);
  // A fresh folder name per import keeps the unpacked files apart from others under the module
  // folder, and lets the guard remove the whole folder afterwards.
  workFolder = QDir(moduleFolder).filePath(NewStampFolderName(moduleFolder));

  // Unpacked only through the confined routines.
  if (fileKind == 1 && (!UnZipFiles(file, workFolder) || !QFileInfo(workFolder).isDir())) {
    ShowMessageBox(CJZUnpackFailedText, 3);
    return false;
  }
  // Success of the unpack call alone is not enough: the folder must also exist, since the reader
  // below opens it by path.
  if (fileKind == 2 && (!UnpackArchiveFile(file, workFolder) || !QFileInfo(workFolder).isDir())) {
    ShowMessageBox(PricingFileUnpackFailedText, 3);
    return false;
  }

  bill = std::make_unique<TfmContractCJZ>(&w_);
  bill->setWindowTitle(QStringLiteral("预算合同清单文件"));
  bill->FOwnerKind = ownerKind;
  bill->ModuleName = w_.ModuleName;
  (ownerKind == 1 ? bill->FHTGUID : bill->FHTFYGUID) = ownerKind == 1 ? owner : feeGuid;
  double total = 0;
  bool read = false;
  if (fileKind == 1) {
    bill->OpenFileCJZ(workFolder);
    workFolder.clear();  // the reader deletes the package folder
    total = bill->FBillTotal;
    // An open result of 2 is the one treated as a failed read for packages.
    read = bill->FOpenResult != 2;
  } else {
    // The project is read with accept false, so its rows are only staged; LoadStagedRows then
    // shows them in the preview under the same owner key and kind.
    read = OpenGCFXFile(workFolder, ownerKind == 1 ? owner : feeGuid, ownerKind, false, total);
    if (read) bill->LoadStagedRows(ownerKind == 1 ? owner : feeGuid, ownerKind);
  }
  if (!read) return false;
  bill->FSourceKind = fileKind;
  // Any answer but 1 leaves before the old data is deleted and before the annex, the marks and the
  // fee amount are written.
  if (widgets::Dialogs::ShowModal(*bill) != 1) return false;

  const QString extension = QFileInfo(file).suffix();
  if (ownerKind == 1) {
    // Old data goes only now, after the new bill has been read and confirmed.
    if (clearOld) DelHTInfo(owner, 0);
    // DelHTInfo reloads the ledgers, which can leave both cursors on other rows, so contract and
    // ledger are located again before they are edited.
    if (!LocateContractData() || !LocateFieldText(ledger, QStringLiteral("GUIDA"), owner)) return false;
    // The name chosen earlier may be outdated once old data has been removed, so it is asked for
    // again unless the contract's present mark already equals the file's own name, ignoring case.
    if (Text(contracts, "IsHTQD").compare(fileName, Qt::CaseInsensitive) != 0) annexName = uniqueName();
    // The file first: marks without their annex would point at nothing.
    int counter = ContractAnnexCounter();
    if (!w_.SaveAnnexFile(annexes, anchor, 0, counter, annexFolder, file, QStringLiteral("3"), info.dateText,
                          info.sizeText, annexName, annexName, annexName, owner, QString()))
      return false;
    contracts.Edit();
    contracts.FieldByName(QStringLiteral("IsHTQD")).SetAsString(annexName);
    contracts.FieldByName(QStringLiteral("FjJsonName")).SetAsString(annexName);
    contracts.FieldByName(QStringLiteral("FjName")).SetAsString(annexName);
    contracts.Post();
    ledger.Edit();
    // The ledger row carries the same mark as the contract row. UpdateBillButtons reads this one,
    // while AnnexFileKind looks for the annex by the contract's FjName, so the two have to be
    // written together.
    ledger.FieldByName(QStringLiteral("IsHTQD")).SetAsString(annexName);
    ledger.Post();
    if (bill->FLinkFeeRow) {
      // The fee query's view is narrowed to this contract's undeleted rows for the search and
      // insert below; the keeper gives the user's view back at the end of the block.
      KeepView keep(fees);
      fees.SetFilter(QStringLiteral(" IsDel >= 0 and GUIDB = ") + FilterLiteral(owner));
      fees.SetFiltered(true);
      // An existing budget bill fee row is reused, so importing a second time updates that row
      // instead of adding another.
      if (!fees.Locate(QStringLiteral("Name"), kBudgetBillFeeName, {true})) {
        fees.First();
        GridRowView view(*w_.gdListHT);
        InsertNewRows(w_.FFeeCounter, fees, &view, 1, TRowDefaults{{"GUIDB", owner.toStdString()}});
        fees.SetTag(3);  // a row above others: every row's place is written
        // The new row was given its GUIDB but no name, so it is found again by the owner together
        // with a null name. MarkBudgetBillFeeRow then works on the row the cursor stands on.
        fees.Locate(QStringLiteral("GUIDB;Name"), QVariantList{owner, QVariant()});
      }
      MarkBudgetBillFeeRow(fees, w_.FFeeCounter, total, extension);
    }
  } else {
    // The preview window ran in between, so the fee row is located again by GUID before its annex
    // and amount are written.
    if (!LocateFieldText(fees, QStringLiteral("GUIDA"), feeGuid)) return false;
    int counter = ContractAnnexCounter();
    if (!w_.SaveAnnexFile(annexes, anchor, 0, counter, annexFolder, file, QStringLiteral("3"), info.dateText,
                          info.sizeText, annexName, annexName, annexName, owner, feeGuid))
      return false;
    fees.Edit();
    // The fee amount is replaced by the bill's total, rounded by the same format 3 helper that the
    // task import uses, so both ways store equal amounts for equal totals.
    fees.FieldByName(QStringLiteral("Money")).SetAsFloat(RoundByFormat3(total));
    fees.FieldByName(QStringLiteral("FileFormat")).SetAsString(extension);
    fees.Post();
  }
  // The edits are saved before the recalculation, and the ledger is shown last so that it displays
  // the new sums.
  w_.SaveLedgerData();
  RecalcContractFees(w_.Sets());
  w_.ShowCurrentLedger();
  return true;
}

// Finds the owner's bill annex and answers 2 for GCFX, 1 for CJZ, 0 for another suffix and -1 for
// no annex. For a contract it reads FjName from the contract query's current row, so
// LocateContractData must have succeeded first.
int TContractBillCommands::AnnexFileKind(int ownerKind) {
  db::Query& annexes = *w_.qryFjList;
  KeepView keep(annexes);
  // The annex list normally shows a filtered part, which could hide the wanted row; the keeper
  // restores that view on return.
  annexes.SetFiltered(false);
  int row = -1;
  if (ownerKind == 1) {
    row = annexes.FindRow(QStringLiteral("GUIDD;FJName;IsDel"),
                          QVariantList{LedgerGuid(), Text(*w_.qryHTList, "FjName"), 0});
  } else if (!w_.qryHT->IsEmpty()) {
    row = annexes.FindRow(QStringLiteral("GUIDC;IsDel"), QVariantList{Text(*w_.qryHT, "GUIDA"), 0});
  }
  if (row < 0) return -1;
  // Upper case plus a contains test accepts the suffix with or without its dot: ".gcfx" becomes
  // ".GCFX" and gives 2.
  const QString suffix = annexes.RowValue(row, annexes.FieldIndex(QStringLiteral("FjSuffix"))).toString().toUpper();
  if (suffix.contains(QLatin1String("GCFX"))) return 2;
  if (suffix.contains(QLatin1String("CJZ"))) return 1;
  return 0;
}

// Opens the stored bill of a contract (1) or of a fee row (other values) for viewing only. It
// reads the rows already in the tables, not the annex file, whose suffix only tells which kind of
// source to display.
void TContractBillCommands::ShowBudgetBill(int ownerKind) {
  if (ownerKind == 1) {
    if (!LocateContractData()) {
      ShowMessageBox(kNamelessContract, 3);
      return;
    }
    // A contract without an annex name has no bill yet, so an import is offered. After it the
    // method ends; the new bill is not opened here.
    if (Text(*w_.qryHTList, "FjName").isEmpty()) {
      if (ShowMessageBox(QStringLiteral("当前预算合同清单不存在，是否导入？"), 6) == 1) ChooseBudgetFile(1, false);
      return;
    }
  } else {
    if (!Named(*w_.qryHT)) {
      ShowMessageBox(kNamelessFee, 3);
      return;
    }
  }
  const int fileKind = AnnexFileKind(ownerKind);
  // For a fee row the missing annex is what shows that there is no bill. For a contract the name
  // was tested above, and a -1 ends at the next test without a question.
  if (fileKind < 0 && ownerKind == 2) {
    if (ShowMessageBox(QStringLiteral("当前合同清单不存在，是否导入？"), 2) == 1) ChooseBudgetFile(2, false);
    return;
  }
  if (fileKind <= 0) return;  // no bill file the window could show
  TfmContractCJZ bill(&w_);
  bill.FViewOnly = true;
  bill.ModuleName = w_.ModuleName;
  TCJZBillFilter filter;
  filter.Owner.Kind = ownerKind;
  if (ownerKind == 1) {
    filter.Owner.HTGUID = LedgerGuid();
  } else {
    bill.FMode = 0;
    bill.FOwnerKind = 2;
    filter.Owner.HTFYGUID = Text(*w_.qryHT, "GUIDA");
  }
  // Nothing is shown if the tables cannot be loaded. The source kind and the bands are set only
  // after loading, just before the window opens.
  if (!bill.LoadCJZTables(true, filter, true)) return;
  bill.FSourceKind = fileKind;
  bill.SetBandsVisible(ownerKind);
  widgets::Dialogs::ShowModal(bill);
}

void TContractBillCommands::actQueryFyCJZExecute() {
  if (!LedgerRowNamed() || w_.qryHT->IsEmpty()) return;
  const db::Bookmark at = w_.qryHT->GetBookmark();
  btnQueryFyCJZ->setEnabled(false);
  auto back = qScopeGuard([this, at] {
    btnQueryFyCJZ->setEnabled(true);
    w_.qryHT->GotoBookmark(at);
  });
  // A fee row linked to the contract's bill (1) opens that bill, and an unlinked one (0 or null)
  // opens its own. Any other value opens nothing.
  const db::Field& linked = w_.qryHT->FieldByName(QStringLiteral("IsHTQDFY"));
  const int kind = linked.IsNull() ? 0 : static_cast<int>(linked.AsInteger());
  if (kind == 1) ShowBudgetBill(1);
  if (kind == 0) ShowBudgetBill(2);
  FocusFeeAnnex();
}

// Deletes a contract's data and brings its modules into line in one transaction. A step that
// answers false is turned into an exception, because that is what makes the transaction fail and
// both steps be undone.
void TContractBillCommands::DelHTInfo(const QString& guid, int mode) {
  QString error;
  const bool done = RunInProjectTransaction(QStringLiteral("DelHTInfo"), [&] {
    if (!calc::DeleteContractData(guid, mode, ShellDriverServices(), &error)) throw std::runtime_error(error.toStdString());
    if (!SyncContractModules(guid, mode)) throw std::runtime_error("SyncContractModules");
  }, error);
  if (!done) {
    // The module data stays as it was; say so instead of leaving it behind unnoticed.
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("删除合同台账失败！"), error), 3);
    return;
  }
  // Only mode 0 refreshes the window. The reload can move the cursors, so a caller has to locate
  // its rows again afterwards.
  if (mode == 0) {
    w_.ReloadLedgers(guid);
    w_.RefreshLedgerIsApply();
    w_.ShowCurrentLedger();
  }
}

// Works in two stages: first the bill with its marks, fee row and annex in one transaction, then
// the contract's remaining data through DelHTInfo. The first stage must succeed, otherwise the
// second is not reached.
void TContractBillCommands::actHTQDDeleteExecute() {
  if (!LedgerRowNamed() || w_.FCurrentKind != 1) return;
  const QString guid = LedgerGuid();
  if (ContractHasModuleData(guid) &&
      ShowMessageBox(QStringLiteral("当前台账已被关联应用，您确定删除当前预算合同清单？\r\r（注：此操作会删除此台账所关联的全部数据！）"),
                     6) != 1)
    return;
  db::Query& ledger = *w_.qryTaiList;
  db::Query& contracts = *w_.qryHTList;
  db::Query& fees = *w_.qryHT;
  db::Query& annexes = *w_.qryFjList;
  // The user's own pending edits go in first, so a rollback below takes only the deletion's.
  if (!w_.SaveLedgerData()) return;
  TfmShowProgress* progress = ShowProgressForm();
  progress->InitShow(19, QStringLiteral("正在删除数据，请稍后..."));
  auto close = qScopeGuard([progress] { progress->close(); });
  QString error;
  // Starts as true so that a ledger row without a bill mark skips the clearing and still goes on
  // to DelHTInfo.
  bool cleared = true;
  if (!Text(ledger, "IsHTQD").isEmpty()) {
    // The bill, its marks, its linked fee row and its annex go together or not at all.
    cleared = RunInProjectTransaction(QStringLiteral("ClearBudgetBill"), [&] {
      if (!SoftDeleteLinkedRows(guid, 2) || !SoftDeleteContractModules(guid))
        throw std::runtime_error("删除预算合同清单失败！");
      progress->Run(1);
      ledger.Edit();
      ledger.FieldByName(QStringLiteral("IsHTQD")).SetAsString(QString());
      ledger.Post();
      // A missing contract row is no error: the ledger's mark is still removed and the deletion
      // continues.
      if (LocateFieldText(contracts, QStringLiteral("GUIDA"), guid)) {
        contracts.Edit();
        for (const char* field : {"IsHTQD", "FjName", "FjJsonName"})
          contracts.FieldByName(QLatin1String(field)).SetAsString(QString());
        contracts.Post();
      }
      progress->Run(1);
      {
        // The inner block ends the narrowed view before the annexes are handled. The row is not
        // removed but gets IsDel -1, which takes it out of filters that ask for IsDel >= 0.
        KeepView keep(fees);
        fees.SetFilter(QStringLiteral(" IsDel>=0 And IsHTQDFY=1 And GUIDB=") + FilterLiteral(guid));
        fees.SetFiltered(true);
        if (!fees.IsEmpty()) {
          fees.First();
          fees.Edit();
          fees.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
          fees.Post();
        }
      }
      progress->Run(1);
      SoftDeleteByFilter(annexes, annexes.Filter(),
                         QStringLiteral("AutoID>=0 And GUIDC=") + FilterLiteral(QString()) +
                             QStringLiteral(" And GUIDD = ") + FilterLiteral(guid));
      progress->Run(1);
      // Saving inside the transaction puts the dataset edits above under the same commit or
      // rollback as the direct deletions. A refused save must throw, or the transaction would
      // commit only part of the work.
      if (!w_.SaveLedgerData()) throw std::runtime_error("SaveLedgerData");
    }, error);
  }
  if (!cleared) {
    // The window's edits of the failed run go; it shows what the database holds.
    DropPendingEdits();
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("删除预算合同清单失败！"), error), 3);
    // Follows DropPendingEdits, so the reload meets no leftover edits and the window returns to
    // the stored state of this ledger.
    w_.ReloadLedgers(guid);
    return;
  }
  // The fee row is gone from the sums only after this recalculation, and its results are edits
  // that need the save that follows.
  RecalcContractFees(w_.Sets());
  w_.SaveLedgerData();
  progress->Run(1);
  DelHTInfo(guid, 0);
}

void TContractBillCommands::actHTTaiQBExecute() {
  if (w_.FCurrentKind != 1) return;
  if (!LocateContractData()) {
    ShowMessageBox(kNamelessContract, 3);
    return;
  }
  // Relies on the contract cursor set by LocateContractData just above.
  const int fileKind = AnnexFileKind(1);
  const QString guid = LedgerGuid();
  TfmContractCJZ bill(&w_);
  bill.FApplyJP = static_cast<int>(w_.qryTaiList->FieldByName(QStringLiteral("IsApplyJP")).AsInteger());
  bill.FMode = 2;
  bill.ModuleName = w_.ModuleName;
  bill.FHTGUID = guid;
  // No annex gives -1, which is raised to 0, so clearance still opens when the tables hold a bill
  // but its file is missing.
  bill.FSourceKind = qMax(fileKind, 0);
  TCJZBillFilter filter;
  filter.Owner.Kind = 1;
  filter.Owner.HTGUID = guid;
  if (!bill.LoadCJZTables(true, filter, true)) return;
  if (widgets::Dialogs::ShowModal(bill) != 1) return;
  // The ledger row is found again by GUID after the modal window, so the flag cannot land on
  // another row. If the row is gone, nothing is written.
  if (!LocateFieldText(*w_.qryTaiList, QStringLiteral("GUIDA"), guid)) return;
  w_.qryTaiList->Edit();
  // The window received IsApplyJP in FApplyJP and may have changed it; the value goes back only
  // when the window was closed with 1.
  w_.qryTaiList->FieldByName(QStringLiteral("IsApplyJP")).SetAsInteger(bill.FApplyJP);
  w_.qryTaiList->Post();
  w_.SaveLedgerData();
}

// Unpacks a task's file and hands the folder on. It answers 9 when the file does not exist, 10
// when it cannot be unpacked, and otherwise the folder import's result.
int TContractBillCommands::ImportPricingTaskFile(const QString& file, const QString& guid, int kind, bool clearOld) {
  if (!QFileInfo(file).isFile()) return 9;
  const QString moduleFolder = AnnexSubPath(w_.ModuleName);
  QDir().mkpath(moduleFolder);
  const QString workFolder = QDir(moduleFolder).filePath(NewStampFolderName(moduleFolder));
  // Set before unpacking, so a half-filled folder is removed too. It also outlives the import call
  // below, which reads from the folder.
  auto cleanUp = qScopeGuard([workFolder] { DeleteFolder(workFolder); });
  const QFileInfo fi(file);
  if (!UnpackArchiveFile(file, workFolder) || !QFileInfo(workFolder).isDir())
    return 10;
  return ImportPricingTaskFolder(workFolder, fi.fileName(), guid, kind, clearOld);
}

// Writes an unpacked project straight to the database, without a preview. The result is 0 on
// success and 11 for any failure, be it the read, the clearing or an update; the log holds the
// actual reason.
int TContractBillCommands::ImportPricingTaskFolder(const QString& workFolder, const QString& fileName,
                                                   const QString& guid, int kind, bool clearOld) {
  const QFileInfo fi(fileName);
  int code = 0;
  QString error;
  const QString extension = fi.suffix();
  const bool done = RunInProjectTransaction(QStringLiteral("ImportPricingTaskFile"), [&] {
    double total = 0;
    // With accept true the rows are taken over at once, unlike the user's import, which stages
    // them for confirmation.
    if (!OpenGCFXFile(workFolder, guid, kind, true, total)) {
      code = 11;
      throw std::runtime_error("Gcfx文件读取失败！");
    }
    db::Connection& db = dmData().ConJS;
    if (kind == 1) {
      if (clearOld) {
        QString reason;
        // The three steps run in this order and stop at the first that fails: delete the data,
        // synchronise the modules, then make sure the module roots exist for the new bill.
        if (!calc::DeleteContractData(guid, 0, ShellDriverServices(), &reason) || !SyncContractModules(guid, 0) ||
            !EnsureContractModuleRoots(guid))
          throw std::runtime_error(reason.toStdString());
      }
      // Values are bound: the name and the total come from another program's file.
      const QString name = FirstFreeAnnexName(fi.fileName(), [&](const QString& candidate) {
        return db.ScalarValue(QStringLiteral("Select Count(*) From ContractFjList Where IsDel=0 And FJType=1 "
                                             "And GUIDD=:g And FjName=:n And GUIDC<>''"),
                              {{"g", guid}, {"n", candidate}})
                   .toInt() > 0;
      });
      // The same name goes to both tables, matching the marks that the user's import sets on
      // ledger and contract.
      db.Execute(QStringLiteral("Update ContractHT Set IsHTQD=:n Where IsDel=0 And GUIDA=:g"), {{"n", name}, {"g", guid}});
      db.Execute(QStringLiteral("Update ContractHTA Set IsHTQD=:n, FjName=:n Where IsDel=0 And GUIDA=:g"),
                 {{"n", name}, {"g", guid}});
      // For a contract the guid is the parent key GUIDB, so the total reaches its linked fee row.
      // With no such row the statement changes nothing and raises no error.
      db.Execute(QStringLiteral("Update ContractHTB Set Money=:m, FileFormat=:f Where IsDel=0 And GUIDB=:g And IsHTQDFY=1"),
                 {{"m", RoundByFormat3(total)}, {"f", extension}, {"g", guid}});
    } else {
      // For a fee row the guid is the row's own GUIDA, so its amount is set directly.
      db.Execute(QStringLiteral("Update ContractHTB Set Money=:m, FileFormat=:f Where IsDel=0 And GUIDA=:g"),
                 {{"m", RoundByFormat3(total)}, {"f", extension}, {"g", guid}});
    }
  }, error);
  if (done) return 0;
  WriteLog(QStringLiteral("ImportPricingTaskFile"), error);
  return code != 0 ? code : 11;
}

// Carries out one task from another program, or from this one when no answer window is given. It
// returns 0 when all is stored, 1 to 12 for the failures that have a text below, and -1 when the
// user declines, pending edits cannot be saved, or the kind or apply state is not supported.
int TContractBillCommands::ProcessExchangeTask(const TMsgInfoEvent& event) {
  const sys::WindowHandle answerTo = event.MsgValueA.toULongLong();
  TExchangeTask task;
  try {
    task = DecodeExchangeTask(event.MsgValue);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("任务代号[]读取失败！"), ErrorText(e));
    return 12;
  }
  // Asked before anything is begun, so a Cancel leaves no transaction or progress bar behind.
  TExchangeTaskKey key;
  // The checks stop at the first failure, so the key is parsed last and may stay unfilled. It is
  // used only while state is 0, which requires that all three passed.
  const bool trusted = CountExchangeTasks(task.TaskGUID) > 0 && IsTrustedExchangeTask(task) &&
                       ParseExchangeTaskKey(task.TaskGUID, key);
  bool clearOld = false;
  int state = trusted ? 0 : 12;
  int apply = 0;
  if (state == 0) {
    // The branches below read this state as -1 for a missing owner, 1 for one in use and 0 for one
    // that may be changed.
    apply = GetContractApplyState(key.Name, key.Kind);
    if (key.Kind == 1 && apply == 1) {
      if (ShowMessageBox(kAppliedImport, 6) != 1) return -1;
      clearOld = true;
    }
  }
  // The user's own pending edits go in first, so a rollback below takes only this task's.
  if (state == 0 && !w_.SaveLedgerData()) return -1;
  ShowProgressBar(QStringLiteral("正在分析数据，请稍后..."), 6, answerTo == 0);
  auto closeBar = qScopeGuard([] { FinishShowProgress(true); });
  const double ssMoney = RoundByFormat3(task.SSMoney.toDouble());
  const double sdMoney = RoundByFormat3(task.SDMoney.toDouble());
  bool marked = false;
  QString error;
  // Import or amounts and the stored file share one transaction. The steps record their result in
  // state, and the throw at its end turns any non-zero state into a rollback.
  const bool committed = RunInProjectTransaction(QStringLiteral("ProcessExchangeTask"), [&] {
    if (state == 0) {
      switch (key.Kind) {
        case 1:
          if (apply == -1) state = 1;
          else state = ImportPricingTaskFile(task.YsFileName, key.Name, 1, clearOld);
          break;
        case 2:
          // A fee row in use is refused with 4, whereas a contract in use may go on after the
          // question above, with its old data cleared.
          if (apply == -1) state = 3;
          else if (apply == 1) state = 4;
          else if (apply != 0) state = -1;
          else state = ImportPricingTaskFile(task.YsFileName, key.Name, 2, false);
          break;
        case 4: {
          if (apply == -1) { state = 5; break; }
          if (apply == 1) { state = 6; break; }
          if (apply != 0) { state = -1; break; }
          db::Query& visaFees = *w_.qryQZ;
          KeepView keep(visaFees);
          // The visa fee may belong to a ledger other than the one on display, so the filter is
          // lifted for the search and restored when the block ends.
          visaFees.SetFiltered(false);
          if (!visaFees.Locate(QStringLiteral("GUIDA"), key.Name)) { state = 5; break; }
          visaFees.Edit();
          if (key.Method == 0) {
            visaFees.FieldByName(QStringLiteral("SSMoney")).SetAsFloat(ssMoney);
            visaFees.FieldByName(QStringLiteral("SDMoney")).SetAsFloat(sdMoney);
          } else if (key.Method == 1) {
            // Methods 1 and 2 write a single column, and both take it from the task's SDMoney: a
            // task with 100 and 90 stores 90 in SSMoney for method 1 and leaves SDMoney as it was.
            // Method 0 writes 100 and 90 to their own columns.
            visaFees.FieldByName(QStringLiteral("SSMoney")).SetAsFloat(sdMoney);
          } else if (key.Method == 2) {
            visaFees.FieldByName(QStringLiteral("SDMoney")).SetAsFloat(sdMoney);
          }
          visaFees.Post();
          if (!w_.SaveLedgerData()) state = 7;
          break;
        }
        default: state = -1; break;
      }
    }
    StepProgressBar(1);
    // The file is stored only after its data went in, and a failure to store it undoes that data
    // as well.
    if (state == 0) {
      const int call = CallTypeIndex(task.CallType);
      const bool stored = call == 1 ? ToSaveUpFileVisaFee(key.Name, w_.ModuleName, task.YsFileName, key.Method, 3)
                                    : ToSaveUpFile(key.Name, w_.ModuleName, task.YsFileName, key.Kind == 1 ? 1 : 2);
      if (!stored) state = 7;
    }
    StepProgressBar(1);
    if (state != 0) throw std::runtime_error("state");
  }, error);
  // Covers a transaction that failed without a step having set a state, for example by an
  // exception, so that a failed run cannot be reported as 0.
  if (!committed && state == 0) state = 7;
  // The task is marked read only once its data is in.
  if (state == 0) {
    marked = WriteTaskListEntry(ProjectGUID, task.TaskGUID, task.YsFileName, task.CallType, 2);
    // Here the data is already committed, so state 8 reports only that the task entry could not be
    // written; nothing is rolled back.
    if (!marked) state = 8;
  }
  StepProgressBar(1);
  if (!committed) {
    // The rolled-back amounts must not be written by the reload.
    DropPendingEdits();
    w_.ReloadLedgers(LedgerGuid());
  }
  static const QHash<int, QString> texts = {
      {1, QStringLiteral("当前合同台账不存在，无法操作！")},       {3, QStringLiteral("当前合同台账明细构成项不存在，无法操作！")},
      {4, QStringLiteral("当前合同台账明细构成项被应用锁定，无法修改！")}, {5, QStringLiteral("当前费用台账明细构成项不存在，无法操作！")},
      {6, QStringLiteral("当前费用台账明细构成项被应用锁定，无法修改！")}, {7, QStringLiteral("附件保存失败！")},
      {8, QStringLiteral("任务节点读取失败！")},                   {9, QStringLiteral("文件不存在：") + task.YsFileName},
      {10, QStringLiteral("文件格式错误。请导入正确的计价文件！")}, {11, QStringLiteral("Gcfx文件读取失败！")},
      {12, QStringLiteral("当前任务已失效！")}};
  const QString message = texts.value(state);
  if (state != 0) WriteLog(QStringLiteral("任务代号[%1]读取失败！").arg(task.TaskGUID), message);
  // The import wrote to the database directly, so the ledgers are reloaded before the fees are
  // calculated from them.
  if (state == 0 && marked) {
    w_.ReloadLedgers(LedgerGuid());
    RecalcContractFees(w_.Sets());
  }
  StepProgressBar(1);
  if (answerTo != 0)
    SendExchangeMessage(answerTo, task.TaskGUID, task.CallType, state == 0 ? QString() : message);
  else if (state >= 1 && state <= 6)
    ShowMessageBox(message, 1);
  return state;
}
