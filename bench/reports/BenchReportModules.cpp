// The report centre's module reports, offscreen, in a project made from the template database:
// - a full run of the installed "合同内分部分项" progress-payment report over a contract with 200
//   ticked unit projects of 50 bill items each (the contract's query cache built, 200 entries
//   prepared and each organised from the cache through its filter), against a straight SQLite loop
//   that reads each unit's rows with one prepared statement and formats the same texts;
// - the measurement layout of 5,000 items with 12 ticked stages (60,000 detail lines), against a
//   straight SQLite join that produces the same cell texts.
// Each time is the median of a few runs. Prints "ratio:" and "ms:" lines.
#include "app/reports/uReportCentre.h"
#include "app/reports/uReportJdzf.h"
#include "app/reports/uReportJlgl.h"
#include "app/reports/uReportPanels.h"
#include "app/reports/uReportRun.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "bench/common/Median.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

namespace {

// Two comparisons share one project. For the first, a contract tree with ticked units is prepared
// into a run list and each entry is organised into the centre's sheet; for the second, a single
// entry spreads stage values into columns. Each has a hand-written SQLite counterpart that
// collects the same kind of texts in a vector. The test rows are written before the centre opens,
// and the counterparts depend on the names and keys used there, so the insert functions, the
// queries and the row checks must change together.
constexpr int kUnits = 200;
constexpr int kBillsPerUnit = 50;
constexpr int kItems = 5000;
constexpr int kStages = 12;
// Measured runs per loop; the warm-up calls in main come on top.
const int kRuns = qEnvironmentVariableIsSet("BENCH_REPORT_RUNS") ? qEnvironmentVariableIntValue("BENCH_REPORT_RUNS") : 3;

// Stands in for the window that a report run reports back to. Nothing is shown here, so both
// notifications do nothing.
struct Host : TReportRunHost {
  void SetRunEnabled(bool) override {}
  void FocusSelection(const QString&) override {}
};

double Ms(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Builds the GUID texts, such as u7 for the seventh unit. The inserts and the SQLite loop both use
// it, so their keys agree.
QString Key(const char* prefix, int i) { return QString::fromLatin1(prefix) + QString::number(i); }

// Joins the positions along a tree path, eight digits each: {1, 1, 7} gives
// 000000010000000100000007. An item's id therefore begins with its parent's id, and sorting by
// text gives tree order for numbers of up to eight digits.
QString DataId(std::initializer_list<int> parts) {
  QString id;
  for (int p : parts) id += QStringLiteral("%1").arg(p, 8, 10, QChar(u'0'));
  return id;
}

// A number as the organiser writes it: eight places at most, 0 blank.
QString Figure(sqlite3_stmt* stmt, int c) {
  // A NULL would read as 0.0 and end up blank as well; returning here only spares the rounding.
  if (sqlite3_column_type(stmt, c) == SQLITE_NULL) return {};
  QString text;
  RoundTextTo8Places(text, sqlite3_column_double(stmt, c));
  return text == u"0" ? QString() : text;
}

// A NULL column gives a null pointer, which fromUtf8 turns into an empty string.
QString Text(sqlite3_stmt* stmt, int c) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))).trimmed();
}

// ---- progress payment ----

QString bills;  // the contract's partition

// Writes the contract, its one period, the project tree and the bills. It also sets bills, so it
// must run before FullRunSqliteMs builds its statement from that name.
void AddProgressContract(db::Connection& db) {
  db.Execute(QStringLiteral("Insert Into ContractHTA (SID,GUIDA,Code,Name,IsDel) Values (5,'htA','A-01','土建合同',0)"));
  db.Execute(QStringLiteral("Insert Into ProgreTree (GUIDA,GUIDB,GUIDE,Name,ProType,IsType,IsDel) Values "
                            "('ptA','htA','htA','土建合同',0,0,0),('p1','ptA','htA','第1期',2,-1,0)"));
  db.Execute(QStringLiteral("Update ProgreTree Set Period=1 Where GUIDA='p1'"));
  // Gives period p1 six child nodes, p1k0 to p1k5, with IsType 0 to 5.
  for (int k = 0; k <= 5; ++k)
    db.Execute(QStringLiteral("Insert Into ProgreTree (GUIDA,GUIDB,GUIDE,ProType,IsType,Period,IsDel) Values "
                              "('p1k%1','p1','htA',2,%1,1,0)")
                   .arg(k));
  // Fills bills with the name of the contract's part table; the inserts below put it into their
  // SQL, so the call has to come first.
  GetPartTableName(0, QStringLiteral("htA"), 0, bills);
  // Over 20,000 inserts follow, two for each bill and one for each tree node; one transaction
  // spares a commit for each.
  db.StartTransaction();
  // Inserts one tree node and derives its parent by cutting the last eight digits off its DataID.
  // Unit 7, 000000010000000100000007, gets the parent 0000000100000001. An id of only eight digits
  // is at the top and gets 00000000.
  auto node = [&db](const QString& guid, const QString& name, int level, const QString& dataId, int sons) {
    db.Execute(QStringLiteral("Insert Into ProgreChildTree (GUIDA,GUIDB,GUIDE,Name,CJZLeve,Level,DataID,Parent,SonCount,"
                              "IsType,Period,IsDel) Values (:g,'p1','htA',:n,:l,:l,:d,:p,:s,0,1,0)"),
               {{QStringLiteral("g"), guid}, {QStringLiteral("n"), name}, {QStringLiteral("l"), level},
                {QStringLiteral("d"), dataId},
                {QStringLiteral("p"), dataId.size() == 8 ? QStringLiteral("00000000") : dataId.left(dataId.size() - 8)},
                {QStringLiteral("s"), sons}});
  };
  node(QStringLiteral("prj"), QStringLiteral("一号楼项目"), 1, DataId({1}), 1);
  // The son count must equal the number of units that the loop below inserts under this node.
  node(QStringLiteral("sg"), QStringLiteral("主楼"), 2, DataId({1, 1}), kUnits);
  // Runs on across all units, from 1 to 10,000, so ordering by SID keeps each unit's bills in the
  // order they were inserted.
  int sid = 0;
  for (int u = 1; u <= kUnits; ++u) {
    const QString unit = Key("u", u);
    node(unit, QStringLiteral("单位工程%1").arg(u), 3, DataId({1, 1, u}), 0);
    for (int b = 1; b <= kBillsPerUnit; ++b) {
      // The key that ties a bill to its CJZDWFBFX row: it is GUIDA there and GUIDC in the part
      // table, and the join matches the two.
      const QString cjz = unit + QStringLiteral("-c%1").arg(b);
      db.Execute(QStringLiteral("Insert Into CJZDWFBFX (GUIDA,GUIDE,GUIDD,ProID,QBGCL,XMTZ,IsDel) Values (:g,:u,'htA',1,:q,"
                                "'土质类别：三类土',0)"),
                 {{QStringLiteral("g"), cjz}, {QStringLiteral("u"), unit}, {QStringLiteral("q"), b * 1.5}});
      // Each amount is its quantity times the unit price of 12.5: for b = 2, 201 gives 2512.5 and
      // an SBL of 10 gives 125. Every third bill has 0 for SBL and SBMoney, which must come out as
      // blank cells.
      db.Execute(QStringLiteral("Insert Into %1 (SID,GUIDA,GUIDB,GUIDC,GUIDE,Period,ProID,Code,Name,Unit,YSHTGCL,YSHTDJ,"
                                "YSHTHJ,SBL,SBMoney,SDL,SDHJ,LJL,LJMoney,Remarks,DataID,IsDel) Values (:sid,:g,:u,:c,'htA',1,1,"
                                ":code,:n,'m3',:q,12.5,:hj,:sb,:sbm,:sd,:sdm,:lj,:ljm,'',:d,0)")
                     .arg(bills),
                 {{QStringLiteral("sid"), ++sid},
                  {QStringLiteral("g"), unit + QStringLiteral("-f%1").arg(b)},
                  {QStringLiteral("u"), unit},
                  {QStringLiteral("c"), cjz},
                  {QStringLiteral("code"), QStringLiteral("0101010%1").arg(b, 2, 10, QChar(u'0'))},
                  {QStringLiteral("n"), QStringLiteral("挖一般土方%1").arg(b)},
                  {QStringLiteral("q"), 100.5 * b},
                  {QStringLiteral("hj"), 1256.25 * b},
                  {QStringLiteral("sb"), b % 3 == 0 ? 0.0 : 5.0 * b},
                  {QStringLiteral("sbm"), b % 3 == 0 ? 0.0 : 62.5 * b},
                  {QStringLiteral("sd"), 4.0 * b},
                  {QStringLiteral("sdm"), 50.0 * b},
                  {QStringLiteral("lj"), 9.125 * b},
                  {QStringLiteral("ljm"), 114.0625 * b},
                  {QStringLiteral("d"), DataId({b})}});
    }
  }
  db.Commit();
}

// Times a run from preparation to the last organised entry. PrepareJDZFReports must leave exactly
// 200 entries in RunList on every run, one per ticked unit.
double FullRunMs(TReportCentre& centre, Host& host) {
  QElapsedTimer timer;
  timer.start();
  // The preparation of a full run builds the contract's query cache first.
  if (!PrepareJDZFReports(host, true) || centre.RunList.size() != size_t(kUnits))
    std::printf("warning: %zu entries\n", centre.RunList.size());
  // The entries write to the same sheet in turn, so the count is checked after each one: 50 bills
  // and a header row make 51. A failure only prints a warning, and the run goes on.
  for (const auto& entry : centre.RunList)
    if (!entry->Organize(false) || centre.Sheet.RowCount() != kBillsPerUnit + 1) std::printf("warning: organisation\n");
  return Ms(timer);
}

// Produces the same rows unit by unit with one statement that is prepared once and bound again for
// each unit. Opening and closing the database are timed too.
double FullRunSqliteMs(const QString& path, std::vector<QString>& sink) {
  QElapsedTimer timer;
  timer.start();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // The test A.GUIDC=B.GUIDA in the Where clause drops bills without a partner row, so the left
  // join acts as an inner join.
  const QByteArray sql = QStringLiteral("Select A.Code,A.Name,B.XMTZ,A.Unit,A.YSHTGCL,A.YSHTDJ,A.YSHTHJ,A.SBL,A.SBMoney,A.SDL,"
                                        "A.SDHJ,A.LJL,A.LJMoney,A.Remarks From %1 AS A LEFT JOIN CJZDWFBFX AS B ON "
                                        "A.GUIDC=B.GUIDA Where A.GUIDB=? And A.Period=1 And A.IsDel=0 And A.GUIDC=B.GUIDA And "
                                        "(A.ProID=0 or A.ProID=1) And A.GUIDE='htA' Order By A.SID")
                             .arg(bills)
                             .toUtf8();
  sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
  sink.clear();
  for (int u = 1; u <= kUnits; ++u) {
    const QByteArray unit = Key("u", u).toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
    // lifetime of unit.
    sqlite3_bind_text(stmt, 1, unit.constData(), -1, SQLITE_TRANSIENT);
    // The running number starts again at 1 for each unit, since each unit is a report of its own.
    int row = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      sink.push_back(QString::number(++row));
      // Columns 4 to 12, YSHTGCL to LJMoney, are figures; the four before them and Remarks are
      // texts. With the running number, a bill gives 15 texts.
      for (int c = 0; c < 14; ++c) sink.push_back(c >= 4 && c <= 12 ? Figure(stmt, c) : Text(stmt, c));
    }
    // A stepped statement must be reset before it can take the next unit's binding.
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return Ms(timer);
}

// ---- measurement ----

void AddMeasurement(db::Connection& db) {
  // One transaction covers the stages, the 5,000 items and their 60,000 stage values.
  db.StartTransaction();
  for (int s = 1; s <= kStages; ++s)
    db.Execute(QStringLiteral("Insert Into MeterageAttr (SID,GUIDA,HTGUID,Name,Period,ISDEL) Values (:s,:g,'mc',:n,:s,0)"),
               {{QStringLiteral("s"), s}, {QStringLiteral("g"), Key("s", s)}, {QStringLiteral("n"), QStringLiteral("第%1阶段").arg(s)}});
  for (int i = 1; i <= kItems; ++i) {
    // Items 1, 11, 21 and so on are heads with ProID 0 and a DataID of one part; the others have
    // ProID 1 and a DataID of two parts. Item 13, for example, gets the parts 11 and 3, and its
    // parent is the id of item 11.
    const bool head = i % 10 == 1;
    db.Execute(QStringLiteral("Insert Into MeterageA (SID,GUIDA,GUIDB,HTGUID,QDType,ProID,Code,Name,Unit,YSGCL,QBGCL,SumGCL,"
                              "DataID,Parent,IsDel) Values (:sid,:g,'unit','mc',1,:p,:c,:n,'m3',:q,:q2,:q3,:d,:pa,0)"),
               {{QStringLiteral("sid"), i},
                {QStringLiteral("g"), Key("i", i)},
                {QStringLiteral("p"), head ? 0 : 1},
                {QStringLiteral("c"), QStringLiteral("01%1").arg(i, 6, 10, QChar(u'0'))},
                {QStringLiteral("n"), QStringLiteral("计量项目%1").arg(i)},
                {QStringLiteral("q"), i * 1.25},
                {QStringLiteral("q2"), i % 4 == 0 ? 0.0 : i * 0.5},
                {QStringLiteral("q3"), i * 1.75},
                {QStringLiteral("d"), head ? DataId({i}) : DataId({i - i % 10 + 1, i % 10})},
                {QStringLiteral("pa"), head ? QStringLiteral("00000000") : DataId({i - i % 10 + 1})}});
    // Each item gets a value for every stage. Adderss repeats the stage's name exactly, because
    // StagesSqliteMs finds the column by that name. The value is stored as text: item 13 at stage
    // 2 gives 1 + 6, so "7".
    for (int s = 1; s <= kStages; ++s)
      db.Execute(QStringLiteral("Insert Into MeterageB (GUIDA,XMGUID,Adderss,AttribGUID,JieG,Level,IsDel) Values "
                                "(:g,:x,:a,:s,:v,0,0)"),
                 {{QStringLiteral("g"), QStringLiteral("b%1-%2").arg(i).arg(s)},
                  {QStringLiteral("x"), Key("i", i)},
                  {QStringLiteral("a"), QStringLiteral("第%1阶段").arg(s)},
                  {QStringLiteral("s"), Key("s", s)},
                  {QStringLiteral("v"), QString::number(s * 0.5 + i % 7)}});
  }
  db.Commit();
}

double StagesMs(TReportCentre& centre) {
  QElapsedTimer timer;
  timer.start();
  TReportInfo entry;
  entry.ReportName = QStringLiteral("分部分项工程量计量表_12阶段");
  entry.ReportIniKeyNode = QStringLiteral("计量管理_分部分项");
  entry.ReportTable = QStringLiteral("MeterageA");
  entry.Level = 13;
  entry.ProgramIndex = kStages;
  QString statement;
  PrepareJLGLUnitData(entry, QStringLiteral("mc"), statement, QStringLiteral("unit"));
  if (entry.DataInfo->StageNames.size() != kStages) std::printf("warning: stages\n");
  if (!entry.Organize(false) || centre.Sheet.RowCount() != kItems + 3) std::printf("warning: %d rows\n", centre.Sheet.RowCount());
  return Ms(timer);
}

// Turns the join's rows, one for each item and stage, into one line of 19 texts per item. This
// works because the rows come ordered by SID, which is different for each item, so an item's rows
// stand together and a change of GUIDA marks the next item.
double StagesSqliteMs(const QString& path, std::vector<QString>& sink) {
  QElapsedTimer timer;
  timer.start();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // The conditions on B stand in the join and not in the Where clause, so an item without stage
  // values would still give a line.
  sqlite3_prepare_v2(db,
                     "Select A.GUIDA,A.Code,A.Name,A.Unit,A.YSGCL,A.QBGCL,A.SumGCL,A.ProID,B.Adderss,B.JieG From MeterageA AS A "
                     "LEFT JOIN MeterageB AS B ON B.XMGUID=A.GUIDA And B.IsDel>=0 And B.Level=0 Where A.IsDel>=0 And "
                     "A.GUIDB='unit' And A.QDType=1 Order By A.SID",
                     -1, &stmt, nullptr);
  QHash<QString, int> stageColumn;
  // Stage columns follow the seven fixed ones: stage 1 goes to index 7 and stage 12 to index 18.
  for (int s = 1; s <= kStages; ++s) stageColumn.insert(QStringLiteral("第%1阶段").arg(s), 7 + s - 1);
  sink.clear();
  QString item;
  std::vector<QString> row;
  int number = 0;
  bool subtotal = false;
  // Moves the collected line to the sink. On the first item the line is still empty, so nothing is
  // added.
  auto flush = [&] {
    for (QString& t : row) sink.push_back(std::move(t));
    row.clear();
  };
  // Adds the character U+0001 to the quantities of items with ProID 1, even when the figure itself
  // is blank. It reads subtotal by reference, so the flag must already belong to the current item.
  auto quantity = [&subtotal](sqlite3_stmt* st, int c) { return Figure(st, c) + (subtotal ? QString(QChar(1)) : QString()); };
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const QString key = Text(stmt, 0);
    if (key != item) {
      // The finished line has to leave before row is overwritten for the new item.
      flush();
      item = key;
      // Set before the line is built, because the quantity calls just below depend on it. It also
      // holds for the item's later rows, which only fill stage cells.
      subtotal = sqlite3_column_int(stmt, 7) == 1;
      row = {QString::number(++number), Text(stmt, 1), Text(stmt, 2), Text(stmt, 3), quantity(stmt, 4), quantity(stmt, 5),
             quantity(stmt, 6)};
      // Adds twelve empty cells, so a stage without a value stays blank.
      row.resize(7 + kStages);
    }
    // A missing or unknown stage name matches no column, and its value is left out.
    const auto column = stageColumn.constFind(Text(stmt, 8));
    if (column != stageColumn.constEnd()) row[size_t(*column)] = quantity(stmt, 9);
  }
  // The loop flushes only when a new item begins, so the last item's line needs this call.
  flush();
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return Ms(timer);
}

}  // namespace

// Builds the project and its rows first, then runs the two comparisons on one centre.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  AppDir = dir.path() + u'/';
  const QString nrep = dir.filePath(QStringLiteral("NREP"));
  QDir().mkpath(nrep + QStringLiteral("/进度支付/标准报表"));
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/NREP/printdatasource.ini"), nrep + QStringLiteral("/printdatasource.ini"));
  // The report's template must be in the project's NREP folder before LoadReportGroup is called
  // below.
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/NREP/进度支付/标准报表/合同内分部分项.rpt"),
              nrep + QStringLiteral("/进度支付/标准报表/合同内分部分项.rpt"));
  QDir().mkpath(dir.filePath(QStringLiteral("project")));
  if (!OpenSampleProject(dir.filePath(QStringLiteral("project")))) return 1;
  AddProgressContract(dmData().ConJS);
  AddMeasurement(dmData().ConJS);
  {
    // The block makes sure that the centre and the queries it holds are destroyed before the
    // project database is disconnected.
    TReportCentre centre;
    centre.ModuleOpened();
    InitSelectionPanels();
    centre.LoadReportGroup(1, QStringLiteral("标准报表"));
    centre.CurrentModule = 1;
    // The selection goes from the outside in: contract, then period, then the report checks, and
    // last the unit tree of that choice.
    ChooseContract(1, 0);
    ChoosePeriod(0);
    centre.SetAllChecks(1, 1);
    // The query is placed on the project node and that one node is toggled. The units below it
    // must be ticked along with it, since FullRunMs expects an entry for each of the 200.
    db::Query& units = centre.UnitTree[0];
    units.Locate(QStringLiteral("GUIDA"), QStringLiteral("prj"));
    ToggleTreeCheck(units);
    Host host;
    std::vector<double> ours, plain, stages, stagesPlain;
    std::vector<QString> sink;
    // A discarded first run, as with StagesMs further down, so that no measured run starts cold.
    FullRunMs(centre, host);
    for (int run = 0; run < kRuns; ++run) {
      ours.push_back(FullRunMs(centre, host));
      plain.push_back(FullRunSqliteMs(ProjectDBFileName(), sink));
    }
    std::printf("ms: report_full_run_200_units %.1f\n", Median(ours));
    std::printf("ms: sqlite_200_units %.1f\n", Median(plain));
    std::printf("ratio: report_full_run_200_units_vs_sqlite %.3f\n", Median(ours) / Median(plain));

    // The measurement page on its classification, all twelve stages ticked.
    centre.StageList.Close();
    TReportCentre& c = centre;
    AddDataTypeMapRules(c.StageList);
    // The constant 1 as IsSel ticks every stage, and the order by SID puts them in sequence from
    // stage 1 to 12. StagesMs depends on this list.
    OpenProjectQueryUnchecked(&c.StageList, QStringLiteral("Select 1 as IsSel,GUIDA,NAME,SID FROM MeterageAttr Where "
                                                           "ISDEL>=0 And HTGUID='mc' ORDER BY SID"));
    StagesMs(centre);
    for (int run = 0; run < kRuns; ++run) {
      stages.push_back(StagesMs(centre));
      stagesPlain.push_back(StagesSqliteMs(ProjectDBFileName(), sink));
    }
    std::printf("ms: report_measurement_stages_5000 %.1f\n", Median(stages));
    std::printf("ms: sqlite_measurement_stages_5000 %.1f\n", Median(stagesPlain));
    std::printf("ratio: report_measurement_stages_5000_vs_sqlite %.3f\n", Median(stages) / Median(stagesPlain));
    centre.RptFieldIni.reset();
  }
  DisconnectProjectDB();
  return 0;
}
