/*
 * Carries a typed visa quantity through one unit project's datasets and keeps the chosen tree
 * visible. Data flows one way: the quantity sets a row's amount and scales its detail lines, the
 * chosen rows' labour share prices the total-price measures, the detail lines feed the resources,
 * and the fee summary reads the results. Later stages read columns that earlier ones posted, so
 * the order of calls matters. The stages share the datasets, the unit key and the column prefix of
 * the side. They narrow a dataset by swapping its filter while a KeepView holds the caller's view.
 */
#include "app/contract/uVisaBillPricing.h"

#include "app/calc/uVisaPricing.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

#include <QSet>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

QString Text(const db::DataSet& d, const QString& field) { return d.FieldByName(field).AsString(); }
// A text read as a number; 0 when it is none.
double Parsed(const db::DataSet& d, const QString& field) { return rtl::StrToFloatDef(Text(d, field).trimmed(), 0.0); }
qint64 Integer(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsInteger(); }

// An empty filter switches filtering off instead of leaving an empty condition active.
void ApplyFilter(db::DataSet& d, const QString& filter) {
  d.SetFilter(filter);
  d.SetFiltered(!filter.isEmpty());
}

QString QuantityText(double value) {
  QString text;
  RoundTextByFormat1(text, value);
  return text;
}
QString AmountText(double value) {
  QString text;
  RoundTextByFormat3(text, value);
  return text;
}

// A value of an id column as a filter literal: a number compares with integer and text columns alike.
QString IdLiteral(const QString& value) {
  // Surrounding blanks and leading zeros vanish for a numeric id: " 007 " gives 7, unquoted. A
  // text such as "A12" fails the conversion and goes through FilterLiteral instead.
  bool ok = false;
  const qlonglong number = value.trimmed().toLongLong(&ok);
  return ok ? QString::number(number) : FilterLiteral(value);
}

// Moves to the first row whose fields read as the texts of the other dataset's fields of the same
// names (a null and an empty text count as equal).
bool LocateTexts(db::DataSet& rows, const db::DataSet& like, std::initializer_list<const char*> fields) {
  // Column indexes and wanted texts are resolved once, so the scan below compares plain texts row
  // by row.
  std::vector<std::pair<int, QString>> wanted;
  for (const char* field : fields)
    wanted.emplace_back(rows.FieldIndex(QLatin1String(field)), like.FieldByName(QLatin1String(field)).AsString());
  // The row index counts from 0 and record numbers from 1, hence r + 1. The first match wins, the
  // comparison is case-sensitive, and the cursor is not set when nothing matches.
  for (int r = 0; r < rows.RecordCount(); ++r) {
    bool same = true;
    for (const auto& [column, text] : wanted)
      if (rows.RowValue(r, column).toString() != text) {
        same = false;
        break;
      }
    if (same) {
      rows.SetRecNo(r + 1);
      return true;
    }
  }
  return false;
}

// Reports an error of a recalculation as the window does: logged and shown with the routine's name.
void Report(const QString& routine, const QString& detail, const std::exception& e, int kind = 3) {
  WriteLog(routine, ErrorText(e));
  ShowMessageBox(routine + QStringLiteral("\n") + detail + ErrorText(e), kind);
}

// Stops a std::exception at the routine's edge, so the caller carries on with its next step.
// Nothing is rolled back: rows posted before the throw keep their new values.
template <class Work>
void Guarded(const QString& routine, const QString& detail, Work work) {
  try {
    work();
  } catch (const std::exception& e) {
    Report(routine, detail, e);
  }
}

}  // namespace

// Any side other than 2 is treated as the submitted one.
QString VisaSidePrefix(int side) { return side == 2 ? QStringLiteral("SD") : QStringLiteral("SS"); }

// The base of the other views. Used alone it also lets unticked rows through, which ReckonZJCS
// needs for the contract side of its ratio.
QString TVisaBillPricing::UnitView() const { return QStringLiteral("GUIDE = ") + FilterLiteral(Unit); }
QString TVisaBillPricing::ItemsView() const { return UnitView() + QStringLiteral(" And IsSel = 1 And ProID = 1"); }
QString TVisaBillPricing::TotalMeasuresView() const {
  return UnitView() + QStringLiteral(" And IsSel = 1 And CsType = 1 And ProID = 1");
}
QString TVisaBillPricing::UnitMeasuresView() const {
  return UnitView() + QStringLiteral(" And IsSel = 1 And CsType = 2 And ProID = 1");
}
QString TVisaBillPricing::ResourcesView() const { return UnitView() + QStringLiteral(" And IsSel = 1"); }
// The QDID goes through IdLiteral, not FilterLiteral, because it arrives as text whatever the
// column's type is.
QString TVisaBillPricing::ItemLinesView(const QString& qdid) const {
  return UnitView() + QStringLiteral(" And QDID = ") + IdLiteral(qdid);
}
QString TVisaBillPricing::MeasureLinesView(const QString& qdid) const {
  return ItemLinesView(qdid) + QStringLiteral(" And CsType = 2");
}

// Works on the current row, so the cursor must already stand on the edited one. With quantity 10
// and price 40 the side's amount becomes 400. An empty or closed dataset is left alone.
void TVisaBillPricing::ReckonGCL(bool measures, int side, const QString& text) {
  db::DataSet& list = measures ? s_.CSXM : s_.FBFX;
  const QString prefix = VisaSidePrefix(side);
  Guarded(QStringLiteral("TfmContractQZ_Method.ReckonGCL"), QString(), [&] {
    if (!list.Active() || list.IsEmpty()) return;
    const double price = Parsed(list, QStringLiteral("Price"));
    const double q = StrRoundByFormat1(text);
    // A row already being edited or inserted keeps its pending changes; only a browsing dataset
    // has to be opened for editing.
    if (list.State() == db::DataSetState::Browse) list.Edit();
    list.FieldByName(prefix + QStringLiteral("GCL")).SetAsFloat(q);
    list.FieldByName(prefix + QStringLiteral("Money")).SetAsFloat(RoundByFormat3(q * price));
    list.Post();
    // Must come after the writes above: ReckonDetails takes the quantity from the row, not from
    // the typed text.
    ReckonDetails(measures, side);
  });
}

// Splits the row's visa quantity over its detail lines in the proportion of the contract. With
// contract quantity 100, visa quantity 25 and a line of 40, the ratio is 0.4 and the line gets 10;
// at a ZHDJ of 30 its ZHHJ is 300.
void TVisaBillPricing::ReckonDetails(bool measures, int side) {
  db::DataSet& list = measures ? s_.CSXM : s_.FBFX;
  db::DataSet& lines = measures ? s_.CSXMMX : s_.FBFXMX;
  if (!list.Active() || list.IsEmpty() || !lines.Active()) return;
  const QString prefix = VisaSidePrefix(side);
  const double q = RoundByFormat1(list.FieldByName(prefix + QStringLiteral("GCL")).AsFloat());
  const double y = Parsed(list, QStringLiteral("YSGCL"));
  const QString qdid = Text(list, QStringLiteral("QDID"));
  KeepView keep(lines);
  ApplyFilter(lines, measures ? MeasureLinesView(qdid) : ItemLinesView(qdid));
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const double g = Parsed(lines, QStringLiteral("GCL"));
    // A line under an item without a contract quantity has no share of the visa quantity.
    const double ratio = (g != 0 && y != 0) ? g / y : 0;
    // The amounts below are built on this rounded quantity, so they agree with the quantity stored
    // in the line.
    const double d = RoundByFormat1(q * ratio);
    lines.Edit();
    lines.FieldByName(prefix + QStringLiteral("GCL")).SetAsString(QuantityText(d));
    lines.FieldByName(prefix + QStringLiteral("ZHHJ"))
        .SetAsString(AmountText(RoundByFormat3(Parsed(lines, QStringLiteral("ZHDJ")) * d)));
    for (const auto& [amount, price] : {std::pair{"RGHJ", "RGDJ"}, std::pair{"CLHJ", "CLDJ"}, std::pair{"JXHJ", "JXDJ"},
                                         std::pair{"ZHFHJ", "ZHFDJ"}})
      lines.FieldByName(prefix + QLatin1String(amount))
          .SetAsString(AmountText(d * Parsed(lines, QLatin1String(price))));
    lines.Post();
  }
}

// Scales each total-price measure by chosen labour over contract labour. Take two rows with DERGF
// 10 and contract quantity 100, only the first ticked, with visa quantity 50: chosen is 500,
// contract 2000, the ratio 0.25, and a measure priced 1000 gets 250. Unlike ReckonGCL it has no
// guard of its own, so an exception reaches the caller.
void TVisaBillPricing::ReckonZJCS(int side) {
  const QString prefix = VisaSidePrefix(side);
  const QString gcl = prefix + QStringLiteral("GCL");
  const QString money = prefix + QStringLiteral("Money");
  double chosen = 0;
  double contract = 0;
  auto addLabour = [&](db::DataSet& rows, const QString& filter) {
    if (!rows.Active()) return;
    KeepView keep(rows);
    ApplyFilter(rows, filter);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const double d = StrRoundByFormat2(Text(rows, QStringLiteral("DERGF")));
      // Unticked rows count only in the contract sum; ticked rows count in both, with the side's
      // quantity here and the contract quantity below.
      if (Integer(rows, "IsSel") == 1) chosen += d * StrRoundByFormat1(Text(rows, gcl));
      contract += d * StrRoundByFormat1(Text(rows, QStringLiteral("YSGCL")));
    }
  };
  addLabour(s_.FBFX, UnitView());
  addLabour(s_.CSXM, UnitView() + QStringLiteral(" And CsType = 2"));
  // With no chosen labour the ratio is 0, which sets the total-price measures to 0 instead of
  // leaving old amounts.
  const double ratio = (chosen != 0 && contract != 0) ? chosen / contract : 0;

  db::DataSet& measures = s_.CSXM;
  if (!measures.Active()) return;
  KeepView keep(measures);
  const QString totalPrice = UnitView() + QStringLiteral(" And CsType = 1");
  ApplyFilter(measures, totalPrice);
  QString safetyKey;
  for (measures.First(); !measures.Eof(); measures.Next()) {
    measures.Edit();
    measures.FieldByName(money).SetAsFloat(RoundByFormat3(RoundByFormat3(StrRoundByFormat2(Text(measures, QStringLiteral("Price"))) * ratio)));
    measures.Post();
    const QString fylb = Text(measures, QStringLiteral("FYLB"));
    // The first row of the class fixes the group. A code of exactly six characters is the group
    // row itself, so its own key is taken; a longer code belongs to a row below it, so the parent
    // key is taken.
    if (safetyKey.isEmpty() && fylb.startsWith(QLatin1String("200201")))
      safetyKey = Text(measures, fylb.size() == 6 ? QStringLiteral("GUIDA") : QStringLiteral("GUIDB"));
  }
  if (safetyKey.isEmpty()) return;
  // The rows under the group already hold their scaled amounts, and their sum replaces the scaled
  // amount the loop gave the group row.
  ApplyFilter(measures, totalPrice + QStringLiteral(" And GUIDB = ") + FilterLiteral(safetyKey));
  double sum = 0;
  for (measures.First(); !measures.Eof(); measures.Next()) sum += RoundByFormat3(measures.FieldByName(money).AsFloat());
  // The group row does not carry its own key as parent, so the filter has to widen again before it
  // can be located.
  ApplyFilter(measures, totalPrice);
  if (measures.Locate(QStringLiteral("GUIDA"), safetyKey)) {
    measures.Edit();
    measures.FieldByName(money).SetAsFloat(sum);
    measures.Post();
  }
}

// Rebuilds the resource figures from zero on each call. It reads the side quantities of the detail
// lines, so ReckonDetails must have run for the changed row first.
void TVisaBillPricing::ReckonGLJNew(int side) {
  const QString prefix = VisaSidePrefix(side);
  Guarded(QStringLiteral("TfmContractQZ_Method.ReckonGLJNew"), QStringLiteral("工料机计算错误！\r"), [&] {
    db::DataSet& resources = s_.GLJ;
    if (!resources.Active()) return;
    KeepView keepResources(resources);
    ApplyFilter(resources, ResourcesView());
    // Clearing comes first because the quantities are accumulated below; without it a second call
    // would add to the first result.
    for (resources.First(); !resources.Eof(); resources.Next()) {
      resources.Edit();
      for (const char* column : {"SL", "DJC", "FJC", "HJ"}) resources.FieldByName(prefix + QLatin1String(column)).SetAsFloat(0);
      resources.Post();
    }
    // The resource lines of the chosen items with a quantity add to the unit's chosen resources.
    const QString gcl = prefix + QStringLiteral("GCL");
    auto spread = [&](db::DataSet& rows, db::DataSet& lines, const QString& rowFilter, bool measures) {
      if (!rows.Active() || !lines.Active()) return;
      KeepView keepRows(rows);
      KeepView keepLines(lines);
      ApplyFilter(rows, rowFilter);
      for (rows.First(); !rows.Eof(); rows.Next()) {
        // Rows with a zero or negative quantity contribute no resources.
        if (rows.FieldByName(gcl).AsFloat() <= 0) continue;
        const QString qdid = Text(rows, QStringLiteral("QDID"));
        ApplyFilter(lines, (measures ? MeasureLinesView(qdid) : ItemLinesView(qdid)) + QStringLiteral(" And ProID = 3"));
        for (lines.First(); !lines.Eof(); lines.Next()) {
          // The search runs inside the ResourcesView filter, so a line whose resource is not
          // ticked finds no row and is passed over.
          if (!LocateTexts(resources, lines, {"Name", "GGXH", "Unit"})) continue;
          resources.Edit();
          db::Field& sl = resources.FieldByName(prefix + QStringLiteral("SL"));
          sl.SetAsFloat(sl.AsFloat() + Parsed(lines, gcl));
          resources.Post();
        }
      }
    };
    spread(s_.FBFX, s_.FBFXMX, ItemsView(), false);
    spread(s_.CSXM, s_.CSXMMX, UnitMeasuresView(), true);
    // Prices are applied only once both sheets have been added up. With JJ 100, TJ 120 and
    // quantity 5, DJC is 20, FJC 100 and HJ 600.
    for (resources.First(); !resources.Eof(); resources.Next()) {
      const double jj = Parsed(resources, QStringLiteral("JJ"));
      const double tj = Parsed(resources, QStringLiteral("TJ"));
      const double sl = RoundByFormat1(resources.FieldByName(prefix + QStringLiteral("SL")).AsFloat());
      resources.Edit();
      resources.FieldByName(prefix + QStringLiteral("DJC")).SetAsFloat(RoundByFormat2(tj - jj));
      resources.FieldByName(prefix + QStringLiteral("FJC")).SetAsFloat(RoundByFormat3((tj - jj) * sl));
      resources.FieldByName(prefix + QStringLiteral("HJ")).SetAsFloat(RoundByFormat3(tj * sl));
      resources.Post();
    }
  });
}

// Does not touch the fee summary itself; ReckonFYHZ has to follow before that shows the new group
// total.
void TVisaBillPricing::ReckonQTXM(int side) {
  const QString prefix = VisaSidePrefix(side);
  Guarded(QStringLiteral("TfmContractQZ_Method.ReckonQTXM"), QString(), [&] {
    db::DataSet& items = s_.QTXM;
    if (!items.Active() || items.IsEmpty()) return;
    const double q = RoundByFormat1(items.FieldByName(prefix + QStringLiteral("GCL")).AsFloat());
    const double p = RoundByFormat2(items.FieldByName(prefix + QStringLiteral("Price")).AsFloat());
    if (items.State() == db::DataSetState::Browse) items.Edit();
    items.FieldByName(prefix + QStringLiteral("HJ")).SetAsFloat(RoundByFormat3(q * p));
    // The row is posted before the roll-up, which works from the stored HJ of the rows and starts
    // at this row's parent key.
    items.Post();
    KeepView keep(items);
    RollUpTotalToParents(items, prefix + QStringLiteral("HJ"), Text(items, QStringLiteral("GUIDB")), keep.Filter());
  });
}

// Expects the caller to have set the filter and to hold a KeepView, since the loop moves the
// cursor to the end. Each product is rounded before it is added, and the sum is rounded again.
double TVisaBillPricing::SumLabourBase(db::DataSet& rows, const QString& prefix) {
  double sum = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (Integer(rows, "IsSel") != 1) continue;
    sum += RoundByFormat3(StrRoundByFormat2(Text(rows, QStringLiteral("DERGF"))) *
                          StrRoundByFormat1(Text(rows, prefix + QStringLiteral("GCL"))));
  }
  return RoundByFormat3(sum);
}

// Has no tick test of its own: the caller's filter decides which rows count.
double TVisaBillPricing::SumSideMoney(db::DataSet& rows, const QString& prefix) {
  double sum = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) sum += StrRoundByFormat3(Text(rows, prefix + QStringLiteral("Money")));
  return sum;
}

double TVisaBillPricing::OtherItemGroupTotal(const QString& name, const QString& prefix) {
  db::DataSet& items = s_.QTXM;
  if (!items.Active()) return 0;
  KeepView keep(items);
  ApplyFilter(items, UnitView() + QStringLiteral(" And GUIDB = '' And Name = ") + FilterLiteral(name));
  // A group counts only when exactly one row matches; a missing or duplicated group yields 0.
  if (items.RecordCount() != 1) return 0;
  items.First();
  return StrRoundByFormat3(Text(items, prefix + QStringLiteral("HJ")));
}

// Collects the named amounts the fee formulas use, then has the evaluator fill the unit's fee
// rows. It reads the amounts ReckonZJCS and ReckonGLJNew store, so it belongs after them.
void TVisaBillPricing::ReckonFYHZ(int side) {
  const QString prefix = VisaSidePrefix(side);
  calc::TVisaFeeValues values;
  {
    KeepView keep(s_.FBFX);
    ApplyFilter(s_.FBFX, ItemsView());
    values[QStringLiteral("DERGF")] = SumLabourBase(s_.FBFX, prefix);
    values[QStringLiteral("FBFXGCF")] = SumSideMoney(s_.FBFX, prefix);
  }
  {
    KeepView keep(s_.CSXM);
    ApplyFilter(s_.CSXM, UnitMeasuresView());
    values[QStringLiteral("DJCS_DERGF")] = SumLabourBase(s_.CSXM, prefix);
    values[QStringLiteral("DJCSF")] = SumSideMoney(s_.CSXM, prefix);
    ApplyFilter(s_.CSXM, TotalMeasuresView());
    values[QStringLiteral("ZJCSF")] = SumSideMoney(s_.CSXM, prefix);
    // The safety fee as the engine finds it: the first measure of the safety class.
    ApplyFilter(s_.CSXM, UnitView() + QStringLiteral(" And CsType = 1"));
    values[QStringLiteral("AQWMSGF")] = calc::VisaSafetyFeeAmount(s_.CSXM, prefix);
  }
  // The first text is the variable name used in the formulas, the second the group row's name in
  // the dataset. The name must match the row's text exactly or the group counts as 0.
  const std::pair<const char*, const char*> groups[] = {
      {"ZLJE", "暂列金额"}, {"ZYGCZG", "专业工程暂估价"}, {"JRG", "计日工"}, {"ZCBFWF", "总承包服务费"}, {"QT", "其他"}};
  double others = 0;
  for (const auto& [variable, name] : groups) {
    const double total = OtherItemGroupTotal(QString::fromUtf8(name), prefix);
    values[QString::fromUtf8(variable)] = total;
    others += total;
  }
  values[QStringLiteral("QTXMHJ")] = others;
  if (s_.GLJ.Active()) values[QStringLiteral("JGCLF")] = calc::OwnerMaterialTotal(s_.GLJ, UnitView(), prefix);

  db::DataSet& fees = s_.FYHZ;
  if (!fees.Active()) return;
  KeepView keep(fees);
  ApplyFilter(fees, UnitView());
  const double total = calc::EvaluateVisaFeeRows(fees, prefix, values);
  if (!fees.Locate(QStringLiteral("FYLB"), QStringLiteral("1001"))) return;
  // A total row that is one of the evaluated codes keeps its formula's value; any other total row
  // follows the unit's total at every recalculation.
  const QString code = Text(fees, QStringLiteral("CODE"));
  // CODE may be stored with or without dots: if the list held "1.2", both "1.2" and "12" would
  // match and end the routine here.
  for (const char* evaluated : calc::kVisaFeeCodes) {
    QString undotted = QString::fromUtf8(evaluated);
    undotted.remove(u'.');
    if (code == QString::fromUtf8(evaluated) || code == undotted) return;
  }
  fees.Edit();
  fees.FieldByName(prefix + QStringLiteral("Money")).SetAsFloat(RoundByFormat3(total));
  fees.Post();
}

// The fee summary comes last because it takes in the total-price measures and the resource
// amounts.
void TVisaBillPricing::ReckonSummaries(int side) {
  ReckonZJCS(side);
  ReckonGLJNew(side);
  ReckonFYHZ(side);
}

void TVisaBillPricing::QuantityEdited(bool measures, int side, const QString& text) {
  // A cleared cell counts as quantity 0. An exception in this step is reported and swallowed
  // there, so the summaries still run on whatever was posted.
  ReckonGCL(measures, side, text.trimmed().isEmpty() ? QStringLiteral("0") : text);
  ReckonSummaries(side);
}

double TVisaBillPricing::SumVisaTotal(const QString& prefix) {
  db::DataSet& fees = s_.FYHZ;
  if (!fees.Active()) return 0;
  KeepView keep(fees);
  // Leaves out the unit condition on purpose of the sum: the total rows of the different unit
  // projects are added together.
  ApplyFilter(fees, QStringLiteral("FYLB = '1001'"));
  double sum = 0;
  for (fees.First(); !fees.Eof(); fees.Next()) sum += RoundByFormat3(fees.FieldByName(prefix + QStringLiteral("Money")).AsFloat());
  return sum;
}

void TVisaBillPricing::CopySSToSD() {
  static const char* const kTwins[] = {"GCL", "Money", "ZHHJ", "RGHJ", "CLHJ", "JXHJ", "ZHFHJ", "Unit",
                                       "Price", "HJ", "Reckon", "SL", "DJC", "FJC"};
  for (db::DataSet* d : {&s_.Tree, &s_.FBFX, &s_.FBFXMX, &s_.CSXM, &s_.CSXMMX, &s_.QTXM, &s_.GLJ, &s_.FYHZ}) {
    if (!d->Active()) continue;
    std::vector<std::pair<db::Field*, db::Field*>> pairs;
    for (const char* twin : kTwins) {
      // The sheets differ in their columns, so a twin is copied only where both the SS and the SD
      // field exist; a sheet without such a pair is skipped.
      db::Field* from = d->FindField(QStringLiteral("SS") + QLatin1String(twin));
      db::Field* to = d->FindField(QStringLiteral("SD") + QLatin1String(twin));
      if (from && to) pairs.emplace_back(from, to);
    }
    if (pairs.empty()) continue;
    KeepView keep(*d);
    // Filtering is switched off so that unticked rows and other unit projects are copied too, not
    // just the rows on view.
    d->SetFiltered(false);
    for (d->First(); !d->Eof(); d->Next()) {
      d->Edit();
      for (const auto& [from, to] : pairs) to->SetAsString(from->AsString());
      d->Post();
    }
  }
}

void MarkTreeSelection(db::DataSet& tree) {
  if (!tree.Active()) return;
  db::ControlsDisabled quiet(tree);
  ApplyFilter(tree, QStringLiteral("IsSel = 1 And CJZLevel = 3"));
  if (tree.IsEmpty()) return;  // nothing chosen: nothing to show
  // The parent links are gathered before the filter changes, since the chosen level-3 rows are no
  // longer the visible set afterwards. Siblings add the same parent more than once, which only
  // repeats the walk.
  QList<qlonglong> parents;
  for (tree.First(); !tree.Eof(); tree.Next()) parents << tree.FieldByName(QStringLiteral("PID")).AsInteger();
  ApplyFilter(tree, QStringLiteral("CJZLevel = 2"));
  for (tree.First(); !tree.Eof(); tree.Next()) {
    tree.Edit();
    tree.FieldByName(QStringLiteral("IsSel")).SetAsInteger(0);
    tree.Post();
  }
  // The walk upwards needs the unfiltered tree, otherwise Locate could not reach ancestors on
  // other levels.
  ApplyFilter(tree, QString());
  for (qlonglong parent : parents) {
    QSet<qlonglong> passed;  // a loop in the links ends the walk
    // From a level-3 row whose parent is on level 2, the first pass ticks that parent and the
    // second ticks its level-1 parent, where the walk stops. A link to a row that does not exist
    // also ends it.
    while (!passed.contains(parent) && tree.Locate(QStringLiteral("AutoID"), parent)) {
      passed.insert(parent);
      tree.Edit();
      tree.FieldByName(QStringLiteral("IsSel")).SetAsInteger(1);
      tree.Post();
      if (tree.FieldByName(QStringLiteral("CJZLevel")).AsInteger() <= 1) break;
      parent = tree.FieldByName(QStringLiteral("PID")).AsInteger();
    }
  }
  ApplyFilter(tree, QStringLiteral("IsSel = 1"));
  tree.First();
}
