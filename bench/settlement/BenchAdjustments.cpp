// Labour staging on the settlement benchmark project: a template of four stages applied in apply
// mode 1 to both unit projects through the window's command (its dialog answered by the hook),
// against, on a copy of the same database, a bare prepared INSERT OR REPLACE loop writing the same
// stage rows in one transaction followed by the same labour recalculation. Both sides' JCHJ sums
// and stage-row counts must agree. Prints "ratio: settlement_labour_staging_vs_raw_sqlite <ours /
// yardstick>".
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
#include "bench/settlement/BenchSettlementProject.h"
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

db::Connection& Db() { return dmData().ConJS; }

void AddTemplate() {
  Db().Execute(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, DataID, SonCount) "
                              "Values ('T1', '', 1, 1, 0, '四阶段', '00000001', 4)"));
  for (int s = 1; s <= 4; ++s)
    Db().Execute(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, JQXS, TZQXS, "
                                "DataID) Values (:a, 'T1', 3, 1, 0, :n, 100, :t, :d)"),
                 {{QStringLiteral("a"), QStringLiteral("S%1").arg(s)}, {QStringLiteral("n"), QStringLiteral("第%1期").arg(s)},
                  {QStringLiteral("t"), 100 + 5 * s}, {QStringLiteral("d"), QStringLiteral("00000001") + Key8(s)}});
  Db().Execute(QStringLiteral("Update FinishWork_JSFBFX Set JSGCL = 10, JSDERGFHJ = 32 Where ProID = 1"));
  // Applied once before, with shares typed since: a quarter of the settled quantity in each stage.
  const QStringList units = [] {
    QStringList keys;
    for (const QVariantList& r : progress::TPreparedStatement(QStringLiteral(
             "Select GUIDA From FinishWork_ChildTree Where IsType = 4 And CJZLeve = 3")).Rows({}))
      keys << r.value(0).toString();
    return keys;
  }();
  settlement::WriteLabourStages({QStringLiteral("c1"), QStringLiteral("T1"), QStringLiteral("四阶段"), units, 1});
  Db().Execute(QStringLiteral("Update FinishWork_RGFTC Set ZBSL = 2.5, Remarks = '已录' Where IsType = 1"));
}

struct TSums {
  double jchj = 0;
  int stages = 0;
};
TSums Sums() {
  return {Db().ScalarValue(QStringLiteral("Select Total(JCHJ) From FinishWork_RGFTC Where IsDel >= 0 And IsType = 0")).toDouble(),
          Db().ScalarValue(QStringLiteral("Select Count(*) From FinishWork_RGFTC Where IsDel = 0 And IsType = 1")).toInt()};
}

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
  RunInProjectTransaction(QStringLiteral("bench"), [&] {
    Db().Execute(QStringLiteral("Update FinishWork_RGFTC Set MoBanGUID = 'T1', MoBanSonGUID = 'T1', Mould = '四阶段' Where "
                                "GUIDE = 'c1' And IsType = 0 And IsDel >= 0"));
    sqlite3_stmt* labour = Db().Prepare(QStringLiteral(
        "Select GUIDA, GUIDB, DataID, GUIDC, GUIDD, GUIDE, DERGF, DERGFHJ, YSHTGCL, YSHTDJ, YSHTHJ, GCL, ZHDJ, JSGCL, "
        "JSDERGFHJ From FinishWork_RGFTC Where IsType = 0 And IsDel >= 0 And GUIDE = 'c1' Order By SID"));
    sqlite3_stmt* insert = Db().Prepare(QStringLiteral(
        "Insert Or Replace Into FinishWork_RGFTC (GUIDA, GUIDB, Code, Name, Unit, Parent, DataID, Level, SonCount, SonAll, "
        "GUIDC, GUIDD, GUIDE, GUIDF, ProID, DERGF, DERGFHJ, YSHTGCL, YSHTDJ, YSHTHJ, GCL, ZHDJ, JSGCL, JSDERGFHJ, RGFXS_JQ, "
        "RGFXS_TZQ, JSGS, MoBanGUID, MoBanSonGUID, ColorID, IsType, IsDel, ZBSL, ZBXS, Remarks) Values (?, ?, ?, '', '', ?, "
        "?, 0, 0, 0, ?, ?, ?, '', 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, ?, '定额人工费合价*(调整系数-基期系数)', 'T1', ?, 3, 1, "
        "0, ?, ?, ?)"));
    sqlite3_stmt* kept = Db().Prepare(QStringLiteral("Select ZBSL, ZBXS, Remarks From FinishWork_RGFTC Where GUIDA = ?"));
    QByteArray buffer;
    while (sqlite3_step(labour) == SQLITE_ROW) {
      const auto text = [labour](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(labour, c)));
      };
      const auto number = [labour](int c) { return sqlite3_column_double(labour, c); };
      for (int s = 1; s <= 4; ++s) {
        const QString sid = Db().ScalarValue(QStringLiteral("Select SID From FinishWork_RGFTCMB Where GUIDA = :a"),
                                             {{QStringLiteral("a"), QStringLiteral("S%1").arg(s)}})
                                .toString();
        QVariant zbsl = 0.0, zbxs = 0.0, remarks;
        sqlite3_reset(kept);
        db::BindValues(kept, {text(0) + sid}, buffer);
        if (sqlite3_step(kept) == SQLITE_ROW) {
          zbsl = sqlite3_column_double(kept, 0);
          zbxs = sqlite3_column_double(kept, 1);
          remarks = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(kept, 2)));
        }
        sqlite3_reset(insert);
        db::BindValues(insert,
                       {text(0) + sid, text(1), QStringLiteral("第%1期").arg(s), text(2),
                        text(2) + (QStringLiteral("00000000") + sid).right(8), text(3), text(4), text(5), number(6), number(7),
                        number(8), number(9), number(10), number(11), number(12), number(13), number(14), 100 + 5 * s,
                        QStringLiteral("S%1").arg(s), zbsl, zbxs, remarks},
                       buffer);
        if (sqlite3_step(insert) != SQLITE_DONE) Db().Raise(QStringLiteral("bench"));
      }
    }
    sqlite3_finalize(labour);
    sqlite3_finalize(insert);
    sqlite3_finalize(kept);
    TCalcCond cond;
    InitCalcCond(cond, modJGRGFTC);
    RecalcFinishSubTree(context, cond);
  }, error);
  if (!error.isEmpty()) std::fprintf(stderr, "yardstick: %s\n", error.toUtf8().constData());
}

double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  AppDir = dir.path() + QStringLiteral("/");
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
    for (int kind : {int(settlement::nkBill), int(settlement::nkLabour)}) {
      window->qryTreeNavBar->Locate(QStringLiteral("IsType"), kind);
      window->OpenNavNode(kind);
    }
    window->close();
  }
  AddTemplate();
  // The labour recalculation reads the unit projects at level 2 of the labour tree.
  Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set Level = 2 Where IsType = 4 And CJZLeve = 3"));
  FreeGSListValue();
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  QFile::copy(ProjectDBFileName(), base);

  std::vector<double> ours, yardstick;
  TSums ourSums, rawSums;
  for (int run = 0; run < 3; ++run) {
    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      auto window = std::make_unique<TfmFinishWorkMain>();
      window->show();
      window->qryTreeNavBar->Locate(QStringLiteral("IsType"), int(settlement::nkLabour));
      window->OpenNavNode(settlement::nkLabour);
      widgets::DialogHook hook;
      hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
        auto& dialog = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
        dialog.qryTree->Locate(QStringLiteral("GUIDA"), QStringLiteral("T1"));
        dialog.trMobanClick();
        dialog.btnSelAllClick();
        dialog.BtnApplyClick();
        return dialog.result();
      }));
      hook.Push(widgets::DialogAnswer::Result(TfmMessAgeBox::mrYes));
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
  if (ourSums.stages != rawSums.stages || std::abs(ourSums.jchj - rawSums.jchj) > 0.005 || ourSums.stages == 0) {
    std::fprintf(stderr, "bench_settlement_adjust: the two sides differ: %d stage rows, JCHJ %.3f against %d, %.3f\n",
                 ourSums.stages, ourSums.jchj, rawSums.stages, rawSums.jchj);
    return 1;
  }
  std::printf("labour staging (%d stage rows, JCHJ %.2f): ours %.1f ms, raw SQLite %.1f ms\n", ourSums.stages, ourSums.jchj,
              Least(ours), Least(yardstick));
  std::printf("ratio: settlement_labour_staging_vs_raw_sqlite %.3f\n", Least(ours) / Least(yardstick));
  return 0;
}
