// New periods: the dialog's proposals and checks, and the period's rows.
#include "app/progress/uProgreFills.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTableJson.h"
#include "platform/db/DbError.h"

#include <QDate>

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

QVariant Scalar(const QString& sql, const db::Params& params) { return Db().ScalarValue(sql, params); }

// The page nodes of a period in their order: caption, IsType (= OrderIndex - 1).
const char* const kPageNodes[] = {"形象进度编辑", "合同内", "合同外", "人工费调差", "材料费调差", "本期费用汇总"};

}  // namespace

// `navKey` may be the period's own row (IsType -1) or one of its page nodes. The Case takes the
// row's own key for the first and its parent's key, GUIDB, for the second, so both lead to the
// same period. An empty or unknown key returns the row with its defaults, which callers have to
// test for.
TPeriodRow ReadPeriodRow(const QString& navKey) {
  TPeriodRow row;
  if (navKey.isEmpty()) return row;
  TPreparedStatement read(QStringLiteral(
      "Select p.GUIDA, p.GUIDB, p.GUIDE, p.SID, p.Period, p.IsEnd, p.Name, p.StartDate, p.StopDate From ProgreTree n "
      "Join ProgreTree p On p.IsDel >= 0 And p.ProType = 2 And p.IsType = -1 "
      "And p.GUIDA = Case When n.IsType = -1 Then n.GUIDA Else n.GUIDB End "
      "Where n.GUIDA = :k And n.IsDel >= 0 And n.ProType = 2 Order By p.SID Limit 1"));
  const std::vector<QVariantList> rows = read.Rows({{QStringLiteral("k"), navKey}});
  if (rows.empty()) return row;
  const QVariantList& v = rows.front();
  // The positions follow the Select list above; a column added in the middle shifts all the reads
  // after it.
  row.GUIDA = v.value(0).toString();
  row.GUIDB = v.value(1).toString();
  row.Contract = v.value(2).toString();
  row.SID = v.value(3).toInt();
  row.Period = v.value(4).toInt();
  row.IsEnd = v.value(5).toInt();
  row.Name = v.value(6).toString();
  row.StartDate = v.value(7).toString();
  row.StopDate = v.value(8).toString();
  return row;
}

// The contract is read from a live row below the root, so the root key alone is enough. A last
// period that stopped on the 30th of June proposes the 1st of July as the start.
void ProposePeriodDates(const QString& rootKey, QString& start, QString& stop) {
  const QString contract =
      Scalar(QStringLiteral("Select GUIDE From ProgreTree Where IsDel >= 0 And GUIDB = :r Order By SID Limit 1"),
             {{QStringLiteral("r"), rootKey}})
          .toString();
  // The latest live period; a deleted one's number lives on in the add row.
  const QString lastStop =
      Scalar(QStringLiteral("Select StopDate From ProgreTree Where IsDel >= 0 And ProType = 2 And IsType = -1 "
                            "And GUIDE = :c Order By Period Desc, SID Desc Limit 1"),
             {{QStringLiteral("c"), contract}})
          .toString();
  // Shifting by 0 days serves as a test of the stored text: an empty result means there is no
  // usable stop date, as with the first period of a contract, and the start falls back to today.
  QString valid;
  ShiftDateText(lastStop, duDay, 0, valid);
  if (valid.isEmpty())
    ShiftDateToText(duDay, 0, start, QDate::currentDate());
  else
    ShiftDateText(lastStop, duDay, 1, start);
  // The stop is derived from `start`, which therefore has to be set by one of the branches above
  // first.
  FormatDatePlusMonth(stop, AddToDateText(start, duDay, 0));
}

// Gives the message of the first check that fails, and an empty text when all pass. The dates are
// tested for being filled in, not for their order.
QString CheckPeriodInput(const QString& contract, const QString& name, const QString& start, const QString& stop,
                         const QString& editedPeriod) {
  if (name.trimmed().isEmpty()) return QStringLiteral("进度名称不能为空，请修改");
  if (start.trimmed().isEmpty()) return QStringLiteral("进度开始日期不能为空，请修改");
  if (stop.trimmed().isEmpty()) return QStringLiteral("进度结束日期不能为空，请修改");
  // The search covers the live ProType 2 rows of the contract, which include the page nodes. A
  // period can therefore not be called "合同内" once the contract has one. The row with the key
  // `editedPeriod` is left out, so that a period being renamed does not collide with itself.
  const QVariant used = Scalar(
      QStringLiteral("Select 1 From ProgreTree Where IsDel >= 0 And ProType = 2 And GUIDE = :c And Name = :n "
                     "And GUIDA <> :e Limit 1"),
      {{QStringLiteral("c"), contract}, {QStringLiteral("n"), name}, {QStringLiteral("e"), editedPeriod}});
  if (!used.isNull()) return QStringLiteral("存在相同的期数名称，请修改");
  return QString();
}

// Runs as one project transaction: closing the open periods, adding the nodes, copying the tree,
// adding the payment record and filling the sheets belong together. A missing add row or contract
// is reported by a throw.
TAddedPeriod AddProgressPeriod(const QString& addRowKey, const TNewPeriod& values, const std::function<void()>& step) {
  TAddedPeriod added;
  InProjectTransaction([&] {
    const std::vector<QVariantList> addRow =
        TPreparedStatement(QStringLiteral("Select GUIDB, GUIDE From ProgreTree Where GUIDA = :a And IsDel >= 0 "
                                          "And ProType = 0"))
            .Rows({{QStringLiteral("a"), addRowKey}});
    // The add row is physically deleted further down and replaced by one with a new key, so a
    // second call with the same key ends here.
    if (addRow.empty()) throw db::DbError(QStringLiteral("增加一期进度的节点不存在"));
    const QString root = addRow.front().value(0).toString();
    const db::Params byRoot{{QStringLiteral("r"), root}};

    // Every open period and its page nodes close.
    Db().Execute(QStringLiteral("Update ProgreTree Set IsEnd = 1 Where IsEnd = 0 And GUIDB In (Select GUIDA From "
                                "ProgreTree Where IsDel >= 0 And GUIDB = :r And ProType <> 0 And IsEnd = 0)"),
                 byRoot);
    // Must follow the statement for the page nodes, which finds them through periods that are
    // still open. In the other order it would match no period and the pages would stay open.
    Db().Execute(QStringLiteral("Update ProgreTree Set IsEnd = 1 Where IsDel >= 0 And GUIDB = :r And ProType <> 0 "
                                "And IsEnd = 0"),
                 byRoot);
    // Read once and counted on by hand for the eight nodes below. With a highest AutoID of 40 the
    // period gets 41, its pages 42 to 47 and the new add row 48.
    int autoID = GetMaxAutoID(QStringLiteral("ProgreTree")) + 1;

    // The root node hangs directly under the contract, so its GUIDB is the key of the contract
    // row.
    const std::vector<QVariantList> contractRow =
        TPreparedStatement(QStringLiteral("Select h.GUIDA, h.Money From ContractHTA h Join ProgreTree r On r.GUIDA = :r "
                                          "And r.GUIDB = h.GUIDA Order By h.SID Limit 1"))
            .Rows(byRoot);
    if (contractRow.empty()) throw db::DbError(QStringLiteral("进度支付的合同不存在"));
    const QString contract = contractRow.front().value(0).toString();
    const double contractMoney = contractRow.front().value(1).toDouble();

    Db().Execute(QStringLiteral("Delete From ProgreTree Where GUIDA = :a And IsDel >= 0"),
                 {{QStringLiteral("a"), addRowKey}});
    // Deleted periods are counted as well, since the Select has no IsDel condition: after periods
    // 1 to 3 with the third deleted, the next is 4. A root with no rows left gives 0 + 1 = 1.
    const int period =
        Scalar(QStringLiteral("Select IfNull(Max(Period),0) From ProgreTree Where GUIDB = :r"), byRoot).toInt() + 1;

    // IsEnd, IsShow and IsDel are fixed in the statement; the twelve marks are bound by position,
    // so each Run has to keep the order of the column list.
    TPreparedStatement node(QStringLiteral(
        "Insert Into ProgreTree (AutoID, GUIDA, GUIDB, GUIDE, Name, StartDate, StopDate, Period, IsEnd, ProType, "
        "IsType, OrderA, OrderIndex, IsShow, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, 0)"));
    const QString periodKey = NewGUIDString();
    // IsType -1 tells the period's own row from its pages, which share ProType 2 with it.
    // ReadPeriodRow and DeleteProgressPeriod depend on this.
    node.Run({autoID++, periodKey, root, contract, values.Name, values.StartDate, values.StopDate, period, 2, -1, 2, 0});
    // The position in kPageNodes becomes the page's IsType, and pages are looked up by that number
    // elsewhere: 0 for the image progress text, 1 for the in-contract page, 3 for the labour
    // adjustment. Reordering the captions would attach them to the wrong pages.
    for (int kind = 0; kind < 6; ++kind)
      node.Run({autoID++, NewGUIDString(), periodKey, contract, QString::fromUtf8(kPageNodes[kind]), QString(),
                QString(), period, 2, kind, 2, kind + 1});
    node.Run({autoID++, NewGUIDString(), root, contract, QStringLiteral("增加一期进度"), QString(), QString(), period,
              0, 0, 3, 0});

    // The bill's project tree as the period's own.
    TPreparedStatement child(QStringLiteral(
        "Insert Into ProgreChildTree (AutoID, Name, MID, CJZLeve, GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, "
        "Level, SonCount, SonAll, Period, IsType, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"));
    // Each copied node gets a new GUIDA and the period's key as GUIDB, while GUIDC and GUIDD keep
    // the GUIDA and GUIDB of its source. AutoID, Parent and DataID are copied unchanged, so the
    // same numbers recur in each period's copy and a lookup needs the period's key with them.
    const std::vector<QVariantList> tree =
        TPreparedStatement(QStringLiteral("Select AutoID, Name, Leve, GUIDA, GUIDB, Parent, DataID, Level, SonCount, "
                                          "SonAll From CJZTree Where GUIDD = :c Order By SID"))
            .Rows({{QStringLiteral("c"), contract}});
    for (const QVariantList& t : tree)
      child.Run({t.value(0), t.value(1), period, t.value(2), NewGUIDString(), periodKey, t.value(3), t.value(4),
                 contract, t.value(5), t.value(6), t.value(7), t.value(8), t.value(9), period});

    // The payment record goes on from the latest live period's, else from the contract amount.
    const QString summaryNode =
        Scalar(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 1 And IsType = 1 "
                              "And GUIDE = :c Order By SID Limit 1"),
               {{QStringLiteral("c"), contract}})
            .toString();
    const std::vector<QVariantList> last =
        TPreparedStatement(QStringLiteral("Select Money, LJChanZMoney, YingFMoney, HTYKMoney From ProgreJDFYHZ "
                                          "Where IsDel >= 0 And GUIDE = :c And Period = :p Order By SID Desc Limit 1"))
            .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("p"), GetPreviousPeriod(contract, period)}});
    // For a contract amount of 100000 and no earlier record, the amount and the payable start at
    // 100000, the output and the balance at 0.
    double money = contractMoney, output = 0, payable = contractMoney, balance = 0;
    // An earlier record replaces all four values, the amount included, so a contract amount
    // changed since then does not enter here.
    if (!last.empty()) {
      money = last.front().value(0).toDouble();
      output = last.front().value(1).toDouble();
      payable = last.front().value(2).toDouble();
      balance = last.front().value(3).toDouble();
    }
    // The amounts are rounded as they are stored. QS repeats the period's name, which
    // RenameProgressPeriod updates by contract and period number.
    Db().Execute(QStringLiteral("Insert Into ProgreJDFYHZ (GUIDA, GUIDB, GUIDC, GUIDE, Period, QS, Money, LJChanZMoney, "
                                "YingFMoney, HTYKMoney, IsDel) Values (:a, :b, :k, :c, :p, :q, :m, :o, :y, :h, 0)"),
                 {{QStringLiteral("a"), NewGUIDString()},
                  {QStringLiteral("b"), summaryNode},
                  {QStringLiteral("k"), periodKey},
                  {QStringLiteral("c"), contract},
                  {QStringLiteral("p"), period},
                  {QStringLiteral("q"), values.Name},
                  {QStringLiteral("m"), RoundByFormat3(money)},
                  {QStringLiteral("o"), RoundByFormat3(output)},
                  {QStringLiteral("y"), RoundByFormat3(payable)},
                  {QStringLiteral("h"), RoundByFormat3(balance)}});

    // Comes last, when the nodes, the tree copy and the payment record are in place, and still
    // inside the transaction. `added` is set after it, so it keeps its defaults until the whole
    // body has run.
    FillPeriodSheets(contract, period, step);
    added = {periodKey, period};
  });
  return added;
}

}  // namespace progress
