// The itemised works of unit project u1 (7,611 rows: a root, 20 divisions of 5 sub-divisions, 1,070
// items each with a quota row and five material rows) priced as a user does it, with 300 items
// whose beyond-risk price is composed from five breakdown rows and four labour stages under every
// item's labour row; every item settled at 130% of its contract quantity with a 15% risk range:
// - "重算" of the whole sheet (row routine, spread to the sub-rows, headings above, labour rows,
//   one re-sum at the end) against, in the same run, the same row routines on plain rows read into
//   memory in a straight loop, headings summed by key maps and one re-sum at the end. Both sides
//   must give the same JSHJ total of the items and the same JCHJ total of the labour rows.
// - one settled quantity typed on an item at depth 4 through its field rule (row, breakdown,
//   labour rows, spread, headings, re-sum).
// Prints "ratio: settlement_sheet_recalc_7500_vs_loop <ours / loop>" and
// "ms: settlement_single_edit_7500 <median of the typed edits>".
#include "bench/settlement/BenchSettlementEdit.h"
#include "bench/settlement/BenchSettlementFrames.h"

#include "app/calc/uCalcRow.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTextTools.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench_settlement {
namespace {

// kComposed and kEdits meet in the keys: composed items are u1i0, u1i3 up to u1i897 and edited
// ones are multiples of 151 up to u1i906, so two of the seven edits, u1i0 and u1i453, hit a
// composed price. An odd kEdits gives the median a true middle element.
constexpr int kComposed = 300, kBreakdownRows = 5, kStages = 4, kEdits = 7;

// Eight digits padded with zeros, 3 giving "00000003". DataID keys grow by such a segment per
// level, which is why key length can stand for depth further down.
QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// A query that yields no value comes back as 0, because an empty or null QVariant converts to 0.
double Number(const QString& sql, const db::Params& params = {}) {
  return dmData().ConJS.ScalarValue(sql, params).toDouble();
}

// Kind 3 gives the key that the itemised and resource rows carry in GUIDB, kind 4 the one the
// labour rows carry.
QString UnitRow(int kind) {
  return dmData()
      .ConJS
      .ScalarValue(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = 'u1' And IsType = :k"),
                   {{QStringLiteral("k"), kind}})
      .toString();
}

// The tree cursor has to stand on the node before ShowCurrentNavNode, which works from the current
// row. The caller owns the window and must let it go before Done disconnects the project database.
std::unique_ptr<TfmFinishWorkMain> OpenWindow(const QString& node) {
  auto window = std::make_unique<TfmFinishWorkMain>();
  window->show();
  window->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node);
  window->ShowCurrentNavNode();
  return window;
}

// Locating the row only moves the cursor, so the click handler is called by hand to make the
// window act on the choice.
void ChooseUnitOne(TfmFinishWorkMain& w) {
  w.qryChildTreeA->Locate(QStringLiteral("GUIDC"), QStringLiteral("u1"));
  w.ChildTreeViewAClick();
}

// The labour rows of the contract built by the labour page; then, by SQL, the settled quantities
// and the risk range of u1's items, 300 composed prices with their breakdowns and four stages under
// every labour row of u1.
void PrepareEdits(const QString& labourNode) {
  // The temporary window lives only to the end of this statement, so it is closed and destroyed
  // before the SQL below starts. The labour rows it leaves behind are the ones selected further
  // down.
  OpenWindow(labourNode)->close();
  db::Connection& db = dmData().ConJS;
  const QString unit = UnitRow(3), labourUnit = UnitRow(4);
  // One transaction holds all the updates and inserts, so the thousands of statements share a
  // single commit.
  db.StartTransaction();
  // A contract quantity of 100 becomes a settled quantity of 130. Only ProID 1 rows are touched;
  // sub-rows and headings keep their old figures until a recalculation reaches them.
  db.Execute(QStringLiteral("Update FinishWork_JSFBFX Set FXXS = '15', JSGCL = Round(YSGCL * 1.3, 3) Where GUIDB = :u "
                            "And ProID = 1"),
             {{QStringLiteral("u"), unit}});
  for (int n = 0; n < kComposed; ++n) {
    const QString item = QStringLiteral("u1i%1").arg(n * 3);
    // The composed quantity beyond the range before the edit: the range of a settlement at 120%.
    db.Execute(QStringLiteral("Update FinishWork_JSFBFX Set FXNGCL = Round(YSGCL * 1.15, 3), FXWGCL = Round(YSGCL * 0.05, "
                              "3), FXWZHDJ = 30, FXWPriceTag = 2, IsTZ = 1 Where GUIDC = :g"),
               {{QStringLiteral("g"), item}});
    // Row r = 3 gets quantity 0.6, price 18 and amount 10.8. The five amounts are 1.2, 4.8, 10.8,
    // 19.2 and 30, together 66, against the 30 preset in the item's FXWZHDJ.
    for (int r = 1; r <= kBreakdownRows; ++r)
      db.Execute(QStringLiteral("Insert Into FinishWork_JSFBFX_FXW (GUIDA, GUIDD, GUIDE, IsType, FXWGCL, FXWZHDJ, FXWDERGFHJ, "
                                "FXWHJ, IsDel) Values (:a, :d, 'c1', 0, :q, :p, :l, :m, 0)"),
                 {{QStringLiteral("a"), item + QStringLiteral("x%1").arg(r)},
                  {QStringLiteral("d"), item},
                  {QStringLiteral("q"), 0.2 * r},
                  {QStringLiteral("p"), 6.0 * r},
                  {QStringLiteral("l"), 0.5 * r},
                  {QStringLiteral("m"), RoundByFormat3(0.2 * r * 6.0 * r)}});
  }
  // Only IsType 0 rows are selected, while the stages inserted in the loop are IsType 1, so the
  // inserts cannot add rows to the set being walked.
  auto labour = calc::OpenProjectRows(QStringLiteral("Select GUIDA, GUIDC, DataID From FinishWork_RGFTC Where GUIDB = :b "
                                                     "And IsType = 0 And IsDel >= 0 Order By SID"),
                                      {{QStringLiteral("b"), labourUnit}});
  for (labour->First(); !labour->Eof(); labour->Next())
    for (int s = 1; s <= kStages; ++s)
      db.Execute(QStringLiteral("Insert Into FinishWork_RGFTC (GUIDA, GUIDB, GUIDC, GUIDE, IsType, Parent, DataID, ZBSL, "
                                "RGFXS_JQ, RGFXS_TZQ, IsDel) Values (:a, :b, :g, 'c1', 1, :p, :d, :q, 100, :t, 0)"),
                 {{QStringLiteral("a"), labour->FieldByName(QStringLiteral("GUIDA")).AsString() + Key8(s)},
                  {QStringLiteral("b"), labourUnit},
                  {QStringLiteral("g"), labour->FieldByName(QStringLiteral("GUIDC")).AsString()},
                  {QStringLiteral("p"), labour->FieldByName(QStringLiteral("DataID")).AsString()},
                  {QStringLiteral("d"), labour->FieldByName(QStringLiteral("DataID")).AsString() + Key8(s)},
                  {QStringLiteral("q"), 2.0 + s},
                  {QStringLiteral("t"), 100.0 + 3 * s}});
  db.Commit();
}

// ---- the plain loop ------------------------------------------------------------------------------

std::vector<calc::MemRow> ReadRows(const QString& sql, const db::Params& params) {
  // Copies the whole result into memory, so the timed loop later touches neither the query nor the
  // database. Row order follows the Order By of the statement, which the first-match rules and
  // running sums in LoopRecalc depend on.
  auto query = calc::OpenProjectRows(sql, params);
  const QStringList names = query->FieldNames();
  std::vector<calc::MemRow> rows;
  rows.reserve(static_cast<size_t>(query->RecordCount()));
  for (query->First(); !query->Eof(); query->Next()) {
    calc::MemRow row(names);
    for (int f = 0; f < query->FieldCount(); ++f) row.Put(names[f], query->Fields(f).Value());
    rows.push_back(std::move(row));
  }
  return rows;
}

// All rows are private copies that LoopRecalc overwrites in place, so a sheet serves one timed
// run. Breakdown tables are held by shared pointer because QHash copies its values; an item
// without an entry has no composed price.
struct TLoopSheet {
  std::vector<calc::MemRow> items, labour, stages, resources;
  QHash<QString, std::shared_ptr<db::MemTable>> breakdowns;  // by item GUIDA
};

// Reads through the open project database, so it must run before Done.
TLoopSheet ReadLoopSheet() {
  const QString unit = UnitRow(3), labourUnit = UnitRow(4);
  TLoopSheet sheet;
  sheet.items = ReadRows(QStringLiteral("Select * From FinishWork_JSFBFX Where GUIDB = :u And IsDel >= 0 Order By SID"),
                         {{QStringLiteral("u"), unit}});
  sheet.labour = ReadRows(QStringLiteral("Select * From FinishWork_RGFTC Where GUIDB = :b And IsType = 0 And IsDel >= 0 "
                                         "Order By SID"),
                          {{QStringLiteral("b"), labourUnit}});
  sheet.stages = ReadRows(QStringLiteral("Select * From FinishWork_RGFTC Where GUIDB = :b And IsType = 1 And IsDel >= 0 "
                                         "Order By SID"),
                          {{QStringLiteral("b"), labourUnit}});
  sheet.resources = ReadRows(QStringLiteral("Select * From FinishWork_JSGLJHZ Where GUIDB = :u And IsDel >= 0 Order By SID"),
                             {{QStringLiteral("u"), unit}});
  // One query fetches the breakdown rows of the whole unit; the loop below narrows it by filter
  // for each composed item instead of going back to the database 300 times.
  auto details = calc::OpenProjectRows(QStringLiteral("Select d.* From FinishWork_JSFBFX_FXW d Join FinishWork_JSFBFX i On "
                                                      "i.GUIDA = d.GUIDD And i.GUIDB = :u Where d.IsType = 0 And d.IsDel >= 0 "
                                                      "Order By d.SID"),
                                       {{QStringLiteral("u"), unit}});
  for (const calc::MemRow& item : sheet.items) {
    if (item.Int(QStringLiteral("FXWPriceTag")) != 2) continue;
    const QString key = item.Text(QStringLiteral("GUIDA"));
    // The filter must be set before the load, since the table is to hold the rows of this item
    // alone.
    details->SetFilter(QStringLiteral(" GUIDD='%1'").arg(key));
    details->SetFiltered(true);
    auto table = std::make_shared<db::MemTable>();
    table->LoadFromDataSet(*details, true);
    sheet.breakdowns.insert(key, table);
  }
  return sheet;
}

// Short names for the three roundings: Q is applied to quantities, M to money and R to the summed
// stage shares. Both sides of the benchmark need the same rounding at the same steps for their
// totals to agree.
double Q(double v) { return RoundByFormat1(v); }
double M(double v) { return RoundByFormat3(v); }
double R(double v) { return RoundByFormat4(v); }

// The sheet recalculated as a plain program would: each item by the row routine, its sub-rows by
// their share of it, its labour stages, then the headings bottom-up and the resource re-sum once.
void LoopRecalc(TLoopSheet& sheet) {
  std::vector<calc::MemRow>& rows = sheet.items;
  QHash<QString, int> rowOf;
  QHash<QString, QList<int>> children;
  // Indexing the children by their parent's DataID keeps them in SID order and spares a scan of
  // all rows for each parent.
  for (int r = 0; r < int(rows.size()); ++r) {
    rowOf.insert(rows[r].Text(QStringLiteral("DataID")), r);
    children[rows[r].Text(QStringLiteral("Parent"))] << r;
  }
  QHash<QString, int> labourOf;
  // QHash::insert replaces an existing key, so walking backwards leaves the first labour row in
  // SID order when several share a GUIDC.
  for (int r = int(sheet.labour.size()) - 1; r >= 0; --r) labourOf.insert(sheet.labour[r].Text(QStringLiteral("GUIDC")), r);
  QHash<QString, QList<int>> stagesOf;
  for (int r = 0; r < int(sheet.stages.size()); ++r) stagesOf[sheet.stages[r].Text(QStringLiteral("Parent"))] << r;

  // Collects every row below a key, each parent before its own children. The lambda takes itself
  // as an argument because a lambda held in an auto variable cannot name itself in its own body.
  // The Parent links must not form a cycle, or the recursion would not end.
  const auto descendants = [&](const QString& key, QList<int>& out, const auto& self) -> void {
    for (int child : children.value(key)) {
      out << child;
      self(rows[child].Text(QStringLiteral("DataID")), out, self);
    }
  };
  for (calc::MemRow& item : rows) {
    if (item.Int(QStringLiteral("ProID")) != 1) continue;
    const auto breakdown = sheet.breakdowns.constFind(item.Text(QStringLiteral("GUIDA")));
    // The item is priced before anything is read from it, so the labour amount taken on the next
    // line is the one that stands after the routine.
    CalcFinishFBFXRow(item, breakdown == sheet.breakdowns.cend() ? nullptr : breakdown->get(), QStringLiteral("JSGCL"));
    const double settled = item.Float(QStringLiteral("JSGCL")), labour = item.Float(QStringLiteral("JSDERGFHJ"));
    if (const auto l = labourOf.constFind(item.Text(QStringLiteral("GUIDC"))); l != labourOf.cend()) {
      calc::MemRow& row = sheet.labour[*l];
      double shares = 0, differences = 0;
      // Each stage receives the item's quantity and labour price before its routine runs. The
      // labour row gets only sums of its stages, and with no stages both sums are 0.
      for (int s : stagesOf.value(row.Text(QStringLiteral("DataID")))) {
        calc::MemRow& stage = sheet.stages[s];
        stage.Put(QStringLiteral("JSGCL"), settled);
        stage.Put(QStringLiteral("JSDERGFHJ"), labour);
        CalcFinishRGFTCRow(stage, QStringLiteral("ZBSL"));
        shares += stage.Float(QStringLiteral("ZBXS"));
        differences += stage.Float(QStringLiteral("JCHJ"));
      }
      row.Put(QStringLiteral("JSGCL"), settled);
      row.Put(QStringLiteral("JSDERGFHJ"), labour);
      // The stage amounts are added up first and rounded once here.
      row.Put(QStringLiteral("JCHJ"), M(differences));
      row.Put(QStringLiteral("ZBXS"), R(shares));
      row.Put(QStringLiteral("TZDERGFHJ"), 0);
    }
    const double contract = item.Float(QStringLiteral("YSGCL"));
    const qint64 tag = item.Int(QStringLiteral("FXWPriceTag")), adjusted = item.Int(QStringLiteral("IsTZ"));
    QList<int> below;
    // Sub-rows at any depth are taken together and scaled against the item itself, not against
    // their direct parent.
    descendants(item.Text(QStringLiteral("DataID")), below, descendants);
    for (int d : below) {
      calc::MemRow& row = rows[d];
      row.Put(QStringLiteral("FXWPriceTag"), tag);
      // A sub-row with 20 of the item's contract 50 gets 20 / 50 * 65 = 26 when 65 is settled. A
      // contract quantity of 0 would divide by zero, so its sub-rows settle at 0.
      row.Put(QStringLiteral("JSGCL"), contract == 0 ? 0 : Q(row.Float(QStringLiteral("YSGCL")) / contract * settled));
      CalcFinishFBFXRow(row, nullptr, QStringLiteral("JSGCL"));
      // Put after the row routine, so the item's value stands whatever the routine leaves in this
      // field.
      row.Put(QStringLiteral("IsTZ"), adjusted);
    }
  }
  // Headings, deepest first: their children's sums unrounded.
  const QStringList sums = {"FXNHJ", "FXWHJ", "YSHJ", "JSHJ", "ZJHJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ"};
  std::vector<int> headings;
  for (int r = 0; r < int(rows.size()); ++r)
    if (rows[r].Int(QStringLiteral("ProID")) <= 0) headings.push_back(r);
  // A longer DataID means a deeper row: 8 characters for the root, 16 for a division, 24 for a
  // sub-division. Headings of equal length cannot be parent and child, so their order among
  // themselves does not matter.
  std::sort(headings.begin(), headings.end(), [&](int a, int b) {
    return rows[a].Text(QStringLiteral("DataID")).size() > rows[b].Text(QStringLiteral("DataID")).size();
  });
  for (int h : headings) {
    // Only direct children are added. A heading below is already complete because of the sort, and
    // sub-rows hang under their item, so their amounts are not counted a second time.
    std::vector<double> total(size_t(sums.size()), 0);
    for (int child : children.value(rows[h].Text(QStringLiteral("DataID"))))
      for (int c = 0; c < sums.size(); ++c) total[size_t(c)] += rows[child].Float(sums[c]);
    for (int c = 0; c < sums.size(); ++c) rows[h].Put(sums[c], total[size_t(c)]);
  }
  // The re-sum: the main materials into the resource summary by name, model and unit.
  QHash<QString, int> resourceOf;
  // Backwards again, so that the first row in SID order wins among equal keys. The QChar(1)
  // between the parts keeps "ab" + "c" apart from "a" + "bc".
  for (int r = int(sheet.resources.size()) - 1; r >= 0; --r) {
    const calc::MemRow& g = sheet.resources[r];
    resourceOf.insert(g.Text(QStringLiteral("Name")) + QChar(1) + g.Text(QStringLiteral("GGXH")) + QChar(1) +
                          g.Text(QStringLiteral("Unit")),
                      r);
  }
  std::vector<double> quantity(sheet.resources.size(), 0), money(sheet.resources.size(), 0);
  for (const calc::MemRow& row : rows) {
    if (row.Int(QStringLiteral("ProID")) != 3) continue;
    const QString name = row.Text(QStringLiteral("Name"));
    // A main material carries name and model in one Name field, so it is split to match the
    // separate Name and GGXH of the resource row. Materials without a matching resource are left
    // out.
    const auto g = resourceOf.constFind(SplitNamePart(name) + QChar(1) + SplitSpecPart(name) + QChar(1) +
                                        row.Text(QStringLiteral("Unit")));
    if (g == resourceOf.cend()) continue;
    // Rounded after every addition rather than once at the end, so the result can depend on the
    // row order.
    quantity[size_t(*g)] = Q(quantity[size_t(*g)] + row.Float(QStringLiteral("JSGCL")));
    money[size_t(*g)] = M(money[size_t(*g)] + row.Float(QStringLiteral("JSHJ")));
  }
  // Runs over every resource, so one that no material matched gets SL_FB and JSMoney_FB of 0
  // instead of keeping old values.
  for (size_t r = 0; r < sheet.resources.size(); ++r) {
    calc::MemRow& g = sheet.resources[r];
    g.Edit();
    g.Put(QStringLiteral("SL_FB"), quantity[r]);
    g.Put(QStringLiteral("JSMoney_FB"), money[r]);
    // SL has to be stored before JSMoney, which reads it back. With 26 from the items, SL_CS 4 and
    // TJ_HT 12, SL becomes 30 and JSMoney 360.
    g.Put(QStringLiteral("SL"), Q(quantity[r] + g.Float(QStringLiteral("SL_CS"))));
    g.Put(QStringLiteral("JSMoney"), M(g.Float(QStringLiteral("TJ_HT")) * g.Float(QStringLiteral("SL"))));
    CalcFinishGLJHZRow(g, QStringLiteral("JSMoney"));
  }
}

struct TTotals {
  double items = 0, labour = 0, resources = 0;
};

// Adds JSHJ over ProID 1 rows only, because headings and sub-rows hold the same money at other
// levels. WindowTotals must apply the same choice for the comparison to mean anything.
TTotals LoopTotals(const TLoopSheet& sheet) {
  TTotals t;
  for (const calc::MemRow& row : sheet.items)
    if (row.Int(QStringLiteral("ProID")) == 1) t.items += row.Float(QStringLiteral("JSHJ"));
  for (const calc::MemRow& row : sheet.labour) t.labour += row.Float(QStringLiteral("JCHJ"));
  for (const calc::MemRow& row : sheet.resources) t.resources += row.Float(QStringLiteral("SL"));
  return t;
}

// Rows are read by index with field positions looked up once, without stepping the datasets'
// cursors. It must be called before the pending item changes are cancelled.
TTotals WindowTotals(TfmFinishWorkMain& w) {
  TTotals t;
  db::Query& items = *w.qryJSFBFX;
  const int proID = items.FieldIndex(QStringLiteral("ProID")), money = items.FieldIndex(QStringLiteral("JSHJ"));
  for (int row = 0; row < items.RecordCount(); ++row)
    if (items.RowValue(row, proID).toInt() == 1) t.items += items.RowValue(row, money).toDouble();
  // The labour rows are written beside the window's datasets.
  t.labour = Number(QStringLiteral("Select total(JCHJ) From FinishWork_RGFTC Where GUIDB = :b And IsType = 0 And IsDel >= 0"),
                    {{QStringLiteral("b"), UnitRow(4)}});
  db::Query& resources = *w.qryJSGLJHZ;
  const int sl = resources.FieldIndex(QStringLiteral("SL"));
  for (int row = 0; row < resources.RecordCount(); ++row) t.resources += resources.RowValue(row, sl).toDouble();
  return t;
}

// The tolerance is relative with a floor: totals near 2,000,000 may differ by 2, totals below 1 by
// 0.000001. A NaN on either side fails the comparison, as every comparison with NaN is false.
bool Same(const TTotals& a, const TTotals& b, const char* what) {
  const auto close = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x)); };
  if (close(a.items, b.items) && close(a.labour, b.labour) && close(a.resources, b.resources)) return true;
  std::fprintf(stderr, "bench_settlement: %s: JSHJ %.4f vs %.4f, labour JCHJ %.4f vs %.4f, resources SL %.4f vs %.4f\n",
               what, a.items, b.items, a.labour, b.labour, a.resources, b.resources);
  return false;
}

// The least time is the run least disturbed by other work on the machine. The list must not be
// empty.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
// Takes a copy because it sorts. Seven times give index 3, the fourth smallest; an even count
// would give the upper of the two middle values.
double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// QFile::copy does not overwrite, so the old project file has to go first. The project database
// must be disconnected at this point, which Done sees to between uses.
void Fresh(const QString& from) {
  QFile::remove(ProjectDBFileName());
  QFile::copy(from, ProjectDBFileName());
  ConnectProjectDB();
  CreateGSListValue();
}

// Undoes Fresh in reverse order: the list values go while the database is still connected.
void Done() {
  FreeGSListValue();
  DisconnectProjectDB();
}

// The breakdown panel on the first composed item, as the beyond-risk list shows it.
void ShowBreakdown(TfmFinishWorkMain& w) {
  w.OpenSQLData(w.qryJSFBFXFXW,
                QStringLiteral("Select * From FinishWork_JSFBFX_FXW Where GUIDD = :d And IsDel >= 0 Order By SID"),
                {{QStringLiteral("d"), QStringLiteral("u1i0")}}, true, QStringLiteral("FinishWork_JSFBFX_FXW"));
}

}  // namespace

// Returns 1 when the totals disagree or an edit cannot be checked, otherwise whatever the frame
// benchmarks return.
int RunSheetEditBenchmarks(const QString& built, const QString& work, const QString& billNode, const QString& labourNode) {
  Fresh(built);
  PrepareEdits(labourNode);
  // Disconnecting before the copy means edited.db is taken from a file this program no longer
  // holds open.
  Done();
  const QString edited = work + QStringLiteral("/edited.db");
  QFile::remove(edited);
  QFile::copy(ProjectDBFileName(), edited);

  std::vector<double> ours, loop;
  TTotals ourTotals, loopTotals;
  int rows = 0;
  for (int run = 0; run < 3; ++run) {
    // Every run starts from the same prepared file, so no run finds rows that an earlier one has
    // already recalculated.
    Fresh(edited);
    {
      auto window = OpenWindow(billNode);
      ChooseUnitOne(*window);
      ShowBreakdown(*window);
      rows = window->qryJSFBFX->RecordCount();
      // Started after the window is open and filled, so only the recalculation counts. The loop
      // side likewise reads its rows before its timer starts.
      QElapsedTimer timer;
      timer.start();
      window->RecalcFBFXSheet();
      ours.push_back(timer.nsecsElapsed() / 1e6);
      ourTotals = WindowTotals(*window);
      // The totals are taken by now, so the changes still pending on the item rows are dropped.
      window->qryJSFBFX->CancelUpdates();
      window->close();
    }
    // The window is gone by the end of the block above, but the database is still connected for
    // this read.
    TLoopSheet sheet = ReadLoopSheet();
    Done();
    QElapsedTimer timer;
    timer.start();
    LoopRecalc(sheet);
    loop.push_back(timer.nsecsElapsed() / 1e6);
    loopTotals = LoopTotals(sheet);
  }
  // The totals are overwritten in each run, so the last run is the one compared. No ratio is
  // printed when the two sides disagree.
  if (!Same(ourTotals, loopTotals, "the recalculated sheet")) return 1;
  std::printf("recalculating the itemised works of a unit (%d rows, %d composed prices, JSHJ %.2f, labour JCHJ %.2f): "
              "ours %.1f ms, plain loop %.1f ms\n",
              rows, kComposed, ourTotals.items, ourTotals.labour, Least(ours), Least(loop));
  // Least against least; a value above 1 means the window takes longer than the plain loop.
  std::printf("ratio: settlement_sheet_recalc_7500_vs_loop %.3f\n", Least(ours) / Least(loop));

  // Settled quantities typed on items at depth 4, composed ones among them, as the grid's editor
  // hands them over.
  std::vector<double> edits;
  Fresh(edited);
  {
    auto window = OpenWindow(billNode);
    ChooseUnitOne(*window);
    ShowBreakdown(*window);
    db::Query& items = *window->qryJSFBFX;
    for (int n = 0; n < kEdits; ++n) {
      const QString key = QStringLiteral("u1i%1").arg(n * 151);
      if (!items.Locate(QStringLiteral("GUIDC"), key)) {
        std::fprintf(stderr, "bench_settlement: no item %s\n", key.toUtf8().constData());
        return 1;
      }
      // Four levels of eight characters make 32. An item at another depth would have a different
      // chain of headings above it, and its time would not belong to this measure.
      if (items.FieldByName(QStringLiteral("DataID")).AsString().size() != 32) {
        std::fprintf(stderr, "bench_settlement: item %s is not at depth 4\n", key.toUtf8().constData());
        return 1;
      }
      // A contract of 100 gives 125 where 130 is stored, so the edit is a real change.
      // QString::number keeps six significant digits by default, so the check below compares with
      // the typed text and not with the product.
      const QString typed = QString::number(RoundByFormat1(items.FieldByName(QStringLiteral("YSGCL")).AsFloat() * 1.25));
      QElapsedTimer timer;
      timer.start();
      // The timed span covers the whole edit, from opening the row through the field's text entry
      // to leaving edit mode.
      items.Edit();
      items.FieldByName(QStringLiteral("JSGCL")).SetText(typed);
      items.CheckBrowseMode();
      edits.push_back(timer.nsecsElapsed() / 1e6);
      // Confirms that the typed quantity is still in the field after the row rules have run;
      // otherwise the time would belong to an edit that was not kept.
      if (items.FieldByName(QStringLiteral("JSGCL")).AsFloat() != typed.toDouble()) {
        std::fprintf(stderr, "bench_settlement: the typed quantity of %s did not stand\n", key.toUtf8().constData());
        return 1;
      }
    }
    window->qryJSFBFX->CancelUpdates();
    window->close();
  }
  Done();
  std::printf("one settled quantity typed on an item at depth 4 (%d edits): median %.1f ms, slowest %.1f ms\n", kEdits,
              Median(edits), *std::max_element(edits.begin(), edits.end()));
  std::printf("ms: settlement_single_edit_7500 %.1f\n", Median(edits));
  // The edits were made on the project copy, so edited.db is still as prepared when it is handed
  // on.
  return RunFrameSheetBenchmarks(edited, billNode);
}

}  // namespace bench_settlement
