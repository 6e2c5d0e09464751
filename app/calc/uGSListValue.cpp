/*
 * Keeps the named figures of a project in a working copy of GSCOMLISTValue and finds them by
 * navigation node, bill node and variable code. Open loads the rows and builds two look-ups, name
 * to code and key to row; the setters and readers of the working copy throw before that. The
 * setters pick the amounts of the record and end in WriteValueRow, which posts to the working
 * copy, so SaveValues has to follow. The FYHZ and ProgreFYHZToDWGC statements go to the database
 * at once, inside a project transaction. Template formulas are translated through a third query,
 * loaded on first use.
 */
#include "app/calc/uGSListValue.h"

#include "app/calc/uFeeOperands.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "platform/db/DbError.h"

#include <array>
#include <functional>

namespace {

const QString kValueSql = QStringLiteral("SELECT * from GSCOMLISTValue Where IsDel>=0");
const QString kVariableSql = QStringLiteral("SELECT SID,CODE,NAME,LABEL from GSCOMLIST Where IsDel>=0 and ISTYPE=0");
// Without the IsDel and ISTYPE conditions of the variables query, so a label is found whatever the
// type or state of its row.
const QString kLabelSql = QStringLiteral("Select Code,Name,Label from GSCOMLIST ");

// Owns the instance. CreateGSListValue and FreeGSListValue replace it, so a pointer taken from
// GSListValue() must not be kept across either call.
TGSListValue* gInstance = nullptr;

// The writes of one routine inside the project transaction; a failure rolls it back and reaches
// the caller.
void InProjectTransaction(const std::function<void()>& work) {
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    work();
  } catch (...) {
    try {
      EndProjectTransaction(owner, -1);
    } catch (...) {
      // The first failure is the one to report.
    }
    // The inner handler has ended by now, so the bare throw passes on the exception of the work
    // and not one from the rollback.
    throw;
  }
  EndProjectTransaction(owner, 0);
}

// An UPDATE by the total's key, else an INSERT: a node keeps one total per kind and period.
void UpsertTotal(const QString& update, const QString& insert, const db::Params& params) {
  db::Connection& connection = dmData().ConJS;
  InProjectTransaction([&] {
    // Held over both statements, so that no other user of the connection can run one between the
    // UPDATE and the Changes() that tells whether it met a row.
    const auto lock = connection.Lock();
    connection.Execute(update, params);
    if (connection.Changes() == 0) connection.Execute(insert, params);
  });
}

// Turns the false of a project database that is not open into an exception, so that the callers
// need no check of their own.
void OpenQuery(db::Query& query, const QString& sql) {
  if (!OpenProjectQueryUnchecked(&query, sql))
    throw db::DbError(QStringLiteral("TGSListValue: the project database is not open"), sql);
}

}  // namespace

QString TFeeRowsResult::Message() const {
  if (Complete()) return {};
  return QStringLiteral("费用汇总未计算完整：以下费用的计算基数相互引用，金额未更新：") +
         PendingCodes.join(QStringLiteral("、"));
}

TGSListValue::TGSListValue()
    : values_(std::make_unique<db::Query>()),
      variables_(std::make_unique<db::Query>()),
      labels_(std::make_unique<db::Query>()) {}

TGSListValue::~TGSListValue() {
  FreeDataSet(values_);
  FreeDataSet(variables_);
  FreeDataSet(labels_);
}

void TGSListValue::Open() {
  OpenQuery(*values_, kValueSql);
  // New rows are appended without a SID, and nothing may set it through the working copy.
  values_->FieldByName(QStringLiteral("SID")).SetReadOnly(true);
  OpenQuery(*variables_, kVariableSql);
  // Emptied first, since a second Open would otherwise keep names that have left the catalogue.
  codeByName_.clear();
  const int name = variables_->FieldIndex(QStringLiteral("NAME"));
  const int code = variables_->FieldIndex(QStringLiteral("CODE"));
  // The first variable of a name is the one a look-up by name finds.
  for (int row = 0; row < variables_->RecordCount(); ++row) {
    const QString key = db::ValueToText(variables_->RowValue(row, name));
    if (!codeByName_.contains(key)) codeByName_.insert(key, db::ValueToText(variables_->RowValue(row, code)));
  }
  RebuildValueIndex();
}

// The labels query does not count: it stays closed until the first translation.
bool TGSListValue::Active() const { return values_->Active() && variables_->Active(); }

// With the value rows not open there is nothing to write, which counts as success.
bool TGSListValue::SaveValues() {
  if (!values_->Active()) return true;
  return ApplyUpdatesInTransaction(*values_);
}

void TGSListValue::RequireOpen() const {
  if (!Active()) throw db::DbError(QStringLiteral("TGSListValue: the formula variables are not open"));
}

// An unknown name gives an empty code. WriteValueRow still stores a row under it, while
// GetVarValue treats it as missing.
QString TGSListValue::VarCode(const QString& name) const { return codeByName_.value(name); }

// The separator keeps the parts apart: nodes "1" and "23" would otherwise give the same key as
// "12" and "3". An empty part keeps its place, which the contract-level rows with their empty bill
// node rely on.
QString TGSListValue::ValueKey(const QString& navBarKey, const QString& nodeKey, const QString& code) {
  return navBarKey + QChar(0x1f) + nodeKey + QChar(0x1f) + code;
}

void TGSListValue::RebuildValueIndex() {
  valueIndex_.clear();
  const int guidB = values_->FieldIndex(QStringLiteral("GUIDB"));
  const int guidC = values_->FieldIndex(QStringLiteral("GUIDC"));
  const int code = values_->FieldIndex(QStringLiteral("Code"));
  for (int row = 0; row < values_->RecordCount(); ++row) {
    const QString key = ValueKey(db::ValueToText(values_->RowValue(row, guidB)),
                                 db::ValueToText(values_->RowValue(row, guidC)),
                                 db::ValueToText(values_->RowValue(row, code)));
    // Of several rows with one key the first wins, so that writing and reading meet the same row.
    // The bookmark is kept beside the row number to tell later whether that row is still in its
    // place.
    if (!valueIndex_.contains(key)) valueIndex_.insert(key, {row, values_->RowBookmark(row)});
  }
}

// Looks the key up and checks the remembered position before trusting it. When the bookmark there
// is another one, the index is rebuilt and the key looked up once more.
int TGSListValue::ValueRow(const QString& navBarKey, const QString& nodeKey, const QString& code) {
  const QString key = ValueKey(navBarKey, nodeKey, code);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto found = valueIndex_.constFind(key);
    // A key missing from the index counts as no row, without a rebuild. That is why WriteValueRow
    // must enter the rows it appends; otherwise the next write would append a second one.
    if (found == valueIndex_.constEnd()) return -1;
    // The range is tested first, as the set may have become shorter since the index was built.
    if (found->row < values_->RecordCount() && values_->RowBookmark(found->row) == found->bookmark) return found->row;
    RebuildValueIndex();  // the rows moved under the index
  }
  return -1;
}

// Overwrites the row of the record's two nodes and the variable, or appends it. The source decides
// which amounts of the record are taken; the change stays in the working copy.
void TGSListValue::WriteValueRow(const QString& name, const TSelfData& rec, TValueSource source) {
  RequireOpen();
  std::array<double, 4> amounts{};  // SBMoney, SDMoney, LJMoney, SYMoney
  switch (source) {
    case TValueSource::Amounts:
      amounts = {rec.SBMoney, rec.SDMoney, rec.LJMoney, rec.SYMoney};
      break;
    case TValueSource::QuotaLabour:
      amounts = {rec.DE_SBMoney, rec.DE_SDMoney, rec.DE_LJMoney, rec.DE_SYMoney};
      break;
    case TValueSource::FinishAmount:
      // The settlement and contract sources fill the first amount and leave the others 0: a
      // JSMoney of 120 is stored as SBMoney 120 and SDMoney, LJMoney and SYMoney 0, also over
      // older values in an existing row.
      amounts = {rec.JSMoney, 0, 0, 0};
      break;
    case TValueSource::FinishQuotaLabour:
      amounts = {rec.DE_JSMoney, 0, 0, 0};
      break;
    case TValueSource::Contract:
      amounts = {rec.SBMoney, 0, 0, 0};
      break;
  }
  // In the order of the amounts above, since the loop further down pairs the two arrays by index.
  static const std::array<QString, 4> columns{QStringLiteral("SBMoney"), QStringLiteral("SDMoney"),
                                              QStringLiteral("LJMoney"), QStringLiteral("SYMoney")};

  // A name missing from the catalogue is written with an empty code; nothing reads such a row.
  const QString code = VarCode(name);
  db::Query& values = *values_;
  const int row = ValueRow(rec.NavBarTreeGUIDA, rec.TreeGUIDA, code);
  if (row >= 0) {
    // View rows count from 0 and record numbers from 1: view row 4 is record 5. The index entry
    // below converts back the other way.
    values.SetRecNo(row + 1);
    values.Edit();
  } else {
    values.Append();
    values.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
    values.FieldByName(QStringLiteral("GUIDB")).SetAsString(rec.NavBarTreeGUIDA);
    values.FieldByName(QStringLiteral("GUIDC")).SetAsString(rec.TreeGUIDA);
    // Stored with a new row but no part of the key: a later record with the same nodes and another
    // HTGUID updates this row and leaves its GUIDE.
    values.FieldByName(QStringLiteral("GUIDE")).SetAsString(rec.HTGUID);
    values.FieldByName(QStringLiteral("Name")).SetAsString(name);
    values.FieldByName(QStringLiteral("Code")).SetAsString(code);
    // UpLJMoney is filled when a contract-level row is added. Later writes to that row, and rows
    // of the other sources, do not touch it.
    if (source == TValueSource::Contract)
      values.FieldByName(QStringLiteral("UpLJMoney")).SetAsFloat(RoundByFormat3(rec.UpLJMoney));
  }
  for (size_t i = 0; i < columns.size(); ++i) values.FieldByName(columns[i]).SetAsFloat(RoundByFormat3(amounts[i]));
  values.Post();
  // Entered after Post, so that position and bookmark are those of the stored row.
  if (row < 0)
    valueIndex_.insert(ValueKey(rec.NavBarTreeGUIDA, rec.TreeGUIDA, code), {values.RecNo() - 1, values.GetBookmark()});
}

// ---- setters -------------------------------------------------------------------------------------

void TGSListValue::SetProgreFBFXGCF(const TSelfData& rec) {
  // The text must match the NAME of the catalogue character for character, as the code is found by
  // a plain hash look-up. This holds for the other setters and for the readers too.
  WriteValueRow(QStringLiteral("分部分项清单合计"), rec, TValueSource::Amounts);
  WriteValueRow(QStringLiteral("定额人工费"), rec, TValueSource::QuotaLabour);
}
void TGSListValue::SetProgreZJCSF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("总价措施费合计"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreAQWMSGF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("安全文明施工费"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreDJCSF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("单价措施费合计"), rec, TValueSource::Amounts);
  WriteValueRow(QStringLiteral("单价措施定额人工费"), rec, TValueSource::QuotaLabour);
}
void TGSListValue::SetProgreQTXMHJ(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("其他项目合计"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreJGCLF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("甲供材料费"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreZLJE(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("暂列金额"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreZYGCZG(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("专业工程暂估价"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreJRG(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("计日工合计"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreZCBFWF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("总承包服务费"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreSPF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("索赔费"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreQTXMF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("其他项目费"), rec, TValueSource::Amounts);
}
void TGSListValue::SetProgreTCHJ(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("调差合价"), rec, TValueSource::Amounts);
}

// The settlement setters use the same variable names as the progress setters. The two node keys of
// the record alone keep the values apart; with equal keys the later call overwrites the earlier
// amounts.
void TGSListValue::SetFinishFBFXGCF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("分部分项清单合计"), rec, TValueSource::FinishAmount);
  WriteValueRow(QStringLiteral("定额人工费"), rec, TValueSource::FinishQuotaLabour);
}
void TGSListValue::SetFinishZJCSF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("总价措施费合计"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishAQWMSGF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("安全文明施工费"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishDJCSF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("单价措施费合计"), rec, TValueSource::FinishAmount);
  WriteValueRow(QStringLiteral("单价措施定额人工费"), rec, TValueSource::FinishQuotaLabour);
}
void TGSListValue::SetFinishQTXMHJ(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("其他项目合计"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishJGCLF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("甲供材料费"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishZLJE(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("暂列金额"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishZYGCZG(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("专业工程暂估价"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishJRG(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("计日工合计"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishZCBFWF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("总承包服务费"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishSPF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("索赔费"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishQTXMF(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("其他项目费"), rec, TValueSource::FinishAmount);
}
void TGSListValue::SetFinishTCHJ(const TSelfData& rec) {
  WriteValueRow(QStringLiteral("调差合价"), rec, TValueSource::FinishAmount);
}

// ---- fee-summary totals --------------------------------------------------------------------------

void TGSListValue::WriteFYHZ(const TSelfData& rec, int period, int kind) {
  // Node, kind and period pick the row. GUIDB is no part of the condition and is not updated, so
  // an existing total keeps the GUIDB it was added with.
  UpsertTotal(QStringLiteral("Update FYHZ Set SBMoney = :SBMoney, SDMoney = :SDMoney, LJMoney = :LJMoney, "
                             "SYMoney = :SYMoney Where GUIDA = :GUIDA And IsType = :IsType And Period = :Period"),
              QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, SBMoney, SDMoney, LJMoney, SYMoney, "
                             "IsType, Period) Values (:GUIDA, :GUIDB, '', '', '', :SBMoney, :SDMoney, :LJMoney, "
                             ":SYMoney, :IsType, :Period)"),
              {{QStringLiteral("GUIDA"), rec.TreeGUIDA},
               {QStringLiteral("GUIDB"), rec.NavBarTreeGUIDA},
               {QStringLiteral("SBMoney"), RoundByFormat3(rec.SBMoney)},
               {QStringLiteral("SDMoney"), RoundByFormat3(rec.SDMoney)},
               {QStringLiteral("LJMoney"), RoundByFormat3(rec.LJMoney)},
               {QStringLiteral("SYMoney"), RoundByFormat3(rec.SYMoney)},
               {QStringLiteral("IsType"), kind},
               {QStringLiteral("Period"), period}});
}

// Changes SDMoney alone, so the other amounts written by WriteFYHZ survive: a total with SBMoney
// 100 and SDMoney 80, given a record with SBMoney 75, becomes 100 and 75. On a new row the other
// amounts are left to the table's defaults.
void TGSListValue::WriteFYHZApproved(const TSelfData& rec, int period, int kind) {
  UpsertTotal(QStringLiteral("Update FYHZ Set SDMoney = :SDMoney Where GUIDA = :GUIDA And IsType = :IsType "
                             "And Period = :Period"),
              QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, SDMoney, IsType, Period) "
                             "Values (:GUIDA, :GUIDB, '', '', '', :SDMoney, :IsType, :Period)"),
              {{QStringLiteral("GUIDA"), rec.TreeGUIDA},
               {QStringLiteral("GUIDB"), rec.NavBarTreeGUIDA},
               {QStringLiteral("SDMoney"), RoundByFormat3(rec.SBMoney)},
               {QStringLiteral("IsType"), kind},
               {QStringLiteral("Period"), period}});
}

// Kind 1 is the total that SyncDWGCPayment0 reads back, so the approved amount has to be in this
// row before that call.
void TGSListValue::SetProgreFYHZ(const TSelfData& rec) { WriteFYHZ(rec, rec.Period, 1); }
void TGSListValue::SetFinishFYHZ(const TSelfData& rec) { WriteFYHZ(rec, rec.Period, 3); }
void TGSListValue::SetFYHZApproved(const TSelfData& rec, int period, int kind) { WriteFYHZApproved(rec, period, kind); }

// ---- contract-level variables --------------------------------------------------------------------

QString TGSListValue::ContractNode(const TSelfData& rec) const {
  // Several contract nodes may match; the order by SID makes the choice of the first one stable,
  // so that writer and reader arrive at the same key.
  return db::ValueToText(dmData().ConJS.ScalarValue(
      QStringLiteral("Select GUIDA From ProgreTree Where IsType = 5 And IsDel >= 0 And GUIDB = :GUIDB "
                     "And GUIDE = :GUIDE Order By SID"),
      {{QStringLiteral("GUIDB"), rec.NavBarTreeGUIDB}, {QStringLiteral("GUIDE"), rec.HTGUID}}));
}

void TGSListValue::WriteContractVar(const QString& name, const TSelfData& rec) {
  RequireOpen();
  // Works on a copy: the keys are exchanged for those of the contract, while the amounts and
  // HTGUID stay those of the record.
  TSelfData atContract = rec;
  atContract.NavBarTreeGUIDA = ContractNode(rec);
  atContract.TreeGUIDA.clear();
  WriteValueRow(name, atContract, TValueSource::Contract);
}

// The approved total is read for the record's period: a node keeps a total per kind and period.
void TGSListValue::SyncDWGCPayment(const TSelfData& rec, int paymentKind, int totalKind) {
  // Checked before anything is written. The callers go on with WriteContractVar, which needs the
  // working copy and would otherwise throw after the database had been changed.
  RequireOpen();
  db::Connection& connection = dmData().ConJS;
  InProjectTransaction([&] {
    const db::Params key{{QStringLiteral("GUIDA"), rec.TreeGUIDA},
                         {QStringLiteral("TotalKind"), totalKind},
                         {QStringLiteral("Period"), rec.Period}};
    const double approved = VarToFloatSafe(connection.ScalarValue(
        QStringLiteral("Select SDMoney From FYHZ Where GUIDA = :GUIDA And IsType = :TotalKind And Period = :Period "
                       "Order By SID"),
        key));
    // Changes existing payment rows of the node and kind; none is added when there is none.
    connection.Execute(QStringLiteral("Update ProgreFYHZToDWGC Set BQCZ = :BQCZ Where GUIDA = :GUIDA And IsType = :Kind"),
                       {{QStringLiteral("BQCZ"), approved},
                        {QStringLiteral("GUIDA"), rec.TreeGUIDA},
                        {QStringLiteral("Kind"), paymentKind}});
  });
}

// The two steps differ in when they last: BQCZ goes to the database at once, while the variable
// waits in the working copy for SaveValues.
void TGSListValue::SyncDWGCPayment0(const TSelfData& rec) {
  SyncDWGCPayment(rec, 0, 1);
  WriteContractVar(QStringLiteral("合同内合价"), rec);
}
// Has no payment row to bring up to date, so the variable alone is written; GetProgreHTWSB reads
// it back.
void TGSListValue::SetProgreHTWHJ(const TSelfData& rec) { WriteContractVar(QStringLiteral("合同外合价"), rec); }
void TGSListValue::SyncDWGCPayment2(const TSelfData& rec) {
  SyncDWGCPayment(rec, 2, 2);
  WriteContractVar(QStringLiteral("人工费调差合价"), rec);
}
void TGSListValue::SyncDWGCPayment3(const TSelfData& rec) {
  SyncDWGCPayment(rec, 3, 5);
  WriteContractVar(QStringLiteral("材料费调差合价"), rec);
}

// ---- readers -------------------------------------------------------------------------------------

double TGSListValue::GetVarValue(const QString& name, const TSelfData& rec, const QString& column) {
  RequireOpen();
  const QString code = VarCode(name);
  // Needed before the row look-up: names missing from the catalogue share the empty code, and the
  // look-up could find a row that was written for another such name.
  if (code.isEmpty()) return 0;
  const int row = ValueRow(rec.NavBarTreeGUIDA, rec.TreeGUIDA, code);
  if (row < 0) return 0;
  return VarToFloatSafe(values_->RowValue(row, values_->FieldByName(column).Index()));
}

double TGSListValue::GetProgreHTWSB(const TSelfData& rec) {
  RequireOpen();
  // Must build the same key as WriteContractVar, contract node and empty bill node, or the stored
  // row is not found. SBMoney is read because the contract source puts its figure there.
  TSelfData atContract = rec;
  atContract.NavBarTreeGUIDA = ContractNode(rec);
  atContract.TreeGUIDA.clear();
  return GetVarValue(QStringLiteral("合同外合价"), atContract, QStringLiteral("SBMoney"));
}

// ---- template formulas ---------------------------------------------------------------------------

void TGSListValue::LoadVarNames() {
  OpenQuery(*labels_, kLabelSql);
  // Prepares the search by label that TranslateFormula makes for the operands; it has to be
  // repeated whenever the query is opened again.
  SaveBookmarksByField(*labels_, QStringLiteral("Label"));
}

QString TGSListValue::TranslateFormula(const QString& formula) {
  if (formula.trimmed().isEmpty()) return {};
  // Loaded once and then kept, so a change of the catalogue shows after the next LoadVarNames.
  if (!labels_->Active()) LoadVarNames();
  // The field belongs to the data set and not to one row: it gives the name of whichever row the
  // search below has moved to.
  db::Field& name = labels_->FieldByName(QStringLiteral("Name"));
  return ReplaceFormulaOperands(formula, [&](const QString& operand, bool&) -> std::optional<QString> {
    // An operand that is no label, such as a number, gets no replacement and stays as written.
    if (!GotoSavedBookmarkByValue(*labels_, operand)) return std::nullopt;
    return name.AsString();
  });
}

// ---- the instance of the open project ------------------------------------------------------------

TGSListValue* GSListValue() { return gInstance; }

// The old instance goes first, and the new one is held by a local pointer until Open has
// succeeded. If Open throws, that pointer frees it and gInstance stays null.
TGSListValue& CreateGSListValue() {
  FreeGSListValue();
  auto created = std::make_unique<TGSListValue>();
  created->Open();
  gInstance = created.release();
  return *gInstance;
}

// Does not call SaveValues, so values that are to be kept have to be saved before. Deleting null
// does nothing, and the pointer is reset, so a repeated call is harmless.
void FreeGSListValue() {
  delete gInstance;
  gInstance = nullptr;
}
