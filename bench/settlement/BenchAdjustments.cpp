// The adjustments on the settlement benchmark project, each against a yardstick on a copy of the
// same database:
// - labour staging: a template of four stages applied in apply mode 1 to both unit projects through
//   the window's command (its dialog answered by the hook), against a bare prepared INSERT OR
//   REPLACE loop writing the same stage rows in one transaction and the same labour recalculation;
//   both sides' JCHJ sums and stage-row counts must agree;
// - the beyond-risk read-back of a returned pricing file of 300 items with one quota and four
//   resources each (packed by the tests' pricing-project writer), against the same unpacking and
//   reader, bare prepared UPDATE and INSERT loops and the same settlement recalculation; both
//   sides' detail rows and FXWHJ sums must agree.
// Prints "ratio: settlement_labour_staging_vs_raw_sqlite <ours / yardstick>" and
// "ratio: settlement_readback_300_items_vs_raw_sqlite <ours / yardstick>".
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/settlement/uLabourStaging.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/settlement/uBeyondRiskReadBack.h"
#include "bench/settlement/BenchSettlementProject.h"
#include "tests/app/import/PricingProjectBuilder.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace bench_settlement;

// Both sides reach the project database through this shared connection, so it may be used only
// between ConnectProjectDB and DisconnectProjectDB.
db::Connection& Db() { return dmData().ConJS; }

// Leaves the starting state that both sides later get as a file copy: template T1 with its stages
// S1 to S4, fixed settled figures on the bill, and one earlier application of the template. It
// needs the settlement bill and the labour tree to exist already, because it updates the one and
// reads the other.
void AddTemplate() {
  Db().Execute(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, DataID, SonCount) "
                              "Values ('T1', '', 1, 1, 0, '四阶段', '00000001', 4)"));
  // The stages differ in TZQXS, which is 100 + 5 * s against a JQXS of 100: 105, 110, 115 and 120.
  // RawStaging repeats this formula and the names S1 to S4 in its own loop, so a change here has
  // to be made there too.
  for (int s = 1; s <= 4; ++s)
    Db().Execute(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, JQXS, TZQXS, "
                                "DataID) Values (:a, 'T1', 3, 1, 0, :n, 100, :t, :d)"),
                 {{QStringLiteral("a"), QStringLiteral("S%1").arg(s)}, {QStringLiteral("n"), QStringLiteral("第%1期").arg(s)},
                  {QStringLiteral("t"), 100 + 5 * s}, {QStringLiteral("d"), QStringLiteral("00000001") + Key8(s)}});
  // Gives every item the same non-zero settled quantity and labour amount, so the compared sums
  // rest on known figures.
  Db().Execute(QStringLiteral("Update FinishWork_JSFBFX Set JSGCL = 10, JSDERGFHJ = 32 Where ProID = 1"));
  // Applied once before, with shares typed since: a quarter of the settled quantity in each stage.
  const QStringList units = [] {
    QStringList keys;
    // These are the unit project rows of the labour tree, which exist only once a window has
    // opened the labour node.
    for (const QVariantList& r : progress::TPreparedStatement(QStringLiteral(
             "Select GUIDA From FinishWork_ChildTree Where IsType = 4 And CJZLeve = 3")).Rows({}))
      keys << r.value(0).toString();
    return keys;
  }();
  // With the stage rows already there, the timed runs replace rows that carry typed values instead
  // of filling an empty table.
  settlement::WriteLabourStages({QStringLiteral("c1"), QStringLiteral("T1"), QStringLiteral("四阶段"), units, 1});
  // A JSGCL of 10 spread over four stages is 2.5 each. RawStaging reads ZBSL and Remarks back
  // before it replaces a row, so these values survive on its side.
  Db().Execute(QStringLiteral("Update FinishWork_RGFTC Set ZBSL = 2.5, Remarks = '已录' Where IsType = 1"));
}

struct TSums {
  double jchj = 0;
  int stages = 0;
};
// Labour rows have IsType 0 and their stage rows IsType 1, so one table gives both figures.
// Total() yields 0 instead of NULL when no row matches.
TSums Sums() {
  return {Db().ScalarValue(QStringLiteral("Select Total(JCHJ) From FinishWork_RGFTC Where IsDel >= 0 And IsType = 0")).toDouble(),
          Db().ScalarValue(QStringLiteral("Select Count(*) From FinishWork_RGFTC Where IsDel = 0 And IsType = 1")).toInt()};
}

// Builds by hand the context that RecalcFinishSubTree takes: the keys of the labour node (IsType
// 4) in the navigation tree and the contract c1.
TSelfData LabourContext() {
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDA =
      Db().ScalarValue(QStringLiteral("Select GUIDA From FinishWork_Tree Where IsType = 4 And IsDel >= 0")).toString();
  context.NavBarTreeGUIDB =
      Db().ScalarValue(QStringLiteral("Select GUIDB From FinishWork_Tree Where IsType = 4 And IsDel >= 0")).toString();
  context.HTGUID = QStringLiteral("c1");
  return context;
}

// The yardstick: the same rows by a bare prepared loop, then the same recalculation.
void RawStaging() {
  const TSelfData context = LabourContext();
  QString error;
  // The marking of the labour rows, the stage rows and the recalculation share one transaction, so
  // the yardstick pays for a single commit. A failure inside comes back as text in error.
  RunInProjectTransaction(QStringLiteral("bench"), [&] {
    Db().Execute(QStringLiteral("Update FinishWork_RGFTC Set MoBanGUID = 'T1', MoBanSonGUID = 'T1', Mould = '四阶段' Where "
                                "GUIDE = 'c1' And IsType = 0 And IsDel >= 0"));
    // This select stays open while the loop writes to the same table. The written rows have IsType
    // 1, so its IsType = 0 filter keeps them out of the scan.
    sqlite3_stmt* labour = Db().Prepare(QStringLiteral(
        "Select GUIDA, GUIDB, DataID, GUIDC, GUIDD, GUIDE, DERGF, DERGFHJ, YSHTGCL, YSHTDJ, YSHTHJ, GCL, ZHDJ, JSGCL, "
        "JSDERGFHJ From FinishWork_RGFTC Where IsType = 0 And IsDel >= 0 And GUIDE = 'c1' Order By SID"));
    // GUIDA is the labour row's GUIDA followed by the SID of the template stage. A second
    // application thus arrives at the same key and replaces the row.
    sqlite3_stmt* insert = Db().Prepare(QStringLiteral(
        "Insert Or Replace Into FinishWork_RGFTC (GUIDA, GUIDB, Code, Name, Unit, Parent, DataID, Level, SonCount, SonAll, "
        "GUIDC, GUIDD, GUIDE, GUIDF, ProID, DERGF, DERGFHJ, YSHTGCL, YSHTDJ, YSHTHJ, GCL, ZHDJ, JSGCL, JSDERGFHJ, RGFXS_JQ, "
        "RGFXS_TZQ, JSGS, MoBanGUID, MoBanSonGUID, ColorID, IsType, IsDel, ZBSL, ZBXS, Remarks) Values (?, ?, ?, '', '', ?, "
        "?, 0, 0, 0, ?, ?, ?, '', 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, ?, '定额人工费合价*(调整系数-基期系数)', 'T1', ?, 3, 1, "
        "0, ?, ?, ?)"));
    // Looked up before each insert, because replacing a row deletes the old one together with its
    // typed ZBSL, ZBXS and Remarks.
    sqlite3_stmt* kept = Db().Prepare(QStringLiteral("Select ZBSL, ZBXS, Remarks From FinishWork_RGFTC Where GUIDA = ?"));
    QByteArray buffer;
    while (sqlite3_step(labour) == SQLITE_ROW) {
      // The pointer from SQLite is valid only until the statement moves on, so the text is copied
      // into a QString at once. A NULL column becomes an empty string.
      const auto text = [labour](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(labour, c)));
      };
      const auto number = [labour](int c) { return sqlite3_column_double(labour, c); };
      for (int s = 1; s <= 4; ++s) {
        // The SID of a stage is assigned when AddTemplate inserts it, so it has to be asked for by
        // the stage's key.
        const QString sid = Db().ScalarValue(QStringLiteral("Select SID From FinishWork_RGFTCMB Where GUIDA = :a"),
                                             {{QStringLiteral("a"), QStringLiteral("S%1").arg(s)}})
                                .toString();
        // These defaults stand for a stage that has no earlier row.
        QVariant zbsl = 0.0, zbxs = 0.0, remarks;
        // SQLite refuses new bindings on a statement that has been stepped and not reset, hence
        // the reset before each bind here and for the insert below.
        sqlite3_reset(kept);
        db::BindValues(kept, {text(0) + sid}, buffer);
        if (sqlite3_step(kept) == SQLITE_ROW) {
          zbsl = sqlite3_column_double(kept, 0);
          zbxs = sqlite3_column_double(kept, 1);
          remarks = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(kept, 2)));
        }
        sqlite3_reset(insert);
        // The values follow the order of the question marks. Parent is the labour row's DataID,
        // and the stage's own DataID adds the SID padded to eight digits: a SID of 7 gives the
        // last eight characters of "000000007", which are "00000007".
        db::BindValues(insert,
                       {text(0) + sid, text(1), QStringLiteral("第%1期").arg(s), text(2),
                        text(2) + (QStringLiteral("00000000") + sid).right(8), text(3), text(4), text(5), number(6), number(7),
                        number(8), number(9), number(10), number(11), number(12), number(13), number(14), 100 + 5 * s,
                        QStringLiteral("S%1").arg(s), zbsl, zbxs, remarks},
                       buffer);
        if (sqlite3_step(insert) != SQLITE_DONE) Db().Raise(QStringLiteral("bench"));
      }
    }
    // All three statements are closed before the recalculation, so no cursor of this loop is still
    // open on the table when the rows are recalculated and committed.
    sqlite3_finalize(labour);
    sqlite3_finalize(insert);
    sqlite3_finalize(kept);
    TCalcCond cond;
    InitCalcCond(cond, modJGRGFTC);
    RecalcFinishSubTree(context, cond);
  }, error);
  // The error is only printed here; the comparison of the sums in main decides whether the
  // benchmark fails.
  if (!error.isEmpty()) std::fprintf(stderr, "yardstick: %s\n", error.toUtf8().constData());
}

// Sets the size of the returned file and the expected result together. Each item brings one quota
// and four resources, so 300 items make 1,800 file rows and 1,500 detail rows.
constexpr int kReturnedItems = 300;

// The returned file: unit project 3 (the first of the bill) with the first items of the bill, each
// with its beyond-risk quantity, one quota and four resources.
void WriteReturnedFile(const QString& folder, const QString& file) {
  import_test::PricingProjectBuilder b;
  import_test::NodeSpec& project = b.Node(1);
  project.Caption = QStringLiteral("项目");
  project.Types = 0;
  import_test::NodeSpec& single = b.Node(2);
  single.ParentId = 1, single.Caption = QStringLiteral("单项"), single.Types = 1;
  // RawReadBack asks the parsed file for node 3, so this number must stay the same in both places.
  import_test::NodeSpec& unit = b.Node(3);
  unit.ParentId = 2, unit.Caption = QStringLiteral("单位工程1"), unit.Types = 2;
  QList<gcfx::GridRow> rows;
  // Row numbers are taken with a pre-increment, so the first item is row 2, its quota row 3 and
  // its resources rows 4 to 7; the next item is row 8. Children name their parent by this number.
  int rowNo = 1;
  for (int i = 0; i < kReturnedItems; ++i) {
    const int item = ++rowNo;
    // The code is "0101" and six digits, from 0101000000 to 0101000299. It is the link to the
    // bill, since the settlement item is found by code. The figures are consistent: 2 * 30 = 60
    // and 2 * 4 = 8.
    rows << import_test::BillRow(item, -1, 4,
                                 {QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("清单项%1").arg(i),
                                  "m3", "2", "30", "60", "4", "8"});
    const int quota = ++rowNo;
    rows << import_test::BillRow(quota, item, 3, {"A1-1", "定额", "m3", "2", "30", "60", "4", "8"});
    for (int r = 1; r <= 4; ++r)
      rows << import_test::BillRow(++rowNo, quota, 0,
                                   {QStringLiteral("C%1").arg(r), QStringLiteral("材料%1").arg(r), "t", "0.5", "10", "5", "", ""});
  }
  // Eight column numbers stand here for the eight texts of each row above; both lists must keep
  // the same length and order.
  unit.Grids[22] = import_test::BillGrid({3, 4, 5, 2001, 8, 2004, 11, 2007}, rows);
  b.WithEveryGrid().WritePacked(folder, file);
}

struct TReadBackSums {
  int details = 0;
  double beyond = 0;
};
// The detail count has no filter, so the figure is right only if the run began with an empty
// detail table. Each run starts from a fresh copy for that reason.
TReadBackSums ReadBackSums() {
  return {Db().ScalarValue(QStringLiteral("Select Count(*) From FinishWork_JSFBFX_FXW")).toInt(),
          Db().ScalarValue(QStringLiteral("Select Total(FXWHJ) From FinishWork_JSFBFX Where IsDel = 0")).toDouble()};
}

// The yardstick of the read-back: the same unpacking and reader, then bare loops.
void RawReadBack(const QString& file) {
  settlement::TReturnedFile returned;
  QString error;
  // Reading the file counts towards the yardstick's time, as it does on our side. If it fails
  // nothing is written, and main then reports the differing sums.
  if (!settlement::ReadReturnedFile(file, returned, error)) {
    std::fprintf(stderr, "yardstick: %s\n", error.toUtf8().constData());
    return;
  }
  RunInProjectTransaction(QStringLiteral("bench"), [&] {
    QHash<QString, std::pair<int, QString>> settled;  // code -> SID, GUIDA of the unit's settlement items
    // Restricted to contract c1 and the rows of unit u1. Should a code occur twice, the later row
    // wins in the hash.
    for (const QVariantList& r : progress::TPreparedStatement(QStringLiteral(
             "Select f.SID, f.GUIDA, b.Code From FinishWork_JSFBFX f Join CJZDWFBFX b On b.GUIDA = f.GUIDC Where "
             "f.IsDel = 0 And f.ProID = 1 And f.GUIDE = 'c1' And b.GUIDE = 'u1'")).Rows({}))
      settled.insert(r.value(2).toString(), {r.value(0).toInt(), r.value(1).toString()});
    progress::TPreparedStatement update(QStringLiteral(
        "Update FinishWork_JSFBFX Set FXWZHDJ = ?, FXWGCL = ?, FXWHJ = ?, FXWDERGFDJ = ?, FXWDERGFHJ = ?, FXWPriceTag = 2, "
        "SonCount = ?, UpdateA = 'x' Where SID = ?"));
    progress::TPreparedStatement insert(QStringLiteral(
        "Insert Into FinishWork_JSFBFX_FXW (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, Code, Name, Unit, "
        "ProID, ColorID, FXWZHDJ, FXWGCL, FXWHJ, FXWDERGFHJ, IsDel) Values (?, '', ?, ?, 'c1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, 0)"));
    QHash<int, std::pair<QString, QString>> parents;  // row -> key, DataID
    QHash<int, int> children;
    QString item;
    int number = 0;
    // Works in one pass, so a parent row has to come before its children in the file. Kind 1 is an
    // item that updates its settlement row; other kinds become detail rows, with kind 2 as the
    // quota.
    for (const settlement::TReturnedRow& row : returned.value(3).items) {
      if (row.kind == 1) {
        const auto found = settled.constFind(row.code);
        // An item whose code is not in the bill is skipped and not entered in parents, so its
        // quota and resources drop out by the lookup below.
        if (found == settled.cend()) continue;
        update.Run({row.price, row.quantity, row.amount, row.labourPrice, row.labourAmount, row.sonCount, found->first});
        item = found->second;
        // Every item starts its details from the same 16-character DataID. Its first quota appends
        // Key8(1) for 24 characters, Level 24 / 8 - 1 = 2, and a resource under that has 32
        // characters and Level 3.
        parents.insert(row.rowNo, {item, QStringLiteral("0000000000000001")});
        continue;
      }
      const auto parent = parents.constFind(row.parentRow);
      if (parent == parents.cend()) continue;
      // The counter of a parent row starts at 0 when first used, so its children are numbered from
      // 1.
      const QString dataID = parent->second + Key8(++children[row.parentRow]);
      const QString key = QStringLiteral("r%1").arg(++number);
      // A quota refers to the settlement item and a resource to its quota, while both carry the
      // item itself in GUIDD. The labour amount is stored for quotas and is 0 for resources.
      insert.Run({key, row.kind == 2 ? item : parent->first, item, parent->second, dataID, dataID.size() / 8 - 1, row.code,
                  row.name, row.unit, row.kind, row.kind, row.price, row.quantity, row.amount,
                  row.kind == 2 ? row.labourAmount : 0.0});
      // Done after the last use of parent, because an insert can rearrange the hash and leave that
      // iterator dangling.
      if (row.kind == 2) parents.insert(row.rowNo, {key, dataID});
    }
    TCalcCond cond;
    InitCalcCond(cond, modJGCLCZ);
    RecalcFinishTree(cond, QStringLiteral("c1"));
  }, error);
  if (!error.isEmpty()) std::fprintf(stderr, "yardstick: %s\n", error.toUtf8().constData());
}

// The fastest run is the one least disturbed by other work on the machine. The list must not be
// empty.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before QApplication is created, since the platform is chosen there; a value
  // already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  AppDir = dir.path() + QStringLiteral("/");
  // Prints the text and answers at once, so no message box can hold up an unattended run.
  SetMessageBoxHook([](const QString& text, int) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    return 1;
  });
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "bench_settlement_adjust: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  RadixFormat = TRadixFormat{};
  BuildBill();
  CreateGSListValue();
  {
    // The settlement bill and the labour tree with its rows, as the window builds them.
    auto window = std::make_unique<TfmFinishWorkMain>();
    window->show();
    // AddTemplate depends on both nodes having been opened: it updates the bill's
    // FinishWork_JSFBFX and reads the IsType 4 rows of the child tree.
    for (int kind : {int(settlement::nkBill), int(settlement::nkLabour)}) {
      window->qryTreeNavBar->Locate(QStringLiteral("IsType"), kind);
      window->OpenNavNode(kind);
    }
    window->close();
  }
  AddTemplate();
  // The labour recalculation reads the unit projects at level 2 of the labour tree.
  Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set Level = 2 Where IsType = 4 And CJZLeve = 3"));
  // The connection is closed before the file is copied, so the copy holds everything written so
  // far.
  FreeGSListValue();
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  QFile::copy(ProjectDBFileName(), base);

  std::vector<double> ours, yardstick;
  TSums ourSums, rawSums;
  for (int run = 0; run < 3; ++run) {
    // QFile::copy does not overwrite an existing file, so the old database has to be removed
    // first.
    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      auto window = std::make_unique<TfmFinishWorkMain>();
      window->show();
      window->qryTreeNavBar->Locate(QStringLiteral("IsType"), int(settlement::nkLabour));
      window->OpenNavNode(settlement::nkLabour);
      // The answers must be queued before the command is triggered, because the command opens its
      // dialogs while trigger() is still running.
      widgets::DialogHook hook;
      hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
        // Casting to a reference throws if another dialog turns up, so a changed sequence of
        // dialogs is not silently accepted.
        auto& dialog = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
        dialog.qryTree->Locate(QStringLiteral("GUIDA"), QStringLiteral("T1"));
        dialog.trMobanClick();
        dialog.btnSelAllClick();
        dialog.BtnApplyClick();
        return dialog.result();
      }));
      hook.Push(widgets::DialogAnswer::Result(TfmMessAgeBox::mrYes));
      // Opening the window and the labour node is not timed; the measured span is the command with
      // its driven dialog.
      QElapsedTimer timer;
      timer.start();
      window->actSetRGFTC->trigger();
      ours.push_back(timer.nsecsElapsed() / 1e6);
      window->close();
    }
    ourSums = Sums();
    FreeGSListValue();
    DisconnectProjectDB();

    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    QElapsedTimer timer;
    timer.start();
    RawStaging();
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
    rawSums = Sums();
    FreeGSListValue();
    DisconnectProjectDB();
  }
  // A difference up to 0.005 counts as rounding. The check for zero rows is needed because two
  // sides that both did nothing would also agree.
  if (ourSums.stages != rawSums.stages || std::abs(ourSums.jchj - rawSums.jchj) > 0.005 || ourSums.stages == 0) {
    std::fprintf(stderr, "bench_settlement_adjust: the two sides differ: %d stage rows, JCHJ %.3f against %d, %.3f\n",
                 ourSums.stages, ourSums.jchj, rawSums.stages, rawSums.jchj);
    return 1;
  }
  std::printf("labour staging (%d stage rows, JCHJ %.2f): ours %.1f ms, raw SQLite %.1f ms\n", ourSums.stages, ourSums.jchj,
              Least(ours), Least(yardstick));
  // A value above 1 means that our side took longer than the yardstick.
  std::printf("ratio: settlement_labour_staging_vs_raw_sqlite %.3f\n", Least(ours) / Least(yardstick));

  // The read-back: the first items of the first unit project carry a beyond-risk quantity of 2.
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + QStringLiteral("UnZip.so"));
  const QString returned = dir.filePath(QStringLiteral("returned.gcfx"));
  WriteReturnedFile(dir.filePath(QStringLiteral("returned")), returned);
  QFile::remove(ProjectDBFileName());
  QFile::copy(base, ProjectDBFileName());
  ConnectProjectDB();
  // The limit is the text 0101000299. Comparing codes as text works because the digits are padded
  // to a fixed width. The quantity 2 is the one the returned file carries for each item.
  Db().Execute(QStringLiteral("Update FinishWork_JSFBFX Set FXWGCL = 2 Where ProID = 1 And GUIDC In (Select GUIDA From "
                              "CJZDWFBFX Where GUIDE = 'u1' And ProID = 1 And Code <= '0101%1')")
                   .arg(kReturnedItems - 1, 6, 10, QLatin1Char('0')));
  DisconnectProjectDB();
  const QString readBase = dir.filePath(QStringLiteral("readback.db"));
  QFile::remove(readBase);
  QFile::copy(ProjectDBFileName(), readBase);
  std::vector<double> readOurs, readRaw;
  TReadBackSums ourRead, rawRead;
  for (int run = 0; run < 3; ++run) {
    QFile::remove(ProjectDBFileName());
    QFile::copy(readBase, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      auto window = std::make_unique<TfmFinishWorkMain>();
      QString error;
      QElapsedTimer timer;
      timer.start();
      // The window is built before the timer starts and is not shown; the time covers reading the
      // file, writing the rows and recalculating.
      const int result = window->ProcessBeyondRiskFile(QStringLiteral("c1"), returned, error);
      readOurs.push_back(timer.nsecsElapsed() / 1e6);
      if (result != int(settlement::TReadBackResult::Done))
        std::fprintf(stderr, "read-back: %d %s\n", result, error.toUtf8().constData());
    }
    ourRead = ReadBackSums();
    FreeGSListValue();
    DisconnectProjectDB();
    QFile::remove(ProjectDBFileName());
    QFile::copy(readBase, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    QElapsedTimer timer;
    timer.start();
    RawReadBack(returned);
    readRaw.push_back(timer.nsecsElapsed() / 1e6);
    rawRead = ReadBackSums();
    FreeGSListValue();
    DisconnectProjectDB();
  }
  // Equal counts are not enough here: both sides must reach 300 * 5 = 1,500 detail rows, so a file
  // that neither could match is reported as a failure.
  if (ourRead.details != rawRead.details || ourRead.details != kReturnedItems * 5 ||
      std::abs(ourRead.beyond - rawRead.beyond) > 0.005) {
    std::fprintf(stderr, "bench_settlement_adjust: the read-backs differ: %d detail rows, FXWHJ %.3f against %d, %.3f\n",
                 ourRead.details, ourRead.beyond, rawRead.details, rawRead.beyond);
    return 1;
  }
  std::printf("beyond-risk read-back (%d items, %d detail rows, FXWHJ %.2f): ours %.1f ms, raw SQLite %.1f ms\n",
              kReturnedItems, ourRead.details, ourRead.beyond, Least(readOurs), Least(readRaw));
  std::printf("ratio: settlement_readback_300_items_vs_raw_sqlite %.3f\n", Least(readOurs) / Least(readRaw));
  return 0;
}
