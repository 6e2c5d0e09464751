// The fee rows of a fee summary, computed in passes over the fee-formula variables: a row is
// computed once every row its formula names is computed, and the passes go on while that brings
// rows in.
#include "app/calc/uExpression.h"
#include "app/calc/uFeeOperands.h"
#include "app/calc/uGSListValue.h"
#include "app/tools/uCommon.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "platform/db/Field.h"

#include <array>
#include <functional>
#include <vector>

enum class TFeeKind { Single, Progress, Finish };

// What tells the three kinds of fee summary apart.
struct TFeeVariant {
  TFeeKind kind;
  QString routine;  // the routine named by the log entry of a run that cannot finish
  QString formulaField;
  QString rateField;
  QStringList rateWords;
  int sides;                               // 1: one amount; 2: declared and approved
  std::array<QString, 2> resultFields;     // also the amounts other rows read
  std::array<QString, 2> variableColumns;  // of the value rows
};

namespace {

// A text that does not evaluate counts as 0.
double EvaluateOrZero(const QString& text) {
  double value = 0;
  QString message;
  return EvaluateExpression(text, value, message) ? value : 0;
}

// Digits with at most one point inside. A number stands for itself, "0.5" as much as "12.5".
bool IsNumberOperand(const QString& operand) {
  if (operand.isEmpty() || operand.startsWith(u'.') || operand.endsWith(u'.')) return false;
  int points = 0;
  for (const QChar c : operand) {
    if (c == u'.')
      ++points;
    else if (c < u'0' || c > u'9')
      return false;
  }
  return points <= 1;
}

// The value of a variable for the run's nodes, one per side; false when there is none.
using TVariableLookup = std::function<bool(const QString& name, std::array<double, 2>& values)>;

// One fee row as the run sees it. The dataset is written once, after the passes.
struct TFeeRow {
  db::Bookmark bookmark = 0;
  QString code;
  QString formula;
  bool blank = false;  // an all-blank formula computes to 0
  double rate = 0;
  bool computed = false;      // CalcState 1
  bool computedNow = false;   // computed by this run
  bool calcStateSet = false;  // CalcState holds something other than 0
  bool analysed = false;
  std::vector<int> namedRows;       // the rows its formula names
  std::array<double, 2> amounts{};  // the result fields
  std::array<double, 2> inputs{};   // Progress: UpLJMoney, YSMoney; Finish: Money
};

class TFeeRun {
 public:
  TFeeRun(const TFeeVariant& variant, db::DataSet& fees, TVariableLookup variables)
      : variant_(variant), fees_(fees), variables_(std::move(variables)) {}

  TFeeRowsResult Run() {
    ReadRows();
    TFeeRowsResult outcome = Passes();
    WriteRows();
    return outcome;
  }

 private:
  // Variables and numbers do not change during a run: each operand is looked up once.
  struct TFixed {
    bool isFixed = false;
    std::array<QString, 2> texts;
  };

  int Field(const QString& name) const { return fees_.FieldByName(name).Index(); }
  double NumberAt(int row, int field) const { return field < 0 ? 0 : VarToFloatSafe(fees_.RowValue(row, field)); }

  void ReadRows() {
    fCode_ = Field(QStringLiteral("Code"));
    fFormula_ = Field(variant_.formulaField);
    fRate_ = Field(variant_.rateField);
    fState_ = Field(QStringLiteral("CalcState"));
    for (int side = 0; side < variant_.sides; ++side) fResult_[side] = Field(variant_.resultFields[side]);
    if (variant_.kind == TFeeKind::Progress) {
      fInput_ = {Field(QStringLiteral("UpLJMoney")), Field(QStringLiteral("YSMoney"))};
    } else if (variant_.kind == TFeeKind::Finish) {
      fInput_[0] = Field(QStringLiteral("Money"));
    }
    if (variant_.kind != TFeeKind::Progress) fDrf_ = Field(QStringLiteral("IsDrf"));

    rows_.resize(static_cast<size_t>(fees_.RecordCount()));
    for (int i = 0; i < fees_.RecordCount(); ++i) {
      TFeeRow& row = rows_[static_cast<size_t>(i)];
      row.bookmark = fees_.RowBookmark(i);
      row.code = db::ValueToText(fees_.RowValue(i, fCode_));
      row.formula = db::ValueToText(fees_.RowValue(i, fFormula_));
      row.blank = row.formula.trimmed().isEmpty();
      row.rate = NumberAt(i, fRate_);
      const QVariant state = fees_.RowValue(i, fState_);
      row.computed = VarToIntDef(state) == 1;
      row.calcStateSet = !state.isNull() && VarToIntDef(state) != 0;
      for (int side = 0; side < 2; ++side) {
        row.amounts[side] = NumberAt(i, fResult_[side]);
        row.inputs[side] = NumberAt(i, fInput_[side]);
      }
      // The first row of a code is the one an operand names.
      if (!rowByCode_.contains(row.code)) rowByCode_.insert(row.code, i);
    }
  }

  const TFixed& FixedOperand(const QString& operand) {
    const auto found = fixed_.constFind(operand);
    if (found != fixed_.constEnd()) return *found;
    TFixed fixed;
    std::array<double, 2> values{};
    if (variables_(operand, values)) {
      fixed.isFixed = true;
      for (int side = 0; side < variant_.sides; ++side) fixed.texts[side] = FormulaNumberText(values[side]);
    } else if (IsNumberOperand(operand)) {
      fixed.isFixed = true;
      fixed.texts = {operand, operand};
    }
    return *fixed_.insert(operand, fixed);
  }

  // A row waits while any row its formula names is not computed; the rows named are found once.
  bool WaitsForRows(TFeeRow& row) {
    if (!row.analysed) {
      ReplaceFormulaOperands(row.formula, [&](const QString& operand, bool&) -> std::optional<QString> {
        if (variant_.rateWords.contains(operand) || FixedOperand(operand).isFixed) return std::nullopt;
        if (const auto named = rowByCode_.constFind(operand); named != rowByCode_.constEnd())
          row.namedRows.push_back(*named);
        return std::nullopt;
      });
      row.analysed = true;
    }
    for (const int named : row.namedRows)
      if (!rows_[static_cast<size_t>(named)].computed) return true;
    return false;
  }

  // The formula rewritten for each side with the values of its operands. An operand found nowhere
  // counts as 0, wherever it stands.
  std::array<QString, 2> Rewrite(const TFeeRow& row) {
    std::array<QString, 2> texts;
    std::vector<QString> secondSide;
    const QString rateText = FormulaNumberText(row.rate / 100);
    texts[0] = ReplaceFormulaOperands(row.formula, [&](const QString& operand, bool&) -> std::optional<QString> {
      std::array<QString, 2> value{QStringLiteral("0"), QStringLiteral("0")};
      if (variant_.rateWords.contains(operand)) {
        value = {rateText, rateText};
      } else if (const TFixed& fixed = FixedOperand(operand); fixed.isFixed) {
        value = fixed.texts;
      } else if (const auto named = rowByCode_.constFind(operand); named != rowByCode_.constEnd()) {
        const TFeeRow& other = rows_[static_cast<size_t>(*named)];
        for (int side = 0; side < variant_.sides; ++side) value[side] = FormulaNumberText(other.amounts[side]);
      }
      secondSide.push_back(value[1]);
      return value[0];
    });
    if (variant_.sides == 2) {
      size_t next = 0;
      texts[1] = ReplaceFormulaOperands(
          row.formula, [&](const QString&, bool&) -> std::optional<QString> { return secondSide[next++]; });
    }
    return texts;
  }

  bool Compute(TFeeRow& row) {
    std::array<double, 2> results{};
    if (!row.blank) {
      if (WaitsForRows(row)) return false;
      const std::array<QString, 2> texts = Rewrite(row);
      for (int side = 0; side < variant_.sides; ++side) results[side] = EvaluateOrZero(texts[side]);
    }
    for (int side = 0; side < variant_.sides; ++side) row.amounts[side] = RoundByFormat3(results[side]);
    row.computed = row.computedNow = true;
    return true;
  }

  // A pass that brings no row in leaves every row as the pass before found it: the rows still
  // waiting then wait on each other and never resolve.
  TFeeRowsResult Passes() {
    TFeeRowsResult outcome;
    bool waiting = true;
    while (waiting) {
      ++outcome.Passes;
      waiting = false;
      bool progressed = false;
      for (TFeeRow& row : rows_) {
        if (row.computed) continue;
        if (Compute(row))
          progressed = true;
        else
          waiting = true;
      }
      if (waiting && !progressed) break;
    }
    if (waiting) {
      for (const TFeeRow& row : rows_)
        if (!row.computed) outcome.PendingCodes << row.code;
      const QString overflow = QStringLiteral("While死循环,计算溢出");
      WriteLog(variant_.routine, overflow);
      if (variant_.kind == TFeeKind::Finish)
        LogRunTime(variant_.routine + u' ' + overflow + QString::number(outcome.Passes));
    }
    return outcome;
  }

  // The amounts go into the dataset as edits; every row ends with CalcState 0.
  void WriteRows() {
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
      const TFeeRow& row = rows_[static_cast<size_t>(i)];
      if (!row.computedNow && !row.calcStateSet) continue;
      // Rows keep their places unless a filter or sort order moves an edited row.
      if (i < fees_.RecordCount() && fees_.RowBookmark(i) == row.bookmark)
        fees_.SetRecNo(i + 1);
      else if (!fees_.GotoBookmark(row.bookmark))
        continue;
      fees_.Edit();
      if (row.computedNow) WriteAmounts(row);
      fees_.Fields(fState_).SetAsInteger(0);
      fees_.Post();
    }
    fees_.First();
  }

  void WriteAmounts(const TFeeRow& row) {
    for (int side = 0; side < variant_.sides; ++side) fees_.Fields(fResult_[side]).SetAsFloat(row.amounts[side]);
    if (variant_.kind == TFeeKind::Progress) {
      const double previous = row.inputs[0];
      const double contract = row.inputs[1];
      const double approved = row.amounts[1];
      fees_.FieldByName(QStringLiteral("LJMoney")).SetAsFloat(RoundByFormat3(previous + approved));
      fees_.FieldByName(QStringLiteral("SYMoney")).SetAsFloat(RoundByFormat3(contract - previous - approved));
    } else if (variant_.kind == TFeeKind::Finish) {
      fees_.FieldByName(QStringLiteral("JC")).SetAsFloat(RoundByFormat3(row.amounts[0] - row.inputs[0]));
    }
    if (fDrf_ >= 0) fees_.Fields(fDrf_).SetAsInteger(EditedRowMark(int(fees_.Fields(fDrf_).AsInteger())));
  }

  const TFeeVariant& variant_;
  db::DataSet& fees_;
  TVariableLookup variables_;
  int fCode_ = -1, fFormula_ = -1, fRate_ = -1, fState_ = -1, fDrf_ = -1;
  std::array<int, 2> fResult_{-1, -1};
  std::array<int, 2> fInput_{-1, -1};
  std::vector<TFeeRow> rows_;
  QHash<QString, int> rowByCode_;
  QHash<QString, TFixed> fixed_;
};

}  // namespace

TFeeRowsResult TGSListValue::CalcFeeRows(const TSelfData& rec, db::DataSet& fees) {
  static const TFeeVariant variant{TFeeKind::Single,
                                   QStringLiteral("TGSListValue.GetJDZFRGFTCValue"),
                                   QStringLiteral("JSJC"),
                                   QStringLiteral("Tax"),
                                   {QStringLiteral("费率"), QStringLiteral("支付比例")},
                                   1,
                                   {QStringLiteral("Money"), QString()},
                                   {QStringLiteral("SBMoney"), QString()}};
  return CalcRows(variant, rec.NavBarTreeGUIDA, rec.TreeGUIDA, fees);
}

TFeeRowsResult TGSListValue::CalcProgreFeeRows(const QString& navBarKey, const QString& nodeKey, db::DataSet& fees) {
  static const TFeeVariant variant{TFeeKind::Progress,
                                   QStringLiteral("TGSListValue.GetJDZFHTNValue"),
                                   QStringLiteral("JSGS"),
                                   QStringLiteral("FL"),
                                   {QStringLiteral("费率")},
                                   2,
                                   {QStringLiteral("SBMoney"), QStringLiteral("SDMoney")},
                                   {QStringLiteral("SBMoney"), QStringLiteral("SDMoney")}};
  return CalcRows(variant, navBarKey, nodeKey, fees);
}

TFeeRowsResult TGSListValue::CalcFinishFeeRows(const TSelfData& rec, db::DataSet& fees) {
  static const TFeeVariant variant{TFeeKind::Finish,
                                   QStringLiteral("TGSListValue.GetJGJSValue"),
                                   QStringLiteral("JSGS"),
                                   QStringLiteral("FL"),
                                   {QStringLiteral("费率"), QStringLiteral("支付比例")},
                                   1,
                                   {QStringLiteral("JSMoney"), QString()},
                                   {QStringLiteral("SBMoney"), QString()}};
  return CalcRows(variant, rec.NavBarTreeGUIDA, rec.TreeGUIDA, fees);
}

TFeeRowsResult TGSListValue::CalcRows(const TFeeVariant& variant, const QString& navBarKey, const QString& nodeKey,
                                      db::DataSet& fees) {
  if (!fees.Active() || fees.IsEmpty()) return {};
  RequireOpen();
  fees.CheckBrowseMode();
  const db::ControlsDisabled quiet(fees);
  std::array<int, 2> columns{-1, -1};
  for (int side = 0; side < variant.sides; ++side) columns[side] = values_->FieldByName(variant.variableColumns[side]).Index();
  TFeeRun run(variant, fees, [&](const QString& name, std::array<double, 2>& values) {
    const QString code = VarCode(name);
    const int row = code.isEmpty() ? -1 : ValueRow(navBarKey, nodeKey, code);
    if (row < 0) return false;
    for (int side = 0; side < variant.sides; ++side) values[side] = VarToFloatSafe(values_->RowValue(row, columns[side]));
    return true;
  });
  return run.Run();
}

void TGSListValue::CalcFormulaFinish(int& status, double& value, const QString& column, const TSelfData& rec,
                                     const QString& formula) {
  status = 0;
  value = 0;
  if (formula.trimmed().isEmpty()) return;
  RequireOpen();
  const int field = values_->FieldByName(column).Index();
  const QString text = ReplaceFormulaOperands(formula, [&](const QString& operand, bool&) -> std::optional<QString> {
    if (operand == QStringLiteral("费率")) return QStringLiteral("1");
    const QString code = VarCode(operand);
    const int row = code.isEmpty() ? -1 : ValueRow(rec.NavBarTreeGUIDA, rec.TreeGUIDA, code);
    if (row >= 0) {
      status = 1;
      return FormulaNumberText(VarToFloatSafe(values_->RowValue(row, field)));
    }
    if (IsNumberOperand(operand)) return std::nullopt;
    return QStringLiteral("0");
  });
  value = EvaluateOrZero(text);
}
