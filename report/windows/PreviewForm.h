#pragma once
// "预览": builds one template with the caller's callbacks and shows it page by page; the user zooms,
// pages, prints, changes cells, band fonts and the page setup, stores sample views and leaves,
// perhaps asking the caller to stop previewing further reports.
#include <QDialog>

#include "report/engine/ReportCallbacks.h"

class QAction;
class QComboBox;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class TCellFrm;
class TFontFrm;
class TPageFrm;
class TRepRichEdit;
class TReportControl;
namespace widgets { class StatusBar; }

class TPreviewFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TPreviewFrm(QWidget* parent = nullptr);
  ~TPreviewFrm() override;

  TReportControl* RepCtl;
  TRepRichEdit* FRichEdit;
  TReportCell* Cell = nullptr;
  bool CanPrint = true;
  QString FPreviewParam;
  QString szFileName;
  QString szReportTitle;
  int PageNum = -1;
  int PageCount = -1;
  int PageNum1 = -1;
  bool FExitAll = false;

  // The window's dialogs, created with it.
  TCellFrm* CellFrm;
  TPageFrm* PageFrm;
  TFontFrm* FontFrm;

  // Controls by their names.
  QComboBox* ComboBox1;  // zoom
  QToolButton* ToolButton(int number) const;  // 1-5, 7, 9-11, 13, 15-17
  QMenu* PopupMenu1;
  widgets::StatusBar* StatusBar1;
  QScrollArea* ScrollBox1;
  QWidget* BckPanel;
  QToolBar* ToolBar1;

  // The main program's form of the window: a fixed client size instead of opening maximised, a
  // tool bar of its own width, the separators before the two exit buttons hidden.
  void SetFixedClientSize(const QSize& size);
  void SetToolBarWidth(int width);
  void SetExitSeparatorsVisible(bool visible);

  // Whether the print button may be used (it is enabled once the build has ended).
  void SetCanPrint(bool canPrint);
  // Starts the build; done each time the window is shown.
  void StartBuild();
  // The places of BckPanel and the control after a resize or a zoom.
  void LayoutReport();
  // The close question: false keeps the window open.
  bool CanClose();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PageAdded(bool addFinish);
  void BuildFinished();
  void ReportChanged();
  void CellsSelected(const QList<TReportCell*>& cells);
  void ZoomChosen();
  void FirstPageClicked();
  void PriorPageClicked();
  void NextPageClicked();
  void LastPageClicked();
  void ModifyToggled(bool down);
  void CellProperties();
  void BandFonts();
  void PageSetup();
  void PrintClicked();
  void SaveSampleView();
  void SetPagingButtons(bool first, bool prior, bool next, bool last);
  void ShowCurrentPage();
  QToolButton* AddButton(int number, const QString& hint, int icon);
  QMap<int, QToolButton*> buttons_;
  QList<QAction*> exitSeparators_;
  bool started_ = false;
  bool openMaximized_ = true;
};
