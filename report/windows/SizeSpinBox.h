#pragma once
// An integer box of the paper dialogs: its arrows stay within the range, but any whole number may
// be typed ("." is refused); on leaving, a number outside the range becomes its nearer end and a
// text that is no number the lower end.
#include <QSpinBox>

class TSizeSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  TSizeSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};
