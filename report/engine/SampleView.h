#pragma once
// The windows of a template's sample views: the list that shows the views one at a time, fitted
// into the window, and deletes them; and the dialog that asks for a view's description.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class TRepRichEdit;
class TReportControl;

class TfrmSampleView : public QDialog {
  Q_OBJECT

 public:
  // offset: the file position of the template's sample-view block.
  TfrmSampleView(const QString& fileName, int offset, QWidget* parent = nullptr);
  ~TfrmSampleView() override;

  QString pFileName;
  int pOffSet = 0;
  TReportControl* RepCtl = nullptr;
  TRepRichEdit* FRichEdit = nullptr;

  QScrollArea* ScrollBox1 = nullptr;
  QWidget* BckPanel = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QSplitter* RzSizePanel1 = nullptr;  // the sizable bottom panel
  QGroupBox* GroupBox1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QToolButton* btnEdt = nullptr;
  QToolButton* btnDel = nullptr;
  QToolButton* btnExit = nullptr;

  void FormShow();
  void ComboBox1Change();
  void btnDelClick();
  void FitScale();
  void CenterReport();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool shown_ = false;
};

class TfrmSampleViewTitle : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSampleViewTitle(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btnclose = nullptr;
  QPushButton* btnOK = nullptr;

  void btnOKClick();
};

// One view in the content of a sample-view block: where its bytes begin and end.
struct SampleViewSpan {
  qsizetype begin = 0;
  qsizetype end = 0;
};
// The views of a block's content, walked with the engine's bounded reader; none for a damaged one.
QList<SampleViewSpan> SampleViewSpans(const QByteArray& block);
// The content of the sample-view block at offset in a template file's bytes; empty when it is not
// there whole.
QByteArray SampleViewBlock(const QByteArray& file, int offset);

// Shows the sample views of a template file modally.
void ShowSampleViews(const QString& fileName, int offset);

// Asks for a sample view's description, starting from text; true when confirmed. text takes the
// typed description either way.
bool EditSampleViewTitle(QString& text);
