/*
 * Fills a project with fixed rows for three modules (progress payment, settlement and measurement)
 * and gives tests short ways to pick reports and tree nodes and to read results as text. A test
 * seeds a module, lets the centre load its page, ticks or focuses rows and compares what comes
 * back. Rows are tied by short readable keys, so an expected value can be traced to its insert.
 * Trees keep their order in DataID, eight digits per level. The helpers share the centre of the
 * base class and the name of the bill table, which SeedProgress sets.
 */
#pragma once
// A project with the rows the module reports read: a progress-payment contract with two periods,
// their sheet nodes, unit-project and material-class trees, bills, measures, fees, adjustments and
// the payment certificate; each table also holds a deleted row. Templates of the report lists are
// written by their header only.
#include "app/reports/uReportPanels.h"
#include "app/reports/uReportRun.h"
#include "app/shell/uRichNotes.h"
#include "app/tools/uPartTable.h"
#include "tests/app/reports/ReportsFixture.h"

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace reportstest {

using TColumns = std::initializer_list<std::pair<const char*, QVariant>>;

// Takes the place of the page that runs reports. It keeps the last enabled state and the names to
// be focused in the order of the calls, for a test to compare.
struct FakeHost : TReportRunHost {
  QStringList focused;
  bool enabled = true;
  void SetRunEnabled(bool on) override { enabled = on; }
  void FocusSelection(const QString& name) override { focused << name; }
};

// The seeds are separate, so a test fills just the modules it needs. The helpers act on the
// current rows of the centre's lists and trees, which makes their order matter.
class ReportDataTest : public ReportCentreTest {
 protected:
  FakeHost host;
  // Empty until SeedProgress has asked for the name.
  QString bills;  // the contract's partition of the bill items

  // Builds the statement from the column names and binds the values: {{"SID", 5}, {"GUIDA",
  // "htA"}} becomes "(SID,GUIDA) Values (:SID,:GUIDA)". A column's name is also its placeholder,
  // so it may stand in the list once. Columns not named keep the table's default.
  void Insert(const QString& table, TColumns columns) {
    QStringList names, marks;
    db::Params params;
    for (const auto& [name, value] : columns) {
      names << QString::fromLatin1(name);
      marks << QStringLiteral(":") + QString::fromLatin1(name);
      params.push_back({QString::fromLatin1(name), value});
    }
    Exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(u','), marks.join(u',')), params);
  }

  // A template of a module's group "标准报表" with its data source, kind and program index.
  void Template(const QString& module, const QString& name, const QString& key, int kind, int programIndex = 0) {
    // The header's key is the data source, a euro sign and "1", so "abc" is written as "abc€1".
    WriteHeaderTemplate(Module(module) + QStringLiteral("/标准报表/") + name + QStringLiteral(".rpt"),
                        key + QChar(0x20AC) + QStringLiteral("1"), kind, programIndex);
  }
  void Tick(int module, const QString& name) {
    // Locate makes the report the current row, on which the toggle then works. A second Tick of
    // the same report unticks it. When the report is not found, the assertion ends this helper but
    // not the test that called it.
    ASSERT_TRUE(Locate(centre->ReportList(module), name)) << name.toStdString();
    centre->ToggleReportCheck(module);
  }
  // Makes the report current without changing its tick.
  void Focus(int module, const QString& name) { ASSERT_TRUE(Locate(centre->ReportList(module), name)); }
  static void TickNode(db::Query& tree, const QString& guid) {
    // Searches the tree with whatever filter it has. Like Tick it toggles, so calling it twice
    // restores the old state.
    ASSERT_TRUE(tree.Locate(QStringLiteral("GUIDA"), guid)) << guid.toStdString();
    ToggleTreeCheck(tree);
  }
  static void FocusNode(db::Query& tree, const QString& guid) {
    // The filter is taken off first, so that a node it hides can be found too. It stays off
    // afterwards.
    tree.SetFiltered(false);
    ASSERT_TRUE(tree.Locate(QStringLiteral("GUIDA"), guid)) << guid.toStdString();
  }
  // A run entry of the data key (and table) with a statement the builder must replace.
  static TReportInfo& Entry(TReportInfo& e, const char* key, const char* table = "") {
    e.ReportIniKeyNode = QString::fromUtf8(key);
    e.ReportTable = QString::fromLatin1(table);
    e.Statement = QStringLiteral("<before>");
    return e;
  }
  static QString Focused(const db::DataSet& tree) { return tree.FieldByName(QStringLiteral("GUIDA")).AsString(); }
  static QString SysField(const TReportInfo& entry, const QString& name) {
    if (!entry.DataInfo) return QStringLiteral("<none>");
    for (const auto& [n, v] : entry.DataInfo->SysFields)
      if (n == name) return v;
    return QStringLiteral("<none>");
  }
  // The rows of an open statement, each column's text joined by "|".
  QStringList Rows(const QString& sql, const QStringList& columns) {
    // A statement that does not open is recorded as a failure with its text, and the test goes on.
    db::Query query;
    EXPECT_TRUE(OpenProjectQuery(&query, sql)) << sql.toStdString();
    return Rows(query, columns);
  }
  static QStringList Rows(db::DataSet& data, const QStringList& columns) {
    QStringList rows;
    // Starts from the first row and leaves the data set at its end. A test that needs the current
    // row afterwards has to find it again.
    for (data.First(); !data.Eof(); data.Next()) {
      QStringList cells;
      for (const QString& c : columns) cells << data.FieldByName(c).AsString();
      rows << cells.join(u'|');
    }
    return rows;
  }

  // ---- progress payment: contract htA (SID 5), periods p1 and p2 ----
  static QString Node(int period, int kind) { return QStringLiteral("p%1k%2").arg(period).arg(kind); }

  // Fills contract htA from the top: its tree row ptA, the periods p1 and p2, six pages for each,
  // then the trees and items. Node names the pages, so Node(1, 4) is "p1k4". Almost everything
  // belongs to period 1; the few rows of period 2 would show up in a report that does not filter
  // by period.
  void SeedProgress() {
    Insert("ContractHTA", {{"SID", 5}, {"GUIDA", "htA"}, {"Code", "A-01"}, {"Name", "土建合同"}, {"IsDel", 0}});
    Insert("ContractHT", {{"GUIDA", "htA"}, {"Code", "A-01"}, {"Name", "土建合同"}, {"IsDel", 0}});
    Insert("ProgreTree", {{"GUIDA", "ptA"}, {"GUIDB", "htA"}, {"GUIDE", "htA"}, {"Name", "土建合同"}, {"ProType", 0},
                          {"IsType", 0}, {"IsDel", 0}});
    for (int p : {1, 2}) {
      // A period's own row has IsType -1; its pages below count from 0 to 5 and hang on it by
      // GUIDB.
      Insert("ProgreTree", {{"GUIDA", QStringLiteral("p%1").arg(p)}, {"GUIDB", "ptA"}, {"GUIDE", "htA"},
                            {"Name", QStringLiteral("第%1期").arg(p)}, {"ProType", 2}, {"IsType", -1}, {"Period", p}, {"IsDel", 0}});
      for (int k = 0; k <= 5; ++k)
        Insert("ProgreTree", {{"GUIDA", Node(p, k)}, {"GUIDB", QStringLiteral("p%1").arg(p)}, {"GUIDE", "htA"},
                              {"ProType", 2}, {"IsType", k}, {"Period", p}, {"IsDel", 0}});
    }
    // A negative IsDel marks a deleted row. The names of such rows say so, which makes them easy
    // to spot in a wrong result.
    Insert("ProgreTree", {{"GUIDA", "p9"}, {"GUIDB", "ptA"}, {"GUIDE", "htA"}, {"Name", "已删除"}, {"ProType", 2},
                          {"IsType", -1}, {"Period", 9}, {"IsDel", -1}});
    // Must come before the first insert into bills. If it fails, the function ends here and the
    // rows below are not written.
    ASSERT_TRUE(GetPartTableName(0, QStringLiteral("htA"), 0, bills));
    // Period 1: a project, two single projects, three unit projects (and a deleted one).
    const TNode units[] = {
        {"prj", "一号楼项目", 1, "00000001", 2, 0},
        {"sg1", "主楼", 2, "0000000100000001", 2, 0},
        {"u1", "土建", 3, "000000010000000100000001", 0, 0},
        {"u2", "安装", 3, "000000010000000100000002", 0, 0},
        {"ux", "已删除单位", 3, "000000010000000100000003", 0, -1},
        {"sg2", "附楼", 2, "0000000100000002", 1, 0},
        {"u3", "装饰", 3, "000000010000000200000001", 0, 0},
    };
    // Parent is DataID without its last eight digits: u1 with "000000010000000100000001" lies
    // below "0000000100000001", which is sg1. A code of eight digits is a root and gets
    // "00000000".
    for (const TNode& u : units) {
      const QString dataId = QString::fromLatin1(u.dataId);
      Insert("ProgreChildTree", {{"GUIDA", u.guid}, {"GUIDB", "p1"}, {"GUIDC", QStringLiteral("cjz-") + u.guid},
                                 {"GUIDE", "htA"}, {"Name", u.name}, {"CJZLeve", u.level}, {"Level", u.level},
                                 {"DataID", dataId}, {"Parent", dataId.size() == 8 ? QStringLiteral("00000000") : dataId.left(dataId.size() - 8)},
                                 {"SonCount", u.sons}, {"IsType", 0}, {"Period", 1}, {"IsDel", u.isDel}});
    }
    // Has the same DataID as prj of period 1, so the code alone does not identify a node.
    Insert("ProgreChildTree", {{"GUIDA", "q1"}, {"GUIDB", "p2"}, {"GUIDE", "htA"}, {"Name", "二期项目"}, {"CJZLeve", 1},
                               {"DataID", "00000001"}, {"Parent", "00000000"}, {"IsType", 0}, {"Period", 2}, {"IsDel", 0}});
    // The material classes of period 1: a root, a leaf, a class with two leaves, a deleted class.
    const TNode classes[] = {
        {"m0", "材料自分类", 1, "00000001", 2, 7},
        {"m1", "钢材", 2, "0000000100000001", 0, 0},
        {"m2", "混凝土", 2, "0000000100000002", 2, 0},
        {"m21", "C30", 3, "000000010000000200000001", 0, 0},
        {"m22", "C40", 3, "000000010000000200000002", 0, 0},
        {"mx", "已删除分类", 2, "0000000100000003", 0, -1},
    };
    // Classes share the table with the project tree but are tied differently: GUIDB is the root
    // class m0, GUIDC the material page, and IsType is 5. m0 itself has IsDel 7, which is not
    // deleted: a filter for exactly 0 would lose the root, one for zero or more keeps it.
    for (const TNode& m : classes) {
      const QString dataId = QString::fromLatin1(m.dataId);
      Insert("ProgreChildTree", {{"GUIDA", m.guid}, {"GUIDB", "m0"}, {"GUIDC", Node(1, 4)}, {"GUIDE", "htA"},
                                 {"Name", m.name}, {"CJZLeve", m.level}, {"DataID", dataId},
                                 {"Parent", dataId.size() == 8 ? QStringLiteral("00000000") : dataId.left(dataId.size() - 8)},
                                 {"SonCount", m.sons}, {"IsType", 5}, {"Period", 1}, {"IsDel", m.isDel}});
    }
    // Bill items of u1 and u2 (a heading and two items each), one deleted, one of period 2.
    int sid = 0;
    // sid runs on through both units and the two rows after the loop, so SID is unique and follows
    // the order of the inserts.
    for (const char* unit : {"u1", "u2"}) {
      const QString u = QString::fromLatin1(unit);
      // An item consists of two rows: the one of the contract's bill here, and the one of the
      // period in bills, which points to it by GUIDC. ProID 0 is a heading, 1 an item.
      Insert("CJZDWFBFX", {{"GUIDA", u + "-b0"}, {"GUIDE", u}, {"GUIDD", "htA"}, {"ProID", 0}, {"QBGCL", 0}, {"IsDel", 0}});
      Insert(bills, {{"SID", ++sid}, {"GUIDA", u + "-f0"}, {"GUIDB", u}, {"GUIDC", u + "-b0"}, {"GUIDE", "htA"}, {"Period", 1},
                     {"ProID", 0}, {"Code", "0101"}, {"Name", "土石方工程"}, {"DataID", "00000001"}, {"IsDel", 0}});
      for (int i = 1; i <= 2; ++i) {
        const QString b = QStringLiteral("%1-b%2").arg(u).arg(i);
        Insert("CJZDWFBFX", {{"GUIDA", b}, {"GUIDE", u}, {"GUIDD", "htA"}, {"ProID", 1}, {"QBGCL", 10 * i}, {"XMTZ", "特征"},
                             {"IsDel", 0}});
        // Amounts are quantity times the price 12.5 and grow with i. Item 2 has 201 and 2512.5 in
        // the contract, 10 and 125 claimed, 8 and 100 approved. Its DataID begins with the
        // heading's "00000001", which places it below the heading.
        Insert(bills, {{"SID", ++sid}, {"GUIDA", QStringLiteral("%1-f%2").arg(u).arg(i)}, {"GUIDB", u}, {"GUIDC", b},
                       {"GUIDE", "htA"}, {"Period", 1}, {"ProID", 1}, {"Code", QStringLiteral("01010100%1").arg(i)},
                       {"Name", QStringLiteral("%1项目%2").arg(u).arg(i)}, {"Unit", "m3"}, {"YSHTGCL", 100.5 * i},
                       {"YSHTDJ", 12.5}, {"YSHTHJ", 1256.25 * i}, {"SBL", 5 * i}, {"SBMoney", 62.5 * i}, {"SDL", 4 * i},
                       {"SDHJ", 50 * i}, {"DataID", QStringLiteral("0000000100000%1").arg(i, 3, 10, QChar(u'0'))},
                       {"IsDel", 0}});
      }
    }
    Insert(bills, {{"SID", ++sid}, {"GUIDA", "u1-fx"}, {"GUIDB", "u1"}, {"GUIDE", "htA"}, {"Period", 1}, {"ProID", 1},
                   {"Name", "已删除清单"}, {"IsDel", -1}});
    // Belongs to unit u1 but to period 2, so choosing the items by unit alone would bring it in.
    Insert(bills, {{"SID", ++sid}, {"GUIDA", "u1-f9"}, {"GUIDB", "u1"}, {"GUIDE", "htA"}, {"Period", 2}, {"ProID", 1},
                   {"Name", "第二期清单"}, {"IsDel", 0}});
    // Measures: a unit-price measure of u1; total-price measures: the civilised-construction item
    // with two sub-items of fee class 200201, and two more items; one deleted.
    Insert("CJZDWDJCSXM", {{"GUIDA", "dj1"}, {"QBGCL", 3}, {"XMTZ", "脚手架特征"}, {"IsDel", 0}});
    // IsType 1 is a measure with a unit price, and its features come from the contract row dj1.
    // The total-price measures below have IsType 0 and point to a table of their own.
    Insert("ProgreHTNCSXM", {{"SID", 1}, {"GUIDA", "c1"}, {"GUIDB", "u1"}, {"GUIDC", "dj1"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 1}, {"ProID", 1}, {"Name", "综合脚手架"}, {"SBL", 2}, {"SBMoney", 20}, {"SDL", 2},
                             {"SDHJ", 18}, {"IsDel", 0}});
    // zj1 and zj2 fall into class 200201 by the beginning of their code; zj3, with 200202, does
    // not.
    for (const auto& [g, fylb] : {std::pair{"zj1", "200201001"}, std::pair{"zj2", "200201002"}, std::pair{"zj3", "200202"}})
      Insert("CJZDWZJCSXM", {{"GUIDA", g}, {"FYLB", fylb}, {"QBGCL", 1}, {"IsDel", 0}});
    // Points to zj0, for which no contract row is inserted, so an inner join would drop this
    // heading. Its 30000 and 3000 equal the sums of the two 环境保护 rows below.
    Insert("ProgreHTNCSXM", {{"SID", 2}, {"GUIDA", "c2"}, {"GUIDB", "u1"}, {"GUIDC", "zj0"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 0}, {"ProID", 1}, {"Name", "安全文明施工"}, {"YSHTHJ", 30000}, {"SBMoney", 3000},
                             {"SDHJ", 3000}, {"IsDel", 0}});
    Insert("ProgreHTNCSXM", {{"SID", 3}, {"GUIDA", "c3"}, {"GUIDB", "u1"}, {"GUIDC", "zj1"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 0}, {"ProID", 2}, {"Name", "环境保护"}, {"YSHTHJ", 10000}, {"LJMoney", 0.1},
                             {"SBMoney", 1000}, {"SDHJ", 1000.1}, {"SB_JSGS", "RGF"}, {"SB_FL", 1.5}, {"IsDel", 0}});
    // The same sub-item as c3, in the other unit. Added together, LJMoney is 0.1 + 0.2, which in
    // binary is not exactly 0.3, so a sum without rounding can be noticed.
    Insert("ProgreHTNCSXM", {{"SID", 4}, {"GUIDA", "c4"}, {"GUIDB", "u2"}, {"GUIDC", "zj1"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 0}, {"ProID", 2}, {"Name", "环境保护"}, {"YSHTHJ", 20000}, {"LJMoney", 0.2},
                             {"SBMoney", 2000}, {"SDHJ", 2000.2}, {"IsDel", 0}});
    // LJMoney and SBMoney are left out, so a sum over the sub-items also meets columns that were
    // not filled.
    Insert("ProgreHTNCSXM", {{"SID", 5}, {"GUIDA", "c5"}, {"GUIDB", "u1"}, {"GUIDC", "zj2"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 0}, {"ProID", 2}, {"Name", "临时设施"}, {"YSHTHJ", 5000}, {"SDHJ", 500}, {"IsDel", 0}});
    Insert("ProgreHTNCSXM", {{"SID", 6}, {"GUIDA", "c6"}, {"GUIDB", "u1"}, {"GUIDC", "zj3"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 0}, {"ProID", 1}, {"Name", "夜间施工"}, {"YSHTHJ", 12345}, {"LJMoney", 12345},
                             {"SBMoney", 12345}, {"SDHJ", 12345}, {"IsDel", 0}});
    // Shares its name and contract row with c6 in the other unit. The two add up to 12345.1 in
    // YSHTHJ, a large and a small amount together.
    Insert("ProgreHTNCSXM", {{"SID", 7}, {"GUIDA", "c7"}, {"GUIDB", "u2"}, {"GUIDC", "zj3"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 0}, {"ProID", 1}, {"Name", "夜间施工"}, {"YSHTHJ", 0.1}, {"LJMoney", 0.2},
                             {"SBMoney", 0.1}, {"SDHJ", 0.2}, {"IsDel", 0}});
    Insert("ProgreHTNCSXM", {{"SID", 8}, {"GUIDA", "cx"}, {"GUIDB", "u1"}, {"GUIDC", "zj3"}, {"GUIDE", "htA"}, {"Period", 1},
                             {"IsType", 0}, {"ProID", 1}, {"Name", "已删除措施"}, {"YSHTHJ", 99999}, {"IsDel", -1}});
    // Fees: the charges of two units, the taxes, a deleted fee.
    for (const auto& [g, name, sb, sd] : {std::tuple{"fy1", "规费", 100.0, 90.0}, std::tuple{"fy2", "规费", 50.0, 40.0},
                                          std::tuple{"fy3", "税金", 30.0, 27.0}, std::tuple{"fy4", "销项增值税额", 3.0, 2.0}})
      Insert("ProgreHTNFYHZ", {{"GUIDA", g}, {"GUIDE", "htA"}, {"Period", 1}, {"Name", name}, {"YSMoney", sb * 10},
                               {"LJMoney", sd}, {"SBMoney", sb}, {"SDMoney", sd}, {"IsDel", 0}});
    // Large on purpose: the charges claimed add up to 100 + 50 = 150, and counting this row would
    // give 1150.
    Insert("ProgreHTNFYHZ", {{"GUIDA", "fyx"}, {"GUIDE", "htA"}, {"Period", 1}, {"Name", "规费"}, {"SBMoney", 1000},
                             {"SDMoney", 1000}, {"IsDel", -1}});
    // Changes out of the contract: one with a heading detail and an item, one deleted detail.
    Insert("ProgreHTW", {{"SID", 1}, {"GUIDA", "w1"}, {"GUIDC", "bg1"}, {"GUIDE", "htA"}, {"Period", 1}, {"Code", "BG-01"},
                         {"Name", "地基变更"}, {"SBMoney", 500}, {"SDMoney", 450}, {"IsDel", 0}});
    // Details are tied to the change by its GUIDC, "bg1", not by its own key w1. ProID tells the
    // heading, 0, from the item, 1.
    Insert("ProgreHTWBGDetail", {{"GUIDA", "d1"}, {"GUIDC", "bg1"}, {"ProID", 0}, {"QDCode", "Q1"}, {"QDName", "换填"},
                                 {"UpdateA", "1"}, {"IsDel", 0}});
    Insert("ProgreHTWBGDetail", {{"GUIDA", "d2"}, {"GUIDC", "bg1"}, {"ProID", 1}, {"QDCode", "Q2"}, {"QDName", "砂石"},
                                 {"UpdateA", "2"}, {"IsDel", 0}});
    Insert("ProgreHTWBGDetail", {{"GUIDA", "dx"}, {"GUIDC", "bg1"}, {"ProID", 1}, {"QDCode", "QX"}, {"QDName", "已删除"},
                                 {"UpdateA", "3"}, {"IsDel", -1}});
    // The fee trees of the period: the unit tree's nodes by their keys, a deleted one among them.
    for (const auto& [g, sd] : {std::pair{"prj", 300.0}, std::pair{"sg1", 200.0}, std::pair{"u1", 120.0}, std::pair{"u2", 80.0},
                                std::pair{"ux", 999.0}})
      Insert("FYHZ", {{"GUIDA", g}, {"GUIDB", Node(1, 1)}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 1}, {"SDMoney", sd},
                      {"SBMoney", sd + 10}, {"IsDel", 0}});
    // The key prj occurs twice in FYHZ, above for the contract amounts and here for labour, so a
    // lookup also needs the page or IsType. The row of ux above is not marked deleted itself; just
    // the join to its tree node can leave out its 999.
    Insert("FYHZ", {{"GUIDA", "prj"}, {"GUIDB", Node(1, 3)}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 2}, {"Level", 0},
                    {"SDMoney", 40}, {"IsDel", 0}});
    // Material fees hold their page in GUIDC, not in GUIDB as the rows above do, and have IsType
    // 5.
    Insert("FYHZ", {{"GUIDA", "m1"}, {"GUIDC", Node(1, 4)}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 5}, {"Level", 1},
                    {"SDMoney", 2.5}, {"IsDel", 0}});
    Insert("FYHZ", {{"GUIDA", "m2"}, {"GUIDC", Node(1, 4)}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 5}, {"Level", 2},
                    {"SDMoney", 7}, {"IsDel", 0}});
    // Has the same IsType and Level as the labour row of prj. Without the filter on IsDel the sum
    // would be 1040 and not 40.
    Insert("FYHZ", {{"GUIDA", "fz"}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 2}, {"Level", 0}, {"SDMoney", 1000},
                    {"IsDel", -1}});
    // Labour adjustment: two items, each with a row below it, and a deleted item.
    Insert("ProgreRGFTC", {{"SID", 1}, {"GUIDA", "r1"}, {"GUIDB", "u1"}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 0},
                           {"ProID", 1}, {"DataID", "00000001"}, {"Name", "人工一"}, {"UpTCMoney", 11}, {"IsDel", 0}});
    Insert("ProgreRGFTC", {{"SID", 2}, {"GUIDA", "r2"}, {"GUIDB", "u1"}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 0},
                           {"ProID", 1}, {"DataID", "00000002"}, {"Name", "人工二"}, {"UpTCMoney", 22}, {"IsDel", 0}});
    // The rows below the items are inserted in the wrong order: by SID they come as r1, r2, r21,
    // r11, by DataID as r1, r11, r2, r21. A report sorted by the wrong column is therefore seen.
    Insert("ProgreRGFTC", {{"SID", 3}, {"GUIDA", "r21"}, {"GUIDB", "u1"}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 1},
                           {"ProID", 2}, {"Parent", "00000002"}, {"DataID", "0000000200000001"}, {"Name", "人工二下"},
                           {"UpTCMoney", 5}, {"IsDel", 0}});
    Insert("ProgreRGFTC", {{"SID", 4}, {"GUIDA", "r11"}, {"GUIDB", "u1"}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 1},
                           {"ProID", 2}, {"Parent", "00000001"}, {"DataID", "0000000100000001"}, {"Name", "人工一下"},
                           {"UpTCMoney", 6}, {"IsDel", 0}});
    Insert("ProgreRGFTC", {{"SID", 5}, {"GUIDA", "rx"}, {"GUIDB", "u1"}, {"GUIDE", "htA"}, {"Period", 1}, {"IsType", 0},
                           {"ProID", 1}, {"DataID", "00000003"}, {"Name", "已删除人工"}, {"IsDel", -1}});
    // Hangs on the class m1 by GUIDB. The total is quantity times difference, 12 * 150 = 1800.
    Insert("ProgreCLTC", {{"GUIDA", "cl1"}, {"GUIDB", "m1"}, {"GUIDE", "htA"}, {"Period", 1}, {"Name", "螺纹钢"},
                          {"GGXH", "HRB400"}, {"Unit", "t"}, {"JSSL", 12}, {"JC", 150}, {"JCHJ", 1800}, {"IsDel", 0}});
    Insert("ProgreCLTC", {{"GUIDA", "clx"}, {"GUIDB", "m1"}, {"GUIDE", "htA"}, {"Period", 1}, {"Name", "已删除"}, {"IsDel", -1}});
    // The payment certificate of period 1 (mode 1).
    for (const auto& [code, name, proId, money, bqcz] :
         {std::tuple{"A1", "本期产值", 1, 0.0, 0.0}, std::tuple{"A2", "应付", 1, 0.0, 5000.0},
          std::tuple{"B1", "预付款", 2, 0.0, 0.0}, std::tuple{"C1", "合计", 3, 8000.0, 0.0}})
      Insert("ProgreFYHZ", {{"GUIDB", Node(1, 5)}, {"GUIDE", "htA"}, {"Period", 1}, {"Code", code}, {"Name", name},
                            {"ProID", proId}, {"Money", money}, {"BQCZ", bqcz}, {"ModeType", 1}, {"IsType", 1}, {"IsTotal", 0},
                            {"IsDel", 0}});
    // By its code this row would stand between A2 and B1, so it shows in the middle of the
    // certificate if the filter on IsDel is lost.
    Insert("ProgreFYHZ", {{"GUIDB", Node(1, 5)}, {"GUIDE", "htA"}, {"Period", 1}, {"Code", "AX"}, {"Name", "已删除"},
                          {"ProID", 1}, {"ModeType", 1}, {"IsDel", -1}});
    // The project notes and the image progress, stored as their editors store them (rich text).
    Insert("ProgreGCSM", {{"GUIDA", "gc1"}, {"GUIDB", "notes"}, {"GUIDE", "htA"}, {"JSUnit", "建设甲"}, {"SGUnit", "施工乙"},
                          {"SGJBR", "张三"}, {"IsDel", 0}});
    // The owner is the fixed key "notes" and not a page. The text has two paragraphs, so the line
    // break has to survive the way through rich text and back.
    Insert("ProgreBZSM", {{"GUIDA", "bz1"}, {"GUIDB", "notes"}, {"GUIDE", "htA"}, {"Content", PlainTextToRtf(QStringLiteral("编制说明正文\n第二段"))},
                          {"IsDel", 0}});
    // The same table serves the image progress, here owned by the page p1k0. The columns then hold
    // other things: GCGK the period's name, BZYJ and QTSM its first and last day.
    Insert("ProgreBZSM", {{"GUIDA", "bz2"}, {"GUIDB", Node(1, 0)}, {"GUIDE", "htA"}, {"GCGK", "第1期"}, {"BZYJ", "2024-01-01"},
                          {"QTSM", "2024-01-31"}, {"Content", PlainTextToRtf(QStringLiteral("形象进度说明"))}, {"IsDel", 0}});
  }

  // ---- settlement: contract htA with its bill, labour and material trees; contract htB with a
  // labour tree only and one material class ----
  struct TNode {
    // The key of the row. The functions above may use this type although it is declared here,
    // because member bodies are compiled with the whole class known.
    const char* guid;
    const char* name;
    // Agrees with the length of dataId: eight digits make level 1, sixteen level 2, twenty-four
    // level 3.
    int level;
    const char* dataId;
    // Counts the direct children that are not deleted: sg1 has three nodes below it in the list
    // and says 2.
    int sons;
    int isDel;
    // The key of the unit in the contract, given for some of the settlement units. Nodes without
    // one keep the empty text.
    const char* guidc = "";
  };
  // Writes a tree of one page. The page's key goes into GUIDB for bill and labour trees; for a
  // material tree it goes into GUIDC, GUIDB stays empty and the node's own guidc is not used.
  void SettlementTree(const QString& owner, const QString& contract, int isType, std::initializer_list<TNode> nodes,
                      bool material = false) {
    for (const TNode& n : nodes) {
      const QString dataId = QString::fromLatin1(n.dataId);
      Insert("FinishWork_ChildTree",
             {{"GUIDA", n.guid}, {"GUIDB", material ? QString() : owner}, {"GUIDC", material ? owner : QString::fromLatin1(n.guidc)},
              {"GUIDE", contract}, {"Name", n.name}, {"CJZLeve", n.level}, {"Level", n.level}, {"DataID", dataId},
              {"Parent", dataId.size() == 8 ? QStringLiteral("00000000") : dataId.left(dataId.size() - 8)},
              {"SonCount", n.sons}, {"IsType", isType}, {"IsDel", n.isDel}});
    }
  }
  // Adds the contract row of htB alone; that of htA is written by SeedProgress, so a test that
  // needs both contracts runs that seed as well.
  void SeedSettlement() {
    Insert("ContractHTA", {{"SID", 7}, {"GUIDA", "htB"}, {"Code", "B-01"}, {"Name", "安装合同"}, {"IsDel", 0}});
    // The pages of htA are named after their kind, ft3 to ft9. The later inserts use these names
    // as owners.
    for (int kind = 3; kind <= 9; ++kind)
      Insert("FinishWork_Tree", {{"GUIDA", QStringLiteral("ft%1").arg(kind)}, {"GUIDE", "htA"}, {"IsType", kind}, {"IsDel", 0}});
    // A second page of kind 3 for the same contract; a lookup by contract and kind has to leave it
    // out by IsDel.
    Insert("FinishWork_Tree", {{"GUIDA", "ft3x"}, {"GUIDE", "htA"}, {"IsType", 3}, {"IsDel", -1}});
    // htB has pages of kinds 4 and 5 and none of kind 3, which tries a choice of contracts where
    // one has no bill tree.
    Insert("FinishWork_Tree", {{"GUIDA", "gt4"}, {"GUIDE", "htB"}, {"IsType", 4}, {"IsDel", 0}});
    Insert("FinishWork_Tree", {{"GUIDA", "gt5"}, {"GUIDE", "htB"}, {"IsType", 5}, {"IsDel", 0}});
    // The units carry cu1 to cu3 in GUIDC. This leads from a settlement unit to its rows in the
    // contract's bill, which hold the same key in GUIDE.
    SettlementTree("ft3", "htA", 3,
                   {{"j-prj", "一号楼项目", 1, "00000001", 2, 0}, {"j-sg1", "主楼", 2, "0000000100000001", 2, 0},
                    {"j-u1", "土建", 3, "000000010000000100000001", 0, 0, "cu1"},
                    {"j-u2", "安装", 3, "000000010000000100000002", 0, 0, "cu2"},
                    {"j-ux", "已删除单位", 3, "000000010000000100000003", 0, -1, "cux"},
                    {"j-sg2", "附楼", 2, "0000000100000002", 1, 0},
                    {"j-u3", "装饰", 3, "000000010000000200000001", 0, 0, "cu3"}});
    // r-u1 and r-u2 point to the same contract units as j-u1 and j-u2, but are nodes with keys of
    // their own. The second single project is left out here.
    SettlementTree("ft4", "htA", 4,
                   {{"r-prj", "一号楼项目", 1, "00000001", 1, 0}, {"r-sg1", "主楼", 2, "0000000100000001", 2, 0},
                    {"r-u1", "土建", 3, "000000010000000100000001", 0, 0, "cu1"},
                    {"r-u2", "安装", 3, "000000010000000100000002", 0, 0, "cu2"}});
    SettlementTree("ft5", "htA", 5,
                   {{"jm0", "材料自分类", 1, "00000001", 2, 0}, {"jm1", "钢材", 2, "0000000100000001", 0, 0},
                    {"jm2", "混凝土", 2, "0000000100000002", 1, 0}, {"jm21", "C30", 3, "000000010000000200000001", 0, 0}},
                   true);
    // In this tree the unit lies directly below the project, at level 2, so a unit cannot be
    // recognised by level 3. The material tree consists of its root alone.
    SettlementTree("gt4", "htB", 4, {{"k-prj", "二号楼", 1, "00000001", 1, 0}, {"k-u1", "电气", 2, "0000000100000001", 0, 0}});
    SettlementTree("gt5", "htB", 5, {{"km0", "材料自分类", 1, "00000001", 0, 0}}, true);
    // The settled bill items of 土建 and 安装, joined to the contract's bill; a deleted one.
    for (const char* unit : {"1", "2"}) {
      const QString u = QString::fromLatin1(unit);
      // Keys are made of unit and item: item 2 of unit 1 is js12 and points to sb1-2. It has 14 in
      // the contract and 6 settled, so the two quantities cannot be mixed up. Unit 3 gets no
      // items.
      for (int i = 1; i <= 2; ++i) {
        const QString b = QStringLiteral("sb%1-%2").arg(u).arg(i);
        Insert("CJZDWFBFX", {{"GUIDA", b}, {"GUIDE", "cu" + u}, {"GUIDD", "htA"}, {"ProID", 1}, {"QBGCL", 7 * i},
                             {"XMTZ", "特征" + u}, {"IsDel", 0}});
        Insert("FinishWork_JSFBFX", {{"GUIDA", "js" + u + QString::number(i)}, {"GUIDB", "j-u" + u}, {"GUIDC", b},
                                     {"GUIDE", "htA"}, {"ProID", 1}, {"Code", QStringLiteral("0101%1").arg(i)},
                                     {"Name", QStringLiteral("结算%1-%2").arg(u).arg(i)}, {"JSGCL", 3 * i},
                                     {"DataID", QStringLiteral("0000000%1").arg(i)}, {"IsDel", 0}});
      }
    }
    Insert("FinishWork_JSFBFX", {{"GUIDA", "jsx"}, {"GUIDB", "j-u1"}, {"GUIDE", "htA"}, {"ProID", 1}, {"Name", "已删除"},
                                 {"IsDel", -1}});
    Insert("CJZDWDJCSXM", {{"GUIDA", "sd1"}, {"GUIDE", "cu1"}, {"GUIDD", "htA"}, {"ProID", 1}, {"QBGCL", 2}, {"IsDel", 0}});
    // Points to the contract row sd1, whereas the next measure has no GUIDC. A report listing both
    // therefore needs an outer join.
    Insert("FinishWork_JSCSXM", {{"GUIDA", "cs1"}, {"GUIDB", "j-u1"}, {"GUIDC", "sd1"}, {"GUIDE", "htA"}, {"IsType", 1},
                                 {"ProID", 1}, {"Name", "脚手架"}, {"IsDel", 0}});
    Insert("FinishWork_JSCSXM", {{"GUIDA", "cs2"}, {"GUIDB", "j-u1"}, {"GUIDE", "htA"}, {"IsType", 0}, {"ProID", 1},
                                 {"Name", "安全文明施工"}, {"IsDel", 0}});
    // Code 2 is inserted before code 1, so the right order comes from sorting by Code and not from
    // the order of the inserts.
    Insert("FinishWork_JSHYHZ", {{"GUIDA", "hy2"}, {"GUIDB", "j-u1"}, {"Code", "2"}, {"Name", "规费"}, {"JSMoney", 20}, {"IsDel", 0}});
    Insert("FinishWork_JSHYHZ", {{"GUIDA", "hy1"}, {"GUIDB", "j-u1"}, {"Code", "1"}, {"Name", "分部分项"}, {"JSMoney", 100}, {"IsDel", 0}});
    // j-ux is a deleted node with a fee row that is not deleted, as ux is in the progress payment:
    // its 9 has to go by way of the tree.
    for (const auto& [g, sd] : {std::pair{"j-prj", 500.0}, std::pair{"j-sg1", 300.0}, std::pair{"j-u1", 200.0}, std::pair{"j-ux", 9.0}})
      Insert("FYHZ", {{"GUIDA", g}, {"GUIDB", "ft3"}, {"GUIDE", "htA"}, {"IsType", 3}, {"SDMoney", sd}, {"IsDel", 0}});
    Insert("FYHZ", {{"GUIDA", "r-prj"}, {"GUIDB", "ft4"}, {"GUIDE", "htA"}, {"IsType", 4}, {"SDMoney", 60}, {"IsDel", 0}});
    // The page is of kind 5, yet its fee rows have IsType 6; IsType 5 in FYHZ marks the material
    // fees of the progress payment above.
    Insert("FYHZ", {{"GUIDA", "jm1"}, {"GUIDC", "ft5"}, {"GUIDE", "htA"}, {"IsType", 6}, {"SDMoney", 12}, {"IsDel", 0}});
    // The adjustment rows hang on a node of the tree, r-u1 or jm1, by GUIDB and not on the page.
    Insert("FinishWork_RGFTC", {{"GUIDA", "rg1"}, {"GUIDB", "r-u1"}, {"Name", "综合人工"}, {"JCHJ", 33}, {"DataID", "00000001"},
                                {"IsDel", 0}});
    Insert("FinishWork_CLTC", {{"GUIDA", "jc1"}, {"GUIDB", "jm1"}, {"Name", "螺纹钢"}, {"JCHJ", 44}, {"DataID", "00000001"},
                               {"IsDel", 0}});
    Insert("FinishWork_CLTC", {{"GUIDA", "jcx"}, {"GUIDB", "jm1"}, {"Name", "已删除"}, {"DataID", "00000002"}, {"IsDel", -1}});
    // Both kinds of extra cost share this table and are told apart by the page that owns them, ft6
    // or ft7.
    Insert("FinishWork_QTHZ", {{"GUIDA", "qz1"}, {"GUIDB", "ft6"}, {"GUIDE", "htA"}, {"Code", "QZ-1"}, {"Name", "签证一"},
                               {"Money", 100}, {"IsDel", 0}});
    Insert("FinishWork_QTHZ", {{"GUIDA", "bg1"}, {"GUIDB", "ft7"}, {"GUIDE", "htA"}, {"Code", "BG-1"}, {"Name", "变更一"},
                               {"Money", 200}, {"IsDel", 0}});
    Insert("FinishWork_QTHZ", {{"GUIDA", "qzx"}, {"GUIDB", "ft6"}, {"GUIDE", "htA"}, {"Name", "已删除"}, {"IsDel", -1}});
    // These notes and the text below belong to the fixed key "fnotes", as those of the progress
    // payment belong to "notes".
    Insert("FinishWork_GCSM", {{"GUIDA", "fg1"}, {"GUIDB", "fnotes"}, {"GUIDE", "htA"}, {"JSUnit", "建设甲"}, {"IsDel", 0}});
    Insert("FinishWork_BZSM", {{"GUIDA", "fb1"}, {"GUIDB", "fnotes"}, {"GUIDE", "htA"}, {"Content", PlainTextToRtf(QStringLiteral("结算说明"))},
                               {"IsDel", 0}});
    Insert("FinishWork_FYMX", {{"GUIDA", "mx1"}, {"GUIDE", "htA"}, {"Name", "费用一"}, {"JSMoney", 10}, {"IsDel", 0}});
  }

  // ---- measurement: contract htA with a classification of its own (mc2: five stages, three unit
  // projects) and one with details (mc3: the detail md1 with one unit project) ----
  void MeasurementTree(const QString& owner, std::initializer_list<TNode> nodes) {
    // Works as SettlementTree does, but the owner goes into HTGUID and the level into Leve as well
    // as Level. The contract is not stored with the node.
    for (const TNode& n : nodes) {
      const QString dataId = QString::fromLatin1(n.dataId);
      Insert("MeterageChildTree", {{"GUIDA", n.guid}, {"HTGUID", owner}, {"Name", n.name}, {"Leve", n.level}, {"Level", n.level},
                                   {"DataID", dataId},
                                   {"Parent", dataId.size() == 8 ? QStringLiteral("00000000") : dataId.left(dataId.size() - 8)},
                                   {"SonCount", n.sons}, {"IsDel", n.isDel}});
    }
  }
  // Builds the tree contract m0, classifications mc2 and mc3, detail md1. The project trees hang
  // on mc2 and md1, the nodes that hold units, and none hangs on mc3.
  void SeedMeasurement() {
    Insert("MeterageTree", {{"GUIDA", "m0"}, {"GUIDE", "htA"}, {"Name", "土建合同"}, {"ProType", 1}, {"IsDel", 0}});
    Insert("MeterageTree", {{"GUIDA", "mc2"}, {"GUIDB", "m0"}, {"Name", "清单计量"}, {"ProType", 2}, {"IsDel", 0}});
    Insert("MeterageTree", {{"GUIDA", "mc3"}, {"GUIDB", "m0"}, {"Name", "分段计量"}, {"ProType", 3}, {"IsDel", 0}});
    Insert("MeterageTree", {{"GUIDA", "mcx"}, {"GUIDB", "m0"}, {"Name", "已删除"}, {"ProType", 2}, {"IsDel", -1}});
    Insert("MeterageTree", {{"GUIDA", "md1"}, {"GUIDB", "mc3"}, {"Name", "一标段"}, {"ProType", 10}, {"IsDel", 0}});
    // Lies beside md1 under mc3 but has ProType 100, not 10. A list of the details must ask for
    // the type, not just for the parent.
    Insert("MeterageTree", {{"GUIDA", "md9"}, {"GUIDB", "mc3"}, {"Name", "设置"}, {"ProType", 100}, {"IsDel", 0}});
    MeasurementTree("mc2", {{"m-prj", "一号楼", 1, "00000001", 2, 0}, {"m-sg1", "主楼", 2, "0000000100000001", 2, 0},
                            {"u-a", "土建", 3, "000000010000000100000001", 0, 0}, {"u-b", "安装", 3, "000000010000000100000002", 0, 0},
                            {"u-x", "已删除", 3, "000000010000000100000003", 0, -1}, {"m-sg2", "附楼", 2, "0000000100000002", 1, 0},
                            {"u-c", "装饰", 3, "000000010000000200000001", 0, 0}});
    // The unit u-d has no items, so this tree also serves for a unit without rows.
    MeasurementTree("md1", {{"d-prj", "二号楼", 1, "00000001", 1, 0}, {"d-sg", "主体", 2, "0000000100000001", 1, 0},
                            {"u-d", "结构", 3, "000000010000000100000001", 0, 0}});
    for (int i = 1; i <= 5; ++i)
      Insert("MeterageAttr", {{"SID", i}, {"GUIDA", QStringLiteral("s%1").arg(i)}, {"HTGUID", "mc2"},
                              {"Name", QStringLiteral("第%1阶段").arg(i)}, {"Period", i}, {"ISDEL", 0}});
    // Belongs to mc2 like the five stages before it and has no Period; counting it would make six
    // stages.
    Insert("MeterageAttr", {{"SID", 9}, {"GUIDA", "s9"}, {"HTGUID", "mc2"}, {"Name", "已删除"}, {"ISDEL", -1}});
    // The items of 土建 by row kind: bill items (a head and its item), a total-price and a
    // unit-price measure, a deleted one; one bill item each of 安装 and 装饰.
    struct Item {
      const char* guid;
      const char* unit;
      // 1 is a bill item, 2 a total-price measure, 3 a unit-price measure.
      int kind;
      // Here the upper row a1 has 1 and the row below it, a2, has 0, while in the progress bills
      // it is the heading that has 0.
      int proId;
      const char* name;
      double quantity;
      // Places a row within its unit: a2 begins with the code of a1 and so lies below it. Codes
      // start again in each unit, so "00000001" occurs three times.
      const char* dataId;
      int isDel;
    };
    const Item items[] = {{"a1", "u-a", 1, 1, "土方工程", 10, "00000001", 0},  {"a2", "u-a", 1, 0, "挖土方", 4, "0000000100000001", 0},
                          {"a3", "u-a", 2, 1, "安全文明施工", 1, "00000002", 0}, {"a4", "u-a", 3, 1, "脚手架", 2, "00000003", 0},
                          {"a9", "u-a", 1, 1, "已删除", 1, "00000009", -1},   {"b1", "u-b", 1, 1, "配管", 3, "00000001", 0},
                          {"c1", "u-c", 1, 1, "抹灰", 5, "00000001", 0}};
    // The code is "0" and the key, for example "0a1". The one quantity goes into YSGCL, QBGCL and
    // SumGCL alike.
    for (const Item& it : items)
      Insert("MeterageA", {{"GUIDA", it.guid}, {"GUIDB", it.unit}, {"HTGUID", "mc2"}, {"QDType", it.kind}, {"ProID", it.proId},
                           {"Code", QStringLiteral("0%1").arg(QString::fromLatin1(it.guid))}, {"Name", it.name}, {"Unit", "m3"},
                           {"YSGCL", it.quantity}, {"QBGCL", it.quantity}, {"SumGCL", it.quantity}, {"DataID", it.dataId},
                           {"IsDel", it.isDel}});
    // The detail lines of 土方工程, one per stage; a deleted one and a sub-line.
    for (int i = 1; i <= 5; ++i)
      Insert("MeterageB", {{"GUIDA", QStringLiteral("b-a1-%1").arg(i)}, {"XMGUID", "a1"}, {"Adderss", QStringLiteral("第%1阶段").arg(i)},
                           {"AttribGUID", QStringLiteral("s%1").arg(i)}, {"JieG", QString::number(i)}, {"Level", 0}, {"IsDel", 0}});
    // This line and the next one belong to item a1 and stage s1, where the right text is "1". A
    // result of "9" means that a deleted line was taken, "8" that a sub-line of Level 1 was.
    Insert("MeterageB", {{"GUIDA", "b-del"}, {"XMGUID", "a1"}, {"Adderss", "第1阶段"}, {"AttribGUID", "s1"}, {"JieG", "9"},
                         {"Level", 0}, {"IsDel", -1}});
    Insert("MeterageB", {{"GUIDA", "b-sub"}, {"XMGUID", "a1"}, {"Adderss", "第1阶段"}, {"AttribGUID", "s1"}, {"JieG", "8"},
                         {"Level", 1}, {"IsDel", 0}});
  }

  // The progress page on contract htA and a period, its trees loaded.
  void ChooseProgress(int period = 1) {
    // The module is set first, then the contract, then the period, since each choice depends on
    // the one before. The period counts from 1 here and from 0 in the list, so period 2 picks
    // entry 1. The rows of SeedProgress must already be there.
    centre->CurrentModule = 1;
    ChooseContract(1, 0);
    ChoosePeriod(period - 1);
  }
};

}  // namespace reportstest
