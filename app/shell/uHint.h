#pragma once
// The hint window of the settlement-price method of material rows: a borderless window beside
// the method's editor that explains the risk-band rule or the price entered directly; a click on it
// or on its close button closes it. Progress payment and settlement show it alike.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QToolButton;

class TfmHint : public QDialog {
  Q_OBJECT
 public:
  explicit TfmHint(QWidget* parent = nullptr);

  // The explanation of the risk-band rule (fifteen lines) and of the price entered directly.
  QPlainTextEdit* moHint;
  QPlainTextEdit* moHint2;
  QToolButton* btnClose;
  // Shows the memo of the method.
  void ShowMethod(const QString& method);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The lines the window shows for a method: the rule for "按风险系数计算", else the one line for a
// price entered directly.
QStringList AdjustMethodHintLines(const QString& method);

// Shows the window modally with its right edge at the edit's right edge and its top 11 pixels below
// the edit's vertical middle.
void ShowAdjustMethodHint(QWidget* edit, const QString& method);
