// The fills that write row by row: the other items of a unit work (tree keys are made as the rows
// are written) and the money rows of a period's project tree.
#include "app/progress/uProgreFills.h"

#include "app/calc/uProgreData.h"
#include "app/progress/uProgreBillRollUp.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DataSet.h"

#include <QHash>

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// The bill's other items of one category and how a row becomes a sheet row.
struct TOtherCategory {
  // Goes into IsType: the header row gets the number itself and its items number * 10 + 1, so
  // category 3 writes a header of IsType 3 and items of IsType 31. Category also tests 3 and 6 by
  // value, so renumbering the table changes how rows nest.
  int number;
  const char* name;
  const char* table;
  const char* unit;      // column of the unit, or empty: no unit
  const char* quantity;  // column, or "0"
  // Pasted into the Select as it stands, so an SQL expression works as well as a column name. Day
  // work takes ZHDJ and falls back to ZDHJ where ZHDJ is null or zero.
  const char* price;     // expression, or "0"
  const char* amount;    // column of the amount (YSHTHJ)
  // True where the bill has a quantity to subtract from. For the others SYL is written as 0, since
  // quantity is the literal 0 and the difference would come out as minus the quantity done.
  bool remainingByQuantity;
};

// The array order is the order in which the headers are written and get their tree keys.
const TOtherCategory kOtherCategories[] = {
    {1, "暂列金额", "CJZDWQTXM_ZLJE", "Unit", "0", "0", "Money", false},
    {2, "专业工程暂估价", "CJZDWQTXM_GCZGJ", "", "0", "0", "ZGMoney", false},
    {3, "计日工", "CJZDWQTXM_JRG", "Unit", "ZDSL", "Case When IfNull(ZHDJ,0) = 0 Then ZDHJ Else ZHDJ End", "ZDHJ",
     true},
    {4, "总承包服务费", "CJZDWQTXM_ZCBFWF", "", "0", "0", "Money", false},
    {5, "签证索赔计价表", "CJZDWQTXM_QZSP", "", "SL", "Price", "HJ", true},
    {6, "其他", "CJZDWQTXM_QT", "Unit", "0", "0", "Money", false},
};

// Takes 26 bound values by position; Code, SBL, IsEnd, Ver, IsDrf, SonCount and SonAll are
// literals. Category (header rows) and WriteItem (bill rows) both run it, so a column added here
// needs a value at the same place in both lists.
const char* const kOtherInsert =
    "Insert Into ProgreHTNQTXM (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, YSHTGCL, YSHTDJ, YSHTHJ, SBL, "
    "Period, IsEnd, Ver, IsDrf, IsType, ProID, ColorID, Parent, DataID, Level, SonCount, SonAll, TouchID, UpLJL, LJL, "
    "UpLJMoney, LJMoney, LJBL, SYMoney, SYL, SYBL) Values (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, ?, ?, ?, "
    "?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The contract of a period: period row, then its contract node, whose GUIDB is the contract.
QString ContractOfPeriod(const QString& periodKey) {
  // Empty when the period row or its contract node is absent or deleted (IsDel below 0);
  // FillOtherItemSheet then writes nothing.
  return Db()
      .ScalarValue(QStringLiteral("Select c.GUIDB From ProgreTree p Join ProgreTree c On c.GUIDA = p.GUIDB "
                                  "And c.IsDel >= 0 Where p.GUIDA = :k And p.IsDel >= 0"),
                   {{QStringLiteral("k"), periodKey}})
      .toString();
}

// Percentage of the whole: 250 of 1000 gives 25. A bill amount of zero gives 0 instead of a
// division by zero.
double Ratio(double part, double whole) { return whole == 0 ? 0.0 : RoundByFormat4(part / whole * 100); }

// Writes the sheet of one node, one Category call per kind of item. The statements are prepared
// with the object and run again for each row, so one writer serves the whole fill. It opens no
// transaction; the caller holds it.
class TOtherItemWriter {
 public:
  TOtherItemWriter(const QString& contract, const QString& node, int period)
      : contract_(contract),
        node_(node),
        period_(period),
        insert_(QLatin1String(kOtherInsert)),
        sums_(QStringLiteral("Select Sum(SDL), Sum(SDHJ) From ProgreHTNQTXM Where IsDel >= 0 And GUIDC = :g")),
        nested_(QStringLiteral("Select SID, GUIDA From ProgreHTNQTXM Where IsDel >= 0 And GUIDB = :n And GUIDC = :g "
                               "Order By SID Limit 1")) {}

  // Writes a header for the category and below it the bill rows of the unit work, in SID order.
  // Column and table names come from the constant table above and are pasted into the text; the
  // unit work and the contract are bound. The result is read by position here and in WriteItem: 0
  // key, 1 parent key, 2 name, 3 unit, 4 quantity, 5 price, 6 amount, 7 TouchID.
  void Category(const TOtherCategory& category, const QString& unit) {
    const QString unitColumn = *category.unit ? QLatin1String(category.unit) : QStringLiteral("''");
    TPreparedStatement read(QStringLiteral("Select GUIDA, GUIDB, Name, %1, %2, %3, %4, TouchID From %5 "
                                           "Where GUIDE = :u And GUIDD = :c Order By SID")
                                .arg(unitColumn, QLatin1String(category.quantity), QLatin1String(category.price),
                                     QLatin1String(category.amount), QLatin1String(category.table)));
    const std::vector<QVariantList> rows = read.Rows({{QStringLiteral("u"), unit}, {QStringLiteral("c"), contract_}});
    // A category without bill rows gets no header either.
    if (rows.empty()) return;

    TTreeClass header;
    ResetTreeClass(header);
    header.IsNew = true;
    GetTreeInfo(header, QStringLiteral("ProgreHTNQTXM"));
    const QString headerKey = NewGUIDString();
    // The header has no bill row behind it, so its own key also stands in GUIDC, where items hold
    // their bill key. ProID 0 is the value groups carry too, and the amounts stay 0 until
    // SumBuiltSections runs.
    insert_.Run({headerKey, node_, headerKey, QString(), contract_, QString::fromUtf8(category.name), QString(), 0, 0,
                 0, period_, category.number, 0, 1, header.Parent, header.DataID, header.Level, QVariant(),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});

    // Numbering in memory covers children of headers and of the day-work group. Rows nested by
    // NestUnder get their keys from the table instead; the two ways do not meet under one parent,
    // because a header's GUIDC is a fresh key that no bill parent can match.
    QHash<QString, int> children;  // by parent DataID: the last number given below it
    QString group;                 // the day-work group ("人工") rows go under
    for (const QVariantList& bill : rows) {
      const QString billKey = bill.value(0).toString();
      const QString billParent = bill.value(1).toString();
      const QString name = bill.value(2).toString();
      int proID = 1;
      TTreeClass key;
      // The "人工" row is itself a child of the header and opens the group; later rows go below it,
      // earlier ones stay under the header. With the rows A, 人工, B, C, A and 人工 take indexes 0 and
      // 1 under the header, B and C take 0 and 1 under 人工.
      if (category.number == 3 && name == QStringLiteral("人工")) {
        key = ChildOf(header.DataID, children);
        group = key.DataID;
        proID = 0;
      } else if (category.number == 3 && !group.isEmpty()) {
        key = ChildOf(group, children);
      } else if (category.number == 6 && !NestUnder(billParent, key)) {
        key = ChildOf(header.DataID, children);
      } else if (category.number != 6) {
        // Category 6 gets past the branch before this one only when NestUnder returned true, and
        // then key is already filled and must not be overwritten.
        key = ChildOf(header.DataID, children);
      }
      // GUIDD holds the bill parent's key even if that parent was not found in the sheet; the
      // place in the tree comes from key alone.
      WriteItem(category, bill, billKey, billParent.isEmpty() ? headerKey : billParent, name, proID, key);
    }
    // Needs the items in the table: the header was inserted with a SonCount of 0.
    UpdateSonCount(header);
  }

 private:
  // The next key below a parent DataID: index 0 at the first call for that parent, 1 at the
  // second. A parent not yet in the map starts at 0, so it must have no children in the table.
  static TTreeClass ChildOf(const QString& parent, QHash<QString, int>& children) {
    TTreeClass key;
    const int index = children.value(parent, 0);
    MakeChildDataID(parent, index, key);
    children[parent] = index + 1;
    return key;
  }

  // "其他": a row whose bill parent is a row of this node goes under it, which becomes a group.
  bool NestUnder(const QString& billParent, TTreeClass& key) {
    // On false the key is left alone and the caller puts the row under the header. That also
    // happens when the bill parent has a higher SID than its child, since only rows already
    // written can be found.
    if (billParent.isEmpty()) return false;
    const std::vector<QVariantList> found =
        nested_.Rows({{QStringLiteral("n"), node_}, {QStringLiteral("g"), billParent}});
    if (found.empty()) return false;
    ResetTreeClass(key);
    MakeTreeKeyForParent(found.front().value(0).toInt(), QStringLiteral("ProgreHTNQTXM"), key);
    // ProID 0 puts the parent on a level with the headers and the "人工" row. It was written as an
    // ordinary item with ProID 1, and the update is simply repeated for each further child.
    Db().Execute(QStringLiteral("Update ProgreHTNQTXM Set ProID = 0 Where GUIDA = :a"),
                 {{QStringLiteral("a"), found.front().value(1)}});
    return true;
  }

  // One item row with its figures at the start of the period. What earlier rows of the same bill
  // key have in SDL and SDHJ becomes both the previous and the current cumulative figure, because
  // nothing of this period is counted yet.
  void WriteItem(const TOtherCategory& category, const QVariantList& bill, const QString& billKey,
                 const QString& parentKey, const QString& name, int proID, const TTreeClass& key) {
    const double amount = bill.value(6).toDouble();
    // Summed over the live rows with this bill key whatever their period or node, and read before
    // the new row goes in. Without a match the sums are null and count as 0.
    const std::vector<QVariantList> sums = sums_.Rows({{QStringLiteral("g"), billKey}});
    const double done = RoundByFormat1(sums.empty() ? 0.0 : sums.front().value(0).toDouble());
    const double doneMoney = RoundByFormat3(sums.empty() ? 0.0 : sums.front().value(1).toDouble());
    const double quantity = bill.value(4).toDouble();
    // With an amount of 1000 and 250 done, LJBL is 25, SYMoney 750 and SYBL 75. If more was done
    // than the bill holds, the remainder goes negative and is written so.
    const double remainingMoney = amount - doneMoney;
    const double remaining = category.remainingByQuantity ? quantity - done : 0.0;
    insert_.Run({NewGUIDString(), node_, billKey, parentKey, contract_, name, bill.value(3).toString(), quantity,
                 bill.value(5).toDouble(), amount, period_, category.number * 10 + 1, proID, 3, key.Parent, key.DataID,
                 key.Level, bill.value(7), done, done, doneMoney, doneMoney, Ratio(doneMoney, amount), remainingMoney,
                 remaining, Ratio(remainingMoney, amount)});
  }

  QString contract_;
  QString node_;
  int period_;
  TPreparedStatement insert_;
  // Read for every bill row: prepared once.
  TPreparedStatement sums_;
  TPreparedStatement nested_;
};

// The headers and groups of a node's new sheet hold the sums of their rows, as an edit below them
// and the recalculation leave them; a bill row made a group is summed in place of its own amount.
void SumBuiltSections(const QString& node) {
  // Reads the node's rows back from the table, so it has to run after the last Category call.
  auto rows = calc::OpenProjectRows(
      QStringLiteral("Select * From ProgreHTNQTXM Where IsDel >= 0 And GUIDB = :n Order By SID"),
      {{QStringLiteral("n"), node}});
  rows->SetName(QStringLiteral("ProgreHTNQTXM"));
  TrackFieldChanges(*rows);
  {
    // The block ends the wrapper and its index before the rows are saved.
    TDataSetRows sheet(*rows);
    const TSheetIndex index(sheet);
    SumGroupRows(sheet, index, GroupKeys(sheet, index), TBillRollUp{5, false});
  }
  calc::SaveRows(*rows);
}

}  // namespace

// Fills a sheet once. A row of the node in any state, deleted ones included, stops it, so a sheet
// the user emptied by marking rows deleted is not filled again. A closed period, an unknown
// contract or a period below 1 is left alone.
void FillOtherItemSheet(const QString& periodKey, const QString& node, int period, const QString& unit) {
  const QString contract = ContractOfPeriod(periodKey);
  if (contract.isEmpty() || node.isEmpty() || period <= 0 || PeriodClosed(contract, period)) return;
  if (!Db().ScalarValue(QStringLiteral("Select 1 From ProgreHTNQTXM Where GUIDB = :n Limit 1"),
                        {{QStringLiteral("n"), node}})
           .isNull())
    return;
  // Rows and group sums belong to one transaction: a half-written sheet would look filled to the
  // check above and would not be completed later.
  InProjectTransaction([&] {
    TOtherItemWriter writer(contract, node, period);
    for (const TOtherCategory& category : kOtherCategories) writer.Category(category, unit);
    SumBuiltSections(node);
  });
}

namespace {

// The bill's total of a node of the project tree by its level.
double BillTotal(int level, const QString& billNode) {
  // Each level has its own summary table; levels 1 and 2 find the total by its name, level 3 by
  // FYLB. The lowest SID wins among several matches, no match gives 0, and so does a level outside
  // 1 to 3.
  QString sql;
  switch (level) {
    case 1:
      sql = QStringLiteral("Select Money From CJZGCZJHZ Where IfNull(GUIDD,'') <> '' And Fymc In ('工程费合计', "
                           "'费用合计') And GUIDE = :g Order By SID Limit 1");
      break;
    case 2:
      sql = QStringLiteral("Select Money From CJZDXGCZJHZ Where IfNull(GUIDD,'') <> '' And Fymc In ('工程费合计', "
                           "'费用合计') And GUIDE = :g Order By SID Limit 1");
      break;
    case 3:
      sql = QStringLiteral("Select Money From CJZDWGCZJHZ Where IfNull(GUIDD,'') <> '' And FYLB = '1001' "
                           "And GUIDE = :g Order By SID Limit 1");
      break;
    default: return 0;
  }
  return RoundByFormat3(Db().ScalarValue(sql, {{QStringLiteral("g"), billNode}}).toDouble());
}

// Position and controls of a dataset kept however the walk ends.
class TKeptPosition {
 public:
  // Holds a reference, so the dataset must outlive this object. The bookmark is taken before the
  // walk moves the cursor.
  explicit TKeptPosition(db::DataSet& dataSet) : dataSet_(dataSet), mark_(dataSet.GetBookmark()) {
    dataSet_.DisableControls();
  }
  ~TKeptPosition() {
    // Moves back while the controls are still off, so they do not follow the jump.
    if (mark_) dataSet_.GotoBookmark(mark_);
    dataSet_.EnableControls();
  }

 private:
  db::DataSet& dataSet_;
  db::Bookmark mark_;
};

}  // namespace

// Writes one FYHZ row per row of the tree, once per page: an existing row of the page, even a
// deleted one, stops it. Kind 1 applies just to pages of IsType 1 or ProType 2.
void FillTreeSummary(db::DataSet& tree, int kind, const TPageNode& page, const QString& contract, int period) {
  if (kind == 1 && page.IsType != 1 && page.ProType != 2) return;
  if (!tree.Active() || page.GUIDA.isEmpty() || period <= 0 || PeriodClosed(contract, period)) return;
  if (!Db().ScalarValue(QStringLiteral("Select 1 From FYHZ Where GUIDB = :g Limit 1"), {{QStringLiteral("g"), page.GUIDA}})
           .isNull())
    return;
  // Declared outside the transaction, so the cursor returns after it has ended, also when an
  // insert throws.
  TKeptPosition kept(tree);
  InProjectTransaction([&] {
    struct TEarlier {
      double HTMoney, LJMoney, SYMoney;
    };
    // Previous period's money by bill node. Where a node has several rows, the one with the lowest
    // SID counts.
    QHash<QString, TEarlier> earlier;
    const int previous = GetPreviousPeriod(contract, period);
    const std::vector<QVariantList> rows =
        TPreparedStatement(QStringLiteral("Select GUIDC, HTMoney, LJMoney, SYMoney From FYHZ Where IsDel >= 0 "
                                          "And GUIDE = :c And IsType = :k And Period = :p Order By SID"))
            .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("k"), kind}, {QStringLiteral("p"), previous}});
    for (const QVariantList& row : rows)
      if (!earlier.contains(row.value(0).toString()))
        earlier.insert(row.value(0).toString(), {row.value(1).toDouble(), row.value(2).toDouble(), row.value(3).toDouble()});

    TPreparedStatement insert(QStringLiteral(
        "Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, SonCount, SonAll, IsType, Period, "
        "HTMoney, LJMoney, SYMoney, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    // Reads the tree's current row at the moment of the call, so it follows the loop; the value
    // keeps its type despite the name.
    const auto text = [&tree](const char* field) { return tree.FieldByName(QLatin1String(field)).Value(); };
    for (tree.First(); !tree.Eof(); tree.Next()) {
      const QString billNode = text("GUIDC").toString();
      double contractMoney = 0, done = 0, remaining = 0;
      // A node known in the previous period continues its three figures as they stand, such as
      // 1000, 400 and 600. A new one with a bill total of 1000 starts with 1000, 0 and 1000.
      if (earlier.contains(billNode)) {
        const TEarlier& e = earlier[billNode];
        contractMoney = RoundByFormat3(e.HTMoney);
        done = RoundByFormat3(e.LJMoney);
        remaining = RoundByFormat3(e.SYMoney);
      } else {
        contractMoney = remaining = BillTotal(text("CJZLeve").toInt(), billNode);
      }
      // The money row takes over GUIDA and the tree keys of its tree row, so both share one key
      // and one nesting; GUIDB is the page, which the check at the top looks for.
      insert.Run({text("GUIDA"), page.GUIDA, billNode, text("GUIDD"), contract, text("Parent"), text("DataID"),
                  text("Level"), text("SonCount"), text("SonAll"), kind, period, contractMoney, done, remaining});
    }
  });
}

}  // namespace progress
