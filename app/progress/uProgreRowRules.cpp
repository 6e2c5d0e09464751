#include "app/progress/uProgreRowRules.h"

#include "app/calc/uProgreRows.h"
#include "app/tools/uRadix.h"

using calc::CalcRow;

namespace progress {

namespace {

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The tags the recalculation reads: which figure of a side was entered.
constexpr int kByQuantity = 0, kByRate = 1, kByMoney = 2;

const QString kSBBLTag = QStringLiteral("SBBLTag");
const QString kSDBLTag = QStringLiteral("SDBLTag");

double F(const CalcRow& row, const char* field) { return row.Float(QLatin1String(field)); }
void Set(CalcRow& row, const char* field, double value) { row.SetFloat(QLatin1String(field), value); }

// One sheet: its recalculation entries and how an entry of each kind is priced there.
class SheetRule {
 public:
  virtual ~SheetRule() = default;

  void Run(CalcRow& row, const QString& f) {
    row.Edit();
    if (Is(f, "SBL")) {
      Declared(row, kByQuantity);
      if (ApprovedUnset(row, "SDL")) {
        Set(row, "SDL", RoundByFormat1(F(row, "SBL")));
        Approved(row, kByQuantity);
      }
      Entry(row, QStringLiteral("SHCELC"));
    } else if (Is(f, "SBBL")) {
      Declared(row, kByRate);
      if (ApprovedUnset(row, "SDBL")) {
        Set(row, "SDBL", RoundByFormat4(F(row, "SBBL")));
        Approved(row, kByRate);
      }
      Entry(row, QStringLiteral("SHCELC"));
    } else if (Is(f, "SBMoney")) {
      DeclaredMoney(row);
      if (ApprovedUnset(row, "SDHJ")) {
        Set(row, "SDHJ", RoundByFormat3(F(row, "SBMoney")));
        ApprovedMoney(row);
      }
      Entry(row, QStringLiteral("SHCELC"));
    } else if (Is(f, "SDL")) {
      Approved(row, kByQuantity);
    } else if (Is(f, "SDBL")) {
      Approved(row, kByRate);
    } else if (Is(f, "SDHJ")) {
      ApprovedMoney(row);
    } else {
      Other(row, f);
    }
  }

 protected:
  virtual void Entry(CalcRow& row, const QString& entry) = 0;
  // An approved figure still unset takes the declared one.
  virtual bool ApprovedUnset(const CalcRow& row, const char* field) const { return F(row, field) <= 0; }
  virtual void Declared(CalcRow& row, int tag) {
    row.SetInt(kSBBLTag, tag);
    Entry(row, kSBBLTag);
  }
  virtual void Approved(CalcRow& row, int tag) {
    row.SetInt(kSDBLTag, tag);
    Entry(row, kSDBLTag);  // the cumulative, remaining and difference figures follow
  }
  // A money entry where the sheet knows money as an entry; the others take it as the rate it is.
  virtual void DeclaredMoney(CalcRow& row) { Declared(row, kByMoney); }
  virtual void ApprovedMoney(CalcRow& row) { Approved(row, kByMoney); }
  // The cumulative, remaining and difference entries: the recalculation's own.
  virtual void Other(CalcRow& row, const QString& f) = 0;
};

class Items : public SheetRule {
 public:
  explicit Items(const TLabourHandOver& labour) : labour_(labour) {}

 protected:
  void Entry(CalcRow& row, const QString& entry) override { CalcProgreFBFXField(TCalcCond{}, row, entry); }
  // Only a quantity of exactly 0 is unset: -1 marks a quantity the user wants kept.
  bool ApprovedUnset(const CalcRow& row, const char* field) const override {
    return qstrcmp(field, "SDL") == 0 ? F(row, field) == 0 : F(row, field) <= 0;
  }
  void Approved(CalcRow& row, int tag) override {
    SheetRule::Approved(row, tag);
    if (labour_) labour_(row);
  }
  // Items are priced from their quantity: a money entry stands for the quantity of its rate.
  void DeclaredMoney(CalcRow& row) override {
    Set(row, "SBBL", ::ProgreAmtRatio(row, F(row, "SBMoney")));
    Set(row, "SBL", ::ProgreQtyOfRate(row, F(row, "SBBL")));
    Declared(row, kByQuantity);
  }
  void ApprovedMoney(CalcRow& row) override {
    Set(row, "SDBL", ::ProgreAmtRatio(row, F(row, "SDHJ")));
    Set(row, "SDL", ::ProgreQtyOfRate(row, F(row, "SDBL")));
    Approved(row, kByQuantity);
  }
  void Other(CalcRow& row, const QString& f) override {
    if (Is(f, "LJL") || Is(f, "LJMoney"))
      Entry(row, QStringLiteral("LJL"));
    else if (Is(f, "SYL") || Is(f, "SHCELC"))
      Entry(row, f);
  }

 private:
  const TLabourHandOver& labour_;
};

class LumpSum : public SheetRule {
 public:
  explicit LumpSum(const TSelfData& context) : context_(context) {}

 protected:
  void Entry(CalcRow& row, const QString& entry) override { CalcProgreCSXMRow(row, entry, context_); }
  // A formula row's rate or money entry prices both sides by the formula again; the approved side
  // evaluates the declared formula.
  void Declared(CalcRow& row, int tag) override {
    if (tag == kByQuantity || !IsFormulaRow(row)) {
      SheetRule::Declared(row, tag);
      return;
    }
    row.SetText(QStringLiteral("SD_JSGS"), row.Text(QStringLiteral("SB_JSGS")));
    SheetRule::Declared(row, kByMoney);
    // A formula that does not evaluate changed nothing but the entry.
    Entry(row, QStringLiteral("LJMoney"));
  }
  void Approved(CalcRow& row, int tag) override {
    if (tag != kByQuantity && IsFormulaRow(row)) {
      row.SetText(QStringLiteral("SD_JSGS"), row.Text(QStringLiteral("SB_JSGS")));
      tag = kByMoney;
    }
    SheetRule::Approved(row, tag);
  }
  void DeclaredMoney(CalcRow& row) override {
    const QString kind = row.Text(QStringLiteral("SB_JSGSType"));
    if (kind == kFormulaCalc || kind == kManualCalc)
      Declared(row, kByMoney);
    else
      Entry(row, QStringLiteral("LJMoney"));  // a row of neither kind keeps its amount
  }
  // A formula row's quantity entries leave the formula alone: no default of the other side.
  bool ApprovedUnset(const CalcRow& row, const char* field) const override {
    return !(IsFormulaRow(row) && qstrcmp(field, "SDL") != 0) && SheetRule::ApprovedUnset(row, field);
  }
  void Other(CalcRow& row, const QString& f) override {
    for (const char* entry : {"LJL", "LJMoney", "SYL", "SYMoney", "SHCELC"})
      if (Is(f, entry)) Entry(row, QLatin1String(entry));
  }

 private:
  const TSelfData& context_;
};

class UnitPrice : public SheetRule {
 protected:
  void Entry(CalcRow& row, const QString& entry) override { CalcProgreCSXMField(row, entry); }
  // The recalculation knows a unit-price measure entered by quantity or by rate only.
  void DeclaredMoney(CalcRow& row) override {
    Set(row, "SBBL", ::ProgreAmtRatio(row, F(row, "SBMoney")));
    Declared(row, kByRate);
  }
  void ApprovedMoney(CalcRow& row) override {
    Set(row, "SDBL", ::ProgreAmtRatio(row, F(row, "SDHJ")));
    Approved(row, kByRate);
  }
  void Other(CalcRow& row, const QString& f) override {
    if (Is(f, "LJL") || Is(f, "LJMoney"))
      Entry(row, QStringLiteral("LJMoney"));
    else if (Is(f, "SYL") || Is(f, "SYMoney"))
      Entry(row, QStringLiteral("SYMoney"));
    else if (Is(f, "SHCELC"))
      Entry(row, f);
  }
};

class OtherItems : public SheetRule {
 protected:
  void Entry(CalcRow& row, const QString& entry) override { CalcProgreQTXMRow(row, entry); }
  void Other(CalcRow& row, const QString& f) override {
    if (Is(f, "LJL") || Is(f, "LJMoney"))
      Entry(row, QStringLiteral("LJL"));
    else if (Is(f, "SYL") || Is(f, "SYMoney"))
      Entry(row, QStringLiteral("SYL"));
    else if (Is(f, "SHCELC"))
      Entry(row, f);
  }
};

}  // namespace

bool IsFormulaRow(const CalcRow& row) { return row.Text(QStringLiteral("SB_JSGSType")) == kFormulaCalc; }

void RecalcFBFXRow(CalcRow& row, const QString& field, const TLabourHandOver& labour) { Items(labour).Run(row, field); }

void RecalcCSXMRow(CalcRow& row, const QString& field, const TSelfData& context) { LumpSum(context).Run(row, field); }

void RecalcDJCSRow(CalcRow& row, const QString& field) { UnitPrice().Run(row, field); }

void RecalcQTXMRow(CalcRow& row, const QString& field) { OtherItems().Run(row, field); }

void RecalcGLJHZRow(CalcRow& row, const QString& field) { CalcProgreGLJHZRow(row, field); }

}  // namespace progress
