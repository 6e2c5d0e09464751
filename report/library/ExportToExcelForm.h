#pragma once
// "保存到Excel": asks how a run of templates is to be written (one workbook with a sheet per
// template, or a workbook per template in a folder), then builds each template the caller names
// and writes it as a sheet.
#include <QFont>

#include "report/library/OutputFiles.h"
#include "report/library/ReportRunForm.h"
#include "report/library/SheetWriter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedLayout;

class TExportToExcelFrm : public TReportRunForm {
  Q_OBJECT

 public:
  explicit TExportToExcelFrm(QWidget* parent = nullptr);
  ~TExportToExcelFrm() override;

  QString FExcelSheetName;
  QFont FFont;  // the page-number font
  QStringList SheetNames;
  QString GcName;
  QString RootName;
  QString XlsFileName;
  QString ExcelFileName;
  bool FileSuccess = false;

  // The progress area.
  QWidget* ProgressPanel;
  QLabel* Label1;  // 正在生成报表：
  QLabel* Label2;  // the page counter
  QLabel* Label3;  // 已生成页数
  QLabel* Label4;  // the report's name
  QProgressBar* ProgressBar1;
  QPushButton* Button1;  // 终止
  // The options.
  QWidget* OptionsPanel;
  QRadioButton* R1;  // 输出完整页面
  QRadioButton* R2;  // 输出正文数据
  QCheckBox* CheckBox1;
  QCheckBox* chk1;
  QCheckBox* p1;
  QCheckBox* p2;
  QCheckBox* c1;
  QCheckBox* c2;
  QCheckBox* Pg;
  QComboBox* ComboBox1;  // footer position
  QPushButton* Button4;  // 字体
  QLabel* L5;            // the page-number font
  QPushButton* Button2;  // 确  定
  QPushButton* Button3;  // 退  出
  QWidget* CoverPanel;

  // The workbook of a template at fileName: folders made, the open workbook closed and a new one
  // begun, which replaces a file of that name once it is written; false when any of it fails.
  bool CreateExcelFileEx(const QString& fileName);
  // The sheet options the window's controls give.
  TSheetOptions SheetOptions() const;
  // Writes the built template as sheet sheetName of the open workbook.
  void ExportToExcel(const QString& sheetName);

  void done(int result) override;

 protected:
  void PageAdded(bool addFinish) override;
  void BuildFinished(bool terminated) override;

 private:
  void Start();
  void Stop();
  void CreateExcelFile();
  void CreateNewDir();
  // Starts report and, while the engine refuses templates, the next ones; false when the list
  // ended.
  bool BuildFrom(TListedReport report);
  void ShowBuilding(bool building);
  void ChooseFont();
  void UpdateOptions();
  // Begins the open workbook, a new one that replaces path when it is closed; false when it
  // cannot be made.
  bool BeginWorkbook(const QString& path);
  // Writes and frees the open workbook, which then takes the place of its file; false (and said)
  // when it could not be written, and then the file that was there is kept.
  bool CloseExcelFile(const QString& fileName);
  void SaveFailed(const QString& fileName);
  // The workbook file being written: the one of the run, or the template's.
  QString OpenWorkbookFile() const;
  QString outFile_;  // the caller's out-file text of the template being built
  TReplacingFile workbookFile_;  // where the open workbook is written
  bool writing_ = false;
  QWidget* pageArrow_;
  QWidget* colArrow_;
  QWidget* footArrow_;
  QWidget* position_;
  QStackedLayout* cover_;
};
