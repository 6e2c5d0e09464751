/*
 * Formulas typed into cells pass calc::NormalFormula and then lose every space; numbers become
 * quantity text through RoundTextByFormat1.
 */
#include "app/measure/uMeterageFormula.h"

#include "app/calc/uMeterageQuantities.h"
#include "app/tools/uRadix.h"

namespace measure {

QString CellFormula(const QString& typed) {
  QString text = calc::NormalFormula(typed);
  text.remove(QLatin1Char(' '));
  return text;
}

QString QuantityText(double value) {
  QString text;
  RoundTextByFormat1(text, value);
  return text;
}

}  // namespace measure
