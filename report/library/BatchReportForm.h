#pragma once
// "进度提示": builds each template the caller names and tells it the number of pages.
#include "report/library/ReportRunForm.h"

class QLabel;
class QPushButton;

class TBatchReportFrm : public TReportRunForm {
  Q_OBJECT

 public:
  explicit TBatchReportFrm(QWidget* parent = nullptr);

  bool AddPageFood = false;
  QLabel* Label2;        // the report's name
  QLabel* Label3;        // the page counter
  QPushButton* Button1;  // 终止

 protected:
  void showEvent(QShowEvent* event) override;
  void PageAdded(bool addFinish) override;
  void BuildFinished(bool terminated) override;

 private:
  void Begin();
  // Builds report and, while the engine refuses templates, the next ones (each told 0 pages);
  // false when the list ended.
  bool BuildFrom(TListedReport report);
  void Stop();
  bool begun_ = false;
};
