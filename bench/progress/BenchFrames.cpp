// The data-sheet view of progress payment, each step against a yardstick run in the same process:
// - setting up period 3 of a contract of two unit works with 3,000 bill items each (a quota line
//   and two material lines under each, in three group levels), 400 measures, 300 resources, 60 fee
//   lines and six other-item blocks of 20 rows per unit work, after two periods with figures: the
//   period addition without its dialog (closing, navigation rows, tree copy, payment record, the
//   five fills) and the other items of both unit works, against the same rows written by bare
//   SQLite statements in one transaction on a copy of the database; the row counts and the sums of
//   both databases must agree;
// - 500 cached frames shown in turn in one panel (nothing to save, no stamp stale), against the
//   same hash look-ups and widget raises in a plain loop.
// Prints "ratio: frame_period_setup_vs_raw_sqlite <ours / yardstick>" and
// "ratio: frame_cache_show_vs_plain <ours / yardstick>".
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProgreFills.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "bench/progress/ProgreBenchProject.h"
#include "bench/progress/ProgreBenchRun.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace benchprogre;

const TBillSizes kSizes{2, 3000, 2, 20, 3, 200, 200, 300, 55, 5, 20, 20};

// ---- period set-up ---------------------------------------------------------------------------------

QStringList UnitNodes(int period) {
  // A flat list of pairs: node key, unit key, next node key and so on. The caller therefore walks
  // it in steps of two, with entry i as the node and i + 1 as its unit work.
  QStringList nodes;
  const std::vector<QVariantList> rows =
      progress::TPreparedStatement(QStringLiteral("Select GUIDA, GUIDC From ProgreChildTree Where Period = :p And "
                                                  "CJZLeve = 3 And IsDel >= 0 Order By SID"))
          .Rows({{QStringLiteral("p"), period}});
  for (const QVariantList& row : rows) nodes << row.value(0).toString() << row.value(1).toString();
  return nodes;
}

// Times the whole set-up, including the end of the transaction, and returns milliseconds. The
// addition and the other items share one transaction, as they do in the raw version.
double SetUpOurs() {
  QElapsedTimer timer;
  timer.start();
  progress::InProjectTransaction([] {
    const progress::TAddedPeriod added = progress::AddProgressPeriod(
        AddRowKey(), {QStringLiteral("第3期"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")});
    // Can only be asked after the addition, because that is what creates the new period's tree
    // nodes.
    const QStringList nodes = UnitNodes(added.Period);
    for (int i = 0; i + 1 < nodes.size(); i += 2) progress::FillOtherItemSheet(added.GUIDA, nodes[i], added.Period, nodes[i + 1]);
  });
  return timer.nsecsElapsed() / 1e6;
}

// The other items of a unit work: per category a header under the table's counter row, then one
// row per bill row with the sums of the earlier periods; a day-work row "人工" opens a group.
void RawOtherItems(Raw& raw, const QString& node, const QString& unit) {
  // The six sources return the same seven columns: key, parent key, name, unit, quantity, price
  // and amount, so one loop can serve them all. A category without a quantity or price selects 0.
  // In day-work a missing or zero ZHDJ is replaced by ZDHJ as the price.
  struct TCategory {
    int number;
    const char* name;
    const char* source;
  } const categories[] = {{1, "暂列金额", "Select GUIDA, GUIDB, Name, Unit, 0, 0, Money From CJZDWQTXM_ZLJE"},
                          {2, "专业工程暂估价", "Select GUIDA, GUIDB, Name, '', 0, 0, ZGMoney From CJZDWQTXM_GCZGJ"},
                          {3, "计日工", "Select GUIDA, GUIDB, Name, Unit, ZDSL, Case When IfNull(ZHDJ,0) = 0 Then ZDHJ "
                                        "Else ZHDJ End, ZDHJ From CJZDWQTXM_JRG"},
                          {4, "总承包服务费", "Select GUIDA, GUIDB, Name, '', 0, 0, Money From CJZDWQTXM_ZCBFWF"},
                          {5, "签证索赔计价表", "Select GUIDA, GUIDB, Name, '', SL, Price, HJ From CJZDWQTXM_QZSP"},
                          {6, "其他", "Select GUIDA, GUIDB, Name, Unit, 0, 0, Money From CJZDWQTXM_QT"}};
  // Has 23 parameters. 1 to 15 place and describe the row, 16 to 23 are the running and remaining
  // figures, which a header leaves unbound. Columns fixed for all rows are written into the
  // statement.
  sqlite3_stmt* insert = raw.Prepare(QStringLiteral(
      "Insert Into ProgreHTNQTXM (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, YSHTGCL, YSHTDJ, YSHTHJ, SBL, "
      "Period, IsEnd, Ver, IsDrf, IsType, ProID, ColorID, Parent, DataID, Level, SonCount, SonAll, UpLJL, LJL, "
      "UpLJMoney, LJMoney, LJBL, SYMoney, SYL, SYBL) Values (?, ?, ?, ?, 'c1', '', ?, ?, ?, ?, ?, 0, {P}, 0, 0, 0, ?, ?, ?, "
      "?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?)"));
  // Adds up what all periods hold for one source row, found by GUIDC. It is run before the row's
  // new entry is inserted, so the result covers the earlier periods only.
  sqlite3_stmt* sums = raw.Prepare(QStringLiteral("Select Sum(SDL), Sum(SDHJ) From ProgreHTNQTXM Where IsDel >= 0 And GUIDC = ?"));
  sqlite3_stmt* nested = raw.Prepare(QStringLiteral("Select SID From ProgreHTNQTXM Where IsDel >= 0 And GUIDB = ? And GUIDC = ? "
                                                    "Limit 1"));
  const auto text = [](sqlite3_stmt* s, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
  };
  const auto bindText = [](sqlite3_stmt* s, int i, const QString& value) {
    // The bytes die when the lambda returns, so SQLite is told to take its own copy. An empty
    // QString is bound as an empty text and not as NULL.
    const QByteArray bytes = value.toUtf8();
    sqlite3_bind_text(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  };
  // Numbers the headers within the node, so their keys differ: the node's key between "h" and
  // "_1", "_2" and so on.
  int serial = 0;
  for (const TCategory& category : categories) {
    sqlite3_stmt* read = raw.Prepare(QString::fromUtf8(category.source) +
                                     QStringLiteral(" Where GUIDE = '%1' And GUIDD = 'c1' Order By SID").arg(unit));
    // The first step also tests for emptiness: a category without rows gets no header and uses up
    // no number. Otherwise the row just fetched is handled first, hence the do-while below.
    if (sqlite3_step(read) != SQLITE_ROW) {
      sqlite3_finalize(read);
      continue;
    }
    // The header under the counter row.
    const int counted = raw.Text(QStringLiteral("Select SonCount From ProgreHTNQTXM Where DataID = '00000000' And IsDel = -7"))
                            .toInt();
    // The number of a header starts at the ninth character of its DataID, behind the eight
    // characters of the counter row.
    const int highest = raw.Text(QStringLiteral("Select IfNull(Max(Cast(substr(DataID, 9) As Integer)), 0) From ProgreHTNQTXM "
                                                "Where Parent = '00000000'"))
                            .toInt();
    // Goes past both the counter and the highest number in use: a counter of 4 with rows up to 6
    // gives 7, so a counter lagging behind cannot produce a DataID twice.
    const int number = std::max(counted, highest) + 1;
    const QString header = Key8(0) + Key8(number);
    const QString headerKey = QStringLiteral("h%1_%2").arg(node).arg(++serial);
    sqlite3_reset(insert);
    // A reset alone keeps the old values. A header does not bind parameters 16 to 23, so without
    // clearing it would take over the figures of the previous category's last row.
    sqlite3_clear_bindings(insert);
    bindText(insert, 1, headerKey);
    bindText(insert, 2, node);
    bindText(insert, 3, headerKey);
    // A header has no source row, so its own key stands in GUIDC.
    bindText(insert, 4, QString());
    bindText(insert, 5, QString::fromUtf8(category.name));
    bindText(insert, 6, QString());
    for (int i = 7; i <= 9; ++i) sqlite3_bind_double(insert, i, 0);
    // The header's type is the category number; its rows get ten times that plus 1, so category 3
    // has type 3 for the header and 31 for the rows.
    sqlite3_bind_int(insert, 10, category.number);
    // ProID 0 marks headers and groups, 1 a priced row. The summing at the end overwrites only
    // rows below 1.
    sqlite3_bind_int(insert, 11, 0);
    sqlite3_bind_int(insert, 12, 1);
    bindText(insert, 13, Key8(0));
    bindText(insert, 14, header);
    sqlite3_bind_int(insert, 15, 1);
    sqlite3_step(insert);
    // Two counters, since numbering restarts inside each day-work group while the header's own
    // children count on.
    int children = 0, groupChildren = 0;
    QString group;
    do {
      const QString key = text(read, 0), parent = text(read, 1), name = text(read, 2);
      const double quantity = sqlite3_column_double(read, 4), price = sqlite3_column_double(read, 5);
      const double amount = sqlite3_column_double(read, 6);
      QString parentID = header;
      int proID = 1, childNumber = 0;
      // Opens a group directly under the header. The rows 人工, A, B, 人工, C become group 1 with A
      // and B as 1 and 2, then group 2 with C as 1. A row before the first group is placed under
      // the header itself.
      if (category.number == 3 && name == QStringLiteral("人工")) {
        childNumber = ++children;
        group = header + Key8(childNumber);
        groupChildren = 0;
        proID = 0;
      } else if (category.number == 3 && !group.isEmpty()) {
        parentID = group;
        childNumber = ++groupChildren;
      } else {
        if (category.number == 6 && !parent.isEmpty()) {
          sqlite3_reset(nested);
          bindText(nested, 1, node);
          bindText(nested, 2, parent);
          sqlite3_step(nested);
        }
        childNumber = ++children;
      }
      sqlite3_reset(sums);
      bindText(sums, 1, key);
      sqlite3_step(sums);
      // A source row without earlier entries gives a NULL sum, which reads as 0. Quantities, money
      // and percentages each have their own rounding function, and these must be the application's
      // own for the sums to agree.
      const double done = RoundByFormat1(sqlite3_column_double(sums, 0));
      const double doneMoney = RoundByFormat3(sqlite3_column_double(sums, 1));
      // With an amount of 1,000 and 250 already done, 750 remain, and the percentages are 25 and
      // 75. An amount of 0 gives 0 for both, which avoids a division by zero.
      const double remainingMoney = amount - doneMoney;
      // Day-work and category 5 are the ones whose sources supply a quantity; for the others the
      // remaining quantity is written as 0.
      const bool byQuantity = category.number == 3 || category.number == 5;
      sqlite3_reset(insert);
      sqlite3_clear_bindings(insert);
      // The source key returns in each period, so the node's key is added to make the row's key
      // unique. The bare source key goes into GUIDC, where the next period's sums look for it.
      bindText(insert, 1, key + QStringLiteral("_%1").arg(node));
      bindText(insert, 2, node);
      bindText(insert, 3, key);
      bindText(insert, 4, parent.isEmpty() ? headerKey : parent);
      bindText(insert, 5, name);
      bindText(insert, 6, text(read, 3));
      sqlite3_bind_double(insert, 7, quantity);
      sqlite3_bind_double(insert, 8, price);
      sqlite3_bind_double(insert, 9, amount);
      sqlite3_bind_int(insert, 10, category.number * 10 + 1);
      sqlite3_bind_int(insert, 11, proID);
      sqlite3_bind_int(insert, 12, 3);
      bindText(insert, 13, parentID);
      bindText(insert, 14, parentID + Key8(childNumber));
      // The depth follows from the length of the DataID, eight characters per step: under a header
      // of 16 characters the level is 2, under a group of 24 it is 3.
      sqlite3_bind_int(insert, 15, int((parentID.size() + 8) / 8 - 1));
      // The total up to the last period and the total including this one start out equal, as the
      // new period has no figures yet. The same holds for the money below.
      for (int i = 16; i <= 17; ++i) sqlite3_bind_double(insert, i, done);
      for (int i = 18; i <= 19; ++i) sqlite3_bind_double(insert, i, doneMoney);
      sqlite3_bind_double(insert, 20, amount != 0 ? RoundByFormat4(doneMoney / amount * 100) : 0.0);
      sqlite3_bind_double(insert, 21, remainingMoney);
      sqlite3_bind_double(insert, 22, byQuantity ? quantity - done : 0.0);
      sqlite3_bind_double(insert, 23, amount != 0 ? RoundByFormat4(remainingMoney / amount * 100) : 0.0);
      sqlite3_step(insert);
    } while (sqlite3_step(read) == SQLITE_ROW);
    sqlite3_finalize(read);
    // Stores the number just given, so the next category continues from it.
    raw.Exec(QStringLiteral("Update ProgreHTNQTXM Set SonCount = %1 Where DataID = '00000000'").arg(number));
  }
  for (sqlite3_stmt* s : {insert, sums, nested}) sqlite3_finalize(s);
  // Headers and groups with a priced row below them hold the sums of their rows, deepest first.
  const int deepest = raw.Text(QStringLiteral("Select IfNull(Max(Level), 0) From ProgreHTNQTXM Where GUIDB = '%1'").arg(node)).toInt();
  QStringList sets;
  // Each column gets a subselect over the direct children. total() is used because it returns 0
  // where Sum would return NULL.
  for (const char* column : {"SBMoney", "SDHJ", "LJMoney", "SYMoney", "SHCEHJC"})
    sets << QStringLiteral("%1 = (Select total(c.%1) From ProgreHTNQTXM c Where c.GUIDB = g.GUIDB And c.Parent = g.DataID "
                           "And c.IsDel >= 0)")
                .arg(QLatin1String(column));
  // The order matters: a header adds up its direct children, so a group at level 2 must hold its
  // sum before the header at level 1 is calculated. The Exists test looks at any depth for a
  // priced row whose DataID begins with the parent's; a parent without one keeps its values.
  for (int level = deepest; level >= 1; --level)
    raw.Exec(QStringLiteral("Update ProgreHTNQTXM As g Set %1 Where g.GUIDB = '%2' And g.IsDel >= 0 And g.ProID < 1 "
                            "And g.Level = %3 And Exists (Select 1 From ProgreHTNQTXM p Where p.GUIDB = g.GUIDB And "
                            "p.IsDel >= 0 And p.ProID = 1 And p.DataID > g.DataID And substr(p.DataID, 1, length(g.DataID)) = g.DataID)")
                 .arg(sets.join(QStringLiteral(", ")), node)
                 .arg(level));
}

double SetUpRaw(const QString& path, const QString& items) {
  QElapsedTimer timer;
  timer.start();
  Raw raw(path, 3);
  raw.Exec(QStringLiteral("Begin"));
  // Comes first, because it writes the tree nodes the next query reads.
  YardstickAddPeriodOn(raw, items, false);
  sqlite3_stmt* nodes = raw.Prepare(QStringLiteral("Select GUIDA, GUIDC From ProgreChildTree Where Period = {P} And "
                                                   "CJZLeve = 3 And IsDel >= 0 Order By SID"));
  // The nodes are collected and the statement is finalized before any rows are written, so no read
  // is open during the inserts.
  std::vector<std::pair<QString, QString>> units;
  while (sqlite3_step(nodes) == SQLITE_ROW)
    units.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(nodes, 0))),
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(nodes, 1))));
  sqlite3_finalize(nodes);
  for (const auto& [node, unit] : units) RawOtherItems(raw, node, unit);
  // The commit lies within the measured time, as it does for SetUpOurs.
  raw.Exec(QStringLiteral("Commit"));
  return timer.nsecsElapsed() / 1e6;
}

// Gathers the counts and sums by which two databases are compared. Both sides go through this one
// function, so equal positions mean the same figure.
std::vector<double> Figures(const QString& path, const QString& items) {
  std::vector<double> figures = PeriodFigures(path, items, 3);
  Raw raw(path, 3);
  // The three figures added here must remain the last ones in this order: main prints the third
  // from the end as the number of other items.
  figures.push_back(raw.Text(QStringLiteral("Select Count(*) From ProgreHTNQTXM Where Period = 3 And IsDel >= 0")).toDouble());
  figures.push_back(raw.Text(QStringLiteral("Select total(YSHTHJ) + total(SYMoney) + total(UpLJMoney) From ProgreHTNQTXM "
                                            "Where Period = 3"))
                        .toDouble());
  figures.push_back(raw.Text(QStringLiteral("Select Count(*) From ProgreHTNQTXM Where Period = 3 And ProID = 0")).toDouble());
  return figures;
}

// ---- the frame cache -------------------------------------------------------------------------------------

// A frame with a sheet that holds no edit and reloads only when its stamp is stale.
class TBenchFrame : public TfmBaseFarme {
 public:
  explicit TBenchFrame(QWidget* parent) : TfmBaseFarme(parent) { qrySheet = CreateQuery(QStringLiteral("qrySheet")); }
  // The same name as in the TFrameClass that main passes to ShowFrameInPanel.
  QString FrameClassName() const override { return QStringLiteral("TfmBenchSheet"); }
  void SaveData() override { SaveDataSet(qrySheet, QStringLiteral("ProgreHTNQTXM")); }
  void RefreshData() override {
    if (LookupKeyValue(FFrameKey, FLoadStamp)) LoadData(FSelfData);
  }
  db::Query* qrySheet;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The frames' traces would be written to the terminal: both sides run without them.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QTemporaryDir dir;
  if (!StartProgreBench(dir, "bench_frames")) return 1;
  BuildBill(kSizes);
  PeriodWithFigures(1);
  PeriodWithFigures(2);
  // Quoted once here and passed on, since the name goes straight into the yardstick's SQL.
  const QString items = db::QuoteIdentifier(progress::ItemTableName(kContract));
  // The file is copied only after the project has let go of it. The base holds two periods with
  // figures and is not changed afterwards.
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  QFile::copy(ProjectDBFileName(), base);
  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));

  std::vector<double> ours, yardstick;
  for (int run = 0; run < 3; ++run) {
    // Puts back the state with two periods. Without it the second run would add period 4, and the
    // comparison of period 3 would no longer fit.
    ProjectFromBase(base);
    ours.push_back(SetUpOurs());
    DisconnectProjectDB();
    // QFile::copy fails if the target exists, so the last run's copy is removed first.
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    yardstick.push_back(SetUpRaw(rawPath, items));
  }
  const std::vector<double> a = Figures(ProjectDBFileName(), items);
  const std::vector<double> b = Figures(rawPath, items);
  // Each figure may differ by a millionth of its size, or by 0.000001 for values below 1. The
  // first difference ends the program before a ratio is printed, because times for unequal work
  // cannot be compared.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i]))) {
      std::fprintf(stderr, "bench_frames: period 3 differs (%zu): %.6f vs %.6f\n", i, a[i], b[i]);
      return 1;
    }
  // Figure 0 is printed as the number of item rows, and the third from the end is the count added
  // in Figures.
  std::printf("set up period 3 (%d item rows, %d other items): ours %.1f ms, raw SQLite %.1f ms\n", int(a[0]),
              int(a[a.size() - 3]), Least(ours), Least(yardstick));
  std::printf("ratio: frame_period_setup_vs_raw_sqlite %.3f\n", Least(ours) / Least(yardstick));

  // 500 frames in one panel, each shown once to make it, then shown in turn.
  ConnectProjectDB();
  constexpr int kFrames = 500, kRounds = 4;
  QWidget panel;
  panel.resize(800, 600);
  const TFrameClass frameClass{QStringLiteral("TfmBenchSheet"),
                               [](QWidget* parent) -> TfmBaseFarme* { return new TBenchFrame(parent); }};
  std::vector<TSelfData> contexts(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    // A different TreeGUIDA for each context gives each its own key and so its own frame. Equal
    // keys would leave fewer than 500 widgets to switch between.
    contexts[size_t(i)].TreeGUIDA = QStringLiteral("{node-%1}").arg(i);
    contexts[size_t(i)].HTGUID = kContract;
    ShowFrameInPanel(frameClass, &panel, contexts[size_t(i)]);
  }
  std::vector<double> shown, plain;
  QHash<QString, QWidget*> widgets;
  // The look-up table of the plain loop, filled outside the timing with the frames that the first
  // showing made.
  for (int i = 0; i < kFrames; ++i) widgets.insert(PanelFrameKey(frameClass.Name, contexts[size_t(i)]),
                                                   FindFrame(PanelFrameKey(frameClass.Name, contexts[size_t(i)])));
  // Available only after the first showing has given the panel its layout. The plain loop raises
  // widgets in this same stack.
  auto* stack = qobject_cast<QStackedLayout*>(panel.layout());
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    // The last frame is in front when a round begins and the contexts come in a fixed order, so
    // each call has to bring a different frame forward.
    for (const TSelfData& context : contexts) ShowFrameInPanel(frameClass, &panel, context);
    shown.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    for (const TSelfData& context : contexts) {
      // Building the key is timed, because a look-up needs it as well. It must match what
      // PanelFrameKey returns, or value() yields a null pointer.
      const QString key = frameClass.Name + context.TreeGUIDA;
      QWidget* front = widgets.value(key);
      stack->setCurrentWidget(front);
      front->show();
    }
    plain.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::printf("show %d cached frames in turn: ours %.2f ms, plain look-ups and raises %.2f ms\n", kFrames, Least(shown),
              Least(plain));
  std::printf("ratio: frame_cache_show_vs_plain %.3f\n", Least(shown) / Least(plain));
  // The frames hold queries on the project, so they are released while it is still connected and
  // while the panel still exists.
  ReleaseProjectFrames();
  DisconnectProjectDB();
  return 0;
}
