/*
 * Lays out the import window and passes its events to the engine in Option, which holds the lists,
 * the sheet and the matching. Control runs both ways: buttons and combo boxes call the engine, and
 * the engine shows, hides or refills the window through the callbacks set in the constructor.
 * Opening a workbook leads to choosing its first sheet, which matches the columns and then binds
 * the grids. Each mode has one shared window, made on demand.
 */
#include "app/import/uXLSImport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "app/import/uImportSteps.h"
#include "app/import/uSheetGrid.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

namespace {

// Indexed by mode, 0 to 2. A QPointer turns null when its form is deleted, by whomever, so
// SingleInstance then makes a new one.
QPointer<TfmXLSImport> gForms[3];

TfmXLSImport* SingleInstance(int mode) {
  if (!gForms[mode]) {
    gForms[mode] = new TfmXLSImport(mode);
    // Connected once for all three modes. The forms have no parent to delete them, and widgets
    // must be gone before the application object is.
    static bool quitHooked = false;
    if (!quitHooked && qApp) {
      quitHooked = true;
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { FreeXLSImportForms(); });
    }
  }
  return gForms[mode];
}

// The match list has a check box for SEL, since its rows can be left out as keys. The import list
// has none: its rows are all written.
widgets::GridView* ListGrid(QWidget* parent, const char* name, db::MemTable& list, bool match) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  grid->BeginUpdate();
  if (match) {
    widgets::GridColumn* sel = grid->CreateColumn(QLatin1String(name) + QStringLiteral("SEL"), QStringLiteral("选择"), QStringLiteral("SEL"), 40);
    sel->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  }
  // The title comes from the target field, so only the column choice beside it is editable.
  grid->CreateColumn(QLatin1String(name) + QStringLiteral("DisplayName"), QStringLiteral("标题"), QStringLiteral("DisplayName"), 120)
      ->SetEditing(false);
  grid->CreateColumn(QLatin1String(name) + QStringLiteral("ColName"), match ? QStringLiteral("匹配列") : QStringLiteral("导入列"),
                     QStringLiteral("ColName"), 90);
  grid->EndUpdate();
  grid->SetBandsVisible(false);
  grid->SetRowHeight(22);
  grid->SetDataSet(&list);
  return grid;
}

}  // namespace

TfmXLSImport::TfmXLSImport(int mode, QWidget* parent)
    : TfmBaseForm(parent), Option(std::make_unique<TfmXLSImportOption>(mode)), steps_(ShownImportSteps()) {
  setObjectName(QStringLiteral("TfmXLSImport"));
  setWindowTitle(QStringLiteral("Excel导入"));
  setModal(false);
  resize(960, 600);
  // The engine only borrows the pointer; the form keeps ownership.
  Option->Steps = steps_.get();
  // The callbacks capture this form, which owns Option, so they must not be copied to anything
  // that outlives it.
  Option->ShowForm = [this] {
    show();
    raise();
    activateWindow();
  };
  Option->HideForm = [this] { hide(); };
  Option->FormVisible = [this] { return isVisible(); };
  Option->TemplatesChanged = [this] { FillTemplates(); };

  btnOpen = new QPushButton(QStringLiteral("打开Excel..."), this);
  btnOpen->setObjectName(QStringLiteral("btnOpen"));
  btnOpen->setGeometry(8, 8, 100, 28);
  auto* sheetLabel = new QLabel(QStringLiteral("工作表选择："), this);
  sheetLabel->setGeometry(118, 8, 84, 28);
  cxComboBox1 = new QComboBox(this);
  cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
  cxComboBox1->setGeometry(202, 8, 170, 28);
  connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
  // activated reports only choices made by the user. Code that sets the index must call the
  // handler itself, as OpenWorkbookFile does.
  connect(cxComboBox1, &QComboBox::activated, this, [this] { cxComboBox1PropertiesChange(); });

  gbTemplate = new QGroupBox(mode == 2 ? QStringLiteral("材料分类") : QStringLiteral("模板阶段"), this);
  gbTemplate->setObjectName(QStringLiteral("gbTemplate"));
  gbTemplate->setGeometry(390, 0, 560, 44);
  lblMB = new QLabel(mode == 2 ? QStringLiteral("分类") : QStringLiteral("模板"), gbTemplate);
  lblMB->setGeometry(10, 16, 40, 24);
  cbbMB = new QComboBox(gbTemplate);
  cbbMB->setObjectName(QStringLiteral("cbbMB"));
  cbbMB->setGeometry(50, 16, 220, 24);
  // In mode 2 the class is set by the calling window through SetCurTemplate, so the user can
  // change only the stage.
  cbbMB->setEnabled(mode != 2);
  lblJD = new QLabel(QStringLiteral("阶段"), gbTemplate);
  lblJD->setGeometry(290, 16, 40, 24);
  cbbJD = new QComboBox(gbTemplate);
  cbbJD->setObjectName(QStringLiteral("cbbJD"));
  cbbJD->setGeometry(330, 16, 220, 24);
  gbTemplate->setVisible(mode != 0);
  connect(cbbMB, &QComboBox::activated, this, [this] { cbbMBPropertiesChange(); });
  // The stage matters only when values are written, so the index is just stored and nothing is
  // matched again.
  connect(cbbJD, &QComboBox::activated, this, [this](int index) { Option->CurStage = index; });

  LblWaring = new QLabel(this);
  LblWaring->setObjectName(QStringLiteral("LblWaring"));
  LblWaring->setGeometry(8, 44, 940, 20);
  QPalette red = LblWaring->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  LblWaring->setPalette(red);
  LblWaring->hide();

  auto caption = [this](const QString& text, const QRect& place) {
    auto* label = new QLabel(text, this);
    label->setGeometry(place);
  };
  caption(QStringLiteral("匹配字段"), {8, 66, 260, 20});
  TBViewMatch = ListGrid(this, "TBViewMatch", Option->MemTBMatch, true);
  TBViewMatch->setGeometry(8, 86, 270, 236);
  caption(QStringLiteral("导入字段"), {8, 328, 260, 20});
  TBViewImport = ListGrid(this, "TBViewImport", Option->MemTBImport, false);
  TBViewImport->setGeometry(8, 348, 270, 196);
  // Kept because ShowSheet gives both columns a new pick list for each sheet.
  colMatchCol = TBViewMatch->ColumnByFieldName(QStringLiteral("ColName"));
  colImportCol = TBViewImport->ColumnByFieldName(QStringLiteral("ColName"));
  caption(QStringLiteral("Excel数据"), {286, 66, 260, 20});
  TBViewXLS = new widgets::GridView(this);
  TBViewXLS->setObjectName(QStringLiteral("TBViewXLS"));
  TBViewXLS->setGeometry(286, 86, 666, 458);
  widgets::ViewOptions options = TBViewXLS->Options();
  options.editing = false;
  TBViewXLS->SetOptions(options);
  TBViewXLS->SetBandsVisible(false);
  TBViewXLS->SetRowHeight(22);
  TBViewXLS->SetIndicatorVisible(true);

  btnAutoImport = new QPushButton(QStringLiteral("自动对应并导入"), this);
  btnAutoImport->setObjectName(QStringLiteral("btnAutoImport"));
  btnAutoImport->setGeometry(520, 558, 140, 30);
  btnImport = new QPushButton(QStringLiteral("当前行手动对应并导入"), this);
  btnImport->setObjectName(QStringLiteral("btnImport"));
  btnImport->setGeometry(668, 558, 170, 30);
  cxButton6 = new QPushButton(QStringLiteral("关闭"), this);
  cxButton6->setObjectName(QStringLiteral("cxButton6"));
  cxButton6->setGeometry(846, 558, 100, 30);
  connect(btnAutoImport, &QPushButton::clicked, this, [this] { btnAutoImportClick(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
  connect(cxButton6, &QPushButton::clicked, this, [this] { cxButton6Click(); });
}

// The grids are child widgets and are destroyed by the base class, after Option and its tables.
// Detaching them here keeps them from reaching into tables that no longer exist.
TfmXLSImport::~TfmXLSImport() {
  for (widgets::GridView* grid : {TBViewMatch, TBViewImport, TBViewXLS}) grid->SetDataSet(nullptr);
}

// Wraps the work of slots, because an exception must not travel through Qt's event loop. A
// TImportError carries a text for the user and is shown as it is; other exceptions are shown with
// the routine's name.
void TfmXLSImport::Guarded(const QString& routine, const std::function<void()>& work) {
  try {
    work();
  } catch (const TImportError& e) {
    ShowMessageBox(e.Message(), 3);
  } catch (const std::exception& e) {
    ShowMessageBox(routine + QStringLiteral("\n") + ErrorText(e), 3);
  }
}

void TfmXLSImport::ShowHint(const QString& text) {
  LblWaring->setText(QStringLiteral(" 提示:") + text);
  // Decided by the given text and not by the label's, which holds the prefix even when the text is
  // empty.
  LblWaring->setVisible(!text.isEmpty());
}

// Called by the engine from ChooseTemplate, so CurTemplate and CurStage already fit the list. With
// index -1 the stage box stays empty and neither box shows a choice.
void TfmXLSImport::FillTemplates() {
  const QSignalBlocker mb(cbbMB);
  const QSignalBlocker jd(cbbJD);
  cbbMB->clear();
  for (const TMB& t : Option->Templates) cbbMB->addItem(t.Name);
  cbbMB->setCurrentIndex(Option->CurTemplate);
  cbbJD->clear();
  if (Option->CurTemplate >= 0)
    for (const TJD& stage : Option->Templates[size_t(Option->CurTemplate)].Stages) cbbJD->addItem(stage.Name);
  cbbJD->setCurrentIndex(Option->CurStage);
}

// The engine calls back into FillTemplates, which refills the stages and selects the first one.
void TfmXLSImport::cbbMBPropertiesChange() { Option->ChooseTemplate(cbbMB->currentIndex()); }

// Needs a sheet loaded by ChooseSheet, because the columns and the captions of the pick lists come
// from it.
void TfmXLSImport::ShowSheet() {
  ShowMarkedSheetGrid(*TBViewXLS, Option->MemTBXLS, Option->SheetColumns(), colMark);
  const QStringList captions = Option->ColumnCaptions();
  colMatchCol->SetProperties(widgets::EditorProperties::List(captions));
  colImportCol->SetProperties(widgets::EditorProperties::List(captions, false));
}

void TfmXLSImport::btnOpenClick() {
  const QString path = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开"), QString(), kExcelFileFilter);
  if (!path.isEmpty()) OpenWorkbookFile(path);
}

void TfmXLSImport::OpenWorkbookFile(const QString& path) {
  Guarded(QStringLiteral("TfmXLSImport.btnOpenClick"), [&] {
    const QStringList names = Option->OpenWorkbook(path);
    // Reached only when the workbook could be read; after a failure the title and the sheet list
    // stay as they were.
    setWindowTitle(path);
    {
      // Keeps the box from signalling while it is refilled; the first sheet is loaded once, by the
      // explicit call below.
      const QSignalBlocker blocker(cxComboBox1);
      cxComboBox1->clear();
      cxComboBox1->addItems(names);
      cxComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    if (!names.isEmpty()) cxComboBox1PropertiesChange();
  });
}

void TfmXLSImport::cxComboBox1PropertiesChange() {
  Guarded(QStringLiteral("TfmXLSImport.cxComboBox1PropertiesChange"), [&] {
    // If this throws, ShowSheet is skipped. The error is shown here and does not reach the Guarded
    // call of OpenWorkbookFile, so the user sees one message.
    Option->ChooseSheet(cxComboBox1->currentIndex());
    ShowSheet();
  });
}

void TfmXLSImport::btnAutoImportClick() {
  // Finds the rows by the ticked key columns, whereas btnImportClick uses the current row of the
  // sheet and of the target.
  Guarded(QStringLiteral("TfmXLSImport.btnAutoImportClick"), [&] { Option->AutoImport(); });
}

void TfmXLSImport::btnImportClick() {
  Guarded(QStringLiteral("TfmXLSImport.btnImportClick"), [&] { Option->Manual(); });
}

void TfmXLSImport::cxButton6Click() { close(); }

// Only the flag and the hint change; the workbook and the lists stay in the engine.
void TfmXLSImport::FormCloseQuery() {
  Option->ImportActive = false;
  ShowHint(QString());
}

void TfmXLSImport::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  TfmBaseForm::closeEvent(event);
}

TfmXLSImport* PriceImportForm() { return SingleInstance(0); }
TfmXLSImport* TemplateImportForm() { return SingleInstance(1); }
TfmXLSImport* ClassImportForm() { return SingleInstance(2); }

// Deleting a null pointer does nothing and the QPointers clear themselves, so repeated calls are
// harmless and the next request makes a fresh form.
void FreeXLSImportForms() {
  for (QPointer<TfmXLSImport>& form : gForms) delete form.data();
}
