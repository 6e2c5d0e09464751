/*
 * Prices quantity rows one at a time: an edit goes into the list or a detail tree, the fees that
 * depend on quota labour and quantity follow, and RecalcRow renews price, amount and total. The
 * methods share four datasets, tied together by the list row's GUIDA, which its detail rows carry
 * as GUIDC. Many steps act on the current record, so the right list row must be current and the
 * trees filtered to it, as EnsureDetailRows leaves them. RecalcRow runs after the other steps
 * because the total adds up figures they store.
 */
#include "app/contract/uQuantityPricing.h"

#include "app/calc/uVisaQuantityPricing.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeKey.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

#include <QHash>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

const QString kLabour = QStringLiteral("人工费");
const QString kQuotaLabour = QStringLiteral("定额人工费");
const QString kRateUnit = QStringLiteral("<费率>");

QString Text(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }
qint64 Integer(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsInteger(); }
void Set(db::DataSet& d, const char* field, const QVariant& value) { d.FieldByName(QLatin1String(field)).SetValue(value); }
void SetText(db::DataSet& d, const char* field, const QString& value) { d.FieldByName(QLatin1String(field)).SetAsString(value); }
void SetNumber(db::DataSet& d, const char* field, double value) { d.FieldByName(QLatin1String(field)).SetAsFloat(value); }

// The three rounding formats are kept apart throughout: format 1 is for quantities, format 2 for
// prices and price components, format 3 for amounts and fees.
QString PriceText(double value) {
  QString text;
  RoundTextByFormat2(text, value);
  return text;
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

void ApplyFilter(db::DataSet& d, const QString& filter) {
  d.SetFilter(filter);
  d.SetFiltered(true);
}

void PostIfEditing(db::DataSet& d) {
  if (d.State() != db::DataSetState::Browse) d.Post();
}

// A parent must stand before its children in these tables, because CreateDetailTemplate looks up
// the parent's key among the rows it has already added.
struct TTemplateRow {
  const char* code;
  const char* name;
  const char* parent;   // code of the parent row; empty for a top row
  const char* formula;  // statutory fees only
  const char* column;   // composition only: the list column the amount comes from
};

// The names double as component names: they are stored in Field, and SetComposition and
// SetDetailMoney find a row by that text, so they must match the names in ComponentColumn.
const TTemplateRow kCompositionRows[] = {{"A", "人工费", "", "", "RGF"},
                                        {"A.1", "定额人工费", "A", "", "DERGF"},
                                        {"B", "材料费", "", "", "CLF"},
                                        {"C", "机械费", "", "", "JXF"},
                                        {"D", "综合费", "", "", "ZHF"}};
const TTemplateRow kSafetyRows[] = {{"041109001001", "安全文明施工费", "", "", ""},
                                   {"1", "环境保护", "041109001001", "", ""},
                                   {"2", "文明施工", "041109001001", "", ""},
                                   {"3", "安全施工", "041109001001", "", ""},
                                   {"4", "临时设施", "041109001001", "", ""}};
// RecalcRateRow looks for the row named 规费 and EditFeeRate for the one named 税金, so renaming
// either here would cut the link to GF or SJ.
const TTemplateRow kFeeRows[] = {{"1", "规费", "", "1.1+1.2+1.3", ""},
                                {"1.1", "社会保险费", "1", "1.1.1+1.1.2+1.1.3+1.1.4+1.1.5", ""},
                                {"1.1.1", "养老保险费", "1.1", "定额人工费合价*费率", ""},
                                {"1.1.2", "失业保险费", "1.1", "定额人工费合价*费率", ""},
                                {"1.1.3", "医疗保险费", "1.1", "定额人工费合价*费率", ""},
                                {"1.1.4", "工伤保险费", "1.1", "定额人工费合价*费率", ""},
                                {"1.1.5", "生育保险费", "1.1", "定额人工费合价*费率", ""},
                                {"1.2", "住房公积金", "1", "定额人工费合价*费率", ""},
                                {"1.3", "工程排污费", "1", "", ""},
                                {"2", "税金", "", "(单价*工程量+安全文明施工费+规费)*费率", ""}};

// The list's columns a workbook may fill, as the window shows them.
const char* const kImportedColumns[] = {"Code", "Name", "GCL", "Unit", "Price", "RGF", "DERGF",
                                        "CLF",  "JXF",  "ZHF", "AQWMSGF", "GF", "SJ"};

// The filter is switched off first so that rows it hides are deleted too; with it on, IsEmpty
// could end the loop while hidden rows remain.
void DeleteEveryRow(db::DataSet& d) {
  if (!d.Active()) return;
  d.SetFiltered(false);
  while (!d.IsEmpty()) {
    d.First();
    d.Delete();
  }
}

}  // namespace

// The match is exact. SetPriceComponent takes the empty result as a sign to leave the row
// untouched.
QString ComponentColumn(const QString& component) {
  static const std::pair<const char*, const char*> columns[] = {
      {"人工费", "RGF"}, {"定额人工费", "DERGF"}, {"材料费", "CLF"}, {"机械费", "JXF"}, {"综合费", "ZHF"}};
  for (const auto& [name, column] : columns)
    if (component == QString::fromUtf8(name)) return QLatin1String(column);
  return QString();
}

TQuantityPricing::TQuantityPricing(db::DataSet& list, db::DataSet& composition, db::DataSet& safety, db::DataSet& fees)
    : list_(list), composition_(composition), safety_(safety), fees_(fees) {}

// Rows with a negative IsDel count as deleted and stay hidden. An empty key matches no real
// quantity row, so callers check for an empty list before they build a filter from the current
// row.
QString TQuantityPricing::DetailFilter(const QString& rowKey) {
  return QStringLiteral("IsDel >= 0 And GUIDC = ") + FilterLiteral(rowKey);
}

QString TQuantityPricing::CurrentRowKey() const {
  if (!list_.Active() || list_.IsEmpty()) return QString();
  return Text(list_, "GUIDA");
}

// Both figures are rounded on reading and come from the list's current record, so a value just set
// counts before the row is posted; EditQuantity relies on this.
double TQuantityPricing::QuotaLabour() const { return StrRoundByFormat2(Text(list_, "DERGF")); }
double TQuantityPricing::Quantity() const { return StrRoundByFormat1(Text(list_, "GCL")); }

// A row already being edited or inserted is left as it is, so nested routines can call this
// freely. It is needed again after any routine that ends in PostList.
void TQuantityPricing::EnsureListEditing() {
  if (list_.State() == db::DataSetState::Browse) list_.Edit();
}

void TQuantityPricing::PostList() { PostIfEditing(list_); }

// FeeKey and Side must be set beforehand, as they are stamped on the new rows. A key that is not
// in the list creates nothing.
void TQuantityPricing::CreateDetailTemplate(const QString& rowKey) {
  const int row = list_.FindRow(QStringLiteral("GUIDA"), rowKey);
  if (row < 0) return;
  auto fill = [&](db::DataSet& tree, const TTemplateRow* rows, size_t count, bool composition, bool safety) {
    KeepView keep(tree);
    ApplyFilter(tree, DetailFilter(rowKey));
    // Each tree is judged by itself, so one that already has live rows keeps them while an empty
    // one beside it is filled. A tree whose rows are all marked deleted counts as empty.
    if (!tree.IsEmpty()) return;
    QHash<QString, QString> keys;  // code -> GUIDA
    for (size_t i = 0; i < count; ++i) {
      const TTemplateRow& t = rows[i];
      const QString key = NewGUIDString();
      keys.insert(QString::fromUtf8(t.code), key);
      tree.Append();
      SetText(tree, "GUIDA", key);
      // For A.1 the lookup of "A" gives the key made one step earlier; a top row has an empty
      // parent code, finds nothing and gets an empty GUIDB, which marks it as the root elsewhere.
      SetText(tree, "GUIDB", keys.value(QString::fromUtf8(t.parent)));
      SetText(tree, "GUIDC", rowKey);
      SetText(tree, "GUIDD", FeeKey);
      Set(tree, "Method", Side);
      Set(tree, "IsDel", 0);
      SetText(tree, "Code", QString::fromUtf8(t.code));
      SetText(tree, "Name", QString::fromUtf8(t.name));
      if (composition) {
        SetText(tree, "Field", QString::fromUtf8(t.name));
        const int column = list_.FieldIndex(QLatin1String(t.column));
        // The starting money is taken from the list row, so a new composition agrees with the
        // components already there: an RGF of 30 puts 30 in row A.
        SetNumber(tree, "Money", StrRoundByFormat2(list_.RowValue(row, column).toString()));
      } else if (safety) {
        Set(tree, "AutoID", int(i) + 1);
        Set(tree, "AQWMSGF_Reckon", 0);
      } else {
        SetText(tree, "GS", QString::fromUtf8(t.formula));
      }
      tree.Post();
    }
    RecGetInfo(tree);
  };
  fill(composition_, kCompositionRows, std::size(kCompositionRows), true, false);
  fill(safety_, kSafetyRows, std::size(kSafetyRows), false, true);
  fill(fees_, kFeeRows, std::size(kFeeRows), false, false);
}

// The filters set here remain in force after the return, and the later edits of the trees depend
// on them. An empty key leaves the filters as they were.
void TQuantityPricing::EnsureDetailRows(const QString& rowKey) {
  if (rowKey.isEmpty()) return;
  CreateDetailTemplate(rowKey);
  for (db::DataSet* tree : {&composition_, &safety_, &fees_}) {
    ApplyFilter(*tree, DetailFilter(rowKey));
    tree->First();
  }
}

// The order matters: PriceFromParts comes before HJ, which multiplies the resulting Price by the
// quantity, and the tax step comes before FYHJ. With Price 12, GCL 4 and fees of 3, 2 and 1, HJ
// becomes 48 and FYHJ 54.
void TQuantityPricing::RecalcRow() {
  if (!list_.Active() || list_.IsEmpty()) return;
  const QString rows = Filter();
  EnsureListEditing();
  {
    KeepView keep(composition_);
    calc::PriceFromParts(list_, composition_, rows);
  }
  SetNumber(list_, "HJ", RoundByFormat3(StrRoundByFormat2(Text(list_, "Price")) * Quantity()));
  const double a = StrRoundByFormat3(Text(list_, "AQWMSGF"));
  const double g = StrRoundByFormat3(Text(list_, "GF"));
  if (Integer(list_, "GFSJMethod") == 1) {
    KeepView keep(fees_);
    calc::RecalcTaxRow(list_, fees_, rows);
  }
  // SJ is read after the tax step, which renews it when GFSJMethod is 1; read earlier, it would
  // put the former tax into the total.
  const double s = StrRoundByFormat3(Text(list_, "SJ"));
  SetNumber(list_, "FYHJ", StrRoundByFormat3(Text(list_, "HJ")) + a + g + s);
  PostList();
}

// Changes the tree alone; the caller sets the matching list column. Without a row for the
// component nothing happens.
void TQuantityPricing::SetComposition(const QString& component, double money) {
  KeepView keep(composition_);
  ApplyFilter(composition_, Filter());
  if (!composition_.Locate(QStringLiteral("Field"), component)) return;
  composition_.Edit();
  SetNumber(composition_, "Money", money);
  composition_.Post();
}

// Unlike SetComposition this takes the key of any quantity row and rounds the text itself. The
// list column and the totals are not touched.
void TQuantityPricing::SetDetailMoney(const QString& rowKey, const QString& component, const QString& value) {
  KeepView keep(composition_);
  ApplyFilter(composition_, DetailFilter(rowKey));
  if (!composition_.Locate(QStringLiteral("Field"), component)) return;
  composition_.Edit();
  SetNumber(composition_, "Money", StrRoundByFormat2(value));
  composition_.Post();
}

// Keeps quota labour within its limit, which is Price while the price is imported and RGF
// otherwise. It stores the component, Price and HJ but not FYHJ, so both edit methods call
// RecalcRow afterwards.
void TQuantityPricing::SetPriceComponent(const QString& component, const QString& value, bool fromList) {
  const QString column = ComponentColumn(component);
  if (column.isEmpty() || !list_.Active() || list_.IsEmpty()) return;
  EnsureListEditing();
  bool imported = Integer(list_, "IsImptPrice") == 1;
  QString v = value;
  // List column and composition row are cleared together so that they stay equal. Fees based on
  // quota labour are then out of date, which is why RecalcDependents follows at each use.
  auto clearQuotaLabour = [this] {
    EnsureListEditing();
    SetNumber(list_, "DERGF", 0);
    SetComposition(kQuotaLabour, 0);
  };
  if (component != kQuotaLabour) {
    bool switched = false;
    if (imported) {
      if (ShowMessageBox(QStringLiteral("修改【人、材、机、综合费】将重新计算单价，是否接续？"), 6) != 1) {
        // Declining keeps the imported Price and its flag, but the component does not return to
        // its former value: it becomes 0 in the list and in the composition.
        list_.FieldByName(column).SetAsString(QStringLiteral("0"));
        SetComposition(component, 0);
        PostList();
        return;
      }
      Set(list_, "IsImptPrice", 0);
      imported = false;
      switched = true;
    }
    const QString question = QStringLiteral("当前定额人工费大于人工费！是否继续？");
    if (component == kLabour) {
      // With DERGF 50 and a new RGF of 30 the question appears. Answer 1 sets DERGF to 0 and goes
      // on with 30; any other answer replaces the new value with the RGF stored in the list.
      if (QuotaLabour() > StrRoundByFormat2(v)) {
        if (ShowMessageBox(question, 6) == 1) {
          clearQuotaLabour();
          RecalcDependents();
          RecalcRow();
        } else {
          v = PriceText(StrRoundByFormat2(Text(list_, "RGF")));
        }
      }
    } else if (switched && QuotaLabour() > StrRoundByFormat2(Text(list_, "RGF"))) {
      // Leaving the imported price lowers the limit for quota labour from Price to RGF, so a
      // figure that was allowed may now be too high. Declining restores the flag and sets the
      // component to 0.
      if (ShowMessageBox(question, 6) != 1) {
        EnsureListEditing();
        Set(list_, "IsImptPrice", 1);
        list_.FieldByName(column).SetAsString(QStringLiteral("0"));
        SetComposition(component, 0);
        PostList();
        return;
      }
      clearQuotaLabour();
      SetComposition(component, StrRoundByFormat2(v));
      RecalcDependents();
      RecalcRow();
    }
  } else {
    const double d = StrRoundByFormat2(v);
    // With RGF 80 and no imported price, 100 is refused and 80 is accepted. A refusal sets DERGF
    // to 0 instead of bringing back the earlier figure.
    const bool refused = imported ? d > StrRoundByFormat2(Text(list_, "Price")) : d > StrRoundByFormat2(Text(list_, "RGF"));
    if (refused) {
      ShowMessageBox(imported ? QStringLiteral("定额人工费不能大于单价！") : QStringLiteral("定额人工费不能大于人工费！"), 4);
      clearQuotaLabour();
      RecalcDependents();
      RecalcRow();
      return;
    }
  }
  // The branches above may have posted the row through RecalcRow, so it has to be opened for
  // editing again.
  EnsureListEditing();
  // An edit made in the composition tree has already stored its money there, so the tree is
  // written just for edits from the list.
  if (fromList) SetComposition(component, StrRoundByFormat2(v));
  list_.FieldByName(column).SetAsString(PriceText(StrRoundByFormat2(v)));
  if (!imported) {
    double price = 0;
    // DERGF is left out because it is a part of RGF and would be counted twice: 30, 40, 10 and 20
    // give 100 whatever the quota labour is.
    for (const char* part : {"RGF", "CLF", "JXF", "ZHF"}) price += StrRoundByFormat2(Text(list_, part));
    SetNumber(list_, "Price", price);
  }
  SetNumber(list_, "HJ", RoundByFormat3(StrRoundByFormat2(Text(list_, "Price")) * Quantity()));
  PostList();
  // This has to wait until DERGF is stored, since RecalcDependents reads quota labour from the
  // list row.
  if (component == kQuotaLabour) RecalcDependents();
}

void TQuantityPricing::RecalcSafetyFeeRow(double quotaLabour) {
  if (!safety_.Active() || safety_.IsEmpty() || !list_.Active() || list_.IsEmpty()) return;
  calc::RecalcSafetyFeeRow(safety_, quotaLabour, Quantity());
  RollUpSafetyFee();
}

// The roll-up starts at the parent of the current safety row, so the row just changed must still
// be current.
void TQuantityPricing::RollUpSafetyFee() {
  const QString rows = Filter();
  {
    KeepView keep(safety_);
    RollUpTotalToParents(safety_, QStringLiteral("ZHHJ"), Text(safety_, "GUIDB"), rows);
  }
  // The root is the first row with an empty GUIDB among those the tree shows, so the tree must be
  // filtered to the current quantity row. Without a root, AQWMSGF becomes 0.
  double top = 0;
  const int parent = safety_.FieldIndex(QStringLiteral("GUIDB"));
  const int amount = safety_.FieldIndex(QStringLiteral("ZHHJ"));
  for (int r = 0; r < safety_.RecordCount(); ++r)
    if (safety_.RowValue(r, parent).toString().isEmpty()) {
      top = safety_.RowValue(r, amount).toDouble();
      break;
    }
  EnsureListEditing();
  SetNumber(list_, "AQWMSGF", RoundByFormat3(top));
  PostList();
}

void TQuantityPricing::RecalcRateRow() {
  if (!fees_.Active() || fees_.IsEmpty() || !list_.Active() || list_.IsEmpty()) return;
  const QString rows = Filter();
  {
    KeepView keep(fees_);
    calc::RecalcRateRow(fees_, rows, QuotaLabour(), Quantity());
  }
  const int name = fees_.FieldIndex(QStringLiteral("Name"));
  const int money = fees_.FieldIndex(QStringLiteral("Money"));
  // GF and the total are renewed just when the 规费 row is found; without it the recalculated rates
  // stay in the tree.
  for (int r = 0; r < fees_.RecordCount(); ++r)
    if (fees_.RowValue(r, name).toString() == QStringLiteral("规费")) {
      EnsureListEditing();
      SetNumber(list_, "GF", RoundByFormat3(fees_.RowValue(r, money).toDouble()));
      RecalcRow();
      break;
    }
}

void TQuantityPricing::RecalcTaxRow() {
  if (!list_.Active() || list_.IsEmpty()) return;
  EnsureListEditing();
  KeepView keep(fees_);
  calc::RecalcTaxRow(list_, fees_, Filter());
}

// A mode other than 1 means typed amounts, which are left alone. HJ and FYHJ are not renewed here,
// so RecalcRow has to follow.
void TQuantityPricing::RecalcDependents() {
  if (!list_.Active() || list_.IsEmpty()) return;
  const QString rows = Filter();
  EnsureListEditing();
  if (Integer(list_, "AQWMSGMethod") == 1) {
    KeepView keep(safety_);
    SetNumber(list_, "AQWMSGF", calc::SafetyFeeFromRows(safety_, rows, QuotaLabour(), Quantity()));
  }
  if (Integer(list_, "GFSJMethod") == 1) {
    KeepView keep(fees_);
    calc::StatutoryFeesFromRows(list_, fees_, rows, QuotaLabour());
  }
  PostList();
}

// The mode is read from the list row, so the new mode must be stored there before the call. Any
// other kind just recalculates the row.
void TQuantityPricing::ApplyFeeMode(int kind) {
  if (!list_.Active() || list_.IsEmpty()) return;
  EnsureListEditing();
  if (kind == 1) {
    if (Integer(list_, "AQWMSGMethod") == 1) {
      // The tree's figures as they stand for the row's quantity and labour now.
      KeepView keep(safety_);
      SetNumber(list_, "AQWMSGF", calc::SafetyFeeFromRows(safety_, Filter(), QuotaLabour(), Quantity()));
    } else {
      SetNumber(list_, "AQWMSGF", 0);
    }
  } else if (kind == 2) {
    if (Integer(list_, "GFSJMethod") == 1) {
      KeepView keep(fees_);
      calc::StatutoryFeesFromRows(list_, fees_, Filter(), QuotaLabour());
    } else {
      SetNumber(list_, "GF", 0);
      SetNumber(list_, "SJ", 0);
    }
  }
  RecalcRow();
}

double TQuantityPricing::SumTotal() {
  if (!list_.Active()) return 0;
  // A pending edit is posted first so that its figures take part. Each total is rounded before it
  // is added.
  PostIfEditing(list_);
  const int total = list_.FieldIndex(QStringLiteral("FYHJ"));
  double sum = 0;
  for (int r = 0; r < list_.RecordCount(); ++r) sum += StrRoundByFormat3(list_.RowValue(r, total).toString());
  return sum;
}

void TQuantityPricing::EditQuantity(const QString& text) {
  if (!list_.Active() || list_.IsEmpty()) return;
  EnsureListEditing();
  const QString typed = text.trimmed();
  // The text is stored as typed apart from outer blanks; rounding happens when Quantity reads it.
  list_.FieldByName(QStringLiteral("GCL")).SetAsString(typed);
  RecalcDependents();
  RecalcRow();
}

void TQuantityPricing::EditListComponent(const QString& field, const QString& text) {
  static const std::pair<const char*, const char*> names[] = {
      {"RGF", "人工费"}, {"DERGF", "定额人工费"}, {"CLF", "材料费"}, {"JXF", "机械费"}, {"ZHF", "综合费"}};
  for (const auto& [column, name] : names)
    if (field.compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
      // A cleared cell counts as 0. Fields that are not price components match no name and are
      // ignored.
      const QString typed = text.trimmed().isEmpty() ? QStringLiteral("0") : PriceText(StrRoundByFormat2(text));
      SetPriceComponent(QString::fromUtf8(name), typed, true);
      RecalcRow();
      return;
    }
}

void TQuantityPricing::EditFeeAmount(const QString& field, const QString& text) {
  if (!list_.Active() || list_.IsEmpty()) return;
  EnsureListEditing();
  list_.FieldByName(field).SetAsString(AmountText(StrRoundByFormat3(text)));
  RecalcRow();
}

void TQuantityPricing::EditCompositionMoney(const QString& text) {
  if (!composition_.Active() || composition_.IsEmpty()) return;
  if (composition_.State() == db::DataSetState::Browse) composition_.Edit();
  SetNumber(composition_, "Money", StrRoundByFormat2(text));
  const QString component = Text(composition_, "Field");
  composition_.Post();
  // The row is posted before this call and fromList is false, so the list takes over the new money
  // without writing the tree a second time.
  SetPriceComponent(component, text, false);
  RecalcRow();
}

void TQuantityPricing::EditSafetyQuantity(const QString& text) {
  if (!safety_.Active() || safety_.IsEmpty()) return;
  if (safety_.State() == db::DataSetState::Browse) safety_.Edit();
  SetText(safety_, "GCL", QuantityText(StrRoundByFormat1(text)));
  safety_.Post();
  RecalcSafetyFeeRow(QuotaLabour());
  RecalcRow();
}

void TQuantityPricing::EditSafetyPrice(const QString& text) {
  if (!safety_.Active() || safety_.IsEmpty()) return;
  if (safety_.State() == db::DataSetState::Browse) safety_.Edit();
  SetNumber(safety_, "ZHDJ", StrRoundByFormat2(text));
  safety_.Post();
  RecalcSafetyFeeRow(QuotaLabour());
  RecalcRow();
}

void TQuantityPricing::EditSafetyRate(const QString& text) {
  if (!safety_.Active() || safety_.IsEmpty()) return;
  if (safety_.State() == db::DataSetState::Browse) safety_.Edit();
  // In formula mode Unit holds the rate and is normalised, so "2.5" and " 2.5 % " are both stored
  // as "2.5%". In typed mode it is free text.
  if (Integer(safety_, "AQWMSGF_Reckon") == 1) {
    QString rate = text.trimmed();
    if (rate.endsWith(u'%')) rate.chop(1);
    rate = rate.trimmed();
    if (rate.isEmpty() || rate == kRateUnit) {
      // An empty entry or the untouched placeholder drops the edit and keeps the stored rate,
      // whereas text that is not a number clears Unit. Neither case recalculates.
      safety_.Cancel();
      return;
    }
    double value = 0;
    if (!rtl::TryStrToFloat(rate, value)) {
      ShowMessageBox(QStringLiteral("费率表达式错误！"), 3);
      SetText(safety_, "Unit", QString());
      safety_.Post();
      return;
    }
    SetText(safety_, "Unit", rate + QStringLiteral("%"));
  } else {
    SetText(safety_, "Unit", text);
  }
  safety_.Post();
  RecalcSafetyFeeRow(QuotaLabour());
  RecalcRow();
}

void TQuantityPricing::SetSafetyMode(int reckon) {
  // The root row is excluded because its amount is the sum of the rows below it.
  if (!safety_.Active() || safety_.IsEmpty() || Text(safety_, "GUIDB").isEmpty()) return;
  SetMeasureFeeCalcMode(safety_, 0, reckon == 1 ? 0 : 1, false);
  // The row's amount is cleared; a formula row waits for its rate ("<费率>").
  RollUpSafetyFee();
  RecalcRow();
}

void TQuantityPricing::EditFeeRate(const QString& text) {
  if (!fees_.Active() || fees_.IsEmpty()) return;
  if (fees_.State() == db::DataSetState::Browse) fees_.Edit();
  QString rate = text.trimmed();
  if (rate.endsWith(u'%')) rate.chop(1);
  // FL holds the number without the percent sign: "9%" and "9" both store 9, and text that is not
  // a number stores 0.
  SetNumber(fees_, "FL", rtl::StrToFloatDef(rate.trimmed(), 0.0));
  const bool tax = Text(fees_, "Name") == QStringLiteral("税金");
  fees_.Post();
  if (tax) {
    // RecalcTaxRow leaves the list row in editing, and the RecalcRow after it posts the row and
    // brings the new tax into FYHJ.
    RecalcTaxRow();
    RecalcRow();
  } else {
    RecalcRateRow();
  }
}

void TQuantityPricing::AppendImportedRows(db::DataSet& imported, const std::function<void()>& step) {
  {
    db::ControlsDisabled a(list_), b(composition_), c(safety_), d(fees_);
    // The detail rows of the rows replaced go as well: the save replaces all rows of the fee's side.
    for (db::DataSet* data : {&list_, &composition_, &safety_, &fees_}) DeleteEveryRow(*data);
    int autoId = 0;
    for (imported.First(); !imported.Eof(); imported.Next()) {
      list_.Append();
      for (const char* column : kImportedColumns)
        if (db::Field* source = imported.FindField(QLatin1String(column)))
          list_.FieldByName(QLatin1String(column)).SetAsString(source->AsString().trimmed());
      Set(list_, "IsDel", 0);
      Set(list_, "IsDrf", 1);
      // The key has to be set before RecalcRow, which uses it to pick the row's detail rows.
      SetText(list_, "GUIDA", NewGUIDString());
      SetText(list_, "GUIDB", FeeKey);
      Set(list_, "Method", Side);
      Set(list_, "AutoID", ++autoId);
      // A price of 12 sets the flag to 1 and a price of 0 sets it to 0.
      Set(list_, "IsImptPrice", StrRoundByFormat2(Text(list_, "Price")) > 0 ? 1 : 0);
      list_.Post();
      RecalcRow();
      if (step) step();
    }
  }
  list_.First();
  // Trees are built here for the first row alone; another row gets its own when EnsureDetailRows
  // is called with its key.
  EnsureDetailRows(CurrentRowKey());
}

void TQuantityPricing::SelectAllRows() {
  if (!list_.Active()) return;
  KeepView keep(list_);
  for (list_.First(); !list_.Eof(); list_.Next()) {
    // Rows already selected are skipped, so they are not edited and posted for nothing.
    if (Integer(list_, "PID") == 1) continue;
    list_.Edit();
    Set(list_, "PID", 1);
    list_.Post();
  }
}
