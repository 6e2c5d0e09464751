/*
 * Keeps a settlement's fee-detail lines as a small tree whose ids spell out each line's ancestors,
 * and adds them up to a total. An amount arrives either as a number or as a set of summary rows;
 * both ways open the owner's lines, creating them if need be, write one leaf, roll up from its
 * parent and save. The first way rounds at each level and passes the total to the ledger; the
 * second rounds only the total and leaves the ledger alone. The open lines share one cursor, so a
 * line must be located before its money is read or written.
 */
#include "app/calc/uFinishFees.h"

#include "app/calc/uProgreData.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kTop = QStringLiteral("00000000");

struct TDefaultLine {
  const char* code;
  const char* name;
  int kind;
  const char* dataID;
  const char* parent;
};

const std::array<TDefaultLine, 11> kDefaultLines = {{
    {"A", "结算清单", fylBill, "0000000000000001", "00000000"},
    {"B", "调差(调差部分已取费)", fylAdjust, "0000000000000002", "00000000"},
    {"B.1", "  人工调差费", fylLabour, "000000000000000200000001", "0000000000000002"},
    {"B.2", "  材料调差费", fylMaterial, "000000000000000200000002", "0000000000000002"},
    {"C", "合同外", fylExtra, "0000000000000003", "00000000"},
    {"C.1", "  签证", fylVisa, "000000000000000300000001", "0000000000000003"},
    {"C.2", "  变更", fylChange, "000000000000000300000002", "0000000000000003"},
    {"C.3", "  索赔", fylClaim, "000000000000000300000003", "0000000000000003"},
    {"C.4", "  其他", fylOther, "000000000000000300000004", "0000000000000003"},
    {"D", "其他费用", fylOtherCosts, "0000000000000004", "00000000"},
    {"E", "费用合计", fylTotal, "0000000000000005", "00000000"},
}};

// Lets only leaves through. 2, 5 and 11 are sums that a later roll-up would write over, and 10 is
// left to the user.
bool TakesAmount(int kind) { return kind == 1 || kind == 3 || kind == 4 || (kind >= 6 && kind <= 9); }


const QString kLineSql = QStringLiteral(
    "Select * From FinishWork_FYMX Where IsDel >= 0 and GUIDB = :o Order By SID");

QString Text(const db::DataSet& rows, const char* field) { return rows.FieldByName(QLatin1String(field)).AsString(); }
double Money(const db::DataSet& rows) { return rows.FieldByName(QStringLiteral("JSMoney")).AsFloat(); }
void SetMoney(db::DataSet& rows, double value) {
  rows.Edit();
  rows.FieldByName(QStringLiteral("JSMoney")).SetAsFloat(value);
  rows.Post();
}

bool LocateKind(db::DataSet& lines, int kind) { return lines.Locate(QStringLiteral("IsType"), kind); }

// The lines added up from the parent of the line of that kind to the total. Intermediate lines
// rounded or not by the caller's choice; the total is always rounded. Returns the total, or no
// value when there is no total line.
std::optional<double> RollUpLines(db::DataSet& lines, int kind, bool roundIntermediate) {
  // Traced for kind 3: its parent is B's DataID, 16 characters, so two passes run. The first adds
  // B.1 and B.2 into B; chopping leaves 00000000, and the second adds A, B, C and D. The sum
  // restarts at each pass, so the top one is what reaches E. A kind without a line gives zero
  // passes and a 0 in E, which is why SetFinishFYMXAmount and CalcFinishFYHZ locate the line
  // first.
  QString parent = LocateKind(lines, kind) ? Text(lines, "Parent") : QString();
  double sum = 0;
  for (int levels = static_cast<int>(parent.size() / 8); levels > 0; --levels) {
    sum = 0;
    if (parent != kTop) {
      for (lines.First(); !lines.Eof(); lines.Next())
        if (Text(lines, "Parent") == parent) sum += Money(lines);
      if (lines.Locate(QStringLiteral("DataID"), parent)) SetMoney(lines, roundIntermediate ? RoundByFormat3(sum) : sum);
    } else {
      // E is a top line itself; counting it would add the old total to the new one.
      for (lines.First(); !lines.Eof(); lines.Next())
        if (Text(lines, "Parent") == kTop && lines.FieldByName(QStringLiteral("IsType")).AsInteger() != fylTotal)
          sum += Money(lines);
    }
    parent.chop(8);
  }
  if (!LocateKind(lines, fylTotal)) return std::nullopt;
  SetMoney(lines, RoundByFormat3(sum));
  return Money(lines);
}

std::unique_ptr<db::Query> OpenOwnedLines(const TSelfData& context, QString& owner) {
  auto lines = std::make_unique<db::Query>();
  owner = EnsureFinishFYMXRows(*lines, context);
  if (owner.isEmpty()) {
    WriteLog(QStringLiteral("FinishWork_FYMX"),
             QStringLiteral("结算没有费用明细节点, 费用明细未写入: ") + context.NavBarTreeGUIDB);
    return nullptr;
  }
  return lines;
}

}  // namespace

std::optional<double> RollUpFinishFYMXLines(db::DataSet& lines, int kind) { return RollUpLines(lines, kind, false); }

QString FinishFeeLineOwner(const TSelfData& context) {
  return calc::ProjectScalar(QStringLiteral("Select GUIDA From FinishWork_Tree Where IsType = 2 and GUIDB = :r "
                                            "Order By SID Limit 1"),
                             {{QStringLiteral("r"), context.NavBarTreeGUIDB}})
      .toString();
}

QString FinishFeeLineSql() { return kLineSql; }

QString EnsureFinishFYMXRows(db::Query& lines, const TSelfData& context) {
  const QString owner = FinishFeeLineOwner(context);
  if (owner.isEmpty()) return owner;
  calc::ReopenProjectRows(lines, kLineSql, {{QStringLiteral("o"), owner}});
  lines.SetUpdateTable(QStringLiteral("FinishWork_FYMX"));
  // One live line is enough to count as present: a partly deleted set is left as it is, and a
  // second call adds nothing.
  if (!lines.IsEmpty()) return owner;
  for (const TDefaultLine& line : kDefaultLines) {
    lines.Append();
    lines.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
    lines.FieldByName(QStringLiteral("GUIDB")).SetAsString(owner);
    lines.FieldByName(QStringLiteral("GUIDE")).SetAsString(context.HTGUID);
    lines.FieldByName(QStringLiteral("Code")).SetAsString(QString::fromUtf8(line.code));
    lines.FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf8(line.name));
    lines.FieldByName(QStringLiteral("Parent")).SetAsString(QLatin1String(line.parent));
    lines.FieldByName(QStringLiteral("DataID")).SetAsString(QLatin1String(line.dataID));
    lines.FieldByName(QStringLiteral("IsType")).SetAsInteger(line.kind);
    lines.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
    lines.FieldByName(QStringLiteral("JSMoney")).SetAsFloat(0);
    lines.Post();
  }
  // The test for a non-empty GUIDD keeps an empty HTGUID from matching bill rows that belong to no
  // contract. A result without a number becomes 0.
  const double contractTotal =
      calc::ProjectScalar(QStringLiteral("Select Money From CJZGCZJHZ Where ifNull(GUIDD,'') <> '' and GUIDD = :c and "
                                         "Fymc in ('工程费合计','费用合计') Order By SID Limit 1"),
                          {{QStringLiteral("c"), context.HTGUID}})
          .toDouble();
  for (int kind : {fylTotal, fylBill}) {
    if (!LocateKind(lines, kind)) continue;
    lines.Edit();
    lines.FieldByName(QStringLiteral("HTNMoney")).SetAsFloat(contractTotal);
    lines.Post();
  }
  calc::SaveRows(lines);
  return owner;
}

void SetFinishFYMXAmount(const TSelfData& context, int kind, double amount) {
  QString owner;
  auto lines = OpenOwnedLines(context, owner);
  if (!lines) return;
  std::optional<double> total;
  // For a refused kind or a missing line, total stays without a value and the ledger is not
  // touched.
  if (TakesAmount(kind) && LocateKind(*lines, kind)) {
    SetMoney(*lines, RoundByFormat3(amount));
    total = RollUpLines(*lines, kind, true);
  }
  calc::SaveRows(*lines);
  if (total) StoreFinishSettledAmount(context, *total);
}

void StoreFinishSettledAmount(const TSelfData& context, double total) {
  if (!StoreLedgerAmount(context.HTGUID, 2, total)) throw db::DbError(QStringLiteral("结算金额未能写入合同台账: ") + context.HTGUID);
}

void StoreFinishSettledLine(const TSelfData& context) {
  const QString owner = FinishFeeLineOwner(context);
  if (owner.isEmpty()) return;
  const QVariant total = calc::ProjectScalar(
      QStringLiteral("Select IfNull(JSMoney, 0) From FinishWork_FYMX Where IsDel >= 0 and GUIDB = :o and IsType = :k "
                     "Order By SID Limit 1"),
      {{QStringLiteral("o"), owner}, {QStringLiteral("k"), fylTotal}});
  if (!total.isValid()) return;
  // Differences below 0.005 count as equal: 100.00 held against a total of 100.004 stays, against
  // 100.01 it is replaced. Nothing held counts as 0, so a zero total then writes nothing.
  if (qAbs(HeldLedgerAmount(context.HTGUID, 2).value_or(0) - total.toDouble()) < 0.005) return;
  StoreFinishSettledAmount(context, total.toDouble());
}

void CalcFinishFYHZ(int kind, db::DataSet& summary, const TSelfData& context, const QStringList& requiredFields) {
  const db::Bookmark position = summary.GetBookmark();
  db::ControlsDisabled quiet(summary);
  // Puts the cursor back on every way out, early returns and exceptions included. It is declared
  // after quiet and so destroyed before it, while the controls are still disabled.
  struct TBack {
    db::DataSet& set;
    db::Bookmark at;
    ~TBack() {
      if (at && set.BookmarkValid(at)) set.GotoBookmark(at);
    }
  } back{summary, position};

  QString owner;
  auto lines = OpenOwnedLines(context, owner);
  if (!lines) return;
  const bool hasIsDel = summary.FindField(QStringLiteral("IsDel")) != nullptr;
  // The fields are looked up once and read the current row at each step of the loop. A required
  // name the summary does not have is skipped and keeps no row out.
  std::vector<const db::Field*> required;
  for (const QString& name : requiredFields)
    if (const db::Field* f = summary.FindField(name)) required.push_back(f);
  const auto unwritten = [&] {
    return std::any_of(required.begin(), required.end(),
                       [](const db::Field* f) { return f->AsString().trimmed().isEmpty(); });
  };
  double sum = 0;
  for (summary.First(); !summary.Eof(); summary.Next()) {
    if (hasIsDel && summary.FieldByName(QStringLiteral("IsDel")).AsInteger() < 0) continue;
    if (unwritten()) continue;
    sum += summary.FieldByName(QStringLiteral("Money")).AsFloat();
  }
  if (!TakesAmount(kind) || !LocateKind(*lines, kind)) return;
  SetMoney(*lines, sum);
  RollUpLines(*lines, kind, false);
  calc::SaveRows(*lines);
}
