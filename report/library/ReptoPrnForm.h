#pragma once
// "打印进程": asks for the copies, then builds each template the caller names and prints it.
#include "report/library/ReportRunForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TReptoPrnFrm : public TReportRunForm {
  Q_OBJECT

 public:
  explicit TReptoPrnFrm(QWidget* parent = nullptr);

  QWidget* StatusPanel;  // the report, its pages and the stop button
  QPushButton* Button1;  // 取消后面的报表
  QLabel* Label2;        // the report's name
  QLabel* Label3;        // 生成页数:
  QLabel* Label4;        // the page counter
  QWidget* Panel3;       // the start panel
  QSpinBox* SpinEdit1;   // copies
  QCheckBox* CheckBox1;  // 逐份打印
  QPushButton* Button2;  // 开始打印
  QPushButton* Button3;  // 退  出

 protected:
  void PageAdded(bool addFinish) override;
  void BuildFinished(bool terminated) override;

 private:
  void Start();
  void Stop();
  // Starts the first template from report on that the engine takes; false when the list ended.
  bool BuildFrom(TListedReport report);
};
