/*
 * Runs a two-page dialog that fills bill quantities from Excel sheets. Page one takes ticks for
 * unit projects; page two follows a chain of current objects, from the focused unit to one of its
 * two sides, then a workbook, then a sheet. SetCurUnitProject, SetCurExcel and SetCurExcelBook
 * refresh their own controls and pass on to the next level, so a change renews what lies below it
 * and null empties it. Model holds the data; the form keeps plain pointers to the current objects.
 * The preview and the direct import both run Model.MatchAll first and hand over through
 * ImportResults.
 */
#include "app/import/uImportJDGCLByXLS.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include "app/import/uBillMatchTree.h"
#include "app/import/uImportJDGCLByXLSView.h"
#include "app/import/uImportSteps.h"
#include "app/import/uPanelButton.h"
#include "app/import/uPromptDialog.h"
#include "app/import/uSheetTexts.h"
#include "app/import/uWizardSteps.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

namespace {

// The integer form keeps red in the lowest byte: 102 + 204 * 256 + 204 * 65536 = 13421670.
const QColor kUnitSelected(102, 204, 204);  // 13421670
const QColor kInvalidGrey(160, 160, 160);

// The parent owns the button. The name may be empty: the rule panels pass "" and set their object
// name afterwards.
TPanelButton* PanelButton(const QString& caption, const char* name, QWidget* parent, const QRect& place) {
  auto* button = new TPanelButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  return button;
}

// The one column is 24 pixels narrower than the tree, so a width of 250 gives 226. The data set is
// attached later, in SetFieldMap or plNextClick.
widgets::TreeList* UnitTree(QWidget* parent, const char* name, const QRect& place) {
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(QLatin1String(name));
  tree->setGeometry(place);
  tree->BeginUpdate();
  tree->CreateColumn(QLatin1String(name) + QStringLiteral("Name"), QStringLiteral("名称"), QStringLiteral("Name"), place.width() - 24)
      ->SetEditing(false);
  tree->EndUpdate();
  tree->SetBandsVisible(false);
  tree->SetHeaderVisible(false);
  tree->SetRowHeight(25);
  widgets::ViewOptions options = tree->Options();
  options.editing = false;
  tree->SetOptions(options);
  // Asks for check boxes at draw time, because BuildUnitPage turns them on after this function has
  // returned. Selection wins over the tick colour, and a partly checked node is coloured like a
  // checked one.
  tree->OnCustomDrawCell = [tree](widgets::CellDrawInfo& info) {
    if (info.selected) {
      info.background = kUnitSelected;
      info.textColor = Qt::white;
    } else if (tree->CheckBoxes() && tree->NodeOf(info.index).CheckState() != Qt::Unchecked) {
      info.textColor = QColor(51, 153, 0);
    }
  };
  return tree;
}

// Hands both columns back through the reference parameters. The name column is read-only; the user
// edits DisplayCol, the field on which SetCurExcelBook puts its hook.
widgets::GridView* ChoiceGrid(QWidget* parent, const char* name, const QRect& place, const QString& nameCaption,
                              const QString& columnCaption, widgets::GridColumn*& nameColumn, widgets::GridColumn*& choice) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  grid->setGeometry(place);
  grid->BeginUpdate();
  nameColumn = grid->CreateColumn(QLatin1String(name) + QStringLiteral("DisplayName"), nameCaption, QStringLiteral("DisplayName"), 110);
  nameColumn->SetEditing(false);
  choice = grid->CreateColumn(QLatin1String(name) + QStringLiteral("DisplayCol"), columnCaption, QStringLiteral("DisplayCol"), 90);
  grid->EndUpdate();
  grid->SetBandsVisible(false);
  grid->SetRowHeight(22);
  return grid;
}

}  // namespace

// Order matters: PageSteps must exist before BuildMatchPage connects the unit tree to ClickUnit,
// which reads it. Model borrows the raw steps pointer while this form owns the object. The pages
// start at 92 and are 509 high, which ends at the fixed height of 601.
TfmImportJDGCLByXLS::TfmImportJDGCLByXLS(QWidget* parent) : TfmBaseForm(parent), steps_(ShownImportSteps()) {
  setObjectName(QStringLiteral("TfmImportJDGCLByXLS"));
  setWindowTitle(QStringLiteral("从 Excel 中导入工程量"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(977, 601);
  Model.Steps = steps_.get();
  StepBar = new TWizardStepBar({QStringLiteral("选择需要导入工\n程量的单位工程"), QStringLiteral("匹配设置")}, 25, this);
  StepBar->setObjectName(QStringLiteral("StepBar"));
  StepBar->setGeometry(0, 0, 977, 90);
  PageSteps = new QStackedWidget(this);
  PageSteps->setObjectName(QStringLiteral("PageSteps"));
  PageSteps->setGeometry(0, 92, 977, 509);
  PageSteps->addWidget(BuildUnitPage());
  PageSteps->addWidget(BuildMatchPage());
  PageSteps->setCurrentIndex(0);
}

// Members are destroyed before the QWidget base deletes the child widgets, so without this the
// trees and grids would outlive the tables in Model that they show.
TfmImportJDGCLByXLS::~TfmImportJDGCLByXLS() {
  for (widgets::TreeList* tree : {TreeUnitsSel, TreeUnits}) tree->SetDataSet(nullptr, QString(), QString(), QString());
  for (widgets::GridView* grid : {GridMatch, GridImport, GridSheet}) grid->SetDataSet(nullptr);
}

QWidget* TfmImportJDGCLByXLS::BuildUnitPage() {
  auto* page = new QWidget;
  TreeUnitsSel = UnitTree(page, "TreeUnitsSel", {20, 6, 937, 440});
  TreeUnitsSel->SetCheckBoxes(true);
  plNext = PanelButton(QStringLiteral("下一步"), "plNext", page, {747, 462, 100, 32});
  plCancel = PanelButton(QStringLiteral("取消"), "plCancel", page, {857, 462, 100, 32});
  connect(plNext, &TPanelButton::clicked, this, [this] { plNextClick(); });
  connect(plCancel, &TPanelButton::clicked, this, [this] { reject(); });
  return page;
}

QWidget* TfmImportJDGCLByXLS::BuildMatchPage() {
  auto* page = new QWidget;
  TreeUnits = UnitTree(page, "TreeUnits", {10, 40, 250, 420});
  connect(TreeUnits, &widgets::TreeList::FocusedNodeChanged, this, [this] { ClickUnit(); });
  plFBFX = PanelButton(QStringLiteral("分部分项"), "plFBFX", page, {10, 6, 100, 28});
  plCSXM = PanelButton(QStringLiteral("措施项目"), "plCSXM", page, {115, 6, 100, 28});
  connect(plFBFX, &TPanelButton::clicked, this, [this] { ChoosePart(0); });
  connect(plCSXM, &TPanelButton::clicked, this, [this] { ChoosePart(1); });
  plFBFX->SetChosen(true);

  plOpenExcel = PanelButton(QStringLiteral("打开Excel"), "plOpenExcel", page, {270, 6, 90, 28});
  connect(plOpenExcel, &TPanelButton::clicked, this, [this] { OpenExcelClick(); });
  auto* fileLabel = new QLabel(QStringLiteral("文件路径："), page);
  fileLabel->setGeometry(368, 6, 68, 28);
  cbbFiles = new QComboBox(page);
  cbbFiles->setObjectName(QStringLiteral("cbbFiles"));
  cbbFiles->setGeometry(436, 6, 300, 28);
  // Qt emits activated for a user's pick, not for setCurrentIndex, so refilling the box from code
  // does not come back here.
  connect(cbbFiles, &QComboBox::activated, this, [this](int index) { ChooseExcel(index); });
  auto* sheetLabel = new QLabel(QStringLiteral("工程表选择："), page);
  sheetLabel->setGeometry(744, 6, 84, 28);
  cbbSheets = new QComboBox(page);
  cbbSheets->setObjectName(QStringLiteral("cbbSheets"));
  cbbSheets->setGeometry(828, 6, 140, 28);
  connect(cbbSheets, &QComboBox::activated, this, [this](int index) { ChooseSheet(index); });

  // The position in this list is the value stored as the sheet's MatchRule, so reordering the
  // captions changes what a rule number means.
  const QStringList rules = {QStringLiteral("项目编码"), QStringLiteral("名称+单位"), QStringLiteral("项目编码+名称+单位")};
  for (int i = 0; i < rules.size(); ++i) {
    TPanelButton* panel = PanelButton(rules[i], "", page, {270 + i * 130, 40, 125, 28});
    panel->setObjectName(QStringLiteral("plRule%1").arg(i));
    panel->SetColors(kPanelLight, kPanelLight, kPanelBlue);
    panel->SetTextColors(QPalette().color(QPalette::WindowText), Qt::white);
    connect(panel, &TPanelButton::clicked, this, [this, i] { SelectMatchRule(i); });
    RulePanels << panel;
  }
  widgets::GridColumn* matchName = nullptr;
  GridMatch = ChoiceGrid(page, "GridMatch", {270, 74, 220, 100}, QStringLiteral("匹配项"), QStringLiteral("匹配列"), matchName, colMatchCol);
  GridImport = ChoiceGrid(page, "GridImport", {270, 180, 220, 120}, QStringLiteral("导入项"), QStringLiteral("导入列"),
                          CxColImportDisplayName, colImportCol);
  // The choosers offer the sheet's columns, whatever sheet is current.
  for (widgets::GridView* grid : {GridMatch, GridImport})
    grid->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column, widgets::EditorProperties& p) {
      // Compares column addresses, so the name column keeps its own editor settings. The list is
      // built when an editor asks for it, which is why a change of sheet needs no update here.
      if (&column == colMatchCol || &column == colImportCol) p = widgets::EditorProperties::List(ColumnEntries());
    };

  GridSheet = new widgets::GridView(page);
  GridSheet->setObjectName(QStringLiteral("GridSheet"));
  GridSheet->setGeometry(498, 74, 470, 386);
  GridSheet->SetBandsVisible(false);
  GridSheet->SetRowHeight(22);
  GridSheet->SetIndicatorVisible(true);
  GridSheet->BeginUpdate();
  // This column stays for the life of the grid. ShowSheetColumns counts the grid's columns less
  // this one as its data columns.
  colInvalid = GridSheet->CreateColumn(QStringLiteral("GridSheetInvalid"), QStringLiteral("无效"), QStringLiteral("invalid"), 40);
  widgets::EditorProperties check = widgets::EditorProperties::Of(widgets::EditorKind::CheckBox);
  check.checkedValue = true;
  check.uncheckedValue = false;
  colInvalid->SetProperties(check);
  colInvalid->SetVisible(false);
  GridSheet->EndUpdate();
  GridSheet->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    if (!curExcelBook_ || info.selected) return;
    const db::MemTable& sheet = curExcelBook_->TBSheet;
    const int invalid = sheet.FieldIndex(QStringLiteral("invalid"));
    // Takes the cell's row number as the record number in TBSheet, so grid and table must keep the
    // same row order. A table without the field, or a row past its end, keeps the normal colour.
    if (invalid >= 0 && info.index.row() < sheet.RecordCount() && sheet.RowValue(info.index.row(), invalid).toBool())
      info.textColor = kInvalidGrey;
  };

  plDetectInvalid = PanelButton(QStringLiteral("识别无效数据"), "plDetectInvalid", page, {270, 306, 105, 28});
  plHideInvalid = PanelButton(QStringLiteral("隐藏无效数据"), "plHideInvalid", page, {385, 306, 105, 28});
  connect(plDetectInvalid, &TPanelButton::clicked, this, [this] { DetectInvalidClick(); });
  connect(plHideInvalid, &TPanelButton::clicked, this, [this] { HideInvalidClick(); });
  lblGCLKind = new QLabel(QStringLiteral("工程量导入:"), page);
  lblGCLKind->setGeometry(270, 346, 76, 24);
  rbSS = new QRadioButton(QStringLiteral("送审工程量"), page);
  rbSS->setObjectName(QStringLiteral("rbSS"));
  rbSS->setGeometry(346, 346, 80, 24);
  rbSS->setChecked(true);
  rbSD = new QRadioButton(QStringLiteral("审定工程量"), page);
  rbSD->setObjectName(QStringLiteral("rbSD"));
  rbSD->setGeometry(346, 372, 80, 24);
  // Hidden until ShowSelectGCL. The radio buttons share a parent, so Qt keeps exactly one checked,
  // and rbSS is the default.
  for (QWidget* w : std::initializer_list<QWidget*>{lblGCLKind, rbSS, rbSD}) w->hide();

  plPreview = PanelButton(QStringLiteral("匹配结果查看"), "plPreview", page, {638, 470, 110, 32});
  plOK = PanelButton(QStringLiteral("确定"), "plOK", page, {758, 470, 100, 32});
  plClose = PanelButton(QStringLiteral("关闭"), "plClose", page, {868, 470, 100, 32});
  connect(plPreview, &TPanelButton::clicked, this, [this] { PreviewClick(); });
  connect(plOK, &TPanelButton::clicked, this, [this] { OKClick(); });
  connect(plClose, &TPanelButton::clicked, this, [this] { reject(); });
  // Must come last: it reaches the file and sheet choosers, the rule panels and all three grids,
  // and puts them in the state for no current unit.
  SetCurUnitProject(nullptr);
  return page;
}

// Sets the model's flag together with the controls, because ChosenMode and PreviewClick go by the
// flag and not by what is visible.
void TfmImportJDGCLByXLS::ShowSelectGCL() {
  Model.ChoiceOffered = true;
  for (QWidget* w : std::initializer_list<QWidget*>{lblGCLKind, rbSS, rbSD}) w->show();
}

void TfmImportJDGCLByXLS::SetFieldMap(const db::DataSet& tree, const QString& fieldMap) {
  Model.SetFieldMap(tree, fieldMap);
  TreeUnitsSel->SetDataSet(&Model.TBSourceGCS, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
  TreeUnitsSel->FullExpand();
}

// ---- step 1 ----

void TfmImportJDGCLByXLS::plNextClick() {
  // Ticks are collected by the row's Key, unticked rows included, and a partly checked node counts
  // as ticked.
  QHash<QString, bool> ticks;
  TreeUnitsSel->ForEachNode([&](const widgets::TreeNode& node) {
    TreeUnitsSel->SetFocusedNode(node);
    ticks.insert(node.Value(QStringLiteral("Key")).toString(), node.CheckState() != Qt::Unchecked);
    return true;
  });
  // A non-empty text is the reason for refusal; the dialog then stays on step 1 with its tree
  // still attached.
  const QString refused = Model.TakeTicks(ticks);
  if (!refused.isEmpty()) {
    ShowMessageBox(refused, 3);
    return;
  }
  // The first tree lets go before the second takes the same table, so that two trees do not work
  // on one cursor.
  TreeUnitsSel->SetDataSet(nullptr, QString(), QString(), QString());
  TreeUnits->SetDataSet(&Model.TBSourceGCS, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
  TreeUnits->FullExpand();
  // The page is switched before ClickUnit, which returns at once on any other page. Focus changes
  // raised while TreeUnits was being filled were ignored for that reason, so the explicit call
  // below sets the first current unit.
  PageSteps->setCurrentIndex(1);
  StepBar->SetCurrent(1);
  ClickUnit();
}

// ---- step 2: the current unit project, workbook and sheet ----

void TfmImportJDGCLByXLS::ClickUnit() {
  if (PageSteps->currentIndex() != 1) return;
  // Null when the row has no unit project to work on; the second page is then emptied and its open
  // button disabled.
  curSelUnit_ = Model.UnitOfCurrentRow();
  SetCurUnitProject(curSelUnit_ ? (part_ == 0 ? &curSelUnit_->FBFX : &curSelUnit_->CSXM) : nullptr);
}

// The chosen part is remembered in part_, so moving to another unit in the tree stays on the same
// side.
void TfmImportJDGCLByXLS::ChoosePart(int part) {
  part_ = part;
  plFBFX->SetChosen(part == 0);
  plCSXM->SetChosen(part == 1);
  SetCurUnitProject(curSelUnit_ ? (part == 0 ? &curSelUnit_->FBFX : &curSelUnit_->CSXM) : nullptr);
}

// Top of the chain. It also serves as a refresh: OpenExcelFile calls it with the side that is
// already current to show a new workbook.
void TfmImportJDGCLByXLS::SetCurUnitProject(TUnitProject* side) {
  curUnitProject_ = side;
  plOpenExcel->setEnabled(side);
  cbbFiles->setEnabled(side);
  FillFileChooser();
  TExcel* excel = nullptr;
  if (side) side->GetCurExcel(excel);
  SetCurExcel(excel);
}

void TfmImportJDGCLByXLS::FillFileChooser() {
  const QSignalBlocker blocker(cbbFiles);
  cbbFiles->clear();
  if (!curUnitProject_) return;
  for (const auto& excel : curUnitProject_->GetExcels()) cbbFiles->addItem(excel->FileName());
  const int index = curUnitProject_->CurIndex;
  // A stored index outside the list shows no selection: with two workbooks, 1 picks the second,
  // while 2 or -1 gives -1.
  cbbFiles->setCurrentIndex(index >= 0 && index < cbbFiles->count() ? index : -1);
}

void TfmImportJDGCLByXLS::ChooseExcel(int index) {
  if (!curUnitProject_) return;
  // Stored before the lookup, since GetCurExcel takes no index and has to find the workbook from
  // the side's own state. Each side thus remembers its workbook when the user comes back to it.
  curUnitProject_->CurIndex = index;
  TExcel* excel = nullptr;
  curUnitProject_->GetCurExcel(excel);
  SetCurExcel(excel);
}

// Refills the sheet chooser with its signals blocked, then goes on to the sheet. Without a
// workbook both end up empty.
void TfmImportJDGCLByXLS::SetCurExcel(TExcel* excel) {
  curExcel_ = excel;
  {
    const QSignalBlocker blocker(cbbSheets);
    cbbSheets->clear();
    if (excel) {
      for (const auto& book : excel->Books()) cbbSheets->addItem(book->SheetName);
      cbbSheets->setCurrentIndex(excel->CurIndex >= 0 && excel->CurIndex < cbbSheets->count() ? excel->CurIndex : -1);
    }
  }
  TExcelBook* book = nullptr;
  if (excel) excel->GetCurBook(book);
  SetCurExcelBook(book);
}

void TfmImportJDGCLByXLS::ChooseSheet(int index) {
  if (!curExcel_) return;
  curExcel_->CurIndex = index;
  TExcelBook* book = nullptr;
  curExcel_->GetCurBook(book);
  SetCurExcelBook(book);
}

// Last link of the chain: binds rule panels, column choosers and sheet grid to one sheet. Null
// unbinds the grids and disables the rule and invalid-row buttons.
void TfmImportJDGCLByXLS::SetCurExcelBook(TExcelBook* book) {
  curExcelBook_ = book;
  for (int i = 0; i < RulePanels.size(); ++i) RulePanels[i]->SetChosen(book && book->MatchRule == i);
  for (QWidget* w : std::initializer_list<QWidget*>{RulePanels.value(0), RulePanels.value(1), RulePanels.value(2),
                                                    plDetectInvalid, plHideInvalid})
    if (w) w->setEnabled(book);
  // hideInvalid_ belongs to the form and not to the sheet, so a newly current sheet has to be
  // given the present setting.
  if (book) book->HideInvalidRows(hideInvalid_);
  ShowSheetColumns();
  GridMatch->SetDataSet(book ? &book->TBMatch : nullptr);
  GridImport->SetDataSet(book ? &book->TBImportJD : nullptr);
  if (book)
    for (db::MemTable* choices : {&book->TBMatch, &book->TBImportJD}) {
      const bool match = choices == &book->TBMatch;
      // Catches the picked text instead of storing it in the field. The table is in the middle of
      // an edit here, so the real choice waits for the event loop through a zero timer; the
      // bookmark keeps the row in case the cursor moves before then.
      choices->FieldByName(QStringLiteral("DisplayCol")).OnSetText = [this, match](db::Field& field, const QString& text) {
        db::DataSet& table = *field.Owner();
        const db::Bookmark row = table.GetBookmark();
        QTimer::singleShot(0, this, [this, &table, row, text, match] {
          // ChooseColumn should start from a table at rest, so an edit still open is dropped
          // first. If the row can no longer be found, the choice is dropped too.
          if (table.State() != db::DataSetState::Browse) table.Cancel();
          if (!table.GotoBookmark(row)) return;
          // "第3列" becomes column 3 and the empty entry 0, which clears the choice.
          match ? ChooseMatchColumn(ColumnOfEntry(text)) : ChooseImportColumn(ColumnOfEntry(text));
        });
      };
    }
}

// The empty first entry lets the user undo a choice. The captions must be ones
// SheetColumnOfCaption can read back, as ColumnOfEntry turns them into numbers again.
QStringList TfmImportJDGCLByXLS::ColumnEntries() const {
  QStringList entries{QString()};
  if (curExcelBook_)
    for (const int column : curExcelBook_->StagedColumns()) entries << SheetColumnCaption(column);
  return entries;
}

int TfmImportJDGCLByXLS::ColumnOfEntry(const QString& text) { return SheetColumnOfCaption(text); }

// Rebinds the grid to the sheet's staged columns, whose numbers may have gaps: for columns 1 and 3
// the first data column shows Col1 and the second Col3. The table is detached meanwhile, so the
// grid does not read it through half-changed columns.
void TfmImportJDGCLByXLS::ShowSheetColumns() {
  widgets::GridView& grid = *GridSheet;
  grid.SetDataSet(nullptr);
  grid.BeginUpdate();
  const std::vector<int> columns = curExcelBook_ ? curExcelBook_->StagedColumns() : std::vector<int>{};
  // Columns are made when a sheet needs them and kept for later sheets.
  for (int i = grid.ColumnCount() - 1; i < int(columns.size()); ++i) {
    widgets::GridColumn* column = grid.CreateColumn(QStringLiteral("GridSheetColumn%1").arg(i + 1), QString(), QString(), 80);
    column->SetEditing(false);
    // The grey drawing finds records by row number, which relies on the rows staying in table
    // order.
    column->SetSorting(false);
  }
  int i = 0;
  // i counts data columns and c grid columns; they drift apart by one once colInvalid is passed.
  // Data columns beyond the sheet's need are hidden and lose their field name, so nothing of an
  // earlier sheet remains bound.
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    widgets::GridColumn* column = grid.Column(c);
    if (column == colInvalid) continue;
    const bool used = i < int(columns.size());
    column->SetVisible(used);
    column->SetFieldName(used ? QStringLiteral("Col%1").arg(columns[size_t(i)]) : QString());
    column->SetCaption(used ? SheetColumnCaption(columns[size_t(i)]) : QString());
    ++i;
  }
  colInvalid->SetVisible(curExcelBook_ && !curExcelBook_->TBSheet.IsEmpty());
  grid.EndUpdate();
  grid.SetDataSet(curExcelBook_ ? &curExcelBook_->TBSheet : nullptr);
}

// ---- step 2: commands ----

void TfmImportJDGCLByXLS::OpenExcelClick() {
  if (!curSelUnit_ || !curUnitProject_) return;
  const QString path = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开"), QString(), kExcelFileFilter);
  if (!path.isEmpty()) OpenExcelFile(path);
}

// Checks the unit and side again because it can be called without OpenExcelClick. When the file is
// refused, the current workbook stays as it was.
void TfmImportJDGCLByXLS::OpenExcelFile(const QString& path) {
  if (!curSelUnit_ || !curUnitProject_) return;
  QString error;
  if (!curUnitProject_->AddExcel(path, error)) {
    ShowMessageBox(error, 3);
    return;
  }
  // Relies on AddExcel appending: the third workbook of a side gets index 2 and becomes current.
  curUnitProject_->CurIndex = int(curUnitProject_->GetExcels().size()) - 1;
  SetCurUnitProject(curUnitProject_);
}

// The rule is kept in the sheet, so different sheets can match by different rules.
void TfmImportJDGCLByXLS::SelectMatchRule(int rule) {
  if (!curExcelBook_) return;
  curExcelBook_->MatchRule = rule;
  for (int i = 0; i < RulePanels.size(); ++i) RulePanels[i]->SetChosen(i == rule);
}

void TfmImportJDGCLByXLS::ChooseMatchColumn(int column) {
  if (curExcelBook_) TExcelBook::ChooseColumn(curExcelBook_->TBMatch, column);
}

void TfmImportJDGCLByXLS::ChooseImportColumn(int column) {
  if (curExcelBook_) TExcelBook::ChooseColumn(curExcelBook_->TBImportJD, column);
}

void TfmImportJDGCLByXLS::DetectInvalidClick() {
  if (!curExcelBook_) return;
  const QString missing = curExcelBook_->MarkInvalidRows();
  if (!missing.isEmpty()) {
    ShowMessageBox(missing, 1);
    return;
  }
  // Applied again after marking, so that rows just found invalid disappear at once when hiding is
  // on.
  curExcelBook_->HideInvalidRows(hideInvalid_);
}

// The caption names what the next click does. Without a sheet neither flag nor caption changes,
// which keeps the two in step.
void TfmImportJDGCLByXLS::HideInvalidClick() {
  if (!curExcelBook_) return;
  hideInvalid_ = !hideInvalid_;
  plHideInvalid->setText(hideInvalid_ ? QStringLiteral("显示无效数据") : QStringLiteral("隐藏无效数据"));
  curExcelBook_->HideInvalidRows(hideInvalid_);
}

int TfmImportJDGCLByXLS::ChosenMode() const {
  if (!Model.ChoiceOffered) return -1;
  return rbSS->isChecked() ? 0 : 1;
}

// Expects that MatchAll has succeeded, as both callers make sure. The prompt comes before the
// hand-over, so cancelling it leaves the targets untouched.
bool TfmImportJDGCLByXLS::ImportResults(int mode) {
  int skipExisting = 0;
  if (!AskImportOverwrite(1, skipExisting, this)) return false;
  Model.HandOver(mode, skipExisting);
  return true;
}

void TfmImportJDGCLByXLS::PreviewClick() {
  // The preview uses the same unit table and moves its cursor, so the row is noted here for the
  // way back.
  const db::Bookmark before = Model.TBSourceGCS.GetBookmark();
  QString error;
  if (!Model.MatchAll(error)) {
    ShowMessageBox(error, 3);
    return;
  }
  TfmImportJDGCLByXLSView view(Model, this);
  if (Model.ChoiceOffered) {
    view.ShowModeChoice(ChosenMode());
    // Copies a change made in the preview to this form, so both show the same kind after the user
    // returns.
    view.OnModeChanged = [this](int mode) { (mode == 1 ? rbSD : rbSS)->setChecked(true); };
  }
  if (Model.Stages().size() == 1)
    for (TBillMatchTree* tree : view.BillTrees) tree->Band(tree->QuantityBand())->SetCaption(Model.Stages().front()->Name);
  // The bills go in before the unit tree, because SetUnitTree ends by showing the bills of the
  // first unit.
  view.SetFBFXBills(&Model.TBFBFXSourceQD);
  view.SetCSXMBills(&Model.TBCSXMSourceQD);
  view.SetUnitTree(&Model.TBSourceGCS);
  view.OnImport = [this](int mode) { return ImportResults(mode); };
  if (widgets::Dialogs::ShowModal(view) == QDialog::Accepted) {
    accept();
    return;
  }
  // Puts the cursor back, then sets the current unit, workbook and sheet anew from that row.
  Model.TBSourceGCS.GotoBookmark(before);
  ClickUnit();
}

void TfmImportJDGCLByXLS::OKClick() {
  QString error;
  if (!Model.MatchAll(error)) {
    ShowMessageBox(error, 3);
    return;
  }
  // A cancelled prompt keeps the dialog open with the matches and choices in place.
  if (ImportResults(ChosenMode())) accept();
}
