/*
 * Runs an Excel export as a chain of steps. Start fixes the output, one workbook or a folder,
 * takes the first entry from List and gives it to BuildFrom, which has it built. BuildFinished
 * writes the built lines as a sheet, fetches the next entry and calls BuildFrom again until the
 * list ends. The open workbook is kept in the state that Library() returns and its file in
 * workbookFile_; BeginWorkbook sets both and CloseExcelFile takes both back. The flags writing_
 * and ExcelStopped make a stop during writing wait until the sheet writer has returned.
 */
#include "report/library/ExportToExcelForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/paint/LogFont.h"
#include "platform/sys/DailyLog.h"
#include "platform/widgets/Dialogs.h"
#include "report/windows/Prompts.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportControl.h"
#include "report/library/ExportAnimation.h"
#include "report/library/LibraryState.h"
#include "report/library/NewDirForm.h"
#include "report/library/OutputFiles.h"
#include "report/library/SheetCalls.h"

namespace {


// A 9 point 宋体 reads 宋体，9磅.
QString FontText(const QFont& font) {
  return font.family() + QStringLiteral("，") + QString::number(font.pointSize()) + QStringLiteral("磅");
}

QCheckBox* Check(const QString& name, const QString& text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

TExportToExcelFrm::TExportToExcelFrm(QWidget* parent) : TReportRunForm(parent) {
  setObjectName(QStringLiteral("TExportToExcelFrm"));
  setWindowTitle(QStringLiteral("保存到Excel"));
  // Set for every run of this window, so the code that opens it has no flag to pass.
  RepCtl->SetIsToExcel(true);
  FFont = widgets::SystemFont(QStringLiteral("宋体"), 9);

  // The progress area.
  Label1 = new QLabel(QStringLiteral("正在生成报表："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("0"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = new QLabel(QStringLiteral("已生成页数"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setWordWrap(true);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  // A range of 0 to 1 at value 0 shows an empty bar; a range of 0 to 0 would show a busy one.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  Button1 = new QPushButton(QStringLiteral("终止"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // The progress shows in place of the options once the run has begun.
  ProgressPanel = new QWidget(this);
  ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
  ProgressPanel->hide();
  auto* progressGrid = new QGridLayout(ProgressPanel);
  progressGrid->setContentsMargins(0, 0, 0, 0);
  progressGrid->addWidget(Label1, 0, 0);
  progressGrid->addWidget(Label4, 0, 1, 1, 3);
  progressGrid->addWidget(Label2, 1, 1);
  progressGrid->addWidget(Label3, 1, 2);
  progressGrid->addWidget(ProgressBar1, 2, 0, 1, 4);
  progressGrid->addWidget(Animate1, 3, 0, 1, 3);
  progressGrid->addWidget(Button1, 3, 3);
  progressGrid->setColumnStretch(3, 1);

  // The options.
  OptionsPanel = new QWidget(this);
  OptionsPanel->setObjectName(QStringLiteral("OptionsPanel"));
  R1 = new QRadioButton(QStringLiteral("输出完整页面"), OptionsPanel);
  R1->setObjectName(QStringLiteral("R1"));
  R2 = new QRadioButton(QStringLiteral("输出正文数据"), OptionsPanel);
  R2->setObjectName(QStringLiteral("R2"));
  R2->setChecked(true);
  CheckBox1 = Check(QStringLiteral("CheckBox1"), QStringLiteral("保持数字单元格的数字格式（仅限右对齐）"), false, OptionsPanel);
  chk1 = Check(QStringLiteral("chk1"), QStringLiteral("报表按工程结构每张单独存储为一个文件"), false, OptionsPanel);

  auto* bodyGroup = new QGroupBox(QStringLiteral("正文数据"), OptionsPanel);
  p1 = Check(QStringLiteral("p1"), QStringLiteral("页标题"), true, bodyGroup);
  p2 = Check(QStringLiteral("p2"), QStringLiteral("仅第一页"), true, bodyGroup);
  c1 = Check(QStringLiteral("c1"), QStringLiteral("列标题"), true, bodyGroup);
  c2 = Check(QStringLiteral("c2"), QStringLiteral("仅第一页"), true, bodyGroup);
  Pg = Check(QStringLiteral("Pg"), QStringLiteral("页  码"), false, bodyGroup);
  ComboBox1 = new QComboBox(bodyGroup);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({QStringLiteral("左边"), QStringLiteral("居中"), QStringLiteral("右边")});
  ComboBox1->setCurrentIndex(1);
  Button4 = new QPushButton(QStringLiteral("字体"), bodyGroup);
  Button4->setObjectName(QStringLiteral("Button4"));
  L5 = new QLabel(FontText(FFont), bodyGroup);
  L5->setObjectName(QStringLiteral("L5"));
  pageArrow_ = new QLabel(QStringLiteral("→"), bodyGroup);
  colArrow_ = new QLabel(QStringLiteral("→"), bodyGroup);
  footArrow_ = new QLabel(QStringLiteral("→"), bodyGroup);
  position_ = new QLabel(QStringLiteral("位置:"), bodyGroup);
  auto* bodyGrid = new QGridLayout(bodyGroup);
  bodyGrid->addWidget(p1, 0, 0);
  bodyGrid->addWidget(pageArrow_, 0, 1);
  bodyGrid->addWidget(p2, 0, 2);
  bodyGrid->addWidget(c1, 1, 0);
  bodyGrid->addWidget(colArrow_, 1, 1);
  bodyGrid->addWidget(c2, 1, 2);
  bodyGrid->addWidget(Pg, 2, 0);
  bodyGrid->addWidget(footArrow_, 2, 1);
  auto* footRow = new QHBoxLayout;
  footRow->addWidget(position_);
  footRow->addWidget(ComboBox1);
  footRow->addWidget(Button4);
  footRow->addWidget(L5);
  footRow->addStretch();
  bodyGrid->addLayout(footRow, 2, 2);
  bodyGrid->setColumnStretch(2, 1);
  // In full-pages mode nothing of the body options applies: a blank panel covers them.
  CoverPanel = new QWidget(OptionsPanel);
  CoverPanel->setObjectName(QStringLiteral("CoverPanel"));
  auto* coverHost = new QWidget(OptionsPanel);
  // The order matters: UpdateOptions takes the body group back as widget 0 of this stack.
  cover_ = new QStackedLayout(coverHost);
  cover_->addWidget(bodyGroup);
  cover_->addWidget(CoverPanel);

  Button2 = new QPushButton(QStringLiteral("确  定"), OptionsPanel);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("退  出"), OptionsPanel);
  Button3->setObjectName(QStringLiteral("Button3"));
  auto* modes = new QHBoxLayout;
  modes->addWidget(R1);
  modes->addWidget(R2);
  modes->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  auto* options = new QVBoxLayout(OptionsPanel);
  options->setContentsMargins(0, 0, 0, 0);
  options->addLayout(modes);
  options->addWidget(CheckBox1);
  options->addWidget(chk1);
  options->addWidget(coverHost);
  options->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ProgressPanel);
  layout->addWidget(OptionsPanel);
  ShowBuilding(false);
  // The boxes were set before any signal was connected, so the enabled states have to be brought
  // in line once by hand.
  UpdateOptions();

  for (QCheckBox* box : {p1, c1, Pg}) connect(box, &QCheckBox::toggled, this, &TExportToExcelFrm::UpdateOptions);
  // Unchecking p1 also clears p2. Checking p1 again enables p2 but leaves it unchecked, so the
  // user has to choose it anew.
  connect(p1, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) p2->setChecked(false);
  });
  connect(c1, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) c2->setChecked(false);
  });
  // R1 and R2 share a parent, so Qt keeps them exclusive and R1 toggles whenever the choice
  // changes; R2 needs no connection.
  connect(R1, &QRadioButton::toggled, this, &TExportToExcelFrm::UpdateOptions);
  connect(Button4, &QPushButton::clicked, this, &TExportToExcelFrm::ChooseFont);
  connect(Button2, &QPushButton::clicked, this, [this] { Guarded("Start", [this] { Start(); }); });
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button1, &QPushButton::clicked, this, &TExportToExcelFrm::Stop);
}

// After a normal end done has already closed the workbook and ExcelBook is null. The closing has
// to happen in this body because CloseExcelFile still needs workbookFile_, which is destroyed
// right after it.
TExportToExcelFrm::~TExportToExcelFrm() {
  // A run that ended some other way still writes what it made.
  if (Library().ExcelBook) CloseExcelFile(OpenWorkbookFile());
}

// The result serves as the name in CloseExcelFile's failure message and log entry. Where the data
// goes is decided by workbookFile_, not by this text.
QString TExportToExcelFrm::OpenWorkbookFile() const { return Library().OneWorkbook ? ExcelFileName : XlsFileName; }

void TExportToExcelFrm::UpdateOptions() {
  for (QWidget* widget : {static_cast<QWidget*>(p2), pageArrow_}) widget->setEnabled(p1->isChecked());
  for (QWidget* widget : {static_cast<QWidget*>(c2), colArrow_}) widget->setEnabled(c1->isChecked());
  for (QWidget* widget : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Button4), static_cast<QWidget*>(L5),
                          footArrow_, position_})
    widget->setEnabled(Pg->isChecked());
  // The radio buttons lie outside the stack, so the user can still switch back while the body
  // options are covered.
  cover_->setCurrentWidget(R1->isChecked() ? CoverPanel : cover_->widget(0));
}

void TExportToExcelFrm::ChooseFont() {
  // The dialog works on a copy, so a cancelled choice leaves FFont and its label as they were.
  QFont font = FFont;
  if (!widgets::Dialogs::ChooseFont(this, font)) return;
  FFont = font;
  L5->setText(FontText(FFont));
}

// The values are read from the controls on each call. Body options are passed on as they stand
// even when fullPages is set and they are covered. footerPos is the index in ComboBox1: 0 left, 1
// centre (the default), 2 right.
TSheetOptions TExportToExcelFrm::SheetOptions() const {
  TSheetOptions options;
  options.fullPages = R1->isChecked();
  options.pageHeads = p1->isChecked();
  options.pageHeadsFirstOnly = p2->isChecked();
  options.colHeads = c1->isChecked();
  options.colHeadsFirstOnly = c2->isChecked();
  options.pageNumbers = Pg->isChecked();
  options.footerPos = ComboBox1->currentIndex();
  options.pageNumberFont = paint::FromQFont(FFont);
  options.keepNumber = CheckBox1->isChecked();
  return options;
}

void TExportToExcelFrm::ShowBuilding(bool building) {
  for (QWidget* widget : {Label1, Label2, Label3}) widget->setVisible(building);
}

// OneWorkbook is settled first because BuildFrom, BuildFinished and OpenWorkbookFile all branch on
// it. In folder mode no workbook is open yet when this returns; CreateExcelFileEx begins one for
// each template that has lines.
void TExportToExcelFrm::Start() {
  TLibraryState& library = Library();
  library.OneWorkbook = !chk1->isChecked();
  if (library.OneWorkbook)
    CreateExcelFile();
  else
    CreateNewDir();
  // A cancelled dialog, a refused replacement and a workbook that could not be begun all arrive
  // here with FileSuccess false.
  if (!FileSuccess) {
    reject();
    return;
  }
  OptionsPanel->hide();
  ProgressPanel->show();
  // Lets the switch from options to progress reach the screen before the build keeps this thread
  // busy.
  QApplication::processEvents();
  QApplication::processEvents();
  TListedReport report;
  if (!List.Next(report, 0)) {
    // The message is put off so that Start returns to the event loop first. With this as context
    // object, the timer does nothing if the window is gone by then.
    QTimer::singleShot(50, this, [this] {
      report::Inform(this, QStringLiteral("没有需要保存的报表，操作终止！"));
      reject();
    });
    return;
  }
  ShowBuilding(true);
  // False means that the list ended with each remaining template refused, so no BuildFinished is
  // to be waited for and the window closes here.
  if (!BuildFrom(report)) accept();
}

// Proposes a file from GcName: /work/bridge.v2.prj gives the folder /work and the name
// bridge.v2.xls. A bare bridge.prj has the path "." and goes to the host program's folder instead.
// FileSuccess turns true on the last line alone, so each early return counts as failure.
void TExportToExcelFrm::CreateExcelFile() {
  FileSuccess = false;
  const QFileInfo project(GcName);
  const QString folder = !GcName.isEmpty() && project.path() != QStringLiteral(".") ? project.absolutePath()
                                                                                    : QCoreApplication::applicationDirPath();
  const QString proposed = project.completeBaseName().isEmpty() ? QString() : project.completeBaseName() + QStringLiteral(".xls");
  const QString file = widgets::Dialogs::GetSaveFileName(this, QStringLiteral("保存到Excel"), QDir(folder).filePath(proposed),
                                                         QStringLiteral("Excel文件 (*.xls)"));
  if (file.isEmpty()) return;
  // A name without a suffix gets .xls, so out becomes out.xls, while out.v2 already has the suffix
  // v2 and stays. This comes before MayReplaceFile, which must ask about the name that will really
  // be written.
  const QString path = QFileInfo(file).suffix().isEmpty() ? file + QStringLiteral(".xls") : file;
  if (!MayReplaceFile(this, path)) return;
  if (!BeginWorkbook(path)) {
    SaveFailed(path);
    return;
  }
  ExcelFileName = path;
  FileSuccess = true;
}

// No workbook may be open on entry, since ExcelBook is overwritten without being closed. The
// members change after the last check that can fail, so a false result leaves both ExcelBook and
// workbookFile_ untouched.
bool TExportToExcelFrm::BeginWorkbook(const QString& path) {
  // A fresh workbook beside the file: the file there stays until the new one is written whole.
  TReplacingFile file(path);
  const std::optional<QByteArray> gbk = GbkPath(file.Path());
  // The path goes to the library as GBK bytes; a path for which GbkPath gives none counts as a
  // failure, just like a null workbook.
  sheetpress::XlsWorkbook* book = gbk ? CreateXlsFile(gbk->constData()) : nullptr;
  if (!book) return false;
  Library().ExcelBook = book;
  workbookFile_ = std::move(file);
  return true;
}

void TExportToExcelFrm::CreateNewDir() {
  RootName = GcName;
  FileSuccess = ChooseReportFolder(this, RootName);
  if (!FileSuccess) return;
  InitXls();
  // Paths below the folder are formed from RootName with its closing slash: D:/out becomes
  // D:/out/.
  if (!RootName.endsWith(QLatin1Char('/'))) RootName += QLatin1Char('/');
}

// The entry is taken by value because the loop reuses it for the next one. If two templates are
// refused and the third is taken, the title, sheet name and outFile_ left behind are those of the
// third, which BuildFinished then uses.
bool TExportToExcelFrm::BuildFrom(TListedReport report) {
  for (;;) {
    outFile_ = report.outFile;
    // When no output path can be formed the caller's own text is kept, so that a later failure
    // message still has a name to show. CreateExcelFileEx forms the path again and refuses it
    // there.
    XlsFileName = Library().OneWorkbook ? QString() : TemplateOutputPath(RootName, report.outFile).value_or(report.outFile);
    Label1->setText(QStringLiteral("正在生成报表："));
    Label4->setText(report.title);
    FExcelSheetName = report.title;
    if (PrepareListed(report, NumbersOf(report))) return true;
    // The engine refused the template and said why: on with the next.
    if (!List.Next(report, 0)) return false;
  }
}

// The label itself is the counter, so its text must stay a plain number; BuildFinished sets it
// back to 0 for the next template. Handling events here is what lets a click on 终止 through while
// pages are being built.
void TExportToExcelFrm::PageAdded(bool addFinish) {
  if (addFinish) return;
  Label2->setText(QString::number(Label2->text().toInt() + 1));
  Label2->repaint();
  QApplication::processEvents();
}

bool TExportToExcelFrm::CreateExcelFileEx(const QString& fileName) {
  TLibraryState& library = Library();
  const std::optional<QString> path = TemplateOutputPath(RootName, fileName);
  if (!path) return false;
  const QFileInfo info(*path);
  const QString folder = info.path();
  if (info.fileName().isEmpty() || folder.isEmpty()) return false;
  if (!QDir().mkpath(folder)) return false;
  // Nothing that a link inside the chosen folder points to outside of it.
  const QString root = QFileInfo(RootName).canonicalFilePath();
  const QString made = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty() || (made != root && !made.startsWith(root + QLatin1Char('/')))) return false;
  if (!ClearForNewFile(*path)) return false;
  // BuildFinished closes each template's workbook itself, so there is normally nothing open here.
  // The check protects BeginWorkbook, which would lose an open one.
  if (library.ExcelBook && !CloseExcelFile(XlsFileName)) return false;
  return BeginWorkbook(*path);
}

void TExportToExcelFrm::ExportToExcel(const QString& sheetName) {
  TLibraryState& library = Library();
  TSheetWriter writer(*RepCtl, SheetOptions(), SheetpressCalls());
  // Reads the flag that Stop and done set, which is how a click during writing reaches the writer.
  // The lambdas that capture this live no longer than the writer, that is, for this call.
  writer.Stopped = [] { return Library().ExcelStopped; };
  writer.LineDone = [this] { LineWritten(*ProgressBar1); };
  library.ExcelSheet = writer.ExportToExcel(library.ExcelBook, sheetName, library.OneWorkbook, SheetNames);
}

void TExportToExcelFrm::SaveFailed(const QString& fileName) {
  report::Inform(this, QStringLiteral("保存文件%1失败。").arg(QDir::toNativeSeparators(fileName)));
}

// The shared pointers are cleared before anything can fail, so a second call, from done or the
// destructor, finds no workbook and returns true. The file is moved into a local for the same
// reason and ends with this call, committed or not.
bool TExportToExcelFrm::CloseExcelFile(const QString& fileName) {
  TLibraryState& library = Library();
  sheetpress::XlsWorkbook* book = library.ExcelBook;
  library.ExcelBook = nullptr;
  library.ExcelSheet = nullptr;
  if (!book) return true;
  TReplacingFile file = std::move(workbookFile_);
  if (CloseXlsFile(book) == SP_OK) {
    // Two steps must succeed: the library writes the workbook, then Commit puts it in place. A
    // failed Commit goes on to the message below without FreeXls, which belongs to the branch
    // where CloseXlsFile failed.
    if (file.Commit()) return true;
  } else {
    FreeXls(book);
  }
  // A workbook that could not be written is no success.
  const QString why = QStringLiteral("保存文件%1失败。").arg(QDir::toNativeSeparators(fileName));
  sys::DailyLog(QStringLiteral("CloseExcelFile"), why);
  // This record makes RunExport answer −1 although the window itself ends normally and its caller
  // returns 0.
  library.Fail(why);
  SaveFailed(fileName);
  return false;
}

void TExportToExcelFrm::BuildFinished(bool terminated) {
  TLibraryState& library = Library();
  if (library.ExcelStopped || terminated) {
    reject();
    return;
  }
  // A template without lines has nothing to write: the run goes on with the next.
  if (HasLines()) {
    Label1->setText(QStringLiteral("正在保存为Excel文件："));
    Label2->hide();
    Label3->hide();
    // One step of the bar for each built line; LineDone moves it on while the sheet is written.
    StartLines(*ProgressBar1, int(RepCtl->FLineList.size()));
    QApplication::processEvents();
    // While this is set, Stop and done leave the window open, as the writer is still using the
    // form and the report control.
    writing_ = true;
    if (library.OneWorkbook) {
      ExportToExcel(FExcelSheetName);
    } else if (CreateExcelFileEx(outFile_)) {
      ExportToExcel(QStringLiteral("Sheet1"));
      // Also runs after a stop, so the lines written up to then are saved. The result is not
      // needed: CloseExcelFile reports a failure itself and the run goes on with the next
      // template.
      CloseExcelFile(XlsFileName);
    } else {
      SaveFailed(XlsFileName);
    }
    writing_ = false;
    // A stop during writing has merely set the flag. With writing_ false again, reject now really
    // closes the window.
    if (library.ExcelStopped) {
      reject();
      return;
    }
    Label1->clear();
    Label2->setText(QStringLiteral("0"));
    Label2->show();
    Label3->show();
    ProgressBar1->setValue(0);
  }
  TListedReport report;
  if (!List.Next(report, 0)) {
    accept();
    return;
  }
  if (!BuildFrom(report)) accept();
}

// Covers both phases: TerminateBuild ends a running build, and the flag ends a running sheet.
// During writing the closing is left to BuildFinished.
void TExportToExcelFrm::Stop() {
  RepCtl->TerminateBuild();
  Library().ExcelStopped = true;
  if (!writing_) reject();
}

// QDialog brings accept, reject and the window's close button here, so this one check covers each
// way of closing. The result given during writing is dropped; BuildFinished rejects later.
void TExportToExcelFrm::done(int result) {
  // Closing while a sheet is written stops the writing; the window closes after it.
  if (writing_) {
    Library().ExcelStopped = true;
    return;
  }
  // The one workbook is written when the run ends, so that a failure can still be told.
  if (Library().ExcelBook) CloseExcelFile(OpenWorkbookFile());
  TReportRunForm::done(result);
}
