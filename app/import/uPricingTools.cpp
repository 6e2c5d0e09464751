/*
 * Rounds and formats numbers, builds tree keys, takes packed texts apart and sorts resource rows
 * into labour, material or machine. Rounding goes through ThroughText twice, once for the incoming
 * value and once after scaling, and FormatRoundedNumber builds on it. The two kind functions share
 * their labour and machine tests but ask them in a different order. The two library-name functions
 * differ only in the table and message they hand to a common search.
 */
#include "app/import/uPricingTools.h"

#include <QStringList>
#include <cmath>

#include "app/tools/uShowMessage.h"
#include "platform/gcfx/CodeTables.h"
#include "platform/rtl/Numbers.h"

namespace {

bool InExponentForm(const QString& text) { return text.contains(QLatin1Char('E'), Qt::CaseInsensitive); }

// The value as its shortest text says it, unless that text is in exponent form.
double ThroughText(double value) {
  const QString text = rtl::FloatToStr(value);
  double back = value;
  if (!InExponentForm(text) && rtl::TryStrToFloat(text, back)) return back;
  return value;
}

double RoundPositive(int exponent, int roundingDigit, double value) {
  const double shifted = ThroughText(value * std::pow(10.0, -exponent) + (1.0 - roundingDigit / 10.0));
  const double whole = std::trunc(shifted);
  // Dividing by the power gives the nearest double where multiplying by 10^-n would not.
  return exponent < 0 ? whole / std::pow(10.0, -exponent) : whole * std::pow(10.0, exponent);
}

}  // namespace

// Negative values are rounded as their mirror image: -2.5 at exponent 0 becomes -3, where
// truncating -2.5 + 0.5 would give -2.
double RoundHalfAway(int exponent, int roundingDigit, double value) {
  const double v = ThroughText(value);
  if (v > 0) return RoundPositive(exponent, roundingDigit, v);
  return -RoundPositive(exponent, roundingDigit, -v);
}

QString FormatRoundedNumber(int decimals, double value) {
  const QString text = rtl::FloatToStr(RoundHalfAway(-decimals, 5, value));
  if (!InExponentForm(text)) return text;
  // An exponent text is replaced by a plain one made from the unrounded value, so here Qt does the
  // rounding.
  QString fixed = QString::number(value, 'f', decimals);
  if (fixed.contains(QLatin1Char('.'))) {
    while (fixed.endsWith(QLatin1Char('0'))) fixed.chop(1);
    if (fixed.endsWith(QLatin1Char('.'))) fixed.chop(1);
  }
  return fixed;
}

// The fixed width makes siblings sort as text in their numeric order: under 00000001, index 11
// gives 0000000100000012. Eight digits are a minimum, so this holds up to child number 99999999.
QString AppendDataIDLevel(const QString& parentDataID, int childIndex) {
  return parentDataID + QStringLiteral("%1").arg(childIndex + 1, 8, 10, QLatin1Char('0'));
}

QString MakeOutlineNumber(const QString& prefix, int index) {
  return prefix.isEmpty() ? QString::number(index + 1) : prefix + QLatin1Char('.') + QString::number(index + 1);
}

// The lengths add up to the place of each piece: in "1,3;2,2;.abcde" key 2 skips the 3 characters
// of key 1 and takes "de". The first pair with the key wins, and pairs behind it are not checked.
QString TakeKeyedPiece(int key, const QString& packed) {
  const int dot = packed.indexOf(QLatin1Char('.'));
  if (dot < 0) return QString();
  const QStringList pairs = packed.left(dot).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QString pieces = packed.mid(dot + 1);
  qint64 start = 0;
  for (const QString& pair : pairs) {
    const QStringList parts = pair.split(QLatin1Char(','));
    bool keyOk = false;
    bool lengthOk = false;
    if (parts.size() != 2) return QString();
    const int pairKey = parts[0].trimmed().toInt(&keyOk);
    const int length = parts[1].trimmed().toInt(&lengthOk);
    if (!keyOk || !lengthOk || length < 0) return QString();
    if (pairKey == key) return start >= pieces.size() ? QString() : pieces.mid(qsizetype(start), length);
    start += length;
  }
  return QString();
}

// The arguments must be two different strings, as tail is cleared before text is read. "a b c"
// becomes "a b" and "c"; without a blank the text stays as it is and the tail is empty.
void SplitAtLastSpace(QString& text, QString& tail) {
  tail.clear();
  const int blank = text.lastIndexOf(QLatin1Char(' '));
  if (blank < 1) return;
  const QString before = text.left(blank).trimmed();
  const QString after = text.mid(blank + 1).trimmed();
  if (before.isEmpty()) {
    text = after;
    return;
  }
  text = before;
  tail = after;
}

namespace {

bool IsLabour(const QString& unit, const QString& name) {
  return unit.contains(QStringLiteral("工日")) || (name.contains(QStringLiteral("人工费")) && unit == QStringLiteral("元"));
}

bool IsMachineByUnitOrName(const QString& unit, const QString& name) {
  if (unit.contains(QStringLiteral("台班"))) return true;
  static const QStringList names = {QStringLiteral("其它机械费"), QStringLiteral("其他机械费"), QStringLiteral("汽油(机械)"),
                                    QStringLiteral("柴油(机械)"), QStringLiteral("汽油(台班)"), QStringLiteral("柴油(台班)")};
  return names.contains(name) || name.contains(QStringLiteral("(台班)"));
}

}  // namespace

// The order of the tests decides: labour, then machine, and plain fuel is left for the code to
// settle. 柴油 in kg with a code starting JX is 3, with another code 2, while 柴油(机械) is already 3 by
// its name.
int MaterialKindOf(const QString& code, const QString& unit, const QString& name) {
  const QString u = unit.trimmed();
  const QString n = name.trimmed();
  if (IsLabour(u, n)) return 1;
  static const QStringList machineMaterials = {QStringLiteral("电"), QStringLiteral("木柴(机械)"), QStringLiteral("水(机械)"),
                                               QStringLiteral("煤")};
  if (IsMachineByUnitOrName(u, n) || machineMaterials.contains(n)) return 3;
  if (!n.contains(QStringLiteral("柴油")) && !n.contains(QStringLiteral("汽油"))) return 2;
  return code.left(2).toUpper() == QLatin1String("JX") ? 3 : 2;
}

// Machine is asked before labour here, so 机上人工(机械) in 工日 is 3 and not 1. With no code to look at,
// plain 柴油 in kg is 2.
int MaterialKindOfUnit(const QString& unit, const QString& name) {
  const QString u = unit.trimmed();
  const QString n = name.trimmed();
  static const QStringList machineMaterials = {QStringLiteral("电(机械)"), QStringLiteral("木柴(机械)"),
                                               QStringLiteral("水(机械)"), QStringLiteral("煤(机械)"),
                                               QStringLiteral("机上人工(机械)")};
  if (IsMachineByUnitOrName(u, n) || machineMaterials.contains(n)) return 3;
  if (IsLabour(u, n)) return 1;
  return 2;
}

QString ExtractBetween(const QString& delimiter, const QString& text) {
  if (delimiter.isEmpty()) {
    qsizetype cut = text.size();
    for (QChar mark : {u'@', u'~', u'!', u'&'}) {
      const qsizetype at = text.indexOf(mark);
      if (at >= 0 && at < cut) cut = at;
    }
    return text.left(cut);
  }
  const qsizetype first = text.indexOf(delimiter);
  if (first < 0) return QString();
  const qsizetype start = first + delimiter.size();
  const qsizetype next = text.indexOf(delimiter, start);
  return next < 0 ? text.mid(start) : text.mid(start, next - start);
}

bool IsFeeOrMachineCode(const QString& code) {
  const QString head = code.left(2).toUpper();
  // contains is also true for an empty or a one-letter head, hence the test for two characters.
  return head.size() == 2 && QStringLiteral("FL,JX").contains(head);
}

// 12.5m3 gives 12.5. A sign is not taken, so -5 gives 1, as does a run of digits and points that
// does not parse.
double LeadingNumber(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && (text[end].isDigit() || text[end] == QLatin1Char('.')) && text[end].unicode() < 128) ++end;
  double value = 0;
  if (end == 0 || !rtl::TryStrToFloat(text.left(end), value)) return 1;
  return value;
}

namespace {

// An exact table name wins. Otherwise the year in the name picks the first entry holding it,
// newest year first: a name with both 2015 and 2009 goes to 2015.
QString NormalizeLibraryName(const QString& name, const QStringList& table, const QString& unknownText) {
  if (table.contains(name)) return name;
  QString mark;
  for (const QString& year : {QStringLiteral("2015"), QStringLiteral("2009"), QStringLiteral("2004"), QStringLiteral("2000")}) {
    if (name.contains(year)) {
      mark = year;
      break;
    }
  }
  if (mark.isEmpty() && name.contains(QStringLiteral("抗震加固"))) mark = QStringLiteral("抗震加固");
  if (mark.isEmpty()) {
    ShowMessageBox(unknownText + name, 1);
    return QString();
  }
  for (const QString& entry : table)
    if (entry.contains(mark)) return entry;
  return QString();
}

}  // namespace

QString NormalizeBillLibraryName(const QString& name) {
  return NormalizeLibraryName(name, gcfx::BillLibraryNames(), QStringLiteral("未知清单库名称 "));
}

QString NormalizeQuotaLibraryName(const QString& name) {
  return NormalizeLibraryName(name, gcfx::QuotaLibraryNames(), QStringLiteral("未知定额库名称 "));
}
