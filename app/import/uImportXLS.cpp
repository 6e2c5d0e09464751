/*
 * Builds the dialog that maps worksheet columns to target fields, and the three functions that run
 * it for a caller. The dialog adds grids and buttons to TImportXLSModel, whose tables both grids
 * show directly. The target fields have to be set before a workbook is opened, because loading a
 * sheet already matches columns to them. OK passes through done, where the model checks and fills
 * kmtXls; only after that do the functions read the result.
 */
#include "app/import/uImportXLS.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include "app/import/uImportSteps.h"
#include "app/import/uSheetGrid.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

namespace {

const QString kMarkField = QStringLiteral("Field");

// Logged under the routine; what the import refused with its own words (a workbook it cannot read)
// is shown as it stands, anything else after the routine's name.
void ShowRoutineError(const QString& routine, const std::exception& error) {
  const QString text = ErrorText(error);
  WriteLog(routine, text);
  const auto* refused = dynamic_cast<const TImportError*>(&error);
  ShowMessageBox(refused ? refused->Message() : routine + QStringLiteral("\n") + text, 3);
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent, const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  return button;
}

}  // namespace

TfmImportXLS::TfmImportXLS(QWidget* parent) : TfmBaseForm(parent), steps_(ShownImportSteps()) {
  setObjectName(QStringLiteral("TfmImportXLS"));
  setWindowTitle(QStringLiteral("XLS文件内容显示"));
  resize(980, 600);
  // The model gets a plain pointer; the dialog keeps ownership in steps_.
  Steps = steps_.get();
  Shown = false;
  TrimCells = true;

  btnOpen = Button(QStringLiteral("打开文件"), "btnOpen", this, {8, 8, 90, 28});
  auto* sheetLabel = new QLabel(QStringLiteral("工作表选择："), this);
  sheetLabel->setGeometry(108, 8, 84, 28);
  cxComboBox1 = new QComboBox(this);
  cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
  cxComboBox1->setGeometry(192, 8, 180, 28);
  btnMarkN = Button(QStringLiteral("标示无效数据"), "btnMarkN", this, {390, 8, 110, 28});
  btnMarkY = Button(QStringLiteral("置有效数据"), "btnMarkY", this, {506, 8, 100, 28});
  cxButton2 = Button(QStringLiteral("辅助识别无效数据"), "cxButton2", this, {612, 8, 130, 28});
  btnDel = Button(QStringLiteral("删除无效数据(&D)"), "btnDel", this, {748, 8, 130, 28});
  connect(btnOpen, &QPushButton::clicked, this, [this] { actOpenExcelExecute(); });
  connect(cxComboBox1, &QComboBox::activated, this, [this] { cxComboBox1PropertiesEditValueChanged(); });
  connect(btnMarkN, &QPushButton::clicked, this, [this] { actMarkDataNExecute(); });
  connect(btnMarkY, &QPushButton::clicked, this, [this] { actMarkDataYExecute(); });
  connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { actDelExecute(); });

  TabViewField = new widgets::GridView(this);
  TabViewField->setObjectName(QStringLiteral("TabViewField"));
  TabViewField->setGeometry(8, 44, 270, 500);
  {
    widgets::GridView& v = *TabViewField;
    v.BeginUpdate();
    colCaption = v.CreateColumn(QStringLiteral("TabViewFieldCaption"), QStringLiteral("字段"), QStringLiteral("Caption"), 150);
    colCaption->SetEditing(false);
    colSSCol = v.CreateColumn(QStringLiteral("TabViewFieldSSCol"), QStringLiteral("所属列"), QStringLiteral("SSCol"), 100);
    v.EndUpdate();
    v.SetBandsVisible(false);
    v.SetRowHeight(22);
    v.SetDataSet(&kmtField);
  }
  // The choice goes through the column rules once the grid has let go of the row.
  kmtField.FieldByName(QStringLiteral("SSCol")).OnSetText = [this](db::Field&, const QString& text) {
    // The deferred call runs after the current row may have moved, so the edited row is remembered
    // here.
    const db::Bookmark row = kmtField.GetBookmark();
    // With the dialog as context object, the call is dropped if the dialog is destroyed before the
    // timer fires.
    QTimer::singleShot(0, this, [this, row, text] {
      // The grid's own edit is given up, because SetFieldColumn moves between rows and opens its
      // own edits.
      if (kmtField.State() != db::DataSetState::Browse) kmtField.Cancel();
      if (kmtField.GotoBookmark(row)) kmtFieldSSColSetText(text);
    });
  };

  TabViewXls = new widgets::GridView(this);
  TabViewXls->setObjectName(QStringLiteral("TabViewXls"));
  TabViewXls->setGeometry(286, 44, 686, 500);
  {
    widgets::GridView& v = *TabViewXls;
    widgets::ViewOptions options = v.Options();
    options.editing = false;
    options.multiSelect = true;
    v.SetOptions(options);
    v.SetBandsVisible(false);
    v.SetRowHeight(22);
    v.SetIndicatorVisible(true);
    v.OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
      const int mark = kmtTabView.FieldIndex(kMarkField);
      // Until a sheet is loaded there is no mark field, and the view can ask for a row the table
      // no longer has.
      if (mark < 0 || info.index.row() >= kmtTabView.RecordCount()) return;
      // Any mark but "0" is highlighted: "1" set by hand as well as "B" and "C" from the
      // detection.
      if (db::ValueToText(kmtTabView.RowValue(info.index.row(), mark)) == QLatin1String("0")) return;
      info.background = rtl::ToQColor(8421631);
      info.textColor = Qt::black;
    };
  }
  colMark = nullptr;

  btnOK = Button(QStringLiteral("确定"), "btnOK", this, {780, 558, 90, 30});
  btnClose = Button(QStringLiteral("关闭"), "btnClose", this, {880, 558, 90, 30});
  connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfmImportXLS::~TfmImportXLS() {
  // The grids let go of the tables before the tables go.
  TabViewField->SetDataSet(nullptr);
  TabViewXls->SetDataSet(nullptr);
}

void TfmImportXLS::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // Lets the sheet choice take the focus from now on; before the first show it leaves the focus
  // alone.
  Shown = true;
}

bool TfmImportXLS::OpenWorkbook(const QString& path) {
  QString chosen = path;
  if (chosen.isEmpty())
    chosen = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开"), QString(), kExcelFileFilter);
  if (chosen.isEmpty()) return false;
  // A workbook that cannot be read raises here, before the file name, title and sheet list are
  // changed.
  const QStringList names = LoadSheetNames(chosen);
  // Has to be set before the sheet is loaded, since the message for an empty sheet names the file.
  FileName = chosen;
  setWindowTitle(chosen);
  {
    // Refilling the list must not set off a load of its own; the first sheet is loaded explicitly
    // below.
    const QSignalBlocker blocker(cxComboBox1);
    cxComboBox1->clear();
    cxComboBox1->addItems(names);
    cxComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
  }
  LoadChosenSheet(0);
  return true;
}

// The grid and the column list are refreshed before the message, so an empty sheet is already on
// screen when the user reads about it.
void TfmImportXLS::LoadChosenSheet(int index) {
  const QString empty = LoadSheet(index);
  ShowSheetColumns();
  if (!empty.isEmpty()) ShowMessageBox(empty, 4);
}

void TfmImportXLS::ShowSheetColumns() {
  ShowMarkedSheetGrid(*TabViewXls, kmtTabView, SheetColumns(), colMark);
  // The choices are those of the sheet just loaded, so they are replaced with each sheet.
  colSSCol->SetProperties(widgets::EditorProperties::List(ColumnCaptions()));
}

void TfmImportXLS::actOpenExcelExecute() {
  try {
    // Only the import's own errors are shown here; other exceptions pass on to the caller.
    OpenWorkbook(QString());
  } catch (const TImportError& e) {
    ShowMessageBox(e.Message(), 3);
  }
}

void TfmImportXLS::cxComboBox1PropertiesEditValueChanged() {
  LoadChosenSheet(cxComboBox1->currentIndex());
  if (Shown) cxComboBox1->setFocus();
}

void TfmImportXLS::kmtFieldSSColSetText(const QString& text) { SetFieldColumn(text); }

void TfmImportXLS::actMarkDataNExecute() { MarkRows(TabViewXls->SelectedRows(), true); }

void TfmImportXLS::actMarkDataYExecute() { MarkRows(TabViewXls->SelectedRows(), false); }

void TfmImportXLS::cxButton2Click() { DetectInvalidRows(); }

void TfmImportXLS::actDelExecute() { DeleteMarkedRows(); }

// Closing without OK needs no check; only OK runs CloseQueryOK, which may keep the dialog open.
bool TfmImportXLS::FormCloseQuery(int result) { return result != QDialog::Accepted || CloseQueryOK(); }

void TfmImportXLS::done(int result) {
  // A field row still being edited is posted first, so the check and the fill see the last choice.
  if (kmtField.State() != db::DataSetState::Browse) kmtField.Post();
  // Returning without the base call is what keeps the dialog open.
  if (!FormCloseQuery(result)) return;
  TfmBaseForm::done(result);
}

bool ImportExcel(db::DataSet& target, QString& fileName, const QString& guidB, const QString& guidC,
                 const QString& htGuid, const QString& keyFields) {
  try {
    TfmImportXLS dialog;
    // Mode 2 turns on the rule in SetFieldColumn that a unit price and its parts exclude each
    // other.
    dialog.ImportMode = 2;
    dialog.SetTargetFields(target, keyFields);
    if (!dialog.OpenWorkbook(QString())) return false;
    // Handed back before the dialog is shown, so the caller gets the chosen path even when the
    // user then cancels.
    fileName = dialog.FileName;
    // OK alone is not enough: after a failed fill the user may still choose to leave, and the
    // dialog then ends as accepted with SaveFailed set.
    if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted || dialog.SaveFailed) return false;
    dialog.ReplaceTargetRows(target, guidB, guidC, htGuid);
    return true;
  } catch (const std::exception& e) {
    ShowRoutineError(QStringLiteral("ImportExcel"), e);
    return false;
  }
}

bool ImportWorkbookRows(db::DataSet& target, const QString& keyFields, QString& workbook, db::MemTable& rows) {
  try {
    TfmImportXLS dialog;
    dialog.ImportMode = 2;
    dialog.SetTargetFields(target, keyFields);
    if (!dialog.OpenWorkbook(workbook)) return false;
    workbook = dialog.FileName;
    if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted || dialog.SaveFailed) return false;
    // The rows are taken over while the dialog lives; its kmtXls goes with it at the end of the
    // block.
    rows.LoadFromDataSet(dialog.kmtXls, true);
    return true;
  } catch (const std::exception& e) {
    ShowRoutineError(QStringLiteral("ImportWorkbookRows"), e);
    return false;
  }
}

bool ImportExcelEdit(db::DataSet& target, int) {
  try {
    TfmImportXLS dialog;
    // In mode 1 the price and its parts can be mapped side by side without a question.
    dialog.ImportMode = 1;
    dialog.SetEditFields(target);
    if (!dialog.OpenWorkbook(QString())) return false;
    if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted || dialog.SaveFailed) return false;
    dialog.UpdateTargetRows(target);
    return true;
  } catch (const std::exception& e) {
    ShowRoutineError(QStringLiteral("ImportExcelEdit"), e);
    return false;
  }
}
