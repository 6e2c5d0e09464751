/*
 * Rebuilds stored amounts by opening the tables as queries, posting new values row by row and
 * saving them with ApplyAll, all in one project transaction. Contracts come first, then visas;
 * both write to the same ledger query, which is saved at the end of the visa pass. Visa amounts
 * also climb the ledger tree through Parent and DataID, each level summed from the one below. The
 * public roll-up functions edit the caller's query and leave saving to the caller. The last two
 * functions hand over to other recalculations with the full mode set.
 */
#include "app/calc/uContractMoney.h"

#include "app/calc/uDataSetFields.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uVisaPricing.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QSet>
#include <memory>
#include <vector>

namespace calc {

namespace {

using namespace fields;
using rtl::QuotedStr;

std::unique_ptr<db::Query> OpenTable(const QString& sql) {
  auto query = std::make_unique<db::Query>();
  if (!OpenProjectQuery(query.get(), sql)) throw db::DbError(QStringLiteral("联系开发！"), sql);
  return query;
}

// The walks leave a filter for their last contract or visa, so it is switched off before saving.
void ApplyAll(db::DataSet& dataSet) {
  dataSet.SetFiltered(false);
  dataSet.ApplyUpdates();
}

bool SameMode(const QString& mode, const char* name) {
  return mode.trimmed().compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0;
}

bool IsTypedMode(const QString& mode) {
  return SameMode(mode, "手动录入") || SameMode(mode, "从计价文件导入") || SameMode(mode, "从CJZ文件导入");
}

void FormatAmount(db::DataSet& items, const QString& field) {
  QString text;
  StrRoundTextByFormat3(Text(items, field), text);
  SetText(items, field, text);
}

void RecalcContracts(db::DataSet& ledger) {
  auto contracts = OpenTable(QStringLiteral("Select * From ContractHTA Where IsDel>=0"));
  if (contracts->IsEmpty()) return;
  auto items = OpenTable(QStringLiteral("Select * From ContractHTB Where IsDel>=0 And Name<>''"));
  for (contracts->First(); !contracts->Eof(); contracts->Next()) {
    const QString key = Text(*contracts, QStringLiteral("GUIDA"));
    ApplyFilter(*items, QStringLiteral("GUIDB=%1").arg(QuotedStr(key)));
    double sum = 0;
    for (items->First(); !items->Eof(); items->Next()) {
      // The rounded amount is both stored and added, so the total agrees with its items. The
      // filter tests GUIDB only, so posting Money does not drop the row from the walk.
      const double money = StrRoundByFormat3(Text(*items, QStringLiteral("Money")));
      items->Edit();
      SetNumber(*items, QStringLiteral("Money"), money);
      items->Post();
      sum += money;
    }
    // Adding doubles can leave a tail (0.1 + 0.2 gives 0.30000000000000004), so the sum is rounded
    // once more.
    sum = RoundByFormat3(sum);
    contracts->Edit();
    SetNumber(*contracts, QStringLiteral("Money"), sum);
    contracts->Post();
    if (ledger.Locate(QStringLiteral("GUIDA"), key)) {
      ledger.Edit();
      SetNumber(ledger, QStringLiteral("HTMoney"), sum);
      // A row whose IsSon is not 0 gets the new HTMoney but keeps its TaiMoney.
      if (Integer(ledger, QStringLiteral("IsSon")) == 0) SetNumber(ledger, QStringLiteral("TaiMoney"), sum);
      ledger.Post();
    }
  }
  ApplyAll(*contracts);
  ApplyAll(*items);
}

// The live rows of the pricing tables, opened once and shared by the fee items of a run.
// ApplyAllTables saves them together after the last visa.
struct VisaPricingTables {
  std::unique_ptr<db::Query> fbfx, fbfxmx, csxm, csxmmx, qtxm, glj, fyhz, tree, list, fymx, aqwmsgf, gfsj;

  VisaPricingTables() {
    auto open = [](const char* table) {
      return OpenTable(QStringLiteral("Select * From %1 Where IsDel>=0").arg(QString::fromUtf8(table)));
    };
    fbfx = open("QZZJ_EditHTQD_FBFX");
    fbfxmx = open("QZZJ_EditHTQD_FBFXMX");
    csxm = open("QZZJ_EditHTQD_CSXM");
    csxmmx = open("QZZJ_EditHTQD_CSXMMX");
    qtxm = open("QZZJ_EditHTQD_QTXM");
    glj = open("QZZJ_EditHTQD_GLJ");
    fyhz = open("QZZJ_EditHTQD_FYHZ");
    tree = open("QZZJ_EditHTQD_Tree");
    list = open("QZZJ_SWL_List");
    fymx = open("QZZJ_SWL_FYMX");
    aqwmsgf = open("QZZJ_SWL_AQWMSGF");
    gfsj = open("QZZJ_SWL_GFSJ");
  }
  double FromBill(const QString& item, const QString& prefix, int flag) {
    VisaBillTables tables{*fyhz, *glj, *qtxm, *csxmmx, *csxm, *fbfxmx, *fbfx, *tree};
    return PriceVisaFeeByContractBill(item, prefix, flag, tables);
  }
  double FromQuantities(const QString& item, const QString& prefix) {
    VisaQuantityTables tables{*list, *fymx, *gfsj, *aqwmsgf};
    return PriceVisaFeeByQuantities(tables, prefix, item);
  }
  void ApplyAllTables() {
    for (auto* table : {&fbfx, &fbfxmx, &csxm, &csxmmx, &qtxm, &glj, &fyhz, &tree, &list, &fymx, &aqwmsgf, &gfsj})
      ApplyAll(**table);
  }
};

// One side of a visa fee item by its pricing mode; other modes keep the amount.
void PriceVisaSide(db::DataSet& items, VisaPricingTables& pricing, const QString& side) {
  // The side is the prefix of the field names: "SS" reads SSZJFS and writes SSMoney, "SD" reads
  // SDZJFS and writes SDMoney.
  const bool submitted = side == QLatin1String("SS");
  const QString mode = Text(items, side + QStringLiteral("ZJFS"));
  const QString money = side + QStringLiteral("Money");
  const QString key = Text(items, QStringLiteral("GUIDA"));
  items.Edit();
  // Typed or imported amounts are only brought into the amount format. The mode that edits from
  // the submitted data counts for "SD" alone; on "SS" it matches no branch and the amount stays.
  if (IsTypedMode(mode))
    FormatAmount(items, money);
  else if (SameMode(mode, "从合同清单导入"))
    SetNumber(items, money, pricing.FromBill(key, side, 1));
  else if (!submitted && SameMode(mode, "根据送审数据编辑"))
    SetNumber(items, money, pricing.FromBill(key, side, 0));
  else if (SameMode(mode, "从实物量文件导入"))
    SetNumber(items, money, pricing.FromQuantities(key, side));
  items.Post();
}

void RecalcVisas(db::DataSet& ledger) {
  auto visas = OpenTable(QStringLiteral("Select * From ContractQZA Where IsDel>=0"));
  auto items = OpenTable(QStringLiteral("Select * From ContractQZB Where IsDel>=0 And FYName<>''"));
  VisaPricingTables pricing;
  for (visas->First(); !visas->Eof(); visas->Next()) {
    const QString key = Text(*visas, QStringLiteral("GUIDA"));
    ApplyFilter(*items, QStringLiteral("GUIDB=%1").arg(QuotedStr(key)));
    double approved = 0;
    // The keys are collected before pricing starts, and filter and position are set again for
    // each, so the walk does not rely on where pricing leaves the cursor. A key no longer found is
    // skipped.
    for (const QString& item : VisibleKeys(*items)) {
      ApplyFilter(*items, QStringLiteral("GUIDB=%1").arg(QuotedStr(key)));
      if (!items->Locate(QStringLiteral("GUIDA"), item)) continue;
      PriceVisaSide(*items, pricing, QStringLiteral("SS"));
      PriceVisaSide(*items, pricing, QStringLiteral("SD"));
      // Read after both sides are priced: with 1000 submitted and 900 approved, CEMoney becomes
      // -100.
      const double submittedMoney = Number(*items, QStringLiteral("SSMoney"));
      const double approvedMoney = Number(*items, QStringLiteral("SDMoney"));
      items->Edit();
      SetNumber(*items, QStringLiteral("CEMoney"), approvedMoney - submittedMoney);
      items->Post();
      approved += approvedMoney;
    }
    visas->Edit();
    SetNumber(*visas, QStringLiteral("Money"), approved);
    visas->Post();
    if (ledger.Locate(QStringLiteral("GUIDA"), key)) {
      ledger.Edit();
      SetNumber(ledger, QStringLiteral("TaiMoney"), approved);
      ledger.Post();
      // Replaces the TaiMoney just posted with the approved amount plus the children's, then
      // updates the ancestors. The ledger must stand on the visa's row, as it does after the
      // Locate.
      RollUpTaiMoney(ledger, approved);
    }
  }
  ApplyAll(*visas);
  ApplyAll(*items);
  // Also saves the ledger rows changed by RecalcContracts, which does not save them itself.
  ApplyAll(ledger);
  pricing.ApplyAllTables();
}

// Sum of the rounded ledger amounts of the live rows under the DataID; the cursor does not move.
double ChildrenTaiMoney(const db::DataSet& ledger, const QString& dataID) {
  const int parent = ledger.FieldIndex(QStringLiteral("Parent"));
  const int money = ledger.FieldIndex(QStringLiteral("TaiMoney"));
  const int isDel = ledger.FieldIndex(QStringLiteral("IsDel"));
  double sum = 0;
  // The roll-ups call this between Edit and Post, so rows are read by number and the row being
  // edited stays current.
  for (int row = 0; row < ledger.RecordCount(); ++row) {
    if (ledger.RowValue(row, parent).toString() != dataID) continue;
    // Without an IsDel column the index is negative and no child is left out as deleted.
    if (isDel >= 0 && ledger.RowValue(row, isDel).toLongLong() < 0) continue;
    sum += StrRoundByFormat3(ledger.RowValue(row, money).toString());
  }
  return sum;
}

// Runs the work on the whole ledger and puts its filter and row back afterwards.
template <class Work>
void OnWholeLedger(db::DataSet& ledger, Work work) {
  const QString filter = ledger.Filter();
  const bool filtered = ledger.Filtered();
  const db::Bookmark mark = ledger.GetBookmark();
  ledger.SetFiltered(false);
  work();
  // The bookmark goes last, because changing the filter can move the cursor.
  ledger.SetFilter(filter);
  ledger.SetFiltered(filtered);
  ledger.GotoBookmark(mark);
}

// Walks upwards, posting each level before its parent is summed: with A under B under C, C's sum
// reads the new amount of B. A row gets its children's sum alone, with no amount of its own added.
// The walk ends at an empty parent, a missing row or a DataID already visited, as when A leads to
// B and B back to A.
void RollUpFrom(db::DataSet& ledger, QString dataID) {
  QSet<QString> visited;
  while (!dataID.isEmpty() && !visited.contains(dataID)) {
    visited.insert(dataID);
    if (!ledger.Locate(QStringLiteral("DataID"), dataID)) return;
    ledger.Edit();
    SetNumber(ledger, QStringLiteral("TaiMoney"), ChildrenTaiMoney(ledger, dataID));
    ledger.Post();
    dataID = Text(ledger, QStringLiteral("Parent"));
  }
}

}  // namespace

void RollUpTaiMoney(db::DataSet& ledger, double amount) {
  // Taken before the filter goes off, since the amount belongs to the row the caller stands on.
  const db::Bookmark mark = ledger.GetBookmark();
  OnWholeLedger(ledger, [&] {
    ledger.GotoBookmark(mark);
    const QString dataID = Text(ledger, QStringLiteral("DataID"));
    ledger.Edit();
    // An amount of 500 with live children of 200 and 300 gives 1000.
    SetNumber(ledger, QStringLiteral("TaiMoney"), amount + ChildrenTaiMoney(ledger, dataID));
    ledger.Post();
    const QString parent = Text(ledger, QStringLiteral("Parent"));
    // The row's own DataID stops a parent link that leads back to it.
    if (!parent.isEmpty() && parent != dataID) RollUpFrom(ledger, parent);
  });
}

void RecalcParentTaiMoney(db::DataSet& ledger, const QString& dataID) {
  OnWholeLedger(ledger, [&] { RollUpFrom(ledger, dataID); });
}

void RecalcContractMoney(const TCalcCond& cond, const TCalcProgress& progress) {
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    auto ledger = OpenTable(QStringLiteral("Select * From ContractHT Where IsDel>=0"));
    // Only asks whether a live contract row exists; without one the visas are not recalculated
    // either.
    auto contracts = OpenTable(QStringLiteral("Select SID From ContractHTA Where IsDel>=0 Limit 1"));
    if (!contracts->IsEmpty()) {
      RecalcContracts(*ledger);
      RecalcVisas(*ledger);
    }
  } catch (...) {
    // The transaction is ended before progress is reported, here and on success, and the step is
    // the same on both paths.
    EndProjectTransaction(owner, -1);
    if (progress) progress(cond.RunCount);
    throw;
  }
  const bool committed = EndProjectTransaction(owner, 0);
  if (progress) progress(cond.RunCount);
  // Only the call that owns the transaction treats a missing commit as an error; nested in a
  // caller's transaction, it returns normally.
  if (owner && !committed) throw db::DbError(QStringLiteral("合同金额重算未能保存"));
}

void CalcContractMoneyA(const TCalcCond& cond, const TCalcProgress& progress) {
  TCalcCond all = cond;
  all.IsType = modAll;
  RecalcProgrePeriods(0, all, 0, QString(), progress);
}

void CalcContractMoneyB(const TCalcCond& cond, const TCalcProgress& progress) {
  TCalcCond all = cond;
  all.IsType = modAll;
  RecalcFinishTree(all, QString(), progress);
}

}  // namespace calc
