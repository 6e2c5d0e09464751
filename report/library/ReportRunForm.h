#pragma once
// What the library's run windows share: a report control on a hidden panel that builds the
// templates a report-list callback names, its editor, the animation, and handlers that end the
// run when an error escapes them.
#include <QDialog>
#include <QElapsedTimer>
#include <functional>

#include "report/engine/ReportCallbacks.h"
#include "report/library/ReportList.h"
#include "report/windows/PageNumbering.h"

class QProgressBar;
class TExportAnimation;
class TRepRichEdit;
class TReportControl;

class TReportRunForm : public QDialog {
  Q_OBJECT

 public:
  explicit TReportRunForm(QWidget* parent = nullptr);
  ~TReportRunForm() override;

  TReportControl* RepCtl;
  TRepRichEdit* FRichEdit;
  TExportAnimation* Animate1;
  TBeforePrint FBeforePrint = nullptr;
  TReportList List;

 protected:
  // Installs the before-print callback as the template asks and starts its build; false when
  // the engine refused the template (it said why) and no build runs.
  bool PrepareListed(const TListedReport& report, const report::PrepareNumbers& numbers);
  // The page numbers of a listed template; a page foot only where the callback gives its number.
  report::PrepareNumbers NumbersOf(const TListedReport& report) const;
  // Runs body; an error that escapes it ends the run: the library keeps its text, the window closes.
  void Guarded(const char* routine, const std::function<void()>& body);
  // The control's events, each guarded.
  virtual void PageAdded(bool addFinish) {}
  virtual void BuildFinished(bool terminated) = 0;
  // The built template has lines to print or write.
  bool HasLines() const;
  // The progress bar at 0 of the lines to write.
  void StartLines(QProgressBar& progress, int lines);
  // After a line written: the bar advances and the queue runs (the progress shows, the stop
  // button answers), at most once a frame, so that thousands of lines do not spend their time in
  // the event loop and in painting the bar.
  void LineWritten(QProgressBar& progress);
  QWidget* HiddenPanel;

 private:
  QElapsedTimer pumped_;
  int unshownLines_ = 0;  // written since the bar last advanced
};
