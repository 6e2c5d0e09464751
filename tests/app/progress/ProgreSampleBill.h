/*
 * Writes a complete sample contract straight into the project database, from the contract rows
 * down to the totals of the project. AddSampleContract first stores the contract and has its
 * module nodes made, then builds a tree of project, single project and two unit works, and fills
 * the bill sheets of each unit work inside one loop. Row keys are the contract key plus fixed
 * suffixes, so callers can address any row without a lookup. Tree position is held in DataID, a
 * chain of eight-digit parts in which a child extends its parent's chain by one part. Nothing is
 * looked up before inserting, so call it once for a contract key.
 */
#pragma once
// A contract with a priced bill as a cost engineer meets it, for the sample program and the window
// tests: the project "1#综合楼", one single project and two unit works with divisions, items,
// quota-free material rows, measures, materials, fees and other items. Plain inserts into the
// template's bill tables; the contract is chosen for progress payment.
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace progress_sample {

// Runs on the data module's connection ConJS, which must already be open on a database that has
// the bill tables.
inline void Exec(const QString& sql, const db::Params& params = {}) { dmData().ConJS.Execute(sql, params); }

// Pads with zeros to eight digits: 1 gives "00000001". The fixed width is what lets a parent be
// found by cutting eight characters off and makes text order equal number order; a number above
// 99999999 would break both.
inline QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// The texts point at string literals and are not owned. Names and units are read as UTF-8, codes
// as Latin-1, so a code must stay plain ASCII.
struct TBillItem {
  const char* code;
  const char* name;
  const char* unit;
  double quantity;
  double price;
};

// The contract key c, its SID and name; unit works c + "U1" and c + "U2".
inline void AddSampleContract(const QString& c, int sid, const QString& name, double money) {
  // Both contract tables get the same SID and key. The code is made from the SID: 11 gives
  // "HT-11".
  Exec(QStringLiteral("Insert Into ContractHT (SID, GUIDA, Name, Code, IsDel) Values (:s, :c, :n, :k, 0)"),
       {{QStringLiteral("s"), sid}, {QStringLiteral("c"), c}, {QStringLiteral("n"), name},
        {QStringLiteral("k"), QStringLiteral("HT-%1").arg(sid)}});
  Exec(QStringLiteral("Insert Into ContractHTA (SID, GUIDA, Name, Money, IsDel) Values (:s, :c, :n, :m, 0)"),
       {{QStringLiteral("s"), sid}, {QStringLiteral("c"), c}, {QStringLiteral("n"), name}, {QStringLiteral("m"), money}});
  // The roots come first, then the default nodes.
  EnsureContractModuleRoots(c);
  CreateModuleDefaultNodes(c, 8);
  // An update reaches only rows that exist by now, so this has to follow the creation of the
  // nodes.
  Exec(QStringLiteral("Update ProgreTree Set IsShow = 1 Where GUIDE = :c"), {{QStringLiteral("c"), c}});

  // Adds one node. Parent and Level both come from dataID: 24 characters give the first 16 as
  // Parent and 24 / 8 - 1 = 2 as Level. The parent argument is the row key for GUIDB and must name
  // the same node that dataID extends.
  const auto tree = [&](const QString& key, const QString& parent, const QString& title, int leve, const QString& dataID,
                        int autoID) {
    Exec(QStringLiteral("Insert Into CJZTree (GUIDA, GUIDB, GUIDD, Name, Leve, Parent, DataID, Level, AutoID) "
                        "Values (:a, :b, :c, :n, :l, :p, :d, :v, :i)"),
         {{QStringLiteral("a"), key}, {QStringLiteral("b"), parent}, {QStringLiteral("c"), c}, {QStringLiteral("n"), title},
          {QStringLiteral("l"), leve}, {QStringLiteral("p"), dataID.left(dataID.size() - 8)}, {QStringLiteral("d"), dataID},
          {QStringLiteral("v"), dataID.size() / 8 - 1}, {QStringLiteral("i"), autoID}});
  };
  // The chain starts with a zero part, so the project has 16 characters, Parent "00000000" and
  // Level 1.
  tree(c + "P", QString(), QStringLiteral("1#综合楼"), 1, Key8(0) + Key8(1), 1);
  tree(c + "S", c + "P", QStringLiteral("1#综合楼单项工程"), 2, Key8(0) + Key8(1) + Key8(1), 2);
  const QStringList units{QStringLiteral("建筑工程"), QStringLiteral("装饰装修工程")};
  // One list for each unit work, in the order of units; the loop below uses the same index for
  // both, so they must stay equally long.
  const std::vector<std::vector<TBillItem>> items{
      {{"010101001001", "平整场地", "m2", 1250, 4.5},
       {"010101002001", "挖一般土方", "m3", 3680, 28.6},
       {"010103001001", "回填方", "m3", 2140, 19.8},
       {"010401001001", "砖基础", "m3", 186.5, 512.3},
       {"010501001001", "垫层 C15混凝土", "m3", 96.4, 468},
       {"010502001001", "矩形柱 C30混凝土", "m3", 342.8, 586.7},
       {"010503002001", "矩形梁 C30混凝土", "m3", 418.2, 571.2}},
      {{"011101001001", "水泥砂浆楼地面", "m2", 5200, 32.4},
       {"011102003001", "块料楼地面 800×800地砖", "m2", 3860, 128.6},
       {"011201001001", "墙面一般抹灰", "m2", 9420, 24.8},
       {"011406001001", "抹灰面油漆 乳胶漆两遍", "m2", 9420, 21.5}}};
  // Keys count from U1 while the index starts at 0. AutoID goes on with 3 and 4 after the two
  // nodes above.
  for (int u = 0; u < 2; ++u) {
    const QString unit = c + QStringLiteral("U%1").arg(u + 1);
    const QString unitID = Key8(0) + Key8(1) + Key8(1) + Key8(u + 1);
    tree(unit, c + "S", units[u], 3, unitID, 3 + u);
    // Adds one bill row, ProID -1 for the root, 0 for a division and 1 for an item. The total is
    // rounded to two decimals: 186.5 × 512.3 gives 95543.95. Quota labour is taken as a fifth of
    // the price, 102.46 per unit here, and its total as a fifth of the amount, 19108.79; the
    // factor 20 is 0.2 × 100 for the rounding.
    const auto bill = [&](const QString& key, const QString& parent, int proID, const QString& dataID, const QString& code,
                          const QString& title, const QString& unitText, double quantity, double price) {
      Exec(QStringLiteral("Insert Into CJZDWFBFX (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, "
                          "DERGF, DERGFHJ, Parent, DataID, Level, IsDel, TouchID) Values (:a, :b, :c, :u, :p, :k, :n, :t, "
                          ":q, :r, :m, :g, :gh, :pa, :d, :l, 0, 0)"),
           {{QStringLiteral("a"), key}, {QStringLiteral("b"), parent}, {QStringLiteral("c"), c}, {QStringLiteral("u"), unit},
            {QStringLiteral("p"), proID}, {QStringLiteral("k"), code}, {QStringLiteral("n"), title},
            {QStringLiteral("t"), unitText}, {QStringLiteral("q"), quantity}, {QStringLiteral("r"), price},
            {QStringLiteral("m"), qRound64(quantity * price * 100) / 100.0}, {QStringLiteral("g"), price * 0.2},
            {QStringLiteral("gh"), qRound64(quantity * price * 20) / 100.0},
            {QStringLiteral("pa"), dataID.left(dataID.size() - 8)}, {QStringLiteral("d"), dataID},
            {QStringLiteral("l"), dataID.size() / 8 - 1}});
    };
    // A DataID of eight characters leaves nothing after the cut, so the root of this sheet has an
    // empty Parent and Level 0.
    bill(unit + "r", QString(), -1, Key8(1), QString(), units[u], QString(), 0, 0);
    bill(unit + "d", unit + "r", 0, Key8(1) + Key8(1), QStringLiteral("01"),
         u == 0 ? QStringLiteral("土石方及基础工程") : QStringLiteral("楼地面及墙面工程"), QString(), 0, 0);
    for (size_t i = 0; i < items[u].size(); ++i) {
      const TBillItem& item = items[u][i];
      // Item keys count from 0 but the last part of DataID from 1: the first item of the first
      // unit work is U1i0 with a chain ending in 00000001.
      bill(unit + QStringLiteral("i%1").arg(i), unit + "d", 1, Key8(1) + Key8(1) + Key8(int(i) + 1),
           QLatin1String(item.code), QString::fromUtf8(item.name), QString::fromUtf8(item.unit), item.quantity, item.price);
    }
    // Both rows share one statement, with the contract and unit work bound once and used in each
    // row.
    Exec(QStringLiteral("Insert Into CJZDWZJCSXM (GUIDA, GUIDD, GUIDE, ProID, Name, Parent, DataID, IsDel) Values "
                        "(:r, :c, :u, -1, '总价措施项目', '0', '00000001', 0), "
                        "(:a, :c, :u, 1, '安全文明施工费', '00000001', '0000000100000001', 0)"),
         {{QStringLiteral("r"), unit + "zr"}, {QStringLiteral("a"), unit + "z1"}, {QStringLiteral("c"), c},
          {QStringLiteral("u"), unit}});
    // Only the measure itself gets an amount, a rate and its link to the root; the root row keeps
    // what the insert gave it. The insert has to run first.
    Exec(QStringLiteral("Update CJZDWZJCSXM Set GUIDB = :r, ZHHJ = 86500, FL = 3.1, QFJSBDS_ZhongWen = '分部分项合计', "
                        "AFLJQ = 1 Where GUIDA = :a"),
         {{QStringLiteral("r"), unit + "zr"}, {QStringLiteral("a"), unit + "z1"}});
    // The amount is written out and must match quantity × price: 4200 × 18.6 = 78120.
    Exec(QStringLiteral("Insert Into CJZDWDJCSXM (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, "
                        "Parent, DataID, IsDel) Values (:r, '', :c, :u, -1, '', '单价措施项目', '', 0, 0, 0, '0', '00000001', 0), "
                        "(:a, :r, :c, :u, 1, '011701001001', '综合脚手架', 'm2', 4200, 18.6, 78120, '00000001', "
                        "'0000000100000001', 0)"),
         {{QStringLiteral("r"), unit + "jr"}, {QStringLiteral("a"), unit + "j1"}, {QStringLiteral("c"), c},
          {QStringLiteral("u"), unit}});
    // The two materials differ in IsJGCL, so both values of that flag occur in each unit work.
    Exec(QStringLiteral("Insert Into CJZDWGLJHZ (GUIDA, GUIDD, GUIDE, Code, Name, GGXH, DW, SL, CLDJ, IsJGCL, IsDel) Values "
                        "(:a, :c, :u, '04010001', '普通硅酸盐水泥', 'P.O 42.5', 't', 386.4, 455, 0, 0), "
                        "(:b, :c, :u, '01010002', '热轧带肋钢筋', 'HRB400 Φ16', 't', 128.6, 4120, 1, 0)"),
         {{QStringLiteral("a"), unit + "g1"}, {QStringLiteral("b"), unit + "g2"}, {QStringLiteral("c"), c},
          {QStringLiteral("u"), unit}});
    // The amounts are literals that agree with each other: F2 is 86500 + 78120 = 164620 from the
    // two measures, and F6 is 1800000 + 164620 + 61200 = 2025820. The formulas are stored as text
    // and not evaluated here, so a changed amount has to be carried through by hand.
    Exec(QStringLiteral("Insert Into CJZDWGCZJHZ (GUIDA, GUIDD, GUIDE, HDH, XMMC, JSGSB, FL, FYLB, Money, IsDel) Values "
                        "(:a, :c, :u, 'F1', '分部分项工程费', '分部分项清单合计', 100, '100', 1800000, 0), "
                        "(:b, :c, :u, 'F2', '措施项目费', '总价措施费合计+单价措施费合计', 100, '200', 164620, 0), "
                        "(:d, :c, :u, 'F4', '规费', '定额人工费*费率', 8.5, '500', 61200, 0), "
                        "(:e, :c, :u, 'F6', '工程造价', 'F1+F2+F4', 100, '1001', 2025820, 0)"),
         {{QStringLiteral("a"), unit + "f1"}, {QStringLiteral("b"), unit + "f2"}, {QStringLiteral("d"), unit + "f4"},
          {QStringLiteral("e"), unit + "f6"}, {QStringLiteral("c"), c}, {QStringLiteral("u"), unit}});
    // These two lines split F4: 44640 + 16560 = 61200, and the rates 6.2 + 2.3 = 8.5.
    Exec(QStringLiteral("Insert Into CJZDWGFSJQD (GUIDA, GUIDD, GUIDE, HDH, Name, JSGSB, FL, FYLB, Money, IsDel) Values "
                        "(:a, :c, :u, 'F4.1', '社会保险费', '定额人工费*费率', 6.2, '501', 44640, 0), "
                        "(:b, :c, :u, 'F4.2', '住房公积金', '定额人工费*费率', 2.3, '502', 16560, 0)"),
         {{QStringLiteral("a"), unit + "l1"}, {QStringLiteral("b"), unit + "l2"}, {QStringLiteral("c"), c},
          {QStringLiteral("u"), unit}});
    Exec(QStringLiteral("Insert Into CJZDWQTXM_ZLJE (GUIDA, GUIDD, GUIDE, Name, Unit, Money) Values "
                        "(:a, :c, :u, '暂列金额', '项', 100000)"),
         {{QStringLiteral("a"), unit + "q1"}, {QStringLiteral("c"), c}, {QStringLiteral("u"), unit}});
    // The first row is a heading with zero amounts; the second is a real line, 120 × 180 = 21600.
    Exec(QStringLiteral("Insert Into CJZDWQTXM_JRG (GUIDA, GUIDD, GUIDE, Name, Unit, ZDSL, ZHDJ, ZDHJ) Values "
                        "(:a, :c, :u, '人工', '', 0, 0, 0), (:b, :c, :u, '普工', '工日', 120, 180, 21600)"),
         {{QStringLiteral("a"), unit + "w1"}, {QStringLiteral("b"), unit + "w2"}, {QStringLiteral("c"), c},
          {QStringLiteral("u"), unit}});
  }
  // Twice the 2025820 of a unit work. Change it together with F6 or with the number of unit works.
  Exec(QStringLiteral("Insert Into CJZGCZJHZ (GUIDD, GUIDE, Fymc, Money) Values (:c, :p, '工程费合计', 4051640)"),
       {{QStringLiteral("c"), c}, {QStringLiteral("p"), c + "P"}});
  // The same total as the project, because its one single project holds both unit works.
  Exec(QStringLiteral("Insert Into CJZDXGCZJHZ (GUIDD, GUIDE, Fymc, Money) Values (:c, :s, '费用合计', 4051640)"),
       {{QStringLiteral("c"), c}, {QStringLiteral("s"), c + "S"}});
}

}  // namespace progress_sample
