#pragma once
// A settlement project made from the staged template database: contracts chosen for the settlement
// with their root and nine nodes, and the priced bill of the progress tests (a project, a single
// project and two unit projects with items, measures, resources, fees and other items), with the
// rows the settlement rules look at added. Messages are recorded instead of shown.
#include "app/calc/uFinishRecalc.h"
#include "app/contract/uImportYSHT.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/tools/uProjectFolders.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QDir>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>

namespace settle_test {

using progress_test::TColumns;

class SettleProject : public progress_test::ProgreProject {
 protected:
  void SetUp() override {
    progress_test::ProgreProject::SetUp();
    // Column templates and annexes go below a program folder of the test's own.
    ASSERT_TRUE(appDir_.isValid());
    savedAppDir_ = AppDir;
    AppDir = appDir_.path() + "/";
    QDir().mkpath(AppDir + "Data/Moban");
  }
  void TearDown() override {
    window.reset();
    AppDir = savedAppDir_;
    progress_test::ProgreProject::TearDown();
  }

  // A contract chosen for the settlement: ledger rows, settlement root and nodes, shown.
  void AddSettlementContract(const QString& key, int sid) {
    Insert("ContractHT", {{"SID", sid}, {"GUIDA", key}, {"Name", "合同" + key}, {"IsDel", 0}});
    Insert("ContractHTA", {{"SID", sid}, {"GUIDA", key}, {"Name", "合同" + key}, {"Money", 1000000}, {"IsDel", 0}});
    ASSERT_TRUE(EnsureContractModuleRoots(key));
    ASSERT_TRUE(CreateModuleDefaultNodes(key, 9));
    Exec("Update FinishWork_Tree Set IsShow = 1 Where GUIDE = :c", {{"c", key}});
  }
  // The bill of the progress tests and, in each unit project, measures the settlement methods tell
  // apart: "安全文明施工" without the by-rate mark, an item without it, a heading of fee kind
  // "200201".
  void AddSettlementBill(const QString& c) {
    AddBill(c);
    for (const QString& unit : {c + "U1", c + "U2"}) {
      Insert("CJZDWZJCSXM", {{"GUIDA", unit + "z2"}, {"GUIDB", unit + "zr"}, {"GUIDD", c}, {"GUIDE", unit},
                             {"ProID", 1}, {"DataID", "0000000100000002"}, {"Parent", "00000001"},
                             {"Name", "安全文明施工"}, {"ZHDJ", 600}, {"ZHHJ", 600}, {"AFLJQ", 0}, {"IsDel", 0}});
      Insert("CJZDWZJCSXM", {{"GUIDA", unit + "z3"}, {"GUIDB", unit + "zr"}, {"GUIDD", c}, {"GUIDE", unit},
                             {"ProID", 1}, {"DataID", "0000000100000003"}, {"Parent", "00000001"},
                             {"Name", "夜间施工"}, {"ZHDJ", 120}, {"ZHHJ", 120}, {"AFLJQ", 0}, {"IsDel", 0}});
      Insert("CJZDWZJCSXM", {{"GUIDA", unit + "z4"}, {"GUIDB", unit + "zr"}, {"GUIDD", c}, {"GUIDE", unit},
                             {"ProID", 0}, {"DataID", "0000000100000004"}, {"Parent", "00000001"},
                             {"Name", "规费措施"}, {"FYLB", "20020101"}, {"IsDel", 0}});
    }
  }
  // The project rows of the contract trees at the top as the bill imports write them (Parent "0"):
  // the settlement's fee-summary tree sums its top rows there.
  static void UseImportedTreeRoots() { Exec("Update CJZTree Set Parent = '0' Where Leve = 1"); }
  static QString Node(const QString& contract, int kind) {
    return Scalar("Select GUIDA From FinishWork_Tree Where GUIDE = :c And IsType = :k And IsDel >= 0",
                  {{"c", contract}, {"k", kind}})
        .toString();
  }
  static QString Root(const QString& contract) { return Node(contract, 0); }
  // The settlement tree row of a contract-tree row under a bill (3) or labour (4) node.
  static QString TreeRow(const QString& contract, const QString& cjzTree, int kind) {
    return Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDE = :c And GUIDC = :t And IsType = :k",
                  {{"c", contract}, {"t", cjzTree}, {"k", kind}})
        .toString();
  }

  // The window shown, as the work area shows it: its datasets mark the rows edited.
  TfmFinishWorkMain& Window() {
    if (!window) {
      window = std::make_unique<TfmFinishWorkMain>();
      window->resize(1024, 700);
      window->show();
    }
    return *window;
  }
  // A click at the middle of the widget as the window shows it: what lies on top there takes it,
  // as under the user's mouse. False when nothing of the window is there.
  static bool ClickWhereShown(QWidget& window, const QWidget& target) {
    const QPoint at = target.mapTo(&window, target.rect().center());
    QWidget* hit = window.childAt(at);
    if (!hit) return false;
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(&window, at));
    return true;
  }
  // The contract chooser's answer: the contracts named ticked, the others not, then "确定";
  // `shown` is set when the chooser came.
  static widgets::DialogAnswer ChooseContractsAnswer(const QStringList& ticked, bool* shown = nullptr) {
    return widgets::DialogAnswer::Drive([ticked, shown](QDialog& dialog) {
      auto& chooser = static_cast<TfmImportYSHT&>(dialog);
      if (shown) *shown = true;
      for (chooser.kmtList.First(); !chooser.kmtList.Eof(); chooser.kmtList.Next()) {
        chooser.kmtList.Edit();
        chooser.kmtList.FieldByName("IsSel").SetAsInteger(ticked.contains(chooser.kmtList.FieldByName("GUIDA").AsString()));
        chooser.kmtList.Post();
      }
      chooser.btnOK->click();
      return dialog.result();
    });
  }
  // The navigation node opened as a click would.
  void Open(const QString& node) {
    TfmFinishWorkMain& w = Window();
    if (!w.qryTreeNavBar->Active()) w.LoadNavTree();
    ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", node)) << node.toStdString();
    w.ShowCurrentNavNode();
  }
  // A row of a project tree chosen as a click would.
  void ChooseBillRow(const QString& cjzTree) {
    TfmFinishWorkMain& w = Window();
    ASSERT_TRUE(w.qryChildTreeA->Locate("GUIDC", cjzTree)) << cjzTree.toStdString();
    w.ChildTreeViewAClick();
  }
  void ChooseLabourRow(const QString& cjzTree) {
    TfmFinishWorkMain& w = Window();
    ASSERT_TRUE(w.qryChildTreeB->Locate("GUIDC", cjzTree)) << cjzTree.toStdString();
    w.ChildTreeViewBClick();
  }

  // Text typed into a field of the current row, as a grid's editor hands it over, and the row left.
  static void Type(db::DataSet& d, const char* field, const QString& text) {
    if (d.State() == db::DataSetState::Browse) d.Edit();
    d.FieldByName(field).SetText(text);
    if (d.Active()) d.CheckBrowseMode();
  }
  static double F(const db::DataSet& d, const char* field) { return d.FieldByName(field).AsFloat(); }
  static int I(const db::DataSet& d, const char* field) { return int(d.FieldByName(field).AsInteger()); }
  static QString T(const db::DataSet& d, const char* field) { return d.FieldByName(field).AsString(); }
  // The project-wide settlement recalculation of the contract, as the main window runs it.
  static void RecalculateSettlement(const QString& contract) {
    TCalcCond cond;
    InitCalcCond(cond, modAll);
    progress::InProjectTransaction([&] { RecalcFinishTree(cond, contract); });
  }
  // The columns of the current row of a sheet against its stored row (by GUIDA) in the table.
  static void ExpectStoredAsShown(const db::DataSet& sheet, const QString& table, const QStringList& columns,
                                  const std::string& trace) {
    const QString key = sheet.FieldByName("GUIDA").AsString();
    for (const QString& column : columns) {
      const QVariant stored =
          Scalar(QStringLiteral("Select %1 From %2 Where GUIDA = :k").arg(column, table), {{"k", key}});
      const QVariant shown = sheet.FieldByName(column).Value();
      if (shown.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QString)
        EXPECT_EQ(stored.toString(), shown.toString()) << trace << " " << column.toStdString();
      else
        EXPECT_NEAR(stored.toDouble(), shown.toDouble(), 1e-9) << trace << " " << column.toStdString();
    }
  }

  // The figures of a sheet's rows, each "GUIDC: value/value/...", sorted; only the rows named in
  // `only` when it is not empty.
  static QStringList SheetFigures(const db::DataSet& rows, const QStringList& columns, const QStringList& only = {}) {
    QStringList out;
    for (int row = 0; row < rows.RecordCount(); ++row) {
      const QString key = rows.RowValue(row, rows.FieldIndex("GUIDC")).toString();
      if (!only.isEmpty() && !only.contains(key)) continue;
      QStringList figures;
      for (const QString& c : columns) figures << rows.RowValue(row, rows.FieldIndex(c)).toString();
      out << key + ": " + figures.join('/');
    }
    out.sort();
    return out;
  }
  // The same of the stored rows of a unit project (GUIDB) in a table.
  static QStringList StoredFigures(const QString& table, const QString& unit, const QStringList& columns,
                                   const QStringList& only = {}) {
    QStringList out;
    for (const QVariantList& r : Rows(QStringLiteral("Select GUIDC, %1 From %2 Where GUIDB = :u").arg(columns.join(", "), table),
                                      {{"u", unit}})) {
      if (!only.isEmpty() && !only.contains(r.at(0).toString())) continue;
      QStringList figures;
      for (int i = 1; i < r.size(); ++i) figures << r.at(i).toString();
      out << r.at(0).toString() + ": " + figures.join('/');
    }
    out.sort();
    return out;
  }

  // The names a page tree, fully expanded, shows cut: the cell's text goes right of the node's
  // image, three pixels in from either side.
  static QStringList NamesCut(widgets::TreeList& tree) {
    tree.FullExpand();
    const widgets::GridColumn* name = tree.ColumnByFieldName("Name");
    QStringList cut;
    int rows = 0;
    tree.ForEachNode([&](const widgets::TreeNode& node) {
      ++rows;
      const QRect cell = tree.View()->visualRect(node.Index(name->Id()));
      const int room = cell.width() - (16 + 3) - 6;
      const QString text = node.Value("Name").toString();
      if (QFontMetrics(tree.View()->font()).elidedText(text, Qt::ElideRight, room) != text) cut << text;
      return true;
    });
    EXPECT_GT(rows, 2) << tree.objectName().toStdString();
    return cut;
  }
  // The bill and labour trees show their names whole at two openings of a window, the first making
  // the trees: `reset` closes the window, `open` opens the navigation node of a kind and gives its
  // tree. A unit's name, at the deepest level, is longer than the narrowest column takes.
  static void ExpectTreeNamesWholeAtEachOpening(const std::function<void()>& reset,
                                                const std::function<widgets::TreeList&(int kind)>& open) {
    Exec("Update CJZTree Set Name = '单位工程1综合楼土建及安装工程' Where GUIDA = 'c1U1'");
    for (int opening = 0; opening < 2; ++opening) {
      reset();
      for (const int kind : {settlement::nkBill, settlement::nkLabour})
        EXPECT_EQ(NamesCut(open(kind)), QStringList()) << "opening " << opening << " kind " << kind;
    }
  }

  std::unique_ptr<TfmFinishWorkMain> window;

 private:
  QTemporaryDir appDir_;
  QString savedAppDir_;
};

}  // namespace settle_test
