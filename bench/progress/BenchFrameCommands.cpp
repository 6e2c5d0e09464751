// The data-sheet view's exchange and import commands on a contract of two unit works (6,000 item
// rows with their lines, 800 measures, 240 other items), each against a yardstick in the same run:
// - the declared file's export as the window runs it (a job of the busy window writing the file
//   through its temporary copy), against the same rows read by bare prepared SELECTs, the same
//   members put into a QJsonDocument, GBK and Base64 in lines of 76 in a straight loop;
//   prints "ratio: frame_exchange_export_vs_raw <ours / yardstick>";
// - a quantity import's writing of 6,000 declared quantities (the wizard's match rows taken over,
//   without the recalculation), against prepared UPDATEs of the same rows in one transaction; the
//   sums of SBL must agree; prints "ratio: frame_quantity_apply_vs_raw <ours / yardstick>";
// - the labour range's rows for 3,000 items over 3 periods (fee items and the adjustment rows,
//   without the recalculation), against the same rows inserted by prepared statements; the rows'
//   count and JSGCL sum must agree; prints "ratio: frame_labour_range_vs_raw <ours / yardstick>".
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreQuantityImport.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uLoadBall.h"
#include "app/tools/uSysConfig.h"
#include "bench/progress/ProgreBenchProject.h"
#include "bench/progress/ProgreBenchRun.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Gbk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace benchprogre;

// Finds the key of a period's own row in ProgreTree, the one with ProType 2 and IsType -1. It
// reads through ConJS, so the project must be connected: main fetches the keys it needs before it
// disconnects the database to copy it.
QString PeriodKey(int period) {
  return dmData()
      .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 2 And IsType = -1 And Period = :p"),
                         {{QStringLiteral("p"), period}})
      .toString();
}
// The same look-up with the IsType given by the caller. The labour range asks for kind 3 of period
// 3, and the key becomes the GUIDE of the fee items written below.
QString PageKey(int period, int kind) {
  return dmData()
      .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 2 And IsType = :k And Period = :p"),
                         {{QStringLiteral("p"), period}, {QStringLiteral("k"), kind}})
      .toString();
}

// SQLite returns a null pointer for a NULL column, which becomes a null QString here. The text is
// copied, because SQLite's own buffer is only valid until the next step or finalize of the
// statement.
QString ColumnText(sqlite3_stmt* s, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return text ? QString::fromUtf8(text) : QString();
}

// ---- export ------------------------------------------------------------------------------------------

struct TSheetColumns {
  // Not owned. For the first sheet this points into the static buffer of DeclaredSheets, for the
  // others at a literal.
  const char* table;
  // Pasted directly behind "Where IsDel = 0", so it is either empty or starts with " And".
  const char* filter;
  // The list a column stands in decides how it is read from SQLite and so its JSON type. The
  // yardstick selects and reads the lists in this order: texts, numbers, integers.
  QStringList texts, numbers, integers;
};

// The declared file's members of each sheet.
std::vector<TSheetColumns> DeclaredSheets(const QString& items) {
  const QStringList texts{"Code", "Name", "Unit"};
  // Shared by the bill items and the measures. The other items have a shorter list of their own,
  // without the DERGF columns.
  const QStringList numbers{"YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL", "SBBL", "SBMoney",
                            "DERGF", "DERGFHJ", "SB_DERGF", "SBBL_DERGF", "SB_DERGFMoney"};
  // Static because the first sheet keeps a bare pointer into it after the function has returned. A
  // second call replaces the bytes, so a result must be used up before the next call.
  static QByteArray itemTable;
  itemTable = items.toUtf8();
  // The order is fixed: YardstickExport pairs entry 0, 1 and 2 with its own list of JSON member
  // names. TouchID must stay in each sheet, because main counts that member to get the number of
  // row objects in the exported file.
  return {
      {itemTable.constData(), " And ProID = 1", texts, numbers, {"SBBLTag", "SDBLTag", "Ver", "ProID", "ColorID", "IsType", "TouchID"}},
      {"ProgreHTNCSXM", " And ProID >= 1", texts + QStringList{"SB_JSGS", "SB_FL", "SB_JSGSType", "SD_JSGS", "SD_FL", "SD_JSGSType"},
       numbers + QStringList{"SB_DERGFHJ", "SD_DERGFHJ"}, {"SBBLTag", "SDBLTag", "ProID", "ColorID", "IsType", "TouchID"}},
      {"ProgreHTNQTXM", "", texts, {"YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL", "SBBL", "SBMoney"},
       {"SBBLTag", "SDBLTag", "ProID", "ColorID", "IsType", "TouchID"}},
  };
}

// The export by hand: bare SELECTs, QJsonDocument, GBK, Base64 lines. The row objects written.
int YardstickExport(const QString& dbPath, const QString& items, const QString& periodKey, const QString& path) {
  Raw raw(dbPath);
  // JSON member names, not table names: the first sheet is read from the contract's own item table
  // but is written as ProgreHTNFBFX.
  const char* names[] = {"ProgreHTNFBFX", "ProgreHTNCSXM", "ProgreHTNQTXM"};
  const std::vector<TSheetColumns> sheets = DeclaredSheets(items);
  // One hash per sheet, from a tree node's key to its rows. The rows are gathered in three passes
  // first, so the tree pass can attach them without a query per node.
  std::vector<QHash<QString, QJsonArray>> byNode(3);
  int objects = 0;
  for (int s = 0; s < 3; ++s) {
    const TSheetColumns& c = sheets[size_t(s)];
    // GUIDB comes first only to find the node. It is column 0 and is not written into the row
    // object, which is why the members are read from column 1 on.
    const QStringList columns = QStringList{"GUIDB"} + c.texts + c.numbers + c.integers;
    // Takes the rows that hang under a tree node of this period. Order By SID carries over into
    // each node's array, as rows are appended in the order they are read.
    sqlite3_stmt* read = raw.Prepare(QStringLiteral("Select %1 From %2 Where IsDel = 0%3 And GUIDE = 'c1' And GUIDB In "
                                                    "(Select GUIDA From ProgreChildTree Where IsDel >= 0 And GUIDB = '%4') "
                                                    "Order By SID")
                                         .arg(columns.join(','), QLatin1String(c.table), QLatin1String(c.filter), periodKey));
    while (sqlite3_step(read) == SQLITE_ROW) {
      QJsonObject row;
      int i = 1;
      // The index runs on through all three loops, so they have to follow the order in which the
      // column list was joined.
      for (const QString& t : c.texts) row.insert(t, ColumnText(read, i++));
      for (const QString& n : c.numbers) row.insert(n, sqlite3_column_double(read, i++));
      for (const QString& n : c.integers) row.insert(n, qint64(sqlite3_column_int64(read, i++)));
      byNode[size_t(s)][ColumnText(read, 0)].append(row);
      ++objects;
    }
    sqlite3_finalize(read);
  }
  QJsonArray tree;
  sqlite3_stmt* nodes = raw.Prepare(QStringLiteral("Select Name, CJZLeve, GUIDA, GUIDB, GUIDC, GUIDD, Ver From ProgreChildTree "
                                                   "Where IsDel >= 0 And GUIDB = '%1' Order By SID")
                                        .arg(periodKey));
  while (sqlite3_step(nodes) == SQLITE_ROW) {
    QJsonObject node{{"Name", ColumnText(nodes, 0)}, {"CJZLeve", sqlite3_column_int(nodes, 1)},
                     {"GUIDA", ColumnText(nodes, 2)}, {"GUIDB", ColumnText(nodes, 3)}, {"GUIDC", ColumnText(nodes, 4)},
                     {"GUIDD", ColumnText(nodes, 5)}, {"Ver", sqlite3_column_int(nodes, 6)}};
    // Only nodes of level 3 carry sheets. A node with no rows in a sheet still gets the member, as
    // an empty array, since value() returns a default one for an unknown key.
    if (sqlite3_column_int(nodes, 1) == 3)
      for (int s = 0; s < 3; ++s) node.insert(QLatin1String(names[s]), byNode[size_t(s)].value(ColumnText(nodes, 2)));
    tree.append(node);
  }
  sqlite3_finalize(nodes);
  // The head members are constants. The date is a 17-digit number beyond 2^53, where a double can
  // no longer hold every integer, so it is passed as qint64.
  const QJsonObject root{{"HTName", "基准合同"}, {"QSName", "第2期"}, {"Period", 2},
                         {"DateTimer", qint64(20240229235959999)}, {"ProgreHTNTree", tree}};
  // toJson gives UTF-8, so the text goes through QString before it is turned into GBK. Base64 is
  // applied to the GBK bytes and comes out as one long line.
  const QByteArray base64 = rtl::ToGbk(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented))).toBase64();
  QByteArray out;
  // Cuts the text into lines of 76 characters, with CR LF after the last one too. A text of 200
  // characters gives lines of 76, 76 and 48; an empty one gives no line.
  for (qsizetype at = 0; at < base64.size(); at += 76) {
    out.append(base64.constData() + at, qMin<qsizetype>(76, base64.size() - at));
    out.append("\r\n", 2);
  }
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(out);
  return objects;
}

// ---- quantities --------------------------------------------------------------------------------------

void YardstickQuantities(const QString& dbPath, const QString& items, const std::vector<progress::TImportedQuantity>& matches) {
  Raw raw(dbPath);
  // All updates share one transaction, as on the other side. Without it SQLite would commit after
  // each UPDATE, and the yardstick would measure commits.
  raw.Exec(QStringLiteral("Begin"));
  // Per GUIDA the row's SID, SBL and SDL. The rows are read once, so each match costs a hash
  // look-up and not a SELECT.
  QHash<QString, std::tuple<qint64, double, double>> rows;
  sqlite3_stmt* read = raw.Prepare(QStringLiteral("Select GUIDA, SID, SBL, SDL From %1 Where IsDel >= 0 And ProID = 1 And "
                                                  "Period = 2 And GUIDE = 'c1'")
                                       .arg(items));
  while (sqlite3_step(read) == SQLITE_ROW)
    rows.insert(ColumnText(read, 0), {sqlite3_column_int64(read, 1), sqlite3_column_double(read, 2), sqlite3_column_double(read, 3)});
  sqlite3_finalize(read);
  // The row is addressed by SID. The stamp in UpdateA is the same constant that main hands to
  // WriteQuantityRows.
  sqlite3_stmt* write = raw.Prepare(
      QStringLiteral("Update %1 Set SBL = ?, SDL = ?, SBBLTag = 0, SBLock = 0, UpdateA = '20990101000000000' Where SID = ?")
          .arg(items));
  for (const progress::TImportedQuantity& m : matches) {
    const auto found = rows.constFind(m.GUIDA);
    // Skips a match without a row in the period and one whose quantity is already stored. Main
    // adds 1 to each quantity, so its matches do get written.
    if (found == rows.cend() || std::get<1>(*found) == m.GCL) continue;
    // A reset keeps the old bindings, which is harmless here as all three parameters are bound
    // again for each row.
    sqlite3_reset(write);
    sqlite3_bind_double(write, 1, m.GCL);
    // SDL follows the imported quantity only while it is zero. With GCL 5, an SDL of 0 becomes 5,
    // while an SDL of 3 stays 3.
    sqlite3_bind_double(write, 2, std::get<2>(*found) == 0 ? m.GCL : std::get<2>(*found));
    sqlite3_bind_int64(write, 3, std::get<0>(*found));
    sqlite3_step(write);
  }
  sqlite3_finalize(write);
  raw.Exec(QStringLiteral("Commit"));
}

// ---- labour range ------------------------------------------------------------------------------------

void YardstickLabourRows(const QString& dbPath, const QString& items, const progress::TLabourRange& range) {
  Raw raw(dbPath);
  raw.Exec(QStringLiteral("Begin"));
  // Crosses the period's level 3 nodes with the rows of SetMoney: two unit works and ten fee rows
  // would give 20 fee items. Joining the node's key and the fee row's SID keeps the new keys
  // apart.
  sqlite3_stmt* fees = raw.Prepare(QStringLiteral(
      "Insert Into ProgreTCQFB (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, Code, Name, Label, JSJC, Tax, Money, IsType, "
      "IsExpanded) Select c.GUIDA || m.SID, c.GUIDA, m.GUIDA, '', '%1', 'c1', m.Code, m.Name, m.MoneyType, m.JiShu, m.Tax, 0, "
      "3, 1 From ProgreChildTree c, SetMoney m Where c.CJZLeve = 3 And c.IsDel = 0 And c.GUIDB = '%2'")
                                       .arg(range.Page, range.PeriodRow));
  // The statement has no parameters and returns no rows, so a single step carries out the whole
  // insert.
  sqlite3_step(fees);
  sqlite3_finalize(fees);
  // Pairs each IsType 0 row of the period with each ProgreXSFW row of its unit work, so three
  // periods in the range give three adjustment rows. The Left Join fetches the item's quantity in
  // that period and keeps the row when there is none. The new DataID is the parent's plus the SID
  // padded to eight digits: SID 5 adds 00000005.
  sqlite3_stmt* read = raw.Prepare(QStringLiteral(
      "Select r.GUIDA || x.SID, r.GUIDB, r.GUIDC, r.GUIDD, r.GUIDE, r.GUIDF, r.Period, r.ZHDJ, r.DERGF, r.HTGCL, r.DERGFHJ, "
      "r.DataID, r.DataID || substr('00000000' || x.SID, -8), t.Name, t.SID, t.Period, b.SDL, b.SD_DERGFMoney, x.JQXS, "
      "x.TZQXS, x.IsDel From ProgreRGFTC r Join ProgreChildTree c On c.GUIDA = r.GUIDB And c.Period = r.Period And "
      "c.GUIDE = r.GUIDE Join ProgreXSFW x On x.GUIDE = c.GUIDB And x.GUIDB = c.GUIDC Join ProgreTree t On t.GUIDA = x.GUIDC "
      "And t.GUIDE = r.GUIDE Left Join %1 b On b.GUIDC = r.GUIDC And b.Period = t.Period And b.IsDel = 0 And b.ProID = 1 And "
      "b.GUIDE = r.GUIDE Where r.IsType = 0 And r.IsDel = 0 And r.Period = %2 And r.GUIDE = 'c1' And c.GUIDB = '%3'")
                                       .arg(items)
                                       .arg(range.Period)
                                       .arg(range.PeriodRow));
  // Parameters ?1 to ?21 follow the column order of the SELECT above, so a column added to one
  // must be added to the other at the same place. The new rows have IsType 1, and the SELECT takes
  // only IsType 0, so it cannot pick them up while it is still being stepped.
  sqlite3_stmt* insert = raw.Prepare(QStringLiteral(
      "Insert Into ProgreRGFTC (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, Period, ZHDJ, DERGF, HTGCL, DERGFHJ, Parent, DataID, "
      "Code, PID, MID, JSGCL, OriDERGF, JQRGFXS, TZQRGFXS, IsDel, Name, GS, IsType, ColorID, JCHJ) Values (?1, ?2, ?3, ?4, "
      "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, '', '定额人工费合价*(调整期系数-基期系数)', "
      "1, 3, 0)"));
  while (sqlite3_step(read) == SQLITE_ROW) {
    sqlite3_reset(insert);
    // bind_value carries over type and value together, so a NULL from the Left Join is stored as
    // NULL and not as 0.
    for (int i = 0; i < 21; ++i) sqlite3_bind_value(insert, i + 1, sqlite3_column_value(read, i));
    sqlite3_step(insert);
  }
  sqlite3_finalize(read);
  sqlite3_finalize(insert);
  raw.Exec(QStringLiteral("Commit"));
}

// Reads one figure, a sum or a count, through a Raw of its own. No row, or a sum over nothing,
// gives 0. Main calls it while the project is disconnected.
double Sum(const QString& dbPath, const QString& sql) {
  Raw raw(dbPath);
  sqlite3_stmt* s = raw.Prepare(sql);
  const double value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : 0;
  sqlite3_finalize(s);
  return value;
}

// The tolerance grows with the first value but never drops below 1e-6: for 12,000 it is 0.012, for
// 0.5 it is 0.000001. The sums are added up in doubles, so exact equality would ask too much.
bool Agree(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); }

}  // namespace

int main(int argc, char** argv) {
  // Must happen before QApplication is made, because Qt picks its platform plugin there. A value
  // set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ShowLoadBall()->SetStartDelay(0);
  // A mismatch is counted and the run goes on, so the ratios are still printed; the exit code
  // reports it at the end.
  int failures = 0;

  // ---- export and quantities: 6,000 items, 800 measures, 240 other items ----
  {
    // Holds the exported files and the database copies of this part, and is removed with them at
    // the end of the block.
    QTemporaryDir dir;
    if (!StartProgreBench(dir, "bench_frame_commands")) return 1;
    CreateGSListValue();
    OpenSystemConfigQuery();
    BuildBill({2, 3000, 1, 20, 1, 100, 300, 50, 10, 2, 120, 0});
    PeriodWithFigures(1);
    PeriodWithFigures(2);
    const QString items = progress::QuotedItemTable(kContract);
    // Gives the period declared quantities to export: a contract quantity of 12.34 becomes 2.47.
    dmData().ConJS.Execute(QStringLiteral("Update %1 Set SBL = Round(YSHTGCL * 0.2, 2) Where Period = 2 And ProID = 1").arg(items));
    const progress::TExchangePeriod period = progress::ReadExchangePeriod(kContract, 2, PeriodKey(2));
    // The number of rows the quantity import is expected to write; it is compared with the count
    // returned further down.
    const int shown = dmData().ConJS.ScalarValue(QStringLiteral("Select Count(*) From %1 Where Period = 2 And ProID = 1").arg(items)).toInt();

    std::vector<double> ours, yardstick;
    const QString ourFile = dir.filePath(QStringLiteral("ours.JSZFS")), rawFile = dir.filePath(QStringLiteral("raw.JSZFS"));
    int objects = 0;
    // Each side runs three times in turn, and Least of its times goes into the ratio, so one
    // disturbed run does not decide it.
    for (int run = 0; run < 3; ++run) {
      QElapsedTimer timer;
      timer.start();
      QString error;
      DoWorkModel(ShowLoadBall(), [&] {
        // An exception is turned into text inside the job. The text is checked only after
        // DoWorkModel has returned and the time has been taken.
        try {
          progress::WriteExchangeFile(ourFile, progress::BuildExchangeJson(period, progress::TExchangeSide::Declared,
                                                                           progress::ExchangeDateTimer()));
        } catch (const std::exception& e) {
          error = QString::fromUtf8(e.what());
        }
      });
      ours.push_back(timer.nsecsElapsed() / 1e6);
      if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_frame_commands: export failed: %s\n", error.toUtf8().constData());
        return 1;
      }
      timer.restart();
      objects = YardstickExport(ProjectDBFileName(), items, period.PeriodKey, rawFile);
      yardstick.push_back(timer.nsecsElapsed() / 1e6);
    }
    const QString ourJson = progress::ReadExchangeFile(ourFile);
    // Counts the member name with its quotes, once per row object. The yardstick counts the rows
    // it reads, so a sheet or row missing on one side shows as a difference.
    const int ourObjects = int(ourJson.count(QStringLiteral("\"TouchID\"")));
    if (ourObjects != objects) {
      std::fprintf(stderr, "bench_frame_commands: %d row objects written, %d by the yardstick\n", ourObjects, objects);
      ++failures;
    }
    std::printf("declared export (%d row objects): ours %.1f ms, raw %.1f ms\n", objects, Least(ours), Least(yardstick));
    std::printf("ratio: frame_exchange_export_vs_raw %.3f\n", Least(ours) / Least(yardstick));

    // The wizard's match rows: every bill item of the period, one more than it holds.
    db::MemTable matches;
    // The fields have to be defined before CreateDataSet, and their names are the ones
    // ImportedQuantities is to find.
    matches.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text);
    matches.AddFieldDef(QStringLiteral("GCL"), db::FieldType::Float);
    matches.CreateDataSet();
    for (const QVariantList& row : progress::TPreparedStatement(QStringLiteral("Select GUIDA, SBL From %1 Where Period = 2 "
                                                                               "And ProID = 1 Order By SID").arg(items))
                                       .Rows({})) {
      matches.Append();
      matches.FieldByName(QStringLiteral("GUIDA")).SetAsString(row[0].toString());
      // Adding 1 makes each quantity differ from the stored one, 2.47 becoming 3.47, so no row is
      // passed over as unchanged.
      matches.FieldByName(QStringLiteral("GCL")).SetAsFloat(row[1].toDouble() + 1);
      matches.Post();
    }
    // The project is closed before its file is copied, so the base copy is not taken from a
    // database in use.
    DisconnectProjectDB();
    const QString base = dir.filePath(QStringLiteral("base.db")), rawPath = dir.filePath(QStringLiteral("raw.db"));
    QFile::copy(ProjectDBFileName(), base);
    const QString sbl = QStringLiteral("Select Sum(SBL) From %1 Where Period = 2").arg(items);
    ours.clear();
    yardstick.clear();
    int written = 0;
    for (int run = 0; run < 3; ++run) {
      // Starts from the untouched base each time. Without this the second run would find the new
      // quantities already stored and have nothing to write.
      ProjectFromBase(base);
      QElapsedTimer timer;
      timer.start();
      // Taking over the match rows is timed on both sides: the yardstick call below converts the
      // same table again.
      const std::vector<progress::TImportedQuantity> rows = progress::ImportedQuantities(matches);
      progress::InProjectTransaction([&] {
        written = progress::WriteQuantityRows(kContract, 2, rows, nullptr, false, progress::TQuantityTarget::Declared,
                                              QStringLiteral("20990101000000000"));
      });
      ours.push_back(timer.nsecsElapsed() / 1e6);
      DisconnectProjectDB();
      // QFile::copy does not overwrite an existing file, so the copy of the previous run has to go
      // first.
      QFile::remove(rawPath);
      QFile::copy(base, rawPath);
      timer.restart();
      YardstickQuantities(rawPath, items, progress::ImportedQuantities(matches));
      yardstick.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Compares the two databases left by the last run. The project was disconnected in the loop,
    // so both files are read in the same way.
    if (written != shown || !Agree(Sum(ProjectDBFileName(), sbl), Sum(rawPath, sbl))) {
      std::fprintf(stderr, "bench_frame_commands: quantities differ (%d of %d written, SBL %.4f vs %.4f)\n", written, shown,
                   Sum(ProjectDBFileName(), sbl), Sum(rawPath, sbl));
      ++failures;
    }
    std::printf("quantity apply (%d rows): ours %.1f ms, raw %.1f ms\n", written, Least(ours), Least(yardstick));
    std::printf("ratio: frame_quantity_apply_vs_raw %.3f\n", Least(ours) / Least(yardstick));
    // Connects again before the configuration query and the value list are released, and
    // disconnects only after that.
    ConnectProjectDB();
    SystemConfigQuery.reset();
    FreeGSListValue();
    DisconnectProjectDB();
  }

  // ---- labour range: 3,000 items, the range of period 3 over periods 1 to 3 ----
  {
    QTemporaryDir dir;
    if (!StartProgreBench(dir, "bench_frame_commands")) return 1;
    CreateGSListValue();
    OpenSystemConfigQuery();
    BuildBill({2, 1500, 1, 20, 1, 20, 40, 20, 10, 2, 20, 0});
    // The periods are made in ascending order, and all three must exist before their keys are used
    // in the rows below.
    for (int p = 1; p <= 3; ++p) PeriodWithFigures(p);
    for (int u = 1; u <= 2; ++u)
      for (int p = 1; p <= 3; ++p)
        dmData().ConJS.Execute(QStringLiteral("Insert Into ProgreXSFW (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, JQXS, TZQXS, IsDel) "
                                              "Values (:a, :u, :c, 'c1', :e, 100, :t, 0)"),
                               {{QStringLiteral("a"), QStringLiteral("x%1%2").arg(u).arg(p)},
                                {QStringLiteral("u"), QStringLiteral("u%1").arg(u)},
                                {QStringLiteral("c"), PeriodKey(p)},
                                {QStringLiteral("e"), PeriodKey(3)},
                                {QStringLiteral("t"), 105 + p}});
    const QString items = progress::QuotedItemTable(kContract);
    // Both keys are looked up here, while the project is still connected.
    const progress::TLabourRange range{kContract, PeriodKey(3), PageKey(3, 3), 3};
    DisconnectProjectDB();
    const QString base = dir.filePath(QStringLiteral("base.db")), rawPath = dir.filePath(QStringLiteral("raw.db"));
    QFile::copy(ProjectDBFileName(), base);
    std::vector<double> ours, yardstick;
    for (int run = 0; run < 3; ++run) {
      ProjectFromBase(base);
      // The formula variables of the project just opened.
      FreeGSListValue();
      // Renewed before the timer starts, so the cost of building the list is not part of the
      // measured time.
      CreateGSListValue();
      QElapsedTimer timer;
      timer.start();
      progress::InProjectTransaction([&] { progress::WriteLabourRangeRows(range); });
      ours.push_back(timer.nsecsElapsed() / 1e6);
      DisconnectProjectDB();
      QFile::remove(rawPath);
      QFile::copy(base, rawPath);
      timer.restart();
      // The yardstick gets the same range and works on a fresh copy of the same base, so neither
      // side sees rows written by the other.
      YardstickLabourRows(rawPath, items, range);
      yardstick.push_back(timer.nsecsElapsed() / 1e6);
    }
    const QString count = QStringLiteral("Select Count(*) From ProgreRGFTC Where IsType = 1 And Period = 3");
    const QString quantity = QStringLiteral("Select Sum(JSGCL) From ProgreRGFTC Where IsType = 1 And Period = 3");
    const double rows = Sum(ProjectDBFileName(), count);
    // The counts are whole numbers and are compared exactly; the sums go through Agree. A NULL
    // quantity adds nothing to the sum, but its row still counts.
    if (rows != Sum(rawPath, count) || !Agree(Sum(ProjectDBFileName(), quantity), Sum(rawPath, quantity))) {
      std::fprintf(stderr, "bench_frame_commands: labour rows differ (%.0f vs %.0f)\n", rows, Sum(rawPath, count));
      ++failures;
    }
    std::printf("labour range rows (%.0f): ours %.1f ms, raw %.1f ms\n", rows, Least(ours), Least(yardstick));
    std::printf("ratio: frame_labour_range_vs_raw %.3f\n", Least(ours) / Least(yardstick));
  }
  return failures == 0 ? 0 : 1;
}
