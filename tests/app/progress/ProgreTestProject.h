/*
 * Gives each test a private copy of the staged template database and saves the program's globals
 * around it, then fills the tables with plain SQL and the program's own period functions. The
 * helpers work on the connection that SetUp opens, and TearDown puts the saved globals back so
 * that the next test starts alike. The usual order is AddContract, AddBill, NewPeriod: a period is
 * added at a row the contract brings and takes its rows from the bill. The node helpers then find
 * the generated keys. Two host classes at the end run the sheets without a visible window.
 */
#pragma once
// A progress-payment project made from the staged template database: contracts chosen for the
// module, each with its priced bill (project tree of one project, one single project and unit works
// with items, measures, materials, fees and other items), and helpers that read the tables back.
// Messages are recorded instead of shown.
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace progress_test {

using TColumns = std::vector<std::pair<const char*, QVariant>>;

// Changes process-wide state (ProjectWorkDir, the message hook, RadixFormat, the project
// connection), so two such tests cannot run side by side in one process. A derived fixture calls
// this SetUp first and this TearDown last.
class ProgreProject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedWork_ = ProjectWorkDir;
    ProjectWorkDir = dir_.path();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()));
    // QFile::copy carries the permissions over, so a read-only staged template would otherwise
    // give a database that refuses writes.
    QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner);
    // The hook captures this, so TearDown has to restore the former hook before the fixture is
    // destroyed. Code that asks a question gets answer_ at once instead of waiting for a user.
    savedHook_ = SetMessageBoxHook([this](const QString& text, int) {
      shown_ << text;
      return answer_;
    });
    // A connection or transaction state left by earlier work is dropped before the new file is
    // opened.
    DisconnectProjectDB();
    ResetProjectTransactionState();
    ASSERT_TRUE(ConnectProjectDB());
    CreateGSListValue();
    OpenSystemConfigQuery();
    savedRadix_ = RadixFormat;
    RadixFormat = TRadixFormat{};
  }
  // The database is disconnected while dir_ still exists; the folder itself goes later, when the
  // fixture's members are destroyed.
  void TearDown() override {
    RadixFormat = savedRadix_;
    FreeGSListValue();
    SystemConfigQuery.reset();
    DisconnectProjectDB();
    ResetProjectTransactionState();
    SetMessageBoxHook(savedHook_);
    ProjectWorkDir = savedWork_;
  }

  static QVariant Scalar(const QString& sql, const db::Params& params = {}) {
    return dmData().ConJS.ScalarValue(sql, params);
  }
  // A null or non-numeric value converts to 0 here and in Count, so a result of 0 does not prove
  // that a row was found.
  static double Number(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toDouble(); }
  static int Count(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toInt(); }
  static void Exec(const QString& sql, const db::Params& params = {}) { dmData().ConJS.Execute(sql, params); }
  // Names go into the statement as text and values are bound: SID and IsDel give "(SID,IsDel)
  // Values (:SID,:IsDel)". A name serves as both column and parameter, so it may occur only once
  // in the list.
  static void Insert(const QString& table, const TColumns& columns) {
    QStringList names, marks;
    db::Params params;
    for (const auto& [name, value] : columns) {
      names << QString::fromLatin1(name);
      marks << QStringLiteral(":") + QString::fromLatin1(name);
      params.push_back({QString::fromLatin1(name), value});
    }
    Exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(','), marks.join(',')), params);
  }
  // The rows of a statement, each as a list of its columns.
  static std::vector<QVariantList> Rows(const QString& sql, const db::Params& params = {}) {
    return progress::TPreparedStatement(sql).Rows(params);
  }

  // A contract chosen for progress payment: ledger rows, module root and fixed nodes, shown.
  void AddContract(const QString& key, int sid, double money = 1000000) {
    Insert("ContractHT", {{"SID", sid}, {"GUIDA", key}, {"Name", "合同" + key}, {"IsDel", 0}});
    Insert("ContractHTA", {{"SID", sid}, {"GUIDA", key}, {"Name", "合同" + key}, {"Money", money}, {"IsDel", 0}});
    // A failed ASSERT leaves only this helper, so the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(EnsureContractModuleRoots(key));
    ASSERT_TRUE(CreateModuleDefaultNodes(key, 8));
    // Reaches just the nodes that exist now; rows of periods added later are not covered.
    Exec("Update ProgreTree Set IsShow = 1 Where GUIDE = :c", {{"c", key}});
  }
  // The ProType 0 row is the one NewPeriod hands to AddProgressPeriod, so the contract's fixed
  // nodes must have been created before.
  static QString AddRow(const QString& contract) {
    return Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = :c", {{"c", contract}})
        .toString();
  }
  static QString Root(const QString& contract) {
    return Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = -1 And GUIDE = :c", {{"c", contract}})
        .toString();
  }
  // Calls that leave the dates out get January 2024 each time, so a test that depends on the dates
  // has to pass them.
  progress::TAddedPeriod NewPeriod(const QString& contract, const QString& name, const QString& start = "2024-01-01",
                                   const QString& stop = "2024-01-31") {
    return progress::AddProgressPeriod(AddRow(contract), {name, start, stop});
  }
  // Type -1 marks the period's own node among the ProType 2 rows; PageNode runs the same search
  // with the type of a page.
  static QString PeriodNode(const QString& contract, int period) {
    return Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 And IsType = -1 And GUIDE = :c "
                  "And Period = :p",
                  {{"c", contract}, {"p", period}})
        .toString();
  }
  static QString PageNode(const QString& contract, int period, int kind) {
    return Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 And IsType = :k And GUIDE = :c "
                  "And Period = :p",
                  {{"c", contract}, {"p", period}, {"k", kind}})
        .toString();
  }
  // Translates a bill key into the period's own row: GUIDC keeps the bill key, such as c1U1, and
  // the GUIDA returned is the key to locate in the period's tree.
  static QString UnitNode(const QString& contract, int period, const QString& unit) {
    return Scalar("Select GUIDA From ProgreChildTree Where IsDel >= 0 And IsType = 0 And GUIDE = :c And Period = :p "
                  "And GUIDC = :u",
                  {{"c", contract}, {"p", period}, {"u", unit}})
        .toString();
  }

  // The contract's bill: project "<c>P", single project "<c>S", unit works "<c>U1", "<c>U2".
  void AddBill(const QString& c) {
    // DataID is a path of 8-digit steps and Parent is that path without its last step: the project
    // is 00000000 plus 00000001, the single project adds another 00000001, and unit work 2 adds
    // 00000002.
    Insert("CJZTree", {{"GUIDA", c + "P"}, {"GUIDB", ""}, {"GUIDD", c}, {"Name", "项目"}, {"Leve", 1},
                       {"Parent", "00000000"}, {"DataID", "0000000000000001"}, {"Level", 1}, {"AutoID", 1}});
    Insert("CJZTree", {{"GUIDA", c + "S"}, {"GUIDB", c + "P"}, {"GUIDD", c}, {"Name", "单项"}, {"Leve", 2},
                       {"Parent", "0000000000000001"}, {"DataID", "000000000000000100000001"}, {"Level", 2},
                       {"AutoID", 2}});
    AddUnitWork(c, c + "U1", 1);
    AddUnitWork(c, c + "U2", 2);
    // The amount has a third decimal, so it differs from its two-place form 5000.00.
    Insert("CJZGCZJHZ", {{"GUIDD", c}, {"GUIDE", c + "P"}, {"Fymc", "工程费合计"}, {"Money", 5000.004}});
    Insert("CJZDXGCZJHZ", {{"GUIDD", c}, {"GUIDE", c + "S"}, {"Fymc", "费用合计"}, {"Money", 4000}});
  }
  // A unit work of the bill: two items under a division with a material row, measures, materials,
  // fees with "规费" and its lines, and other items.
  void AddUnitWork(const QString& c, const QString& unit, int number) {
    // The number is padded to 8 digits for the last step of the path, 2 becoming 00000002. AutoID
    // continues after the project and the single project, giving 3 and 4.
    Insert("CJZTree", {{"GUIDA", unit}, {"GUIDB", c + "S"}, {"GUIDD", c}, {"Name", "单位工程" + QString::number(number)},
                       {"Leve", 3}, {"Parent", "000000000000000100000001"},
                       {"DataID", "000000000000000100000001" + QString("%1").arg(number, 8, 10, QChar('0'))},
                       {"Level", 3}, {"AutoID", 2 + number}});
    // Parent and Level are derived from the path: a 24-digit DataID gives a 16-digit Parent and
    // level 24 / 8 - 1 = 2. GUIDB is passed separately and has to name the row at that parent
    // path. The extra columns must not repeat the ones set here, as Insert would then name them
    // twice.
    const auto bill = [&](const QString& key, const QString& parent, int proID, const QString& dataID, TColumns more) {
      TColumns row{{"GUIDA", key}, {"GUIDB", parent}, {"GUIDD", c}, {"GUIDE", unit}, {"ProID", proID},
                   {"DataID", dataID}, {"Parent", dataID.left(dataID.size() - 8)}, {"Level", dataID.size() / 8 - 1},
                   {"IsDel", 0}, {"TouchID", 7}};
      row.insert(row.end(), more.begin(), more.end());
      Insert("CJZDWFBFX", row);
    };
    bill(unit + "r", "", -1, "00000001", {{"Name", "单位工程"}});
    // The division's amount equals that of its two items, 2000 + 1000.
    bill(unit + "d", unit + "r", 0, "0000000100000001", {{"Code", "0101"}, {"Name", "土方工程"}, {"ZHHJ", 3000}});
    // The amounts agree with the quantity: 100 x 20 = 2000, and 100 x 5 = 500 for DERGFHJ. A test
    // that changes one of them has to change its partners too.
    bill(unit + "i1", unit + "d", 1, "000000010000000100000001",
         {{"Code", "010101001"}, {"Name", "挖土方"}, {"Unit", "m3"}, {"GCL", 100}, {"ZHDJ", 20}, {"ZHHJ", 2000},
          {"DERGF", 5}, {"DERGFHJ", 500}, {"XMTZ", "三类土"}});
    bill(unit + "i2", unit + "d", 1, "000000010000000100000002",
         {{"Code", "010101002"}, {"Name", "回填"}, {"Unit", "m3"}, {"GCL", 50}, {"ZHDJ", 20}, {"ZHHJ", 1000},
          {"DERGF", 2}, {"DERGFHJ", 100}});
    // Name, GGXH and unit agree with resource g1 below; the second material has an empty GGXH and
    // no resource of its name.
    bill(unit + "m1", unit + "i1", 3, "00000001000000010000000100000001",
         {{"Name", "钢筋"}, {"GGXH", "HRB400"}, {"Unit", "t"}, {"GCL", 2}});
    bill(unit + "m2", unit + "i1", 3, "00000001000000010000000100000002",
         {{"Name", "水泥"}, {"GGXH", ""}, {"Unit", "t"}, {"GCL", 3}});

    Insert("CJZDWZJCSXM", {{"GUIDA", unit + "zr"}, {"GUIDD", c}, {"GUIDE", unit}, {"ProID", -1}, {"DataID", "00000001"},
                           {"Parent", "0"}, {"Name", "总价措施"}, {"IsDel", 0}});
    Insert("CJZDWZJCSXM", {{"GUIDA", unit + "z1"}, {"GUIDB", unit + "zr"}, {"GUIDD", c}, {"GUIDE", unit}, {"ProID", 1},
                           {"DataID", "0000000100000001"}, {"Parent", "00000001"}, {"Name", "安全文明施工费"},
                           {"ZHHJ", 800}, {"FL", 2.5}, {"QFJSBDS_ZhongWen", "分部分项合计"}, {"AFLJQ", 1}, {"IsDel", 0}});
    Insert("CJZDWDJCSXM", {{"GUIDA", unit + "jr"}, {"GUIDD", c}, {"GUIDE", unit}, {"ProID", -1}, {"DataID", "00000001"},
                           {"Parent", "0"}, {"Name", "单价措施"}, {"IsDel", 0}});
    // Consistent like the items: 10 x 30 = 300 and 10 x 4 = 40.
    Insert("CJZDWDJCSXM", {{"GUIDA", unit + "j1"}, {"GUIDB", unit + "jr"}, {"GUIDD", c}, {"GUIDE", unit}, {"ProID", 1},
                           {"DataID", "0000000100000001"}, {"Parent", "00000001"}, {"Name", "脚手架"}, {"GCL", 10},
                           {"ZHDJ", 30}, {"ZHHJ", 300}, {"DERGF", 4}, {"DERGFHJ", 40}, {"IsDel", 0}});

    Insert("CJZDWGLJHZ", {{"GUIDA", unit + "g1"}, {"GUIDD", c}, {"GUIDE", unit}, {"Code", "C001"}, {"Name", "钢筋"},
                          {"GGXH", "HRB400"}, {"DW", "t"}, {"SL", 4}, {"CLDJ", 4000.5}, {"IsJGCL", 1}, {"IsDel", 0}});
    // A resource with a price but no quantity, so its quantity times price is 0.
    Insert("CJZDWGLJHZ", {{"GUIDA", unit + "g2"}, {"GUIDD", c}, {"GUIDE", unit}, {"Code", "C002"}, {"Name", "砂"},
                          {"DW", "m3"}, {"SL", 0}, {"CLDJ", 80}, {"IsDel", 0}});

    // The money is stored as given; the formula F1 and the rate 3 are the same on each row and
    // nothing is computed from them here.
    const auto fee = [&](const QString& key, const QString& code, const QString& name, const QString& kind, double money) {
      Insert("CJZDWGCZJHZ", {{"GUIDA", key}, {"GUIDD", c}, {"GUIDE", unit}, {"HDH", code}, {"XMMC", name},
                             {"JSGSB", "F1"}, {"FL", 3}, {"FYLB", kind}, {"Money", money}, {"IsDel", 0}});
    };
    fee(unit + "f1", "F1", "分部分项工程费", "100", 3000);
    fee(unit + "f5", "F5", "规费", "500", 90);
    // A second row named "规费", so the name alone does not pick one. In SQL Like an underscore
    // stands for any single character, so an unescaped pattern "F_%" would also match FA1 and
    // F5.1.
    fee(unit + "fu", "F_", "规费", "600", 10);
    // 3801 for unit work 1 and 3802 for unit work 2, so a total read back shows which unit it came
    // from.
    fee(unit + "ft", "F9", "工程造价", "1001", 3800 + number);
    const auto line = [&](const QString& key, const QString& code, const QString& name) {
      Insert("CJZDWGFSJQD", {{"GUIDA", key}, {"GUIDD", c}, {"GUIDE", unit}, {"HDH", code}, {"Name", name},
                             {"JSGSB", "F1"}, {"FL", 1}, {"FYLB", "501"}, {"Money", 30}, {"IsDel", 0}});
    };
    // Three cases for finding the lines that belong to F5: F5.1 extends the code after a dot, F5
    // equals it, and FA1 shares only the F.
    line(unit + "l1", "F5.1", "社会保险费");
    line(unit + "l2", "F5", "规费本身");
    line(unit + "l3", "FA1", "不是规费子项");

    Insert("CJZDWQTXM_ZLJE", {{"GUIDA", unit + "q1"}, {"GUIDD", c}, {"GUIDE", unit}, {"Name", "暂列金额"},
                              {"Unit", "项"}, {"Money", 500}});
    Insert("CJZDWQTXM_JRG", {{"GUIDA", unit + "w1"}, {"GUIDD", c}, {"GUIDE", unit}, {"Name", "普工"}, {"Unit", "工日"},
                             {"ZDSL", 1}, {"ZHDJ", 100}, {"ZDHJ", 100}});
    // No unit and zeros throughout: a row that carries nothing but its name.
    Insert("CJZDWQTXM_JRG", {{"GUIDA", unit + "w2"}, {"GUIDD", c}, {"GUIDE", unit}, {"Name", "人工"}, {"Unit", ""},
                             {"ZDSL", 0}, {"ZHDJ", 0}, {"ZDHJ", 0}});
    // The amount stands without a price: 2 x 0 is 0, yet ZDHJ is 300, so recomputing it from
    // quantity and price would lose it.
    Insert("CJZDWQTXM_JRG", {{"GUIDA", unit + "w3"}, {"GUIDD", c}, {"GUIDE", unit}, {"Name", "技工"}, {"Unit", "工日"},
                             {"ZDSL", 2}, {"ZHDJ", 0}, {"ZDHJ", 300}});
    Insert("CJZDWQTXM_QT", {{"GUIDA", unit + "t1"}, {"GUIDD", c}, {"GUIDE", unit}, {"Name", "其他费用"}, {"Unit", "项"},
                            {"Money", 200}});
    // GUIDB makes this a child of t1, whose own 200 is stored and is not the sum of its children.
    Insert("CJZDWQTXM_QT", {{"GUIDA", unit + "t2"}, {"GUIDB", unit + "t1"}, {"GUIDD", c}, {"GUIDE", unit},
                            {"Name", "其他费用子项"}, {"Unit", "项"}, {"Money", 50}});
  }

  // Returned for each message box; a test that needs another answer sets it before the step that
  // asks.
  int answer_ = 1;
  // Grows through the whole test in the order shown, so a test clears it before checking the
  // messages of a later step.
  QStringList shown_;

 private:
  QTemporaryDir dir_;
  QString savedWork_;
  TMessageBoxHook savedHook_;
  TRadixFormat savedRadix_;
};

// The project with the windows' settings and templates in a folder of the test's own.
class ProgreAppProject : public ProgreProject {
 protected:
  // AppDir needs its trailing slash because paths are appended to it as plain text, as in the
  // mkpath call.
  void SetUp() override {
    ProgreProject::SetUp();
    ASSERT_TRUE(appDir_.isValid());
    savedAppDir_ = AppDir;
    AppDir = appDir_.path() + "/";
    QDir().mkpath(AppDir + "Data/Moban");
  }
  void TearDown() override {
    AppDir = savedAppDir_;
    ProgreProject::TearDown();
  }
  // Contract c1 with its bill and monthly periods from January 2024 (one or two).
  void AddMonthlyContract(int periods) {
    // A count above 1 gives exactly two periods, the second ending on the leap day of 2024.
    AddContract("c1", 11);
    AddBill("c1");
    NewPeriod("c1", "第1期", "2024-01-01", "2024-01-31");
    if (periods > 1) NewPeriod("c1", "第2期", "2024-02-01", "2024-02-29");
  }

  QTemporaryDir appDir_;
  QString savedAppDir_;
};

// A window base that is never shown: the sheets' queries are its queries, marked as the window's
// are, and its saving hooks lead to the sheets.
template <class TSheets>
class THiddenHost : public TfmBaseForm {
 public:
  // InitFormComponents runs in the constructor body, after sheets has been built; sheets itself
  // receives a host that is still under construction.
  THiddenHost() : sheets(*this) { InitFormComponents(); }
  void CollectDataLists() override { sheets.CollectDataLists(); }
  void AfterSaveDataSet(db::DataSet& dataSet) override { sheets.AfterDataSetSaved(dataSet); }
  TSheets sheets;
};

// The same with the sheets' calculations wired, as the window has them.
class TCalcHost : public TfmBaseForm {
 public:
  // calc is built from sheets, so sheets must stay declared before it: members are built in
  // declaration order and destroyed in reverse.
  TCalcHost() : sheets(*this), calc(sheets) { InitFormComponents(); }
  void CollectDataLists() override { sheets.CollectDataLists(); }
  void AfterSaveDataSet(db::DataSet& dataSet) override { sheets.AfterDataSetSaved(dataSet); }
  progress::TProgreSheets sheets;
  progress::TProgreSheetCalc calc;
};

}  // namespace progress_test
