// The settlement window's side of the first building: which node and contract a builder works on,
// the reopening of the trees it fills, and the one report of a build that failed.
#include "app/settlement/uChildTreeNameWidth.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/shell/uConfig.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"

#include <optional>

using namespace settlement;

namespace {

// Runs the builders behind the settlement trees and sheets, and turns a thrown std::exception into
// a log entry, a message box and a false result. Single builds go through RunBuild;
// ExtractBillSheets instead runs four builders inside one project transaction and does its own
// reporting. The tree methods take the focused node from the navigation tree and reopen their
// query after a build whether or not it succeeded. Where a method is given a node rather than a
// contract, TreeField reads the contract from GUIDE; it binds the key but pastes the field name
// into the SQL, so field must stay a literal.
QString TreeField(const QString& key, const char* field) {
  return dmData()
      .ConJS
      .ScalarValue(QStringLiteral("Select %1 From FinishWork_Tree Where GUIDA = :k").arg(QLatin1String(field)),
                   {{QStringLiteral("k"), key}})
      .toString();
}

// routine goes only to the log, while sheet is the title the user reads in the message box and
// also prefixes the log text.
void ReportBuildFailure(const QString& routine, const QString& sheet, const std::exception& e) {
  WriteLog(routine, sheet + QStringLiteral(": ") + ErrorText(e));
  ShowMessageBox(QStringLiteral("生成结算数据失败：%1\r\n%2").arg(sheet, ErrorText(e)), 3);
}

}  // namespace

// A false result has two sources: work returned false, which stays silent, or it threw, which has
// already been reported. Callers therefore need no message of their own. Only exceptions derived
// from std::exception are caught.
bool TfmFinishWorkMain::RunBuild(const QString& routine, const QString& sheet, const std::function<bool()>& work) {
  try {
    return work();
  } catch (const std::exception& e) {
    ReportBuildFailure(routine, sheet, e);
    return false;
  }
}

// ---- trees ---------------------------------------------------------------------------------------

bool TfmFinishWorkMain::BuildJSQDChildTree() {
  const QString node = NavText("GUIDA");
  const bool built = RunBuild(QStringLiteral("BuildJSQDChildTree"), QStringLiteral("结算清单"),
                              [&] { return BuildChildTree(node, kBillTree); });
  OpenSheet(qryChildTreeA, ChildTreeSelect(kBillTree), {{QStringLiteral("n"), node}}, QString());
  FitChildTreeNameColumn(*gdJSQDTree);
  return built;
}

bool TfmFinishWorkMain::BuildRGFTCChildTree() {
  const QString node = NavText("GUIDA");
  const bool built = RunBuild(QStringLiteral("BuildRGFTCChildTree"), QStringLiteral("人工费调差"),
                              [&] { return BuildChildTree(node, kLabourTree); });
  OpenSheet(qryChildTreeB, ChildTreeSelect(kLabourTree), {{QStringLiteral("n"), node}}, QString());
  FitChildTreeNameColumn(*gdRGFTree);
  // built is also false after a reported failure, so the focus is restored then too, provided the
  // reopened query has rows.
  if (!built && qryChildTreeB->Active() && !qryChildTreeB->IsEmpty()) {
    // The tree was there: back to the unit project focused last.
    QString remembered;
    GetConfig()->LoadFocused(QStringLiteral("qryTreeNavBar"), node, remembered);
    // Falls back to the first row when nothing was remembered or the remembered key is no longer
    // in the tree.
    if (remembered.isEmpty() || !qryChildTreeB->Locate(QStringLiteral("GUIDA"), remembered)) qryChildTreeB->First();
    ChildTreeViewBClick();
  }
  return built;
}

bool TfmFinishWorkMain::LoadCLTCClassTree() {
  const QString node = NavText("GUIDA");
  const db::Params params{{QStringLiteral("n"), node}};
  OpenSheet(qryChildTreeC, MaterialClassSelect(), params, QString());
  FitChildTreeNameColumn(*gdCLFTree);
  // Unlike the two trees above, this one is opened first and built only when it has no rows. The
  // false returned here means that nothing new was built, not that something failed.
  if (qryChildTreeC->Active() && !qryChildTreeC->IsEmpty()) {
    QString remembered;
    GetConfig()->LoadFocused(QStringLiteral("qryChildTreeC"), node, remembered);
    if (remembered.isEmpty() || !qryChildTreeC->Locate(QStringLiteral("GUIDA"), remembered)) qryChildTreeC->First();
    if (Steps.MaterialClassClick) Steps.MaterialClassClick();
    return false;
  }
  const QString contract = TreeField(node, "GUIDE");
  const bool built = RunBuild(QStringLiteral("LoadCLTCClassTree"), kMaterialRootName,
                              [&] { return BuildMaterialClassRoot(node, contract); });
  // The query opened above found no rows, so it must be opened again to show the root just built.
  OpenSheet(qryChildTreeC, MaterialClassSelect(), params, QString());
  FitChildTreeNameColumn(*gdCLFTree);
  return built;
}

// ---- sheets --------------------------------------------------------------------------------------

bool TfmFinishWorkMain::ExtractJSFBFX(const QString& contract) {
  // The settlement:: qualifier is required here and in the wrappers below: without it the name
  // resolves to this member, which would call itself.
  return RunBuild(QStringLiteral("ExtractJSFBFX"), QStringLiteral("分部分项工程量清单"),
                  [&] { return settlement::ExtractJSFBFX(contract); });
}

bool TfmFinishWorkMain::ExtractJSCSXM(const QString& contract) {
  return RunBuild(QStringLiteral("ExtractJSCSXM"), QStringLiteral("措施项目清单"),
                  [&] { return settlement::ExtractJSCSXM(contract); });
}

bool TfmFinishWorkMain::ExtractJSGLJHZ(const QString& contract) {
  return RunBuild(QStringLiteral("ExtractJSGLJHZ"), QStringLiteral("工料机汇总"),
                  [&] { return settlement::ExtractJSGLJHZ(contract); });
}

bool TfmFinishWorkMain::ExtractJSHYHZ(const QString& contract) {
  return RunBuild(QStringLiteral("ExtractJSHYHZ"), QStringLiteral("费用汇总表"),
                  [&] { return settlement::ExtractJSHYHZ(contract); });
}

bool TfmFinishWorkMain::ExtractJSQTXM(const QString& contractRoot, const QString& childRow, const QString& unit) {
  // contractRoot is a key in FinishWork_Tree, not a contract; the contract is that row's GUIDE.
  const QString contract = TreeField(contractRoot, "GUIDE");
  return RunBuild(QStringLiteral("ExtractJSQTXM"), QStringLiteral("其他项目清单"),
                  [&] { return settlement::ExtractJSQTXM(contract, childRow, unit); });
}

bool TfmFinishWorkMain::ExtractRGFTC(const QString& contract, bool contractOnly, const QString& unit,
                                     const QString& labourRow) {
  return RunBuild(QStringLiteral("ExtractRGFTC"), QStringLiteral("人工费调差表"),
                  [&] { return settlement::ExtractRGFTC(contract, contractOnly, unit, labourRow); });
}

bool TfmFinishWorkMain::CreateTCQFBRows(int kind, const QString& treeRow, bool deleteFirst, const QString& node) {
  const QString contract = TreeField(node, "GUIDE");
  return RunBuild(QStringLiteral("CreateTCQFBRows"),
                  kind == kLabourTree ? QStringLiteral("人工费调差取费表") : QStringLiteral("材料调差取费表"),
                  [&] { return settlement::CreateTCQFBRows(kind, treeRow, deleteFirst, node, contract); });
}

bool TfmFinishWorkMain::ExtractBillSheets(const QString& contract) {
  // Filled in by BeginProjectTransaction and handed back to EndProjectTransaction. When it stays
  // false, the result of ending with 0 is not held against the build.
  bool owner = false;
  try {
    BeginProjectTransaction(owner);
  } catch (const std::exception& e) {
    ReportBuildFailure(QStringLiteral("ExtractBillSheets"), QStringLiteral("结算清单"), e);
    return false;
  }
  std::optional<TProgressShown> progress;
  // The total of 5 matches the five step() calls below: one before each of the four builders and
  // one before the commit. Adding a builder means raising it.
  if (shown_) progress.emplace(5, QStringLiteral("基础数据整理中"));
  const auto step = [&progress] {
    if (progress) progress->Step();
  };
  // Names the part in progress, so it must be set before each builder runs. If ExtractJSCSXM
  // throws, the message names 措施项目清单 and the two later builders are never reached.
  QString sheet;
  bool ended = false;
  try {
    step();
    sheet = QStringLiteral("分部分项工程量清单");
    settlement::ExtractJSFBFX(contract);
    step();
    sheet = QStringLiteral("措施项目清单");
    settlement::ExtractJSCSXM(contract);
    step();
    sheet = QStringLiteral("工料机汇总");
    settlement::ExtractJSGLJHZ(contract);
    step();
    sheet = QStringLiteral("费用汇总表");
    settlement::ExtractJSHYHZ(contract);
    step();
    sheet = QStringLiteral("结算清单");
    // Set before the call, so that neither a throw from EndProjectTransaction nor the one below
    // makes the handler end the transaction a second time.
    ended = true;
    if (EndProjectTransaction(owner, 0) || !owner) return true;
    throw std::runtime_error("结算数据未能写入工程");
  } catch (const std::exception& e) {
    if (!ended) {
      // An error while ending with -1 is dropped so that the user sees the one that stopped the
      // build.
      try {
        EndProjectTransaction(owner, -1);
      } catch (const std::exception&) {
      }
    }
    ReportBuildFailure(QStringLiteral("ExtractBillSheets"), sheet, e);
    return false;
  }
}
