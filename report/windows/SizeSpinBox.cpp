/*
 * Lets a number outside the range stand while it is typed: validate calls it Intermediate, and
 * when editing ends Qt hands such a text to fixup for correction.
 */
#include "report/windows/SizeSpinBox.h"

#include <QRegularExpression>

TSizeSpinBox::TSizeSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State TSizeSpinBox::validate(QString& input, int& pos) const {
  static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]*$"));
  if (!number.match(input).hasMatch()) return QValidator::Invalid;
  bool ok = false;
  const qlonglong value = input.toLongLong(&ok);
  if (ok && value >= minimum() && value <= maximum()) return QValidator::Acceptable;
  return QValidator::Intermediate;
}

void TSizeSpinBox::fixup(QString& input) const {
  bool ok = false;
  // An empty or overflowing text also fails here; with a range of 10 to 500, "7" becomes 10, "900"
  // becomes 500 and "" becomes 10.
  const qlonglong value = input.toLongLong(&ok);
  input = QString::number(ok ? std::clamp<qlonglong>(value, minimum(), maximum()) : minimum());
}
