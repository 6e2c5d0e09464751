/*
 * Keeps a ledger entry's fees and their bill rows for one period in memory, between loading and
 * saving. Init reads the fees and their stored rows; the row edits and the imports then change
 * memory only, and SaveDetail replaces the stored rows of that entry, contract and period with
 * what is held. Fees and rows are addressed by index. A fee's Money is a kept sum of its row
 * totals, so code that changes totals or removes rows has to call SumMoney afterwards, as
 * SaveDetail adds up Money and not the rows.
 */
#include "app/progress/uProgreHTWDetail.h"

#include "app/contract/uCJZBillFile.h"
#include "app/contract/uContractQZ_Method_SWL.h"
#include "app/contract/uContractQZ_SelCJZInfo.h"
#include "app/contract/uTempWorkFolder.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexTree.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uZipFiles.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

#include <QFileInfo>
#include <algorithm>
#include <tuple>

namespace {

bool ParseNumber(const QString& text, double& value) {
  bool ok = false;
  value = text.trimmed().toDouble(&ok);
  return ok;
}

// The fee's annex as a disk path inside the project's annex folder; empty when the stored address
// or name would lead outside it.
QString AnnexFileOf(const QString& address, const QString& name) {
  // A fee without an annex arrives here with an empty name, which is normal and so not logged.
  if (name.trimmed().isEmpty()) return {};
  try {
    return AnnexChildPath(AnnexDiskPath(address), name);
  } catch (const AnnexPathError& e) {
    // The error is logged and swallowed so that one bad address does not stop the loading of the
    // other fees. The fee's import later reports the annex as not found.
    WriteLog(QStringLiteral("TfmProgreHTWBGDetail.LoadFees"), e.Message());
    return {};
  }
}

// A field the data set lacks gives empty text, so one reader can serve lists with different
// columns.
QString FieldText(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f ? f->AsString() : QString();
}

}  // namespace

// Adds the row totals as they stand, not quantity times price, so a row that has only a total
// counts too. Rounding happens once, after the sum; no rows give 0.
void TFymxInfo::SumMoney() {
  double sum = 0;
  for (const TQdmxInfo& row : std::as_const(Rows)) sum += row.YSHTHJ;
  Money = RoundByFormat3(sum);
}

// ---- loading ----------------------------------------------------------------------------------------------

void TChangeDetail::Init(const QString& contract, const QString& entry, int period, const QString& name,
                         const QString& code) {
  ContractGUID = contract;
  EntryGUID = entry;
  Period = period;
  Name = name;
  Code = code;
  // Init can be called again for another entry, so the fees of the earlier one must go first.
  Fees.clear();
  // One annex per fee: its latest live approved-side one.
  const std::vector<QVariantList> fees = progress::TPreparedStatement(
      QStringLiteral("Select b.GUIDA, b.FYNAME, b.SDZJMethod, b.SDZJFS, "
                     "(Select f.FjName From ContractFjList f Where f.GUIDC = b.GUIDA And f.Method = 2 And f.IsDel >= 0 "
                     "Order By f.SID Desc Limit 1), "
                     "(Select f.Address From ContractFjList f Where f.GUIDC = b.GUIDA And f.Method = 2 And f.IsDel >= 0 "
                     "Order By f.SID Desc Limit 1) "
                     "From ContractQZB b Where b.IsDel = 0 And b.GUIDB = :e Order By b.SID"))
                                             .Rows({{QStringLiteral("e"), entry}});
  TProgressShown progress(int(fees.size()), QStringLiteral("正在加载数据，请稍后..."));
  for (const QVariantList& f : fees) {
    TFymxInfo fee;
    fee.FeeGUID = f.value(0).toString();
    fee.FyName = f.value(1).toString();
    fee.Method = f.value(2).toInt();
    fee.MethodText = f.value(3).toString();
    fee.ContractGUID = contract;
    fee.EntryGUID = entry;
    fee.Period = period;
    // Address is column 5 and name column 4, the reverse of the parameter order. Their two
    // subqueries use the same filter and order so that both come from the same annex; change them
    // together.
    fee.AnnexFile = AnnexFileOf(f.value(5).toString(), f.value(4).toString());
    LoadFeeRows(fee);
    Fees.append(fee);
    progress.Step();
  }
}

// Reads the fee's live, selected rows of its period in SID order, which becomes the row order on
// screen. FeeGUID and Period must be set before the call.
void TChangeDetail::LoadFeeRows(TFymxInfo& fee) {
  fee.Rows.clear();
  for (const QVariantList& r : progress::TPreparedStatement(
           QStringLiteral("Select IsDel, IsSel, ProID, GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, UpdateA, UpdateB, QDCode, "
                          "QDName, QDUnit, QDPath, Remarks, YSHTGCL, YSHTDJ, YSHTHJ From ProgreHTWBGDetail Where IsDel = 0 "
                          "And IsSel = 1 And GUIDB = :f And Period = :p Order By SID"))
                                   .Rows({{QStringLiteral("f"), fee.FeeGUID}, {QStringLiteral("p"), fee.Period}})) {
    TQdmxInfo row;
    row.IsDel = r.value(0).toInt();
    row.IsSel = r.value(1).toInt();
    row.ProID = r.value(2).toInt();
    // The order must match the query: these 13 texts are its columns 3 to 15, so GUIDA is 3 + 0
    // and Remarks is 3 + 12. A column added to the query in between also shifts the three figures
    // at 16 to 18.
    QString* texts[] = {&row.GUIDA, &row.GUIDB, &row.GUIDC,  &row.GUIDD,  &row.GUIDE,  &row.GUIDF,
                        &row.UpdateA, &row.UpdateB, &row.QDCode, &row.QDName, &row.QDUnit, &row.QDPath, &row.Remarks};
    for (int i = 0; i < 13; ++i) *texts[i] = r.value(3 + i).toString();
    row.YSHTGCL = r.value(16).toDouble();
    row.YSHTDJ = r.value(17).toDouble();
    // The stored total is taken as it is, not worked out again, which keeps totals that never came
    // from a quantity and a price.
    row.YSHTHJ = r.value(18).toDouble();
    fee.Rows.append(row);
  }
  fee.SumMoney();
}

// ---- rows --------------------------------------------------------------------------------------------------

TQdmxInfo TChangeDetail::NewRow(const TFymxInfo& fee) const {
  // Makes a live, selected bill row with a fresh GUIDA and the links to its fee, entry and
  // contract. Names and figures are left to the caller, and some imports put the picked row's own
  // GUIDA in place of the new one.
  TQdmxInfo row;
  row.ProID = 1;
  row.IsDel = 0;
  row.IsSel = 1;
  row.GUIDA = NewGUIDString();
  row.GUIDB = fee.FeeGUID;
  row.GUIDC = fee.EntryGUID;
  row.GUIDD = fee.ContractGUID;
  row.UpdateA = NowStamp();
  return row;
}

void TChangeDetail::AddRow(int fee) {
  // An index outside the list is ignored without a message, here and in the other row methods.
  if (fee < 0 || fee >= Fees.size()) return;
  Fees[fee].Rows.append(NewRow(Fees[fee]));
}

void TChangeDetail::InsertRow(int fee, int position) {
  if (fee < 0 || fee >= Fees.size()) return;
  QList<TQdmxInfo>& rows = Fees[fee].Rows;
  // The position is clamped into the list: with three rows, 9 appends at the end and -2 inserts at
  // the top.
  rows.insert(qBound(0, position, int(rows.size())), NewRow(Fees[fee]));
}

// Takes the positions by value because it sorts them. They may come unsorted, repeated or out of
// range.
void TChangeDetail::DeleteRows(int fee, QList<int> positions) {
  if (fee < 0 || fee >= Fees.size()) return;
  std::sort(positions.begin(), positions.end());
  // A repeated position would otherwise remove the row that had just moved into the gap.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  QList<TQdmxInfo>& rows = Fees[fee].Rows;
  // Goes from the highest position down so that the remaining ones stay right. For 1 and 3 of five
  // rows, 3 goes first, then 1; the other way round, removing 1 would shift the rows and 3 would
  // hit the old row 4.
  for (auto it = positions.crbegin(); it != positions.crend(); ++it)
    if (*it >= 0 && *it < rows.size()) rows.removeAt(*it);
  Fees[fee].SumMoney();
}

bool TChangeDetail::EditQuantity(int fee, int row, const QString& text) {
  double value = 0;
  // All checks come before the first change, so false means that the row and the sum are
  // untouched. The parsed value serves only as a test; the rounding below starts from the text.
  if (fee < 0 || fee >= Fees.size() || row < 0 || row >= Fees[fee].Rows.size() || !ParseNumber(text, value)) return false;
  TQdmxInfo& r = Fees[fee].Rows[row];
  r.YSHTGCL = StrRoundByFormat1(text);
  // Multiplies the rounded quantity, not the typed one, so the total agrees with the figures kept
  // in the row. A quantity of 2.5 at a price of 10 gives 25. Any earlier total is overwritten.
  r.YSHTHJ = RoundByFormat3(r.YSHTGCL * r.YSHTDJ);
  Fees[fee].SumMoney();
  return true;
}

// Mirrors EditQuantity with the price rounded by its own format; keep the two in step.
bool TChangeDetail::EditPrice(int fee, int row, const QString& text) {
  double value = 0;
  if (fee < 0 || fee >= Fees.size() || row < 0 || row >= Fees[fee].Rows.size() || !ParseNumber(text, value)) return false;
  TQdmxInfo& r = Fees[fee].Rows[row];
  r.YSHTDJ = StrRoundByFormat2(text);
  r.YSHTHJ = RoundByFormat3(r.YSHTGCL * r.YSHTDJ);
  Fees[fee].SumMoney();
  return true;
}

// ---- imports -----------------------------------------------------------------------------------------------

bool TChangeDetail::ImportFromPricing(int fee, QWidget* parent) {
  if (fee < 0 || fee >= Fees.size()) return false;
  // Chooses the import by the fee's pricing method. True means the fee's rows were replaced and
  // summed; on false they are as they were, whether the user cancelled, something failed or the
  // method has no import.
  switch (Fees[fee].Method) {
    case 1: return ImportManual(fee);
    case 4: return ImportQuantities(fee, parent);
    case 7: ShowMessageBox(QStringLiteral("当前版本不支持SGCFX导入！"), 4); return false;
    case 2:
    case 3:
    case 5:
    case 6:
    case 8: return ImportFromBillSelection(fee, parent);
    default: return false;
  }
}

// Replaces the rows with a single one that carries the fee's stored amount as its total. Quantity
// and price are not filled in, so editing either one later works the total out again and drops
// this amount.
bool TChangeDetail::ImportManual(int fee) {
  TFymxInfo& f = Fees[fee];
  const std::vector<QVariantList> stored =
      progress::TPreparedStatement(QStringLiteral("Select SDMoney From ContractQZB Where IsDel >= 0 And GUIDA = :f"))
          .Rows({{QStringLiteral("f"), f.FeeGUID}});
  // Leaves before the rows are touched when the fee's record is not found.
  if (stored.empty()) return false;
  TQdmxInfo row = NewRow(f);
  row.GUIDE.clear();
  row.QDCode.clear();
  row.QDName = QStringLiteral("手动录入");
  row.YSHTHJ = StrRoundByFormat3(stored.front().value(0).toString());
  f.Rows = {row};
  f.SumMoney();
  return true;
}

// Lets the user confirm the fee's quantity list in a dialog and turns the list into bill rows.
bool TChangeDetail::ImportQuantities(int fee, QWidget* parent) {
  TFymxInfo& f = Fees[fee];
  TfmContractQZ_Method_SWL dialog(parent);
  dialog.FFeeGUID = f.FeeGUID;
  dialog.LoadData(f.FeeGUID, 0);
  dialog.SetReadOnlyMode(2);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  // The query belongs to the dialog, so it must be read before the dialog goes out of scope at the
  // end of this method.
  db::Query& picked = *dialog.qryList;
  // Rows are gathered apart and assigned at the end in place of the old ones. An accepted dialog
  // that yields no rows therefore empties the fee.
  QList<TQdmxInfo> rows;
  TProgressShown progress(picked.RecordCount(), QStringLiteral("正在加载数据，请稍后..."));
  for (picked.First(); !picked.Eof(); picked.Next()) {
    // Stepping comes before the filter because the progress was sized by all records, not just
    // those taken.
    progress.Step();
    if (picked.FieldByName(QStringLiteral("PID")).AsInteger() != 1) continue;
    TQdmxInfo row = NewRow(f);
    row.GUIDA = picked.FieldByName(QStringLiteral("GUIDA")).AsString();
    row.QDCode = FieldText(picked, "Code");
    row.QDName = FieldText(picked, "Name");
    row.QDUnit = FieldText(picked, "Unit");
    row.YSHTGCL = picked.FieldByName(QStringLiteral("GCL")).AsFloat();
    row.YSHTDJ = picked.FieldByName(QStringLiteral("Price")).AsFloat();
    // Calculated here from price and quantity, while ImportFromBillSelection takes the picked
    // row's Money as given.
    row.YSHTHJ = RoundByFormat3(row.YSHTDJ * row.YSHTGCL);
    rows.append(row);
  }
  f.Rows = rows;
  f.SumMoney();
  return true;
}

namespace {

// The bill items (kind 1) and unit-price measures (kind 3) of an unpacked file into the dialog's
// item and measure lists, each node's run under a heading row.
void CopyPickedFileRows(db::MemTable& read, db::Query& items, db::Query& measures, const QString& fee) {
  // Numbering runs on through both lists, so an id never repeats between them. Two items of node A
  // and one of node B give heading 1 with rows 2 and 3, then heading 4 with row 5; the first
  // measure heading is then 6.
  int autoID = 0;
  for (const auto& [kind, target, heading, csType] :
       {std::tuple{1, &items, "分部分项清单表", 0}, std::tuple{3, &measures, "单价措施清单表", 2}}) {
    QString node;
    int headingID = -1;
    for (read.First(); !read.Eof(); read.Next()) {
      // One pass per kind over the same records: rows of the other kind, and those whose ProID is
      // not 1, are passed over.
      if (read.FieldByName(QStringLiteral("QDType")).AsInteger() != kind ||
          read.FieldByName(QStringLiteral("ProID")).AsInteger() != 1)
        continue;
      const QString rowNode = FieldText(read, "GUIDE");
      // Writes a field only if the target list has it, so the same code can fill both lists.
      const auto set = [target = target](const char* field, const QVariant& value) {
        if (db::Field* f = target->FindField(QLatin1String(field))) f->SetValue(value);
      };
      // A new heading starts whenever the node changes, so rows of one node should follow each
      // other; a node that comes back later gets a second heading. The headingID test covers a
      // first row whose node text is empty and so equals the starting value.
      if (headingID < 0 || rowNode != node) {
        node = rowNode;
        headingID = ++autoID;
        // The heading is marked selected but has ProID -1, which keeps it out when the picked rows
        // are collected afterwards.
        target->Append();
        set("AutoID", headingID);
        set("GUIDA", NewGUIDString());
        set("GUIDC", fee);
        set("GUIDE", node);
        set("Name", QString::fromUtf8(heading));
        set("PID", -1);
        set("ProID", -1);
        set("IsSel", 1);
        set("Method", 0);
        set("CsType", csType);
        target->Post();
      }
      target->Append();
      // Copies every field both sides know by name, except SID. AutoID, PID, IsSel and CsType are
      // set after this loop because the copy could otherwise overwrite them.
      for (int i = 0; i < read.FieldCount(); ++i)
        if (db::Field* f = target->FindField(read.Fields(i).FieldName()); f && f->FieldName() != QLatin1String("SID"))
          f->SetValue(read.Fields(i).Value());
      set("AutoID", ++autoID);
      set("PID", headingID);
      set("IsSel", 1);
      set("CsType", csType);
      target->Post();
    }
  }
}

}  // namespace

bool TChangeDetail::ImportFromBillSelection(int fee, QWidget* parent) {
  TFymxInfo& f = Fees[fee];
  TfmContractQZ_SelCJZInfo pick(parent);
  pick.FCallerKind = f.Method;
  pick.FFeeGUID = f.FeeGUID;
  pick.FContractGUID = f.ContractGUID;
  // Methods 3, 6 and 8 read the fee's annex file; the remaining two that get here, 2 and 5, load a
  // stored selection.
  const bool fromFile = f.Method == 3 || f.Method == 6 || f.Method == 8;
  if (!fromFile) {
    // Method 2 gives mode 1 and method 5 gives mode 2.
    pick.FLoadMode = f.Method == 2 ? 1 : 2;
    pick.FSource = pick.FLoadMode;
    pick.LoadSelected(f.FeeGUID);
  } else {
    // The path is checked again at the time of use, since the file can have gone since Init. An
    // empty path is tested first and ends the check.
    if (f.AnnexFile.isEmpty() || !IsInsideAnnexFolder(f.AnnexFile) || !QFileInfo(f.AnnexFile).isFile()) {
      ShowMessageBox(QStringLiteral("没有找到对应的附件！"), 4);
      return false;
    }
    // Another party's file: unpacked into a folder of its own below Temp/, which goes with it.
    TTempWorkFolder work(QStringLiteral("htwdetail"));
    const QString folder = work.Path() + QStringLiteral("file");
    // Unpacking is tried only if the work folder could be made. Method 3 has its own unpacker; 6
    // and 8 share the other. The folder lasts only to the end of this branch, before the dialog
    // opens, so everything needed must be in the tables by then.
    const bool unpacked = work.Valid() && (f.Method == 3 ? UnZipFiles(f.AnnexFile, folder)
                                                         : UnpackArchiveFile(f.AnnexFile, folder));
    if (!unpacked) {
      ShowMessageBox(QStringLiteral("解压文件失败！"), 4);
      return false;
    }
    // The tables are opened first because the next step copies the structure of one of them.
    pick.OpenTables();
    db::MemTable read;
    read.CopyStructure(*pick.qryFBFX);
    // The one field added to the copied structure. It tells items from measures, which the file
    // reader puts into the same table.
    read.AddFieldDef(QStringLiteral("QDType"), db::FieldType::Integer);
    read.CreateDataSet();
    TCJZBillFiles files;
    const bool built = f.Method == 3 ? files.ImportCJZ(*pick.qryTree, read, f.ContractGUID, folder)
                                     : files.ImportGCFX(*pick.qryTree, read, f.ContractGUID, folder);
    if (!built) return false;
    CopyPickedFileRows(read, *pick.qryFBFX, *pick.qryCSXM, f.FeeGUID);
  }
  if (widgets::Dialogs::ShowModal(pick) != QDialog::Accepted) return false;
  QList<TQdmxInfo> rows;
  // Collects the selected bill rows of one list. It runs once for the items and once for the
  // measures, and both add to the same rows, items first.
  const auto take = [&](db::Query& picked, bool measures) {
    for (picked.First(); !picked.Eof(); picked.Next()) {
      if (picked.FieldByName(QStringLiteral("IsSel")).AsInteger() != 1 ||
          picked.FieldByName(QStringLiteral("ProID")).AsInteger() != 1)
        continue;
      // Of the measures only those with CsType 2 are wanted, the value CopyPickedFileRows gives to
      // unit-price measures.
      if (measures && picked.FieldByName(QStringLiteral("CsType")).AsInteger() != 2) continue;
      TQdmxInfo row = NewRow(f);
      row.GUIDA = FieldText(picked, "GUIDA");
      row.GUIDE = FieldText(picked, "GUIDE");
      row.QDCode = FieldText(picked, "Code");
      row.QDName = FieldText(picked, "Name");
      row.QDUnit = FieldText(picked, "Unit");
      row.YSHTGCL = picked.FieldByName(QStringLiteral("YSGCL")).AsFloat();
      row.YSHTDJ = picked.FieldByName(QStringLiteral("Price")).AsFloat();
      row.YSHTHJ = picked.FieldByName(QStringLiteral("Money")).AsFloat();
      // The path is looked up in the dialog's tree, so this has to happen while pick still exists.
      // A row without a node gets no path.
      row.QDPath = row.GUIDE.isEmpty() ? QString() : GetNodeFolder(*pick.qryTree, row.GUIDE);
      rows.append(row);
    }
  };
  TProgressShown progress(1, QStringLiteral("正在加载数据，请稍后..."));
  take(*pick.qryFBFX, false);
  take(*pick.qryCSXM, true);
  f.Rows = rows;
  f.SumMoney();
  return true;
}

// ---- saving ------------------------------------------------------------------------------------------------

bool TChangeDetail::SaveDetail(QString& error) {
  // One step for the delete and one for the total row, plus one for each bill row: fees with 4, 0
  // and 2 rows make 8 steps.
  int count = 2;
  for (const TFymxInfo& fee : std::as_const(Fees)) count += int(fee.Rows.size());
  TProgressShown progress(count, QStringLiteral("正在加载数据，请稍后..."));
  // The delete and the inserts belong in one transaction, as the delete alone would lose the
  // stored detail. The outcome and the error text go back to the dialog.
  return RunInProjectTransaction(
      QStringLiteral("TfmProgreHTWBGDetail.SaveDetail"),
      [&] {
        // There is no test of IsDel or of the fee, so everything stored for this entry, contract
        // and period goes, including rows of fees that are no longer loaded.
        dmData().ConJS.Execute(QStringLiteral("Delete From ProgreHTWBGDetail Where GUIDC = :e And GUIDD = :c And Period = :p"),
                               {{QStringLiteral("e"), EntryGUID}, {QStringLiteral("c"), ContractGUID},
                                {QStringLiteral("p"), Period}});
        progress.Step();
        // Prepared once and run for each row. The 17 question marks are filled by position, so a
        // changed column list needs the same change in the Run call below.
        progress::TPreparedStatement insert(QStringLiteral(
            "Insert Into ProgreHTWBGDetail (IsDel, IsSel, GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, Period, UpdateA, Code, "
            "Name, ProID, QDCode, QDName, QDUnit, QDPath, YSHTGCL, YSHTDJ, YSHTHJ, Method, TotalMoney, Remarks) Values "
            "(0, 1, ?, ?, ?, ?, ?, ?, ?, ?, '', '', 1, ?, ?, ?, ?, ?, ?, ?, ?, Null, ?)"));
        double total = 0;
        for (const TFymxInfo& fee : std::as_const(Fees)) {
          // Adds fee sums that are already rounded, so the entry's total matches the amounts shown
          // per fee.
          total += fee.Money;
          for (const TQdmxInfo& row : fee.Rows) {
            // The links come from the fee and the entry being saved, not from the row. GUIDA and
            // UpdateA are the row's own, so a row keeps its identity although it is deleted and
            // inserted again.
            insert.Run({row.GUIDA, fee.FeeGUID, EntryGUID, ContractGUID, row.GUIDE, row.GUIDF, fee.Period, row.UpdateA,
                        row.QDCode, row.QDName, row.QDUnit, row.QDPath, RoundByFormat1(row.YSHTGCL),
                        RoundByFormat2(row.YSHTDJ), RoundByFormat3(row.YSHTHJ), fee.MethodText, row.Remarks});
            progress.Step();
          }
        }
        // Writes the entry's total as one more row, told from the bill rows by ProID 0 instead of
        // 1. It is written even when there are no fees or rows, with a total of 0.
        progress::TPreparedStatement(
            QStringLiteral("Insert Into ProgreHTWBGDetail (ProID, IsDel, IsSel, GUIDA, GUIDC, GUIDB, GUIDD, Period, UpdateA, "
                           "Code, Name, Method, TotalMoney) Values (0, 0, 1, ?, ?, '', ?, ?, '', ?, ?, '', ?)"))
            .Run({EntryGUID, EntryGUID, ContractGUID, Period, Code, Name, RoundByFormat3(total)});
        progress.Step();
      },
      error);
}
