#pragma once
// A unit work of a progress period open on the window's datasets with its calculations wired: the
// sample bill with material rows under its items, a group of lump-sum measures and a formula row.
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheets.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreTestProject.h"

namespace progress_test {

using namespace progress;

class UnitSheetsTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    // The project is a root of the tree, as the bill imports make it.
    Exec("Update CJZTree Set Parent = '0' Where GUIDA = 'c1P'");
    // The materials under the first item: contract quantities 30 and 70 of its 100.
    Exec("Update CJZDWFBFX Set GCL = 30, ZHDJ = 10, ZHHJ = 300 Where GUIDA = 'c1U1m1'");
    Exec("Update CJZDWFBFX Set GCL = 70, ZHDJ = 10, ZHHJ = 700 Where GUIDA = 'c1U1m2'");
    // Lump-sum measures: a group of two rows priced by amount, and a row priced by its formula.
    const auto measure = [&](const QString& key, const QString& parent, int proID, const QString& dataID,
                             const QString& name, double money, TColumns more = {}) {
      TColumns row{{"GUIDA", key},     {"GUIDB", parent},   {"GUIDD", "c1"},  {"GUIDE", "c1U1"}, {"ProID", proID},
                   {"DataID", dataID}, {"Parent", dataID.left(dataID.size() - 8)}, {"Level", dataID.size() / 8 - 1},
                   {"Name", name},     {"ZHHJ", money},    {"IsDel", 0}};
      row.insert(row.end(), more.begin(), more.end());
      Insert("CJZDWZJCSXM", row);
    };
    measure("c1U1zg", "c1U1zr", 0, "0000000100000002", "其他总价措施", 4000);
    measure("c1U1zg1", "c1U1zg", 1, "000000010000000200000001", "夜间施工", 1000);
    measure("c1U1zg2", "c1U1zg", 1, "000000010000000200000002", "二次搬运", 3000);
    measure("c1U1zf", "c1U1zr", 1, "0000000100000003", "冬雨季施工", 600,
            {{"QFJSBDS_ZhongWen", "分部分项清单合计"}, {"FL", 2}});
    // A material under the second item.
    Insert("CJZDWFBFX", {{"GUIDA", "c1U1m3"}, {"GUIDB", "c1U1i2"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 3},
                         {"DataID", "00000001000000010000000200000001"}, {"Parent", "000000010000000100000002"},
                         {"Level", 3}, {"Name", "砂"}, {"Unit", "m3"}, {"GCL", 5}, {"ZHDJ", 10}, {"IsDel", 0}});
    // A resource row under a measure, and a material whose name holds a blank and has no model.
    measure("c1U1zm", "c1U1zg1", 3, "00000001000000020000000100000001", "钢筋", 0,
            {{"GGXH", "HRB400"}, {"Unit", "t"}, {"GCL", 10}});
    Insert("CJZDWFBFX", {{"GUIDA", "c1U1m4"}, {"GUIDB", "c1U1i2"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 3},
                         {"DataID", "00000001000000010000000200000002"}, {"Parent", "000000010000000100000002"},
                         {"Level", 3}, {"Name", "彩色 瓷砖"}, {"GGXH", ""}, {"Unit", "m2"}, {"GCL", 5}, {"ZHDJ", 10},
                         {"IsDel", 0}});
    Insert("CJZDWGLJHZ", {{"GUIDA", "c1U1g3"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"Code", "C003"}, {"Name", "彩色 瓷砖"},
                          {"GGXH", ""}, {"DW", "m2"}, {"SL", 5}, {"CLDJ", 10}, {"IsDel", 0}});
    NewPeriod("c1", "第1期");
    NewPeriod("c1", "第2期");
    host = std::make_unique<TCalcHost>();
    ASSERT_TRUE(S().qryTreeNavBar->Active() || (S().InitNavBar(), true));
    OpenUnit(2, "c1U1");
  }
  void TearDown() override {
    host.reset();
    ProgreProject::TearDown();
  }
  TProgreSheets& S() { return host->sheets; }
  TProgreSheetCalc& C() { return host->calc; }
  void OpenUnit(int period, const QString& unit) {
    ASSERT_TRUE(S().qryTreeNavBar->Locate("GUIDA", PageNode("c1", period, 1)));
    ASSERT_TRUE(S().SaveShownNode(kNodeInContract));
    S().Period = period;
    S().OpenInContractTree();
    S().FillShownTreeSummary(1);
    ASSERT_TRUE(S().qryChildTreeHTN->Locate("GUIDC", unit));
    S().OpenTreeNode();
  }
  // The sheets written, the tables changed behind them, the sheets read again.
  void Change(const QStringList& statements) {
    ASSERT_TRUE(host->SaveDataLists());
    for (const QString& sql : statements) Exec(sql);
    S().ReloadOpenQueries();
  }
  void Reload() { Change({}); }
  // Types into a cell of a row as the grid does.
  void Type(db::Query& sheet, const QString& row, const char* field, const QString& text) {
    ASSERT_TRUE(sheet.Locate("GUIDC", row)) << row.toStdString();
    sheet.Edit();
    sheet.FieldByName(field).SetText(text);
    sheet.CheckBrowseMode();
  }
  static double F(db::DataSet& sheet, const QString& row, const char* field) {
    const int at = sheet.FindRow("GUIDC", row);
    EXPECT_GE(at, 0) << row.toStdString();
    return at < 0 ? 0 : sheet.RowValue(at, sheet.FieldIndex(field)).toDouble();
  }
  double Var(const QString& name, const TSelfData& context, const char* column = "SBMoney") {
    return GSListValue()->GetVarValue(name, context, column);
  }

  std::unique_ptr<TCalcHost> host;
};

}  // namespace progress_test
