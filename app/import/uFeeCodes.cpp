#include "app/import/uFeeCodes.h"

#include <QSet>
#include <QVariantList>
#include <functional>
#include <memory>

#include "app/import/uPricingTools.h"
#include "app/tools/uDataModule.h"
#include "platform/db/Query.h"
#include "platform/gcfx/CodeTables.h"
#include "platform/rtl/Numbers.h"

namespace {

const QString kOperators = QStringLiteral("+-*/()");
const QString kRateWord = QStringLiteral("费率");
const QChar kRateMarker(0x7F);
// A converted text that brings new operands again and again would otherwise rescan for ever.
constexpr int kMaxRestarts = 10000;

std::unique_ptr<db::Query>& FeeCodeList() {
  static std::unique_ptr<db::Query> list;
  return list;
}

bool ListGroup(int listKind, QString& group, int& isType) {
  switch (listKind) {
    case 1: group = QStringLiteral("7.7.2"), isType = 1; return true;
    case 2: group = QStringLiteral("7.7.1"), isType = 0; return true;
    case 3: group = QStringLiteral("7.6.1"), isType = 2; return true;
    default: return false;
  }
}

QString LookUp(const QString& text, int listKind, const QString& byField, const QString& answerField) {
  const QString key = text.trimmed();
  db::Query* list = FeeCodeList().get();
  if (key.isEmpty() || list == nullptr || !list->Active()) return QString();
  QString group;
  int isType = 0;
  if (!ListGroup(listKind, group, isType)) return key;
  if (!list->Locate(QStringLiteral("GroupB;IsType;") + byField, QVariantList{group, isType, key})) return key;
  return list->FieldByName(answerField).AsString();
}

bool HasOperator(const QString& text) {
  for (QChar c : text)
    if (kOperators.contains(c)) return true;
  return false;
}

// Every operand between operators converted once per (position, text), rescanning after each
// change as the operands' positions move.
QString RewriteOperands(const QString& formula, const std::function<QString(const QString&)>& convert) {
  QString text = formula;
  text.replace(kRateWord, QString(kRateMarker));
  QSet<QString> done;
  const QString marker(kRateMarker);
  int restarts = 0;
  qsizetype i = 0;
  int operandNo = 1;
  QString operand;
  while (i < text.size()) {
    const QChar c = text[i];
    if (!kOperators.contains(c)) {
      operand += c;
      ++i;
      continue;
    }
    if (!operand.isEmpty() && operand != marker && restarts < kMaxRestarts) {
      const QString key = QChar(char16_t(operandNo)) + operand;
      if (!done.contains(key)) {
        const QString converted = convert(operand);
        done.insert(QChar(char16_t(operandNo)) + converted);
        text.replace(i - operand.size(), operand.size(), converted);
        ++restarts;
        i = 0;
        operandNo = 1;
        operand.clear();
        continue;
      }
    }
    operand.clear();
    ++operandNo;
    ++i;
  }
  if (!operand.isEmpty() && operand != marker && restarts < kMaxRestarts) {
    text.chop(operand.size());
    text += convert(operand);
  }
  text.replace(marker, kRateWord);
  return text;
}

QString Renamed(const QString& name, std::initializer_list<std::pair<const char16_t*, const char16_t*>> exact) {
  for (const auto& [from, to] : exact)
    if (name == QString::fromUtf16(from)) return QString::fromUtf16(to);
  return name;
}

// The first normalisation of a fee-summary name; itemForm picks the names of the item converters.
QString NormalizeFeeName(const QString& given, bool itemForm) {
  QString name = given;
  const int blank = name.indexOf(QLatin1Char(' '));
  if (blank >= 0) name = name.mid(blank + 1);
  if (name.startsWith(QStringLiteral("其中"))) name = name.mid(2);
  if (name.startsWith(QStringLiteral("：")) || name.startsWith(QLatin1Char(':'))) name = name.mid(1);
  if (name == QStringLiteral("计日工")) return QStringLiteral("计日工合计");
  if (name == QStringLiteral("分部分项和单价措施项目") || name == QStringLiteral("分部分项及单价措施项目"))
    return itemForm ? QStringLiteral("分部分项及单价措施清单费合计") : QStringLiteral("分部分项及单价措施项目费");
  if (itemForm && name == QStringLiteral("分部分项和措施项目")) return QStringLiteral("分部分项及措施项目费合计");
  if (name.startsWith(QStringLiteral("税金"))) return QStringLiteral("税金");
  if (name.startsWith(QStringLiteral("规费"))) return QStringLiteral("规费");
  if (name.startsWith(QStringLiteral("工程排污"))) return QStringLiteral("工程排污");
  name = Renamed(name, {{u"人工费调整", u"人工费综调"},
                        {u"材料费调整", u"材料价差"},
                        {u"机械费", u"施工机具使用费"},
                        {u"定额机械费", u"定额施工机具使用费"},
                        {u"机械费调整", u"施工机具使用费价差"},
                        {u"管理费和利润", u"综合费"}});
  if (name.startsWith(QStringLiteral("社会保险"))) return QStringLiteral("社会保障费");
  if (name.contains(QStringLiteral("工伤保险"))) return QStringLiteral("工伤保险");
  if (name.contains(QStringLiteral("创优质工程"))) return QStringLiteral("创优质工程奖补偿奖励费");
  return name;
}

QString SubtotalOf(const QString& name, const QString& context, const QString& prefix) {
  if (!name.contains(context)) return QString();
  const std::pair<const char16_t*, const char16_t*> rules[] = {
      {u"定额人工费", u"定额人工费"}, {u"人工费", u"人工费"},           {u"定额材料费", u"定额材料费"},
      {u"材料费", u"材料费"},         {u"定额机械费", u"定额施工机具使用费"}, {u"机械费", u"施工机具使用费"}};
  for (const auto& [word, result] : rules)
    if (name.contains(QString::fromUtf16(word))) return prefix + QString::fromUtf16(result);
  return QString();
}

QString TryWithFee(const QString& name, const std::function<QString(const QString&)>& lookUp) {
  QString code = lookUp(name);
  if (code.isEmpty() && !name.endsWith(QStringLiteral("费"))) code = lookUp(name + QStringLiteral("费"));
  return code;
}

QString ByGroupPrefix(const QString& parent) {
  if (parent.startsWith(QStringLiteral("规费"))) return QStringLiteral("100804");
  if (parent.startsWith(QStringLiteral("总价措施项目"))) return QStringLiteral("200207");
  if (parent.startsWith(QStringLiteral("其他项目"))) return QStringLiteral("3007");
  return QString();
}

QString ByGridKind(int gridKind) {
  switch (gridKind) {
    case 22: return QStringLiteral("1011");
    case 23: return QStringLiteral("200207");
    case 24: return QStringLiteral("3007");
    default: return QString();
  }
}

}  // namespace

bool OpenFeeCodeList() {
  std::unique_ptr<db::Query>& list = FeeCodeList();
  if (!list) list = std::make_unique<db::Query>();
  return OpenProjectQuery(list.get(), QStringLiteral("SELECT SID, GUIDA, IsType, Parent, DataID, SonCount, Level, Code, "
                                                     "Name, Label, GSMemo, GroupA, GroupB FROM GSCOMLIST"));
}

void CloseFeeCodeList() { FreeDataSet(FeeCodeList()); }

bool FeeCodeListOpen() { return FeeCodeList() && FeeCodeList()->Active(); }

QString FeeCodeToName(const QString& code, int listKind) {
  return LookUp(code, listKind, QStringLiteral("Code"), QStringLiteral("Name"));
}

QString FeeNameToCode(const QString& name, int listKind) {
  return LookUp(name, listKind, QStringLiteral("Name"), QStringLiteral("Code"));
}

QString ConvertFeeFormula(const QString& formula, int listKind, int mode) {
  if (formula.trimmed().isEmpty() || !FeeCodeListOpen()) return QString();
  return RewriteOperands(formula, [&](const QString& operand) {
    if (mode == 1) return FeeCodeToName(operand, listKind);
    if (mode == 2) return FeeNameToCode(operand, listKind);
    return operand;
  });
}

QString ParseFeeFormula(const QString& formula) { return RewriteOperands(formula, FeeNameToVariable); }

QString ParseFeeFormulaRate(const QString& formula) {
  QString result = ParseFeeFormula(formula);
  const QString rate = QStringLiteral("*费率");
  if (!result.endsWith(rate)) return result;
  result.remove(rate);
  if (result.startsWith(QLatin1Char('('))) result.remove(0, 1);
  if (result.endsWith(QLatin1Char(')'))) result.chop(1);
  return result;
}

QString FeeNameToVariable(const QString& name) {
  const QString normalized = NormalizeFeeName(name, false);
  const QString code = TryWithFee(normalized, FeeNameToVariableCode);
  return code.isEmpty() ? name : code;
}

QString FeeNameToVariableCode(const QString& given) {
  if (HasOperator(given)) return QString();
  QString name = given;
  name.replace(QStringLiteral("合价"), QStringLiteral("合计"));
  name = Renamed(name, {{u"分部分项合计", u"分部分项清单合计"},
                        {u"单价措施项目合计", u"单价措施费合计"},
                        {u"总价措施项目合计", u"总价措施费合计"},
                        {u"安全文明措施费", u"安全文明施工费"},
                        {u"夜间施工费", u"夜间施工"},
                        {u"二次搬运费", u"二次搬运"},
                        {u"冬雨季施工费", u"冬雨季施工"}});
  name.replace(QStringLiteral("单价措施项目"), QStringLiteral("单价措施"));
  name.replace(QStringLiteral("总价措施项目"), QStringLiteral("总价措施"));
  QString subtotal = SubtotalOf(name, QStringLiteral("分部分项"), QString());
  if (subtotal.isEmpty()) subtotal = SubtotalOf(name, QStringLiteral("单价措施"), QStringLiteral("单价措施"));
  if (subtotal.isEmpty()) subtotal = SubtotalOf(name, QStringLiteral("总价措施"), QStringLiteral("总价措施"));
  if (!subtotal.isEmpty()) name = subtotal;
  else if (name.endsWith(QStringLiteral("管理费"))) name = QStringLiteral("管理费");
  return gcfx::CodeOfName(gcfx::VariableCodes(), name);
}

QString FeeNameToStandardCode(const QString& given) {
  if (HasOperator(given)) return QString();
  QString name = given;
  name.replace(QStringLiteral("合价"), QStringLiteral("合计"));
  name = Renamed(name, {{u"分部分项合计", u"分部分项清单合计"},
                        {u"单价措施项目合计", u"单价措施费合计"},
                        {u"总价措施项目合计", u"总价措施费合计"}});
  const auto endsIn = [&](const char16_t* word) { return name.endsWith(QString::fromUtf16(word)); };
  if (endsIn(u"定额人工费")) name = QStringLiteral("定额人工费");
  else if (endsIn(u"人工费")) name = QStringLiteral("人工费");
  if (endsIn(u"定额材料费")) name = QStringLiteral("定额材料费");
  else if (endsIn(u"材料费")) name = QStringLiteral("材料费");
  if (endsIn(u"定额机械费")) name = QStringLiteral("定额施工机具使用费");
  else if (endsIn(u"机械费") && name != QStringLiteral("定额施工机具使用费")) name = QStringLiteral("施工机具使用费");
  if (endsIn(u"管理费")) name = QStringLiteral("管理费");
  return gcfx::CodeOfName(gcfx::StandardCodes(), name);
}

QString FeeItemToStandardCode(int mode, const QString& name, const QString& alternative, int gridKind,
                              const QString& parent, const QString& number) {
  if (mode != 1) return QString();
  bool isInteger = false;
  const qint64 value = number.trimmed().toLongLong(&isInteger);
  if (isInteger && value >= 10000) return QStringLiteral("1001");
  QString code;
  if (!name.isEmpty()) {
    code = TryWithFee(NormalizeFeeName(name, true), FeeNameToStandardCode);
    QString other = alternative.trimmed();
    if (other.contains(QStringLiteral("其他项目合价"))) other = QStringLiteral("其他项目合价");
    if (code.isEmpty()) code = FeeNameToStandardCode(other);
    if (code.isEmpty()) code = FeeNameToStandardCode(alternative.trimmed());
  }
  if (code.isEmpty()) code = ByGroupPrefix(parent.trimmed().isEmpty() ? name : parent.trimmed());
  if (code.isEmpty()) code = ByGridKind(gridKind);
  return code;
}

QString FeeItemToStandardCode2(const QString& name, const QString& alternative, int gridKind) {
  if (name == QStringLiteral("夜间施工费") || name == QStringLiteral("工程定位复测")) return QString();
  if (name.isEmpty()) return ByGridKind(gridKind);
  QString normalized = NormalizeFeeName(name, true);
  if (normalized.endsWith(QStringLiteral("费"))) normalized.chop(1);
  QString code = FeeNameToStandardCode(normalized);
  if (code.isEmpty()) code = FeeNameToStandardCode(normalized + QStringLiteral("费"));
  if (code.isEmpty()) code = ByGroupPrefix(alternative.trimmed().isEmpty() ? name : alternative.trimmed());
  if (code.isEmpty()) code = ByGridKind(gridKind);
  return code;
}

QString RateTextToFactor(const QString& formula, const QString& rate) {
  const QString text = rate == QStringLiteral("<费率>") ? QString() : rate;
  if (text.isEmpty())
    return !formula.isEmpty() && !formula.contains(QStringLiteral("*费率")) ? QStringLiteral("1") : QStringLiteral("0");
  double divisor = 0;
  QString number = text;
  if (text.contains(QLatin1Char('%'))) {
    number.remove(QLatin1Char('%'));
    divisor = 100;
  } else if (text.contains(QChar(0x2030))) {
    number.remove(QChar(0x2030));
    divisor = 1000;
  } else {
    return QStringLiteral("0");
  }
  double value = 1;
  if (!rtl::TryStrToFloat(number, value)) value = 1;
  return FormatRoundedNumber(4, RoundHalfAway(-4, 5, value / divisor));
}
