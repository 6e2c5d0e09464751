#pragma once
// A small progress-payment project made from the template: a contract with its partition table,
// periods with their five sheet nodes and two unit projects, and helpers to add rows by column.
#include "app/calc/uProgreRecalc.h"
#include "app/tools/uPartTable.h"
#include "tests/app/calc/FeeTestProject.h"

#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace calc_test {

using TColumns = std::initializer_list<std::pair<const char*, QVariant>>;

class ProgreProject : public FeeTestProject {
 protected:
  void SetUp() override {
    FeeTestProject::SetUp();
    savedRadix_ = RadixFormat;
    RadixFormat = TRadixFormat{};  // quantities 3 places, prices, amounts and ratios 2
  }
  void TearDown() override {
    RadixFormat = savedRadix_;
    FeeTestProject::TearDown();
  }

  static void Insert(const QString& table, TColumns columns) { InsertList(table, QList<std::pair<const char*, QVariant>>(columns)); }

  // A row of period 1 of contract c1, live, with the given columns.
  static void PeriodRow(const QString& table, TColumns columns, int period = 1, const QString& contract = "c1") {
    QList<std::pair<const char*, QVariant>> all(columns);
    for (const auto& fixed : {std::pair<const char*, QVariant>{"GUIDE", contract}, {"Period", period}, {"IsDel", 0}}) {
      const bool given = std::any_of(all.begin(), all.end(), [&](const auto& c) { return qstrcmp(c.first, fixed.first) == 0; });
      if (!given) all.append(fixed);
    }
    InsertList(table, all);
  }
  static void InsertList(const QString& table, const QList<std::pair<const char*, QVariant>>& columns) {
    QStringList names, marks;
    db::Params params;
    for (const auto& [name, value] : columns) {
      names << QString::fromLatin1(name);
      marks << QStringLiteral(":") + QString::fromLatin1(name);
      params.push_back({QString::fromLatin1(name), value});
    }
    Exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(','), marks.join(',')), params);
  }
  static TSelfData UnitContext(const QString& unit, int kind = 1, const QString& contract = "c1", int period = 1) {
    TSelfData context = Context(contract, period, kind);
    context.TreeGUIDA = unit;
    return context;
  }

  // Contract "c1" (ContractHTA SID 5) with its ledger node and partition table.
  QString AddContract(const QString& key = "c1", int sid = 5) {
    Insert("ContractHTA", {{"SID", sid}, {"GUIDA", key}, {"Name", key}, {"IsDel", 0}});
    Insert("ProgreTree", {{"GUIDA", "n" + key}, {"GUIDE", key}, {"Name", key}, {"ProType", -1}, {"IsType", 0}, {"IsDel", 0}});
    QString table;
    EXPECT_TRUE(GetPartTableName(0, key, 0, table));
    return table;
  }
  // Period node "<c>p<n>", sheet nodes "<c>s<n>k<kind>" of kinds 1 to 5 and unit nodes u1, u2.
  static QString Sheet(const QString& contract, int period, int kind) {
    return QStringLiteral("%1s%2k%3").arg(contract).arg(period).arg(kind);
  }
  static QString PeriodNode(const QString& contract, int period) { return QStringLiteral("%1p%2").arg(contract).arg(period); }
  void AddPeriod(const QString& contract, int period, int isEnd = 0, const QString& materialPeriods = QString()) {
    const QString node = PeriodNode(contract, period);
    Insert("ProgreTree", {{"GUIDA", node}, {"GUIDE", contract}, {"ProType", 2}, {"IsType", -1}, {"Period", period},
                          {"IsEnd", isEnd}, {"IsDel", 0}});
    for (int kind = 1; kind <= 5; ++kind)
      Insert("ProgreTree", {{"GUIDA", Sheet(contract, period, kind)}, {"GUIDB", node}, {"GUIDE", contract},
                            {"ProType", 2}, {"IsType", kind}, {"Period", period}, {"IsEnd", isEnd},
                            {"GUIDG", kind == 4 ? materialPeriods : QString()}, {"IsDel", 0}});
    for (const char* unit : {"u1", "u2"})
      Insert("ProgreChildTree", {{"GUIDA", unit}, {"GUIDB", node}, {"GUIDC", "cjz"}, {"GUIDE", contract},
                                 {"CJZLeve", 3}, {"IsType", 0}, {"Period", period}, {"IsDel", 0}});
  }
  // The pass context of a period's sheet of that kind.
  static TSelfData Context(const QString& contract, int period, int kind) {
    TSelfData context;
    InitSelfData(context);
    context.NavBarTreeGUIDA = Sheet(contract, period, kind);
    context.NavBarTreeGUIDB = PeriodNode(contract, period);
    context.HTGUID = contract;
    context.Period = period;
    return context;
  }
  static TCalcCond Cond(GModType kind = modAll, const QString& stamp = QString()) {
    TCalcCond cond;
    cond.IsType = kind;
    cond.UpdateA = stamp;
    return cond;
  }
  static double Number(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toDouble(); }

  TRadixFormat savedRadix_;
};

}  // namespace calc_test
