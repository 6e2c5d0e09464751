/*
 * Builds and recalculates a period's payment sheet, kept in ProgreFYHZ as three groups told apart
 * by ProID: payment items (1), deductions (2) and output lines (3). LoadPayPeriodNode finds the
 * period's node, and EnsureProgreFYHZRows opens the groups, creates empty ones and carries the
 * previous period's cumulative figures over. FillPayItems then brings in the period's output and
 * SumPayItemTotals derives totals and output lines from it. The groups must be saved before
 * RecalcProgreJDFYHZ, which reads the lines back from the database for the summary and the ledger.
 * Both recalculation entry points leave a closed period alone.
 */
#include "app/calc/uProgrePaySheet.h"

#include "app/calc/uLedgerAmounts.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/tools/uGuid.h"
#include "app/tools/uProgressPeriod.h"
#include "app/tools/uRadix.h"

#include <array>
#include <stdexcept>

using calc::ProjectScalar;
using calc::SaveRows;

namespace {

// The four payment items, always handled in this order.
constexpr std::array<int, 4> kItemKinds{11, 12, 132, 131};
// IsType values of the group 3 rows. A kind is unique only within its group: 12 is an item in
// group 1 and the total row in group 2, so a lookup across groups has to include ProID.
constexpr int kLineOutput = 20, kLinePayable = 23, kLineAdvance = 22, kLineDue = 21;

// One row of a newly created sheet. The texts are UTF-8 and decoded as such when the row is
// appended; tax is a percentage, so 100 makes an item's whole output payable.
struct DefaultRow {
  int group;
  const char* code;
  const char* name;
  const char* jsjc;
  int kind;
  const char* dataId;
  int orderA;
  int tax;
  int isTotal;
  int sons;
};

// The kinds here have to agree with kItemKinds and the line constants, because rows are later
// found by kind and a kind that is not found is skipped. Totals of groups 1 and 2 are found by
// their isTotal flag instead, while the last line of group 3 is found by kind 21.
constexpr DefaultRow kDefaultRows[] = {
    {1, "A.1", "合同内合价", "合同内合价", 11, "0000000000000001", 1, 100, 0, 100},
    {1, "A.2", "合同外合价", "合同外合价", 12, "0000000000000002", 30000, 100, 0, 100},
    {1, "A.3", "人工费调差合价", "人工费调差合价", 132, "0000000000000003", 40000, 100, 0, 100},
    {1, "A.4", "材料费调差合价", "材料费调差合价", 131, "0000000000000004", 50000, 100, 0, 100},
    {1, "A.5", "合计", "合计", 1, "0000000000000005", 99991, 0, 1, 0},
    {2, "B.1", "甲供材料费用", "甲供材料费用", 222, "0000000000000006", 1, 0, 0, 100},
    {2, "B.2", "安全文明施工费", "安全文明施工费", 221, "0000000000000007", 5000, 0, 0, 100},
    {2, "B.3", "合计", "合计", 12, "0000000000000008", 99992, 0, 1, 0},
    {3, "C.1", "本期产值", "本期产值合计", 20, "0000000000000009", 1, 0, 0, 100},
    {3, "C.2", "本期产值应付", "支付金额合计", 23, "0000000000000010", 5000, 0, 0, 100},
    {3, "C.3", "预付款回扣", "预付款回扣合计", 22, "0000000000000011", 5000, 0, 0, 100},
    {3, "C.4", "本期应付", "本期产值应付-预付款回扣合计", 21, "0000000000000012", 99993, 0, 1, 0},
};

QString GroupSql(int group, bool totalsLast) { return PayGroupSql(group, totalsLast); }

void OpenGroups(TPaySheetGroups& groups, const QString& node, bool totalsLast) {
  const db::Params params{{QStringLiteral("node"), node}};
  groups.Open(groups.Items, GroupSql(1, false), params);
  groups.Open(groups.Deductions, GroupSql(2, totalsLast), params);
  groups.Open(groups.Lines, GroupSql(3, false), params);
}

// The filter is applied to the opened rows and not written into the SQL, so that
// EnsureProgreFYHZRows can first see whether a group has rows at all, hidden ones included.
void ShowVisibleItems(db::DataSet& items) {
  items.SetFilter(QStringLiteral("IsHidden = 0"));
  items.SetFiltered(true);
}

double Cell(const db::DataSet& dataSet, int row, const char* field) {
  return dataSet.RowValue(row, dataSet.FieldIndex(QLatin1String(field))).toDouble();
}
qint64 IntCell(const db::DataSet& dataSet, int row, const char* field) {
  return dataSet.RowValue(row, dataSet.FieldIndex(QLatin1String(field))).toLongLong();
}
QString TextCell(const db::DataSet& dataSet, int row, const char* field) {
  return dataSet.RowValue(row, dataSet.FieldIndex(QLatin1String(field))).toString();
}
int KindRow(const db::DataSet& dataSet, int kind) { return dataSet.FindRow(QStringLiteral("IsType"), kind); }

double FloatOf(db::DataSet& dataSet, const char* field) { return dataSet.FieldByName(QLatin1String(field)).AsFloat(); }
void SetFloat(db::DataSet& dataSet, const char* field, double value) {
  dataSet.FieldByName(QLatin1String(field)).SetAsFloat(value);
}

// Appends one group's default rows to the open dataset; saving them is left to the caller. GUIDB
// ties a row to the period's node and GUIDE to the contract. DataID matters for split items: their
// child rows name it in Parent.
void AppendDefaultRows(db::DataSet& group, int groupNo, const TSelfData& context, const QString& node, int period,
                       int modeType) {
  const bool hasTaxLabel = group.FindField(QStringLiteral("TaxLabel")) != nullptr;
  for (const DefaultRow& row : kDefaultRows) {
    if (row.group != groupNo) continue;
    group.Append();
    group.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
    group.FieldByName(QStringLiteral("GUIDB")).SetAsString(node);
    group.FieldByName(QStringLiteral("GUIDE")).SetAsString(context.HTGUID);
    group.FieldByName(QStringLiteral("Period")).SetAsInteger(period);
    group.FieldByName(QStringLiteral("ProID")).SetAsInteger(groupNo);
    group.FieldByName(QStringLiteral("Code")).SetAsString(QString::fromUtf8(row.code));
    group.FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf8(row.name));
    group.FieldByName(QStringLiteral("JSJC")).SetAsString(QString::fromUtf8(row.jsjc));
    group.FieldByName(QStringLiteral("IsType")).SetAsInteger(row.kind);
    group.FieldByName(QStringLiteral("DataID")).SetAsString(QString::fromLatin1(row.dataId));
    group.FieldByName(QStringLiteral("OrderA")).SetAsInteger(row.orderA);
    group.FieldByName(QStringLiteral("Tax")).SetAsFloat(row.tax);
    if (hasTaxLabel) group.FieldByName(QStringLiteral("TaxLabel")).SetAsString(QString::number(row.tax));
    group.FieldByName(QStringLiteral("IsTotal")).SetAsInteger(row.isTotal);
    group.FieldByName(QStringLiteral("SonCount")).SetAsInteger(row.sons);
    group.FieldByName(QStringLiteral("SonAll")).SetAsInteger(row.sons);
    group.FieldByName(QStringLiteral("Parent")).SetAsString(QStringLiteral("00000000"));
    group.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
    group.FieldByName(QStringLiteral("IsHidden")).SetAsInteger(0);
    group.FieldByName(QStringLiteral("TypeName")).SetAsString(QString());
    group.FieldByName(QStringLiteral("Remarks")).SetAsString(QString());
    if (groupNo == 1) group.FieldByName(QStringLiteral("ModeType")).SetAsInteger(modeType);
    group.Post();
  }
}

// Cumulative figures of the previous period's sheet (items by kind, output lines by kind).
void CarryOver(const TSelfData& context, TPaySheetGroups& groups, const QString& node, int period) {
  const bool open = context.IsEnd == 0;
  // One live row of the node with IsStatus 0 is enough to allow the carry-over. The count is taken
  // in the database and not in the open groups, so newly appended rows must have been saved before
  // this runs.
  const bool unsettled =
      ProjectScalar(QStringLiteral("Select count(*) From ProgreFYHZ Where GUIDB = :node And IsDel >= 0 And "
                                   "IsStatus = 0"),
                    {{QStringLiteral("node"), node}})
          .toLongLong() > 0;
  if (period < 2 || !open || !unsettled) return;
  // The nearest earlier period is taken, which need not be period - 1: with periods 1, 2 and 5,
  // the sheet of period 5 continues that of period 2.
  const QString previousNode =
      ProjectScalar(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And IsType = 5 And ProType = 2 "
                                   "And GUIDE = :ht And Period < :period Order By Period Desc Limit 1"),
                    {{QStringLiteral("ht"), context.HTGUID}, {QStringLiteral("period"), period}})
          .toString();
  if (previousNode.isEmpty()) return;
  const auto previous = calc::OpenProjectRows(
      QStringLiteral("Select * From ProgreFYHZ Where IsDel >= 0 And GUIDB = :node Order By Code"),
      {{QStringLiteral("node"), previousNode}});
  auto previousRow = [&](int group, int kind) {
    return previous->FindRow(QStringLiteral("ProID;IsType"), QVariantList{group, kind});
  };
  for (int kind : kItemKinds) {
    const int before = previousRow(1, kind);
    // An item that either sheet lacks is passed over and keeps its figures.
    if (before < 0 || !groups.Items.Locate(QStringLiteral("IsType"), kind)) continue;
    groups.Items.Edit();
    // The previous cumulative figure becomes this sheet's Up column and the new cumulative is
    // derived from it: LJCZ 300 before and BQCZ 50 now give UpLJCZ 300 and LJCZ 350. The values
    // are set and not added to, so opening the sheet repeatedly does not pile them up.
    SetFloat(groups.Items, "UpLJYiFu", Cell(*previous, before, "LJYiFu"));
    SetFloat(groups.Items, "LJYiFu", FloatOf(groups.Items, "BQCZYingFu") + FloatOf(groups.Items, "UpLJYiFu"));
    SetFloat(groups.Items, "UpLJCZ", Cell(*previous, before, "LJCZ"));
    SetFloat(groups.Items, "LJCZ", FloatOf(groups.Items, "BQCZ") + FloatOf(groups.Items, "UpLJCZ"));
    groups.Items.Post();
  }
  // The due line is left out because SumPayItemTotals derives its cumulative figure from the
  // payable and advance lines.
  for (int kind : {kLineOutput, kLinePayable, kLineAdvance}) {
    const int before = previousRow(3, kind);
    if (before < 0 || !groups.Lines.Locate(QStringLiteral("IsType"), kind)) continue;
    groups.Lines.Edit();
    SetFloat(groups.Lines, "UpLJCZ", Cell(*previous, before, "LJCZ"));
    SetFloat(groups.Lines, "LJCZ", FloatOf(groups.Lines, "Money") + FloatOf(groups.Lines, "UpLJCZ"));
    groups.Lines.Post();
  }
  groups.Save(groups.Items);
  groups.Save(groups.Deductions);
  groups.Save(groups.Lines);
}

// Every root of the period's tree counts, not the first only.
double FeeSummaryApproved(const TSelfData& context, int kind, const QString& parent) {
  return ProjectScalar(QStringLiteral("Select coalesce(Sum(SDMoney), 0) From FYHZ Where IsDel >= 0 And IsType = :kind "
                                      "And Period = :period And Parent = :parent And GUIDE = :ht"),
                       {{QStringLiteral("kind"), kind},
                        {QStringLiteral("period"), context.Period},
                        {QStringLiteral("parent"), parent},
                        {QStringLiteral("ht"), context.HTGUID}})
      .toDouble();
}

// Where an item's output for the period comes from. Kinds 11, 132 and 131 sum the SDMoney of the
// fee summary's root rows of kinds 1, 2 and 5; kind 12 asks the project's list values. The default
// branch serves 131, whose roots carry the parent "00000000" where the other two have "0".
double ItemSource(const TSelfData& context, int kind) {
  switch (kind) {
    case 11:
      return FeeSummaryApproved(context, 1, QStringLiteral("0"));
    case 12: {
      TGSListValue* values = GSListValue();
      // Throwing here keeps a missing value from being stored as an output of 0.
      if (!values) throw std::runtime_error("payment items: no project open");
      return values->GetProgreHTWSB(context);
    }
    case 132:
      return FeeSummaryApproved(context, 2, QStringLiteral("0"));
    default:
      return FeeSummaryApproved(context, 5, QStringLiteral("00000000"));
  }
}

}  // namespace

// An item is split when its ZFType is 1 and its ModeType 0. Its child rows then take their output
// from the unit project rows listed in ZFGroupID, and the item itself gets their sums only in
// SumPayItemTotals, which therefore has to run afterwards. Other items take their output straight
// from ItemSource.
void FillPayItems(const TSelfData& context, db::DataSet& items) {
  for (int kind : kItemKinds) {
    if (!items.Locate(QStringLiteral("IsType"), kind)) continue;
    // Read before the walk below, which moves the cursor off the item's row.
    const QString dataId = items.FieldByName(QStringLiteral("DataID")).AsString();
    const bool split = items.FieldByName(QStringLiteral("ZFType")).AsInteger() == 1 &&
                       items.FieldByName(QStringLiteral("ModeType")).AsInteger() == 0;
    if (!split) {
      items.Edit();
      SetFloat(items, "BQCZ", ItemSource(context, kind));
      // CalcPayItemRow sets LJCZ too, but only for ModeType 0 and 1; with another mode this line
      // alone keeps the cumulative output in step with BQCZ.
      SetFloat(items, "LJCZ", FloatOf(items, "BQCZ") + FloatOf(items, "UpLJCZ"));
      CalcPayItemRow(items);
      items.Post();
      continue;
    }
    for (items.First(); !items.Eof(); items.Next()) {
      if (items.FieldByName(QStringLiteral("Parent")).AsString() != dataId) continue;
      items.Edit();
      SetFloat(items, "BQCZ", SumDWGCOutput(items.FieldByName(QStringLiteral("ZFGroupID")).AsString()));
      CalcPayItemRow(items);
      items.Post();
    }
  }
}

namespace {

void SaveGroups(TPaySheetGroups& groups) {
  groups.Save(groups.Items);
  groups.Save(groups.Deductions);
  groups.Save(groups.Lines);
}

// Keeps a dataset's position across a walk, with its controls off.
class KeptPosition {
 public:
  explicit KeptPosition(db::DataSet& dataSet)
      : dataSet_(dataSet), quiet_(dataSet), bookmark_(dataSet.GetBookmark()) {}
  // The destructor body runs before the members are destroyed, so the jump back happens while the
  // controls are still off. A bookmark of 0 means there is no position to return to.
  ~KeptPosition() {
    if (bookmark_ != 0) dataSet_.GotoBookmark(bookmark_);
  }

 private:
  db::DataSet& dataSet_;
  db::ControlsDisabled quiet_;
  db::Bookmark bookmark_;
};

// Row indexes count from 0 and record numbers from 1, so index 0 is record 1. The cursor stays on
// the written row, which is why SumPayItemTotals holds a KeptPosition around its writes.
void WriteRow(db::DataSet& dataSet, int row, const std::vector<std::pair<const char*, double>>& values) {
  dataSet.SetRecNo(row + 1);
  dataSet.Edit();
  for (const auto& [field, value] : values) SetFloat(dataSet, field, value);
  dataSet.Post();
}

}  // namespace

QString PayGroupSql(int group, bool totalsLast) {
  return QStringLiteral("Select * From ProgreFYHZ Where ProID = %1 And IsDel >= 0 And GUIDB = :node Order By %2")
      .arg(group)
      .arg(totalsLast ? QStringLiteral("IsTotal, Code") : QStringLiteral("Code"));
}

// Items, Deductions and Lines refer to the queries held in owned_, so owned_ has to be initialised
// before them; C++ takes that order from the class declaration, not from this list.
TPaySheetGroups::TPaySheetGroups()
    : owned_{std::make_unique<db::Query>(), std::make_unique<db::Query>(), std::make_unique<db::Query>()},
      Items(*owned_[0]),
      Deductions(*owned_[1]),
      Lines(*owned_[2]) {
  Open = [](db::Query& group, const QString& sql, const db::Params& params) {
    calc::ReopenProjectRows(group, sql, params);
    // SaveRows puts this name into its error message.
    group.SetName(QStringLiteral("ProgreFYHZ"));
  };
  Save = [](db::Query& group) { SaveRows(group); };
}

// Works on queries the caller owns, which must outlive this object. Open and Save are not assigned
// here.
TPaySheetGroups::TPaySheetGroups(db::Query& items, db::Query& deductions, db::Query& lines)
    : Items(items), Deductions(deductions), Lines(lines) {}

// The period is read from the stored node, not from the context. When the node is gone or its
// period is below 1, the function returns before opening anything; CalcProgreFYHZ recognises this
// by Items not being active.
void EnsureProgreFYHZRows(TSelfData& context, TPaySheetGroups& groups) {
  const QString node = context.NavBarTreeGUIDA;
  const QVariant storedPeriod = ProjectScalar(
      QStringLiteral("Select Period From ProgreTree Where GUIDA = :node And IsDel >= 0"), {{QStringLiteral("node"), node}});
  const int period = storedPeriod.toInt();
  if (!storedPeriod.isValid() || period < 1) return;

  OpenGroups(groups, node, true);
  // A closed period is shown as it stands.
  if (IsPeriodClosed(context)) {
    ShowVisibleItems(groups.Items);
    return;
  }
  // A group exists once it has a live row, hidden or not: hiding every item never makes a
  // second set.
  if (groups.Items.IsEmpty()) {
    // A new sheet follows the contract's existing ones: a single live item of kind 11 with
    // ModeType 1, in whatever period, gives the new items mode 1.
    const bool cumulativeMode =
        ProjectScalar(QStringLiteral("Select count(*) From ProgreFYHZ Where IsType = 11 And ProID = 1 And ModeType = 1 "
                                     "And IsDel >= 0 And GUIDE = :ht"),
                      {{QStringLiteral("ht"), context.HTGUID}})
            .toLongLong() > 0;
    AppendDefaultRows(groups.Items, 1, context, node, period, cumulativeMode ? 1 : 0);
    groups.Save(groups.Items);
    // Opened again so that the dataset holds the rows as stored and in Code order.
    groups.Open(groups.Items, GroupSql(1, false), {{QStringLiteral("node"), node}});
  }
  ShowVisibleItems(groups.Items);
  if (groups.Deductions.IsEmpty()) {
    AppendDefaultRows(groups.Deductions, 2, context, node, period, 0);
    groups.Save(groups.Deductions);
    groups.Open(groups.Deductions, GroupSql(2, true), {{QStringLiteral("node"), node}});
  }
  if (groups.Lines.IsEmpty()) {
    AppendDefaultRows(groups.Lines, 3, context, node, period, 0);
    groups.Save(groups.Lines);
    groups.Open(groups.Lines, GroupSql(3, false), {{QStringLiteral("node"), node}});
  }
  CarryOver(context, groups, node, period);
}

// Looks the node up by the context's period and contract and writes its keys back into the
// context. If several nodes match, the one with the lowest SID is used. Without a match both node
// keys are cleared, which is the sign for callers to stop.
void LoadPayPeriodNode(TSelfData& context, TPaySheetGroups& groups) {
  const auto node = calc::OpenProjectRows(
      QStringLiteral("Select GUIDA, GUIDB, GUIDE, Period From ProgreTree Where IsDel >= 0 And IsType = 5 And "
                     "Period = :period And GUIDE = :ht Order By SID"),
      {{QStringLiteral("period"), context.Period}, {QStringLiteral("ht"), context.HTGUID}});
  if (node->IsEmpty()) {
    context.NavBarTreeGUIDA.clear();
    context.NavBarTreeGUIDB.clear();
    return;
  }
  context.NavBarTreeGUIDA = node->FieldByName(QStringLiteral("GUIDA")).AsString();
  context.NavBarTreeGUIDB = node->FieldByName(QStringLiteral("GUIDB")).AsString();
  context.HTGUID = node->FieldByName(QStringLiteral("GUIDE")).AsString();
  context.Period = static_cast<int>(node->FieldByName(QStringLiteral("Period")).AsInteger());
  EnsureProgreFYHZRows(context, groups);
}

// Mode 0 pays a percentage of this period's output; mode 1 pays the percentage of the cumulative
// output less what was paid before. With Tax 80, BQCZ 200, UpLJCZ 1000 and UpLJYiFu 700, LJCZ is
// 1200 in both. Mode 0 gives a payable of 160 and LJYiFu 860, mode 1 gives 960 - 700 = 260 and
// LJYiFu 960. Another mode leaves the figures as they are.
void CalcPayItemRow(calc::CalcRow& row) {
  row.Edit();
  const double tax = row.Float(QStringLiteral("Tax"));
  const double output = row.Float(QStringLiteral("BQCZ"));
  const double paidBefore = row.Float(QStringLiteral("UpLJYiFu"));
  switch (row.Int(QStringLiteral("ModeType"))) {
    case 0:
      row.SetFloat(QStringLiteral("BQCZYingFu"), RoundByFormat3(tax * output / 100));
      row.SetFloat(QStringLiteral("LJCZ"), output + row.Float(QStringLiteral("UpLJCZ")));
      row.SetFloat(QStringLiteral("LJYiFu"), paidBefore + row.Float(QStringLiteral("BQCZYingFu")));
      break;
    case 1:
      // LJCZ has to be set first because the payable is a share of it. The result is not held at
      // zero: with 700 already paid, 50 percent of 1200 gives -100.
      row.SetFloat(QStringLiteral("LJCZ"), output + row.Float(QStringLiteral("UpLJCZ")));
      row.SetFloat(QStringLiteral("BQCZYingFu"),
                   RoundByFormat3(tax * row.Float(QStringLiteral("LJCZ")) / 100 - paidBefore));
      row.SetFloat(QStringLiteral("LJYiFu"), paidBefore + row.Float(QStringLiteral("BQCZYingFu")));
      break;
    default:
      break;
  }
}

// Applies the formula to the dataset's current row, which FillPayItems posts afterwards.
void CalcPayItemRow(db::DataSet& items) {
  calc::DataSetRow row(items);
  CalcPayItemRow(row);
}

// The list "(12,15)" sums BQCZ over the rows with SID 12 and 15. A key listed twice counts once,
// since IN only tests membership, and a list without usable keys gives 0 without a query.
double SumDWGCOutput(const QString& groupList) {
  const QList<qint64> keys = calc::ParseKeyList(groupList, QStringLiteral("SumDWGCOutput"));
  if (keys.isEmpty()) return 0;
  db::Params params;
  const QString list = calc::BindKeyList(keys, QStringLiteral("sid"), params);
  return ProjectScalar(
             QStringLiteral("Select coalesce(Sum(coalesce(BQCZ, 0)), 0) From ProgreFYHZToDWGC Where SID In (%1)")
                 .arg(list),
             params)
      .toDouble();
}

// Works from the bottom up: split items from their children, the total from the items, then the
// deductions, and last the output lines, which need all three sums. A group that is not open is
// skipped and contributes 0. The results are posted to the datasets; saving is the caller's step.
void SumPayItemTotals(TPaySheetGroups& groups) {
  double output = 0, payable = 0, deductions = 0;
  if (groups.Items.Active() && !groups.Items.IsEmpty()) {
    db::DataSet& items = groups.Items;
    const KeptPosition kept(items);
    // Read from the row the dataset stands on at entry and applied to the whole group, so the
    // items of a sheet are expected to share one mode.
    const qint64 mode = items.FieldByName(QStringLiteral("ModeType")).AsInteger();
    const std::array<const char*, 4> columns{"BQCZ", "LJCZ", "LJYiFu", "BQCZYingFu"};
    if (mode == 0) {
      for (int kind : kItemKinds) {
        const int row = KindRow(items, kind);
        // An item that is not split keeps the figures CalcPayItemRow gave it. A split one has all
        // four columns replaced by its children's sums, so its payable is the sum of their rounded
        // payables and not its own percentage of the output.
        if (row < 0 || IntCell(items, row, "ZFType") != 1) continue;
        const QString dataId = TextCell(items, row, "DataID");
        std::array<double, 4> sums{};
        for (int child = 0; child < items.RecordCount(); ++child) {
          if (TextCell(items, child, "Parent") != dataId) continue;
          for (size_t c = 0; c < columns.size(); ++c) sums[c] += Cell(items, child, columns[c]);
        }
        WriteRow(items, row, {{columns[0], sums[0]}, {columns[1], sums[1]}, {columns[2], sums[2]}, {columns[3], sums[3]}});
      }
    }
    std::array<double, 4> totals{};
    // Adding up the four kinds and not all rows keeps the children of split items from counting
    // twice.
    for (int kind : kItemKinds) {
      const int row = KindRow(items, kind);
      if (row < 0) continue;
      for (size_t c = 0; c < columns.size(); ++c) totals[c] += Cell(items, row, columns[c]);
    }
    const int totalRow = items.FindRow(QStringLiteral("IsTotal"), 1);
    if (totalRow >= 0)
      WriteRow(items, totalRow,
               {{columns[0], totals[0]}, {columns[1], totals[1]}, {columns[2], totals[2]}, {columns[3], totals[3]}});
    output = totals[0];
    payable = totals[3];
  }
  if (groups.Deductions.Active()) {
    db::DataSet& group = groups.Deductions;
    const KeptPosition kept(group);
    // Rows with IsSon set and the total row stay out of the sum; otherwise the total written below
    // would feed into itself on the next run.
    for (int row = 0; row < group.RecordCount(); ++row)
      if (IntCell(group, row, "IsSon") == 0 && IntCell(group, row, "IsTotal") == 0) deductions += Cell(group, row, "Money");
    for (int row = 0; row < group.RecordCount(); ++row)
      if (IntCell(group, row, "IsTotal") == 1) WriteRow(group, row, {{"Money", deductions}});
  }
  if (groups.Lines.Active()) {
    db::DataSet& lines = groups.Lines;
    const KeptPosition kept(lines);
    // Writes a line's money and its cumulative figure, the carried UpLJCZ plus this period's
    // money, and returns the latter. An absent line returns 0, so the due line can still be worked
    // out.
    auto line = [&](int kind, double money) {
      const int row = KindRow(lines, kind);
      if (row < 0) return 0.0;
      const double cumulative = Cell(lines, row, "UpLJCZ") + money;
      WriteRow(lines, row, {{"Money", money}, {"LJCZ", cumulative}});
      return cumulative;
    };
    line(kLineOutput, output);
    const double payableToDate = line(kLinePayable, payable);
    const double advanceToDate = line(kLineAdvance, deductions);
    const int due = KindRow(lines, kLineDue);
    // The cumulative due is the difference of the two cumulative figures and does not use the
    // line's own UpLJCZ: 500 payable and 80 deducted to date give 420.
    if (due >= 0) WriteRow(lines, due, {{"Money", payable - deductions}, {"LJCZ", payableToDate - advanceToDate}});
  }
}

bool IsPeriodClosed(const TSelfData& context) {
  return context.IsEnd == 1 || IsProgressPeriodEnded(context.Period, context.HTGUID);
}

// Starts from the node already in the context and opens its groups as they are. Only when that
// node has no items does LoadPayPeriodNode search by period and contract, which can change the
// node in the context and create the default rows.
void RecalcProgrePayItems(TSelfData& context) {
  if (IsPeriodClosed(context)) return;
  TPaySheetGroups groups;
  OpenGroups(groups, context.NavBarTreeGUIDA, false);
  if (groups.Items.IsEmpty()) {
    LoadPayPeriodNode(context, groups);
    // Without a payment node nothing is read or created.
    if (context.NavBarTreeGUIDA.isEmpty() || !groups.Items.Active()) return;
    // Opening again loses nothing, since EnsureProgreFYHZRows has already saved what it appended
    // or carried over.
    OpenGroups(groups, context.NavBarTreeGUIDA, false);
    ShowVisibleItems(groups.Items);
  }
  {
    const db::ControlsDisabled quiet(groups.Items);
    for (groups.Items.First(); !groups.Items.Eof(); groups.Items.Next()) {
      groups.Items.Edit();
      // Rounded before FillPayItems so that the payables are computed from the same percentage
      // that is stored.
      SetFloat(groups.Items, "Tax", RoundByFormat4(FloatOf(groups.Items, "Tax")));
      groups.Items.Post();
    }
  }
  FillPayItems(context, groups.Items);
  SumPayItemTotals(groups);
  SaveGroups(groups);
  RecalcProgreJDFYHZ(context);
}

// Unlike RecalcProgrePayItems, this takes the node from the period and contract each time, and so
// passes through the carry-over before the items are filled.
void CalcProgreFYHZ(TSelfData& context) {
  if (IsPeriodClosed(context)) return;
  TPaySheetGroups groups;
  LoadPayPeriodNode(context, groups);
  if (context.NavBarTreeGUIDA.isEmpty() || !groups.Items.Active()) return;
  FillPayItems(context, groups.Items);
  SumPayItemTotals(groups);
  SaveGroups(groups);
  RecalcProgreJDFYHZ(context);
}

// Copies the saved output lines into the period's summary row under the contract's root node, the
// one with the lowest SID if there are several. The lines are read for the node in the context, so
// that must be set. Without a root or a summary row it ends early, and the ledger is not touched
// either.
void RecalcProgreJDFYHZ(const TSelfData& context, int, int) {
  if (IsProgressPeriodEnded(context.Period, context.HTGUID)) return;
  const QString root =
      ProjectScalar(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 1 And IsType = 1 And "
                                   "GUIDE = :ht Order By SID Limit 1"),
                    {{QStringLiteral("ht"), context.HTGUID}})
          .toString();
  if (root.isEmpty()) return;
  const auto summary = calc::OpenProjectRows(
      QStringLiteral("Select * From ProgreJDFYHZ Where IsDel >= 0 And GUIDB = :root And Period = :period Order By SID"),
      {{QStringLiteral("root"), root}, {QStringLiteral("period"), context.Period}});
  summary->SetName(QStringLiteral("ProgreJDFYHZ"));
  if (summary->IsEmpty()) return;
  const auto lines = calc::OpenProjectRows(
      QStringLiteral("Select IsType, Money, LJCZ From ProgreFYHZ Where IsDel >= 0 And ProID = 3 And Period = :period "
                     "And GUIDB = :node Order By Code"),
      {{QStringLiteral("period"), context.Period}, {QStringLiteral("node"), context.NavBarTreeGUIDA}});
  summary->Edit();
  // A line that is not found writes 0 to both fields, so no figure of an earlier run is left
  // standing.
  auto fromLine = [&](int kind, const char* nowField, const char* toDateField) {
    const int row = KindRow(*lines, kind);
    SetFloat(*summary, nowField, row < 0 ? 0.0 : RoundByFormat3(Cell(*lines, row, "Money")));
    SetFloat(*summary, toDateField, row < 0 ? 0.0 : RoundByFormat3(Cell(*lines, row, "LJCZ")));
  };
  fromLine(kLineOutput, "NowChanZMoney", "LJChanZMoney");
  fromLine(kLineDue, "NowYingFMoney", "LJYingFMoney");
  fromLine(kLinePayable, "NowChanZYingFMoney", "LJChanZYingFMoney");
  // Read back after fromLine has set it, so both differences use the rounded figure. With 1000
  // output and 800 payable to date, YingFMoney is 200; with Money at 5000, HTYKMoney is 4200.
  const double payableToDate = FloatOf(*summary, "LJChanZYingFMoney");
  SetFloat(*summary, "YingFMoney", RoundByFormat3(FloatOf(*summary, "LJChanZMoney") - payableToDate));
  SetFloat(*summary, "HTYKMoney", RoundByFormat3(FloatOf(*summary, "Money") - payableToDate));
  summary->Post();
  SaveRows(*summary);
  StoreProgressLedgerAmounts(context.HTGUID);
}

// Sums the saved lines over all periods of the contract, not just the current one, so the sheet
// has to be saved first. Amount kind 1 receives the payable and kind 0 the due.
void StoreProgressLedgerAmounts(const QString& contract) {
  const auto sum = [&](int line) {
    return ProjectScalar(QStringLiteral("Select IfNull(Sum(Money),0) From ProgreFYHZ Where IsDel >= 0 And ProID = 3 "
                                        "And IsType = :t And GUIDE = :c"),
                         {{QStringLiteral("t"), line}, {QStringLiteral("c"), contract}})
        .toDouble();
  };
  const struct {
    int kind;
    int line;
  } amounts[] = {{1, kLinePayable}, {0, kLineDue}};
  for (const auto& a : amounts) {
    const std::optional<double> held = HeldLedgerAmount(contract, a.kind);
    if (!held) continue;  // a contract without its ledger row
    const double figure = sum(a.line);
    // Amounts less than 0.005 apart count as equal, which avoids a ledger write for mere
    // floating-point noise.
    if (qAbs(*held - RoundByFormat3(figure)) < 0.005) continue;
    if (!StoreLedgerAmount(contract, a.kind, figure)) throw std::runtime_error("合同台账的金额未能写入");
  }
}
