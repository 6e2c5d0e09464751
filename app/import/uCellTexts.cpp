/*
 * Turns texts stored in grid cells into plain values: rich text, length-prefixed records, keyed
 * pieces and JSON items. The amount of a resource row builds on the other parts: it reads its
 * cells through JsonCellText, runs the quantity through ApplyQuantityFactors and picks one of the
 * four results by the kind of the resource's unit. Missing JSON cells and unusable factors are
 * passed over quietly, while a malformed record text throws.
 */
#include "app/import/uCellTexts.h"

#include "app/import/uPricingTools.h"
#include "app/tools/uArithmeticText.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Rtf.h"

QString RtfToPlainText(const QString& text) {
  QString plain;
  if (!text.toUpper().contains(QLatin1String("RTF"))) return plain;
  rtl::RtfToText(text, plain);
  return plain;
}

namespace {

// Fields end with "|" (the last may end with the text); a string is a length field followed by
// that many characters.
class PipeReader {
 public:
  explicit PipeReader(const QString& text) : text_(text) {}

  // With "12|ab" the first call returns 12 and the second ab, taken up to the end of the text; a
  // third call throws. An empty field between two bars is valid.
  QString Field() {
    if (pos_ >= text_.size()) throw rtl::ConvertError(QStringLiteral("记录文本意外结束"));
    const qsizetype bar = text_.indexOf(QLatin1Char('|'), pos_);
    const qsizetype end = bar < 0 ? text_.size() : bar;
    const QString field = text_.mid(pos_, end - pos_);
    pos_ = bar < 0 ? end : end + 1;
    return field;
  }
  void Skip(int fields) {
    for (int i = 0; i < fields; ++i) Field();
  }
  int Integer() { return rtl::StrToInt(Field().trimmed()); }
  QString String() {
    // In "3|a|b7|" the length 3 takes "a|b", bar included, and the next field starts directly at
    // 7, as no bar follows a string.
    const int length = Integer();
    if (length < 0 || length > text_.size() - pos_)
      throw rtl::ConvertError(QStringLiteral("记录文本的长度超出文本：") + QString::number(length));
    const QString value = text_.mid(pos_, length);
    pos_ += length;
    return value;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  const QString& text_;
  qsizetype pos_ = 0;
};

}  // namespace

void ParsePipeRecords(const QString& text, QMap<int, QStringList>& records) {
  if (text.trimmed().isEmpty()) return;
  PipeReader reader(text);
  reader.String();
  const int e = reader.Integer();
  // The number just read decides the layout: above 0 there is one more heading field here and
  // three more fields at the start of each row.
  reader.Skip(e > 0 ? 4 : 3);
  const int columns = reader.Integer();
  for (int i = 0; i < columns; ++i) {
    reader.String();
    reader.Skip(3);
  }
  const int r = reader.Integer();
  reader.Field();
  const int d = reader.Integer();
  for (int i = 0; i < columns; ++i) {
    reader.String();
    reader.String();
    reader.Skip(4);
  }
  // Every row and column reads at least one character, so a count the text cannot hold ends in
  // the reader's error, not in a long loop.
  const qint64 rows = qint64(r) - d;
  // With r = 6 and d = 2 the loop reads rows 1 to 3.
  for (qint64 row = 1; row <= rows - 1; ++row) {
    if (e > 0) reader.Skip(3);
    reader.Skip(5);
    QStringList cells;
    for (int i = 0; i < columns; ++i) cells << reader.String();
    // value(1) is empty also when there are fewer than two columns, so such rows are dropped too.
    // Kept rows retain their number, which can leave gaps in the map.
    if (!cells.value(1).isEmpty()) records.insert(int(row), cells);
  }
}

PackedCell PackedCellInfo(int gridKind, int mode, const QString& packed) {
  PackedCell cell;
  if (gridKind == 2 && mode == 0) {
    cell.First = TakeKeyedPiece(24, packed);
    bool ok = false;
    const int number = TakeKeyedPiece(21, packed).toInt(&ok);
    cell.Number = ok ? number : -1;
    // A piece that is no number counts as -1 and so still reads the second text, as do 1, 2 and 3;
    // 0 and the rest keep the default.
    if (cell.Number >= -1 && cell.Number <= 3 && cell.Number != 0) cell.Second = TakeKeyedPiece(23, packed);
  }
  if (cell.Second.isEmpty()) cell.Second = QStringLiteral("0");
  return cell;
}

QString JsonCellText(const nlohmann::ordered_json& row, int column, const nlohmann::ordered_json** item) {
  if (item != nullptr) *item = nullptr;
  if (!row.is_object()) return QString();
  const auto found = row.find(std::to_string(column));
  if (found == row.end()) return QString();
  // Set before the text is checked, so the caller can get an item together with an empty text. The
  // pointer leads into row and lives only as long as that item.
  if (item != nullptr) *item = &*found;
  if (!found->is_object()) return QString();
  const auto text = found->find("Text");
  if (text == found->end() || !text->is_string()) return QString();
  return QString::fromStdString(text->get<std::string>());
}

namespace {

// The factor of a text from its first "|" on; false when there is none.
bool FactorOf(const QString& factorText, double& factor) {
  const qsizetype bar = factorText.indexOf(QLatin1Char('|'));
  if (bar < 0) return false;
  QString value;
  QString lastOperator;
  if (!EvaluateArithmeticText(QStringLiteral("1"), factorText.mid(bar + 1), value, lastOperator)) return false;
  // Starting from 1, the result is the factor itself only if the text multiplies or divides; an
  // addition would give a value that is no factor.
  if (lastOperator != QLatin1String("*") && lastOperator != QLatin1String("/")) return false;
  factor = BracketTextToFloat(value);
  return true;
}

double Scaled(double value, const QString& factorText) {
  double factor = 1;
  return FactorOf(factorText, factor) ? value * factor : value;
}

}  // namespace

QuantityValues ApplyQuantityFactors(const QString& quantity, const QString& f1, const QString& f2, const QString& f3,
                                    const QString& f4, const QString& typeText) {
  QuantityValues values;
  if (quantity.isEmpty()) return values;
  const double q = BracketTextToFloat(quantity);
  values.A = q;
  // The first factor feeds B, C and D, but not A. With quantity 10, f1 giving 2, f2 giving 0.5 and
  // no other factor, p is 20, B is 10, C and D are 20 and A stays 10, unless the type text holds a
  // T, which makes A 20 as well.
  const double p = Scaled(q, f1);
  values.B = Scaled(p, f2);
  values.C = Scaled(p, f3);
  values.D = Scaled(p, f4);
  if (typeText.toUpper().contains(QLatin1Char('T'))) values.A = values.C;
  return values;
}

double ResourceRowAmount(const nlohmann::ordered_json& row, const nlohmann::ordered_json& resourceRow,
                         const QString& /*code*/, double quantity) {
  const QuantityValues values =
      ApplyQuantityFactors(rtl::FloatToStr(quantity), JsonCellText(row, 24), ExtractBetween(QString(), JsonCellText(row, 25)),
                           JsonCellText(row, 26), JsonCellText(row, 27), JsonCellText(row, 32));
  const double perUnit = BracketTextToFloat(JsonCellText(resourceRow, 19));
  switch (MaterialKindOfUnit(JsonCellText(resourceRow, 5), JsonCellText(resourceRow, 4))) {
    case 1:
      return perUnit * values.B;
    case 3:
      return perUnit * values.D;
    default: {
      const double flag = rtl::StrToFloatDef(JsonCellText(resourceRow, 6), 0);
      return perUnit * (flag != 0 ? values.C : values.A);
    }
  }
}
