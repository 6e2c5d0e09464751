// Dataset filter texts: parsed, bound to a dataset's columns and evaluated on rows of every kind of
// value. Invalid texts are refused with db::FilterError, which the datasets pass on to the caller.
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/FilterExpression.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

const QStringList kColumns = {"IsDel", "ProID", "Money", "Code", "Name", "IsSel", "GUIDB", "Full Name", "单位", "Big"};

int ColumnOf(const QString& name) {
  for (int i = 0; i < kColumns.size(); ++i)
    if (kColumns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Rows whose columns hold, between them, every kind of value a field gives a filter.
const std::vector<std::vector<QVariant>>& Rows() {
  static const std::vector<std::vector<QVariant>> rows = {
      {QVariant(qlonglong(0)), QVariant(1), QVariant(2.5), QVariant(QStringLiteral("d0001")), QVariant(QStringLiteral("环城路")),
       QVariant(true), QVariant(QString()), QVariant(QStringLiteral("a b")), QVariant(QStringLiteral("m3")),
       QVariant(std::numeric_limits<qulonglong>::max())},
      {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
      {QVariant(qlonglong(-1)), QVariant(std::numeric_limits<qlonglong>::min()), QVariant(std::numeric_limits<double>::quiet_NaN()),
       QVariant(QStringLiteral(" 1e308 ")), QVariant(QStringLiteral("")), QVariant(qlonglong(7)),
       QVariant(QStringLiteral("TRUE")), QVariant(-0.0), QVariant(QDate(2024, 3, 5)), QVariant(qulonglong(12))},
      {QVariant(QStringLiteral("1")), QVariant(std::numeric_limits<double>::infinity()), QVariant(QStringLiteral("-.5")),
       QVariant(1e20), QVariant(false), QVariant(QStringLiteral("it's")), QVariant(qlonglong(0)),
       QVariant(QStringLiteral("%*_")), QVariant(3.0), QVariant(QStringLiteral("9223372036854775808"))}};
  return rows;
}

}  // namespace

int FuzzFilter(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    db::FilterExpression expression = db::FilterExpression::Parse(text);
    expression.Bind(ColumnOf);
    for (const std::vector<QVariant>& row : Rows()) expression.Evaluate(row.data());
  } catch (const db::FilterError&) {
  }
  return 0;
}

void SeedFilter(const QString& folder) {
  // Filters as the modules write them, and each form of the language.
  const char* const filters[] = {
      " IsDel >= 0",
      " IsDel>=0 and ProID=1",
      "Code = 'x' AND (ProID=1 OR ProID=2)",
      " GUIDB<>'' And IsSel=1",
      "IsSel=False",
      "Code like 'd*'",
      " Name like '%路%'",
      "Name = \"a\"\"b\" or Code = 'it''s'",
      "Code = '合同\\\\签证\\\\附件'",
      "Not (ProID = 1 Or IsDel = 0) and not not IsSel = True",
      "0 <= IsDel And 1 < ProID And 'x' = Code",
      "ProID = Money Or Code < Name Or IsSel = ProID",
      "Money = -.5 or Money > 1.5 or Money <> 9007199254740993 or Money = '1E20'",
      "[Full Name] = 'a b' and 单位 = 'm3' and [IsDel] <> 0",
      "Big > 1 and Big = '18446744073709551615'",
      "((IsDel = 0))aNd(ProID=1)oR ProID=7",
      "1 = 1",
      "'abc' like 'a%'",
      ""};
  int n = 0;
  for (const char* filter : filters) WriteSeed(folder, QStringLiteral("filter-%1.txt").arg(++n), QByteArray(filter));
}

}  // namespace fuzz
