#include "app/measure/uMeterageFormula.h"

#include "app/calc/uExpression.h"
#include "app/calc/uMeterageQuantities.h"
#include "app/tools/uCommon.h"
#include "app/tools/uRadix.h"
#include "platform/rtl/Numbers.h"

namespace measure {

QString CellFormula(const QString& typed) {
  QString text = calc::NormalFormula(typed);
  text.remove(QLatin1Char(' '));
  return text;
}

bool EvaluateItemFormula(const QString& text, const QVariant& ysgcl, const QVariant& qbgcl, double& value,
                         QString& message) {
  message.clear();
  if (text.trimmed().isEmpty()) {
    value = 0;
    return true;
  }
  InitExpressionConstants();
  ParseNamedValues(QStringLiteral("YSGCL=") + rtl::FloatToStr(VarToFloatSafe(ysgcl)));
  ParseNamedValues(QStringLiteral("QBGCL=") + rtl::FloatToStr(VarToFloatSafe(qbgcl)));
  return EvaluateExpression(text, value, message);
}

QString QuantityText(double value) {
  QString text;
  RoundTextByFormat1(text, value);
  return text;
}

}  // namespace measure
