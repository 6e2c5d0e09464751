/*
 * Edits the column layout of one grid in a modal dialog, with the layout rows in a list and a
 * preview grid built from the same rows. The opener calls SetSource before showing; LoadData then
 * opens qryField and builds the preview. Hiding or adding columns rebuilds the preview, while
 * caption edits and dragged widths pass between list and preview directly. Edits stay in qryField
 * until SaveFields copies them into freshly opened stored rows and redraws the source grid, both
 * in one project transaction. The free functions at the end pick the grid kind and run the dialog.
 */
#include "app/shell/uSetgdField.h"

#include "app/shell/uAddgdField.h"
#include "app/shell/uFind.h"
#include "app/shell/uGridPreview.h"
#include "app/shell/uMainForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>

namespace {

// IsShow is 0 for a shown row and -1 for a hidden one: DeleteField writes -1 and AddFields writes
// 0 back.
const QString kShown = QStringLiteral(" IsShow=0");
// Rows in the order of the grid: by band, then place in the band; a table view's by OrderA.
const QString kListOrder = QStringLiteral("BandColIndex;FieldColIndex;OrderA");

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setMinimumSize(72, 26);
  return button;
}

QWidget* MakePage(QStackedWidget* pages, const char* name) {
  auto* page = new QWidget(pages);
  page->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  pages->addWidget(page);
  return page;
}

// The result is null for a view that is neither a grid view nor a tree list, so the caller tests
// it before use.
db::DataSet* SourceDataSet(const widgets::ColumnView& view) {
  if (const auto* grid = qobject_cast<const widgets::GridView*>(&view)) return grid->DataSet();
  if (const auto* tree = qobject_cast<const widgets::TreeList*>(&view)) return tree->DataSet();
  return nullptr;
}

// The preview restricts what the user does to what the layout keeps: widths, nothing else.
widgets::ViewOptions PreviewOptions() {
  widgets::ViewOptions options;
  options.editing = false;
  options.sorting = false;
  options.moving = false;
  options.sizing = true;
  options.filtering = false;
  return options;
}

}  // namespace

TfmSetgdField::TfmSetgdField(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmSetgdField"));
  setWindowTitle(QStringLiteral("表格设置"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  resize(1184, 662);

  qryField = CreateQuery(QStringLiteral("qryField"), -1);

  gbFields = new QGroupBox(QStringLiteral("字段列表"), this);
  gbFields->setObjectName(QStringLiteral("gbFields"));
  gbFields->setFixedWidth(360);
  btnAddField = MakeButton(gbFields, "btnAddField", QStringLiteral("添加列"));
  btnDeleteField = MakeButton(gbFields, "btnDeleteField", QStringLiteral("删除列"));
  gdField = new widgets::GridView(gbFields);
  gdField->setObjectName(QStringLiteral("gdField"));
  gdField->BeginUpdate();
  // The system caption is read-only; an edit of the user caption reaches the preview through
  // CaptionEdited.
  gdField->CreateColumn(QStringLiteral("colSysCaption"), QStringLiteral("字段名"), QStringLiteral("SysCaption"), 125)
      ->SetEditing(false);
  gdField->CreateColumn(QStringLiteral("colUseCaption"), QStringLiteral("显示名（可编辑）"), QStringLiteral("UseCaption"),
                        165);
  gdField->EndUpdate();
  gdField->SetIndicatorVisible(true);
  gdField->SetDataSet(qryField);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnAddField, btnDeleteField}) buttons->addWidget(button);
  buttons->addStretch();
  auto* fieldsLayout = new QVBoxLayout(gbFields);
  fieldsLayout->addLayout(buttons);
  fieldsLayout->addWidget(gdField, 1);

  gbProperties = new QGroupBox(QStringLiteral("列属性"), this);
  gbProperties->setObjectName(QStringLiteral("gbProperties"));
  pcPreview = new QStackedWidget(gbProperties);
  pcPreview->setObjectName(QStringLiteral("pcPreview"));
  tsTableView = MakePage(pcPreview, "tsTableView");
  tsBandedView = MakePage(pcPreview, "tsBandedView");
  tsTreeList = MakePage(pcPreview, "tsTreeList");
  auto* propertiesLayout = new QVBoxLayout(gbProperties);
  propertiesLayout->addWidget(pcPreview);

  btnSave = MakeButton(this, "btnSave", QStringLiteral("保存"));
  btnClose = MakeButton(this, "btnClose", QStringLiteral("关闭"));
  auto* top = new QHBoxLayout;
  top->addWidget(gbFields);
  top->addWidget(gbProperties, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnSave);
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  connect(btnAddField, &QPushButton::clicked, this, &TfmSetgdField::AddFields);
  connect(btnDeleteField, &QPushButton::clicked, this, &TfmSetgdField::DeleteField);
  // After a failed save the dialog stays open with the edits still in the list, so the user can
  // try again.
  connect(btnSave, &QPushButton::clicked, this, [this] {
    if (SaveFields()) accept();
  });
  connect(btnClose, &QPushButton::clicked, this, &TfmSetgdField::reject);
}

TfmSetgdField::~TfmSetgdField() {
  // The views let go of the datasets before those go.
  SilenceViews();
  // Deleted by hand: as a child widget it would otherwise go only in the QWidget destructor, after
  // this class's own members such as previewRows_.
  delete preview_;
  gdField->SetDataSet(nullptr);
}

// Only the pointer is kept, so the source must outlive the dialog. Its object name becomes part of
// the key under which the layout rows are found, so it has to be set by now.
void TfmSetgdField::SetSource(TGridKind kind, widgets::ColumnView& source, const QString& fmName,
                              const QString& fmGUID, bool refresh) {
  kind_ = kind;
  source_ = &source;
  fmName_ = fmName;
  fmGUID_ = fmGUID;
  gridName_ = source.objectName();
  refresh_ = refresh;
}

void TfmSetgdField::showEvent(QShowEvent* event) {
  CenterOnMainForm(*this);
  TfmBaseForm::showEvent(event);
}

void TfmSetgdField::LoadData() {
  // An active query means the list is already loaded; opening it again would lose the unsaved
  // edits.
  if (!source_ || qryField->Active()) return;
  pcPreview->setCurrentWidget(kind_ == TGridKind::TableView    ? tsTableView
                              : kind_ == TGridKind::BandedView ? tsBandedView
                                                               : tsTreeList);
  // This has to precede the opening below: a layout without rows gets its first ones here, and the
  // list would otherwise come up empty.
  BackupsFieldHeader(*source_, kind_, fmName_, fmGUID_, refresh_, 0);
  try {
    OpenFieldHeaderRows(*qryField, fmName_, fmGUID_, gridName_, true, QString());
    qryField->SetIndexFieldNames(kListOrder);
    ShowFilter(kShown);
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    WriteLog(QStringLiteral("TfmSetgdField.LoadData"), error);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("加载时错误！"), error), 3);
    return;
  }
  if (db::Field* caption = qryField->FindField(QStringLiteral("UseCaption")))
    caption->OnChange = [this](db::Field& field) { CaptionEdited(field); };
  qryField->First();
  RebuildPreview();
}

// An empty result stands for a closed query, an empty list or no GUIDA field; callers then have no
// row to go back to.
QString TfmSetgdField::CurrentGUID() const {
  const db::Field* guid = qryField->Active() ? qryField->FindField(QStringLiteral("GUIDA")) : nullptr;
  return guid && !qryField->IsEmpty() ? guid->AsString() : QString();
}

// Edits act on the current row, so the cursor moves to the wanted row and afterwards back. The way
// back is skipped when that row was already current or when there was none. The callback runs
// between Edit and Post and should only set field values.
bool TfmSetgdField::EditRow(const QString& guid, const std::function<void(db::DataSet&)>& edit) {
  const QString current = CurrentGUID();
  if (!LocateFieldText(*qryField, QStringLiteral("GUIDA"), guid)) return false;
  qryField->Edit();
  edit(*qryField);
  qryField->Post();
  if (!current.isEmpty() && current != guid) LocateFieldText(*qryField, QStringLiteral("GUIDA"), current);
  return true;
}

// An empty text also switches filtering off, which lets AddFields restore an unfiltered list
// through the same call.
void TfmSetgdField::ShowFilter(const QString& filter) {
  qryField->SetFilter(filter);
  qryField->SetFiltered(!filter.isEmpty());
}

void TfmSetgdField::RebuildPreview() {
  if (!source_ || !qryField->Active()) return;
  // While this is set, CaptionEdited and TakePreviewWidths do nothing; otherwise the widths of
  // half-built columns could be written back into the rows.
  building_ = true;
  delete preview_;
  preview_ = nullptr;
  QWidget* page = pcPreview->currentWidget();
  // The static casts below rely on kind_ matching the real class of the source, as the opener
  // stated it in SetSource.
  if (kind_ == TGridKind::TreeList) {
    auto* tree = new widgets::TreeList(page);
    auto& source = static_cast<widgets::TreeList&>(*source_);
    tree->setObjectName(QStringLiteral("tlPreview"));
    tree->SetBandHeight(21);
    preview_ = tree;
    CreateFieldHeaderTreeList(*qryField, source, *tree, gridName_, fmName_, refresh_);
    // An unbound tree is not asked for its key, parent and root value; its preview then has
    // columns but no data.
    if (source.Bound())
      tree->SetDataSet(source.DataSet(), source.BoundModel()->KeyField(), source.BoundModel()->ParentField(),
                       source.BoundModel()->RootValue());
  } else {
    auto* grid = new widgets::GridView(page);
    auto& source = static_cast<widgets::GridView&>(*source_);
    preview_ = grid;
    if (kind_ == TGridKind::TableView) {
      grid->setObjectName(QStringLiteral("tvPreview"));
      CreateFieldHeaderTableView(*qryField, source, *grid, gridName_, fmName_);
    } else {
      grid->setObjectName(QStringLiteral("bvPreview"));
      CreateFieldHeaderBandedView(*qryField, source, *grid, gridName_, fmName_);
    }
    grid->SetDataSet(source.DataSet());
  }
  preview_->SetOptions(PreviewOptions());
  page->layout()->addWidget(preview_);

  // Maps each preview column back to its row so that a dragged width finds its target. Should two
  // rows share a name, the later one wins, as insert replaces the earlier entry.
  previewRows_.clear();
  const int name = qryField->FieldIndex(QStringLiteral("Name"));
  const int guid = qryField->FieldIndex(QStringLiteral("GUIDA"));
  for (int row = 0; row < qryField->RecordCount(); ++row)
    previewRows_.insert(qryField->RowValue(row, name).toString(), qryField->RowValue(row, guid).toString());
  // Connected last, so that building the columns does not trigger it. The connection ends with the
  // deleted preview, so a rebuild needs no disconnect.
  connect(&preview_->Columns(), &widgets::ColumnSet::LayoutChanged, this, &TfmSetgdField::TakePreviewWidths);
  building_ = false;
}

// Called on every change of UseCaption and brings the text to the preview without a rebuild. A
// blank caption, such as two spaces, is trimmed to nothing and the preview shows SysCaption
// instead; the row keeps what was typed.
void TfmSetgdField::CaptionEdited(const db::Field& field) {
  if (building_ || !preview_) return;
  const db::DataSet& rows = *field.Owner();
  widgets::GridColumn* column = preview_->ColumnByName(rows.FieldByName(QStringLiteral("Name")).AsString());
  if (!column) return;
  const QString text = field.AsString().trimmed();
  column->SetCaption(text.isEmpty() ? rows.FieldByName(QStringLiteral("SysCaption")).AsString() : text);
  // With BandsOnly the text goes to the column's band as well, if it has one.
  if (preview_->Columns().BandsOnly())
    if (widgets::GridBand* band = preview_->Band(preview_->Columns().EffectiveBand(*column)))
      band->SetCaption(column->Caption());
}

// Copies changed column widths from the preview into the list. The signal does not say which
// column changed, so all columns are compared and only differing rows are edited.
void TfmSetgdField::TakePreviewWidths() {
  if (building_ || !preview_) return;
  const int width = qryField->FieldIndex(QStringLiteral("FieldWidth"));
  const int guid = qryField->FieldIndex(QStringLiteral("GUIDA"));
  for (int i = 0; i < preview_->ColumnCount(); ++i) {
    const widgets::GridColumn* column = preview_->Column(i);
    const QString key = previewRows_.value(column->Name());
    for (int row = 0; row < qryField->RecordCount(); ++row) {
      if (qryField->RowValue(row, guid).toString() != key) continue;
      // The stored width is rounded before the comparison: 79.6 becomes 80, so a column of width
      // 80 leaves the row untouched and it is not marked as modified.
      if (qRound(qryField->RowValue(row, width).toDouble()) != column->Width()) {
        const int newWidth = column->Width();
        EditRow(key, [&](db::DataSet& d) { d.FieldByName(QStringLiteral("FieldWidth")).SetValue(newWidth); });
      }
      break;
    }
  }
}

// The row is not deleted, only marked hidden, so that AddFields can offer it again and
// WriteListRows can store the change.
void TfmSetgdField::DeleteField() {
  if (!qryField->Active() || qryField->IsEmpty()) return;
  qryField->Edit();
  qryField->FieldByName(QStringLiteral("IsShow")).SetValue(-1);
  qryField->Post();
  // Applied before the rebuild, because the preview is made from the rows that the filter lets
  // through.
  ShowFilter(kShown);
  RebuildPreview();
}

// The picker reads the hidden rows from this same query, so the filter is swapped for the time of
// the dialog. The former filter and current row come back whether the user accepts or cancels.
void TfmSetgdField::AddFields() {
  if (!qryField->Active()) return;
  const QString filter = qryField->Filtered() ? qryField->Filter() : QString();
  const QString current = CurrentGUID();
  ShowFilter(QStringLiteral(" IsShow=-1"));
  TfmAddgdField add(this);
  add.LoadFields(*qryField);
  if (widgets::Dialogs::ShowModal(add) == QDialog::Accepted) {
    // A row set to 0 no longer matches IsShow=-1. Without the filter the search for the next
    // checked row does not depend on rows dropping out meanwhile.
    qryField->SetFiltered(false);
    for (const QString& guid : add.CheckedGUIDs())
      if (LocateFieldText(*qryField, QStringLiteral("GUIDA"), guid)) {
        qryField->Edit();
        qryField->FieldByName(QStringLiteral("IsShow")).SetValue(0);
        qryField->Post();
      }
  }
  ShowFilter(filter);
  if (!current.isEmpty()) LocateFieldText(*qryField, QStringLiteral("GUIDA"), current);
  RebuildPreview();
}

// Compares the list with rows opened anew and writes just the differences. SaveFields calls it
// inside the project transaction, so an exception from here undoes the whole save.
void TfmSetgdField::WriteListRows() {
  db::Query stored;
  OpenFieldHeaderRows(stored, fmName_, fmGUID_, gridName_, false, QString());
  const QString current = CurrentGUID();
  const QString filter = qryField->Filter();
  db::ControlsDisabled quiet(*qryField);
  // Rows hidden in this session are outside the IsShow=0 filter; with the filter on, their change
  // would never be stored.
  qryField->SetFiltered(false);
  const int guid = qryField->FieldIndex(QStringLiteral("GUIDA"));
  // The error is kept and thrown only after the filter and the current row are restored, so the
  // list looks the same to the user after a failed save.
  std::optional<std::runtime_error> missing;
  for (int row = 0; row < qryField->RecordCount() && !missing; ++row) {
    if (qryField->RowStatus(row) != db::UpdateStatus::Modified) continue;
    if (!stored.Locate(QStringLiteral("GUIDA"), qryField->RowValue(row, guid))) {
      missing.emplace("a layout row was removed while the settings were open");
      break;
    }
    stored.Edit();
    for (int f = 0; f < qryField->FieldCount(); ++f) {
      const QString name = qryField->Fields(f).FieldName();
      db::Field* target = stored.FindField(name);
      // The stored row keeps its own SID, and list fields that the stored rows do not have are
      // passed over.
      if (!target || name.compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0) continue;
      // Equal values are not assigned: if only FieldWidth went from 80 to 120, that is the one
      // field set.
      if (!db::SameValue(target->Value(), qryField->RowValue(row, f))) target->SetValue(qryField->RowValue(row, f));
    }
    stored.Post();
  }
  ShowFilter(filter);
  if (!current.isEmpty()) LocateFieldText(*qryField, QStringLiteral("GUIDA"), current);
  // Thrown before ApplyUpdates, so a missing row means that none of the other edits is applied
  // either.
  if (missing) throw *missing;
  stored.ApplyUpdates();
}

bool TfmSetgdField::SaveFields() {
  if (!source_ || !qryField->Active()) return false;
  // The order matters: text still in the open cell editor goes into the field first, then the row
  // is posted. Reversed, the last caption typed could stay in an unposted row.
  gdField->PostEditor();
  qryField->CheckBrowseMode();
  // The transaction can roll back the database but not the widget, so the grid's own layout is
  // remembered for the failure path.
  const widgets::ColumnLayout shownBefore = source_->SaveLayout();
  QString error;
  const bool saved = RunInProjectTransaction(
      QStringLiteral("TfmSetgdField.SaveFields"),
      [&] {
        WriteListRows();
        db::Query rows;
        // Opened after WriteListRows and inside the same transaction, so the grid is drawn from
        // the values just written, in OrderA order.
        OpenFieldHeaderRows(rows, fmName_, fmGUID_, gridName_, false, QStringLiteral(" Order By OrderA"));
        db::DataSet* sourceRows = SourceDataSet(*source_);
        if (sourceRows) sourceRows->DisableControls();
        source_->BeginUpdate();
        // Both locks are released on the failure path too; otherwise the grid would stay frozen
        // after the exception has left this function.
        try {
          DrawFieldHeaderUser(rows, *source_, kind_, fmName_);
        } catch (...) {
          source_->EndUpdate();
          if (sourceRows) sourceRows->EnableControls();
          throw;
        }
        source_->EndUpdate();
        if (sourceRows) sourceRows->EnableControls();
      },
      error);
  if (!saved) {
    source_->RestoreLayout(shownBefore);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("表格设置保存失败！"), error), 3);
    return false;
  }
  // The rows lose their Modified status only once the transaction has succeeded. After a failure
  // they keep it, and the next attempt writes them again.
  qryField->CommitUpdates();
  return true;
}

namespace {

// Blocks until the dialog closes. The result is true only through a successful save, since that is
// the one path here that calls accept.
bool RunGridSettings(TGridKind kind, widgets::ColumnView& source, const QString& fmName, const QString& fmGUID,
                     bool refresh) {
  TfmSetgdField form(MainForm());
  form.SetSource(kind, source, fmName, fmGUID, refresh);
  return widgets::Dialogs::ShowModal(form) == QDialog::Accepted;
}

}  // namespace

bool ShowGridSettingsTableView(widgets::GridView& view, const QString& fmName, const QString& fmGUID) {
  return RunGridSettings(TGridKind::TableView, view, fmName, fmGUID, false);
}

bool ShowGridSettingsBandedView(widgets::GridView& view, const QString& fmName, const QString& fmGUID) {
  return RunGridSettings(TGridKind::BandedView, view, fmName, fmGUID, false);
}

bool ShowGridSettingsTreeList(widgets::TreeList& treeList, const QString& fmName, const QString& fmGUID,
                              bool refresh) {
  return RunGridSettings(TGridKind::TreeList, treeList, fmName, fmGUID, refresh);
}

// A tree list counts only while it is bound to a dataset; a grid view counts in any state.
bool TakesGridSettings(const widgets::ColumnView& grid) {
  if (qobject_cast<const widgets::GridView*>(&grid)) return true;
  const auto* tree = qobject_cast<const widgets::TreeList*>(&grid);
  return tree && tree->Bound();
}

widgets::ColumnView* SearchedGridWithSettings(const TFind& find) {
  const TFindData* current = find.Current();
  if (!find.Enabled() || !current) return nullptr;
  // The cast gives null for a control that is not a column view, and the next line passes that on
  // as null.
  auto* grid = qobject_cast<widgets::ColumnView*>(current->Control());
  return grid && TakesGridSettings(*grid) ? grid : nullptr;
}

bool ShowGridSettings(widgets::ColumnView& grid, const QString& fmName, const QString& fmGUID) {
  if (!TakesGridSettings(grid)) return false;
  if (auto* view = qobject_cast<widgets::GridView*>(&grid))
    return view->Columns().Banded() ? ShowGridSettingsBandedView(*view, fmName, fmGUID)
                                    : ShowGridSettingsTableView(*view, fmName, fmGUID);
  // The cast holds because TakesGridSettings lets through only grid views and bound tree lists,
  // and grid views have returned above.
  return ShowGridSettingsTreeList(static_cast<widgets::TreeList&>(grid), fmName, fmGUID, false);
}
