#include "app/shell/uFind.h"

#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <stdexcept>

namespace {

constexpr rtl::TColor kHighlightColor = 16776980;

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

void RunShowingErrors(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowMessageBox(QString::fromUtf8(e.what()), 3);
  }
}

void FocusControl(QAbstractItemView* view) {
  if (view && view->isVisible() && view->isEnabled() && view->focusPolicy() != Qt::NoFocus) view->setFocus();
}

}  // namespace

// ---- TFindData ----

TFindData::TFindData(TFind* owner, QWidget* control, const QStringList& fieldNames)
    : owner_(owner), control_(control) {
  if (fieldNames.isEmpty()) throw std::invalid_argument("AFieldNames不能为空");
  if (qobject_cast<widgets::GridView*>(control)) {
    kind_ = Kind::Grid;
  } else if (auto* tree = qobject_cast<widgets::TreeList*>(control)) {
    kind_ = tree->Bound() ? Kind::BoundTree : Kind::UnboundTree;
  } else {
    ShowMessageBox(control->objectName() + QStringLiteral(" 未作处理,类型: ") +
                       QString::fromLatin1(control->metaObject()->className()),
                   1);
    return;
  }
  auto& view = *View();
  HookControl(view);
  HookDataSet();
  AddFields(view, fieldNames);
  if (!fields_.isEmpty()) searchField_ = fields_.first().fieldName;
}

QColor TFindData::HighlightColor() { return rtl::ToQColor(kHighlightColor); }

widgets::ColumnView* TFindData::View() const { return qobject_cast<widgets::ColumnView*>(control_.data()); }

void TFindData::HookControl(widgets::ColumnView& view) {
  QPointer<TFindData> self(this);
  auto previous = view.OnCustomDrawCell;
  view.OnCustomDrawCell = [self, previous](widgets::CellDrawInfo& info) {
    if (previous) previous(info);
    if (!self || !self->Highlighted(info.index)) return;
    info.background = HighlightColor();
    // The selection's light text would not read on the highlight.
    if (info.selected) info.textColor = Qt::black;
  };
}

void TFindData::HookDataSet() {
  // Rows read again are other rows: the hits no longer name them. (Banded grids too.)
  db::DataSet* dataSet = nullptr;
  if (auto* grid = qobject_cast<widgets::GridView*>(control_.data()))
    dataSet = grid->DataSet();
  else if (kind_ == Kind::BoundTree)
    dataSet = qobject_cast<widgets::TreeList*>(control_.data())->DataSet();
  if (!dataSet) return;
  QPointer<TFindData> self(this);
  for (db::DataSet::Event* event : {&dataSet->AfterOpen, &dataSet->AfterRefresh}) {
    *event = [self, previous = *event](db::DataSet& d) {
      if (previous) previous(d);
      if (self) self->Clear();
    };
  }
}

void TFindData::AddFields(widgets::ColumnView& view, const QStringList& fieldNames) {
  QStringList unused = fieldNames;
  const bool captionsOnBands = kind_ != Kind::Grid && view.Columns().BandsOnly();
  for (int i = 0; i < view.ColumnCount() && !unused.isEmpty(); ++i) {
    const widgets::GridColumn* column = view.Column(i);
    const QString name = kind_ == Kind::UnboundTree ? column->Name() : column->FieldName();
    const int at = static_cast<int>(unused.indexOf(name));
    if (name.isEmpty() || at < 0) continue;
    unused.removeAt(at);
    QString caption = column->Caption();
    if (captionsOnBands) {
      const int band = view.Columns().EffectiveBand(*column);
      if (const widgets::GridBand* b = view.Band(band)) caption = b->Caption();
    }
    fields_.append({name, caption});
  }
}

widgets::GridColumn* TFindData::SearchColumn() const {
  widgets::ColumnView* view = View();
  if (!view || searchField_.isEmpty()) return nullptr;
  return kind_ == Kind::UnboundTree ? view->ColumnByName(searchField_) : view->ColumnByFieldName(searchField_);
}

int TFindData::ColumnIndex() const {
  if (const widgets::GridColumn* column = SearchColumn()) return column->Index();
  Fail(QStringLiteral("表格 【%1】中未找到列 【%2】").arg(control_ ? control_->objectName() : QString(), searchField_));
}

int TFindData::SearchByIndex(const QList<int>& fieldIndexes, const QString& text) {
  QStringList names;
  for (int index : fieldIndexes) {
    fieldIndex_ = index;
    if (index >= 0 && index < fields_.size()) names << fields_[index].fieldName;
  }
  return Search(names, text);
}

int TFindData::Search(const QStringList& fieldNames, const QString& text) {
  searchField_ = fieldNames.value(0);
  searchText_ = text;
  rowHits_.clear();
  rowHitSet_.clear();
  nodeHits_.clear();
  nodeHitSet_.clear();
  ColumnIndex();
  const widgets::GridColumn& column = *SearchColumn();
  if (!text.isEmpty()) {
    if (kind_ == Kind::Grid)
      SearchGrid(*qobject_cast<widgets::GridView*>(control_.data()), column);
    else
      SearchTree(*qobject_cast<widgets::TreeList*>(control_.data()), column);
  }
  SetHighlight(true);
  RefreshView();
  return static_cast<int>(rowHits_.size());
}

void TFindData::SearchTree(widgets::TreeList& tree, const widgets::GridColumn& column) {
  tree.BeginUpdate();
  const auto resume = qScopeGuard([&] { tree.EndUpdate(); });
  tree.ForEachNode([&](const widgets::TreeNode& node) {
    if (node.Text(column.Id()).contains(searchText_, Qt::CaseInsensitive)) {
      nodeHits_.append(node);
      nodeHitSet_.insert(QPersistentModelIndex(node.Index()));
    }
    return true;
  });
  for (const widgets::TreeNode& hit : nodeHits_)
    for (widgets::TreeNode parent = hit.Parent(); parent.Valid(); parent = parent.Parent())
      if (!parent.Expanded()) parent.Expand(false);
}

void TFindData::SearchGrid(widgets::GridView& grid, const widgets::GridColumn& column) {
  const db::DataSet* dataSet = grid.DataSet();
  const int field = dataSet ? dataSet->FieldIndex(column.FieldName()) : -1;
  if (field < 0) return;
  for (int row = 0; row < dataSet->RecordCount(); ++row) {
    const QVariant& value = dataSet->RowValue(row, field);
    if (value.typeId() != QMetaType::QString || grid.RowFilteredOut(row)) continue;
    if (value.toString().contains(searchText_, Qt::CaseInsensitive)) {
      rowHits_.append(row);
      rowHitSet_.insert(row);
    }
  }
}

bool TFindData::FindNext(bool next) {
  if (kind_ == Kind::Grid) return FindNextRow(*qobject_cast<widgets::GridView*>(control_.data()), next);
  if (kind_ == Kind::BoundTree || kind_ == Kind::UnboundTree)
    return FindNextNode(*qobject_cast<widgets::TreeList*>(control_.data()), next);
  return false;
}

bool TFindData::FindNextNode(widgets::TreeList& tree, bool next) {
  if (nodeHitSet_.isEmpty()) return false;
  const widgets::TreeNode focused = tree.FocusedNode();
  widgets::TreeNode node;
  if (focused.Valid())
    node = next ? focused.Next() : focused.Prior();
  else if (tree.Count() > 0)
    node = next ? tree.TopNode(0) : tree.AllNodes().back();
  for (; node.Valid(); node = next ? node.Next() : node.Prior()) {
    if (!nodeHitSet_.contains(QPersistentModelIndex(node.Index()))) continue;
    tree.SetFocusedNode(node);
    FocusControl(tree.FocusView());
    return true;
  }
  return false;
}

bool TFindData::FindNextRow(widgets::GridView& grid, bool next) {
  if (rowHits_.isEmpty()) return false;
  if (!grid.ColumnByFieldName(searchField_)) Fail(QStringLiteral("表格中未找到列 【") + searchField_ + QStringLiteral("】"));
  const int step = next ? 1 : -1;
  for (int row = grid.FocusedRow() + step; row >= 0 && row < grid.RowCount(); row += step) {
    if (!rowHitSet_.contains(row)) continue;
    grid.SetFocusedRow(row);
    FocusControl(grid.FocusView());
    return true;
  }
  return false;
}

void TFindData::SetHighlight(bool on) {
  highlight_ = on;
  if (owner_ && owner_->Current() == this) owner_->UpdateStepButtons();
}

void TFindData::Clear() {
  rowHits_.clear();
  rowHitSet_.clear();
  nodeHits_.clear();
  nodeHitSet_.clear();
  SetHighlight(false);
  RefreshView();
}

void TFindData::RefreshView() {
  widgets::ColumnView* view = View();
  if (!view) return;
  view->update();
  for (QAbstractItemView* part : view->findChildren<QAbstractItemView*>()) part->viewport()->update();
}

bool TFindData::Highlighted(const QModelIndex& index) const {
  if (!highlight_ || searchField_.isEmpty() || searchText_.isEmpty() || !index.isValid()) return false;
  if (kind_ == Kind::Grid) return rowHitSet_.contains(index.row());
  return nodeHitSet_.contains(QPersistentModelIndex(index.siblingAtColumn(0)));
}

// ---- TFind ----

TFind::TFind(QObject* owner) : QObject(owner) {}

TFind::~TFind() {
  // The controls may outlive the bar: they no longer tell it they go.
  for (auto& [control, data] : registry_) {
    if (control) disconnect(control, nullptr, this, nullptr);
    delete data;
  }
}

void TFind::SetTextCombo(QComboBox* combo) {
  combo_ = combo;
  if (combo) combo->setEditable(false);
}

void TFind::SetFindEdit(QLineEdit* edit) {
  edit_ = edit;
  if (!edit) return;
  connect(edit, &QLineEdit::returnPressed, this, [this] {
    if (findButton_ && findButton_->isEnabled()) findButton_->trigger();
  });
  connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { typedText_ = text; });
  connect(edit, &QLineEdit::editingFinished, this, [this] {
    if (edit_ && edit_->text() != typedText_) edit_->setText(typedText_);
  });
}

void TFind::SetFindButton(QAction* button) {
  findButton_ = button;
  if (button) connect(button, &QAction::triggered, this, &TFind::FindClick);
}

void TFind::SetPrevButton(QAction* button) {
  prevButton_ = button;
  if (!button) return;
  button->setEnabled(false);
  connect(button, &QAction::triggered, this, &TFind::PrevClick);
}

void TFind::SetNextButton(QAction* button) {
  nextButton_ = button;
  if (!button) return;
  button->setEnabled(false);
  connect(button, &QAction::triggered, this, &TFind::NextClick);
}

void TFind::SetClearButton(QAction* button) {
  clearButton_ = button;
  if (button) connect(button, &QAction::triggered, this, &TFind::ClearClick);
}

TFindData* TFind::DataOf(QWidget* control) const {
  const auto it = registry_.find(control);
  return it == registry_.end() ? nullptr : it->second;
}

TFindData* TFind::Register(QWidget* control, const QStringList& fieldNames, const QString& keyFieldName) {
  Q_UNUSED(keyFieldName);
  if (!control) return nullptr;
  TFindData* data = DataOf(control);
  if (!data) {
    data = new TFindData(this, control, fieldNames);
    registry_[control] = data;
    // A control that goes (a frame freed) takes its search with it; a later control at the same
    // address starts afresh.
    connect(control, &QObject::destroyed, this, [this, control] { Forget(control); });
  }
  current_ = data;
  SetEnabled(true);
  ShowFields(*data);
  return data;
}

void TFind::Forget(QWidget* control) {
  const auto it = registry_.find(control);
  if (it == registry_.end()) return;
  if (current_ == it->second) current_ = nullptr;
  delete it->second;
  registry_.erase(it);
  UpdateStepButtons();
}

void TFind::ShowFields(const TFindData& data) {
  if (combo_) {
    const QSignalBlocker block(combo_);
    combo_->clear();
    for (const TFindField& field : data.FieldList()) combo_->addItem(field.caption);
    combo_->setCurrentIndex(data.FieldIndex() < combo_->count() ? data.FieldIndex() : -1);
  }
  typedText_ = data.SearchText();
  if (edit_) edit_->setText(typedText_);
}

void TFind::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    if (combo_) combo_->clear();
    typedText_.clear();
    if (edit_) edit_->clear();
    if (current_) current_->Clear();
  }
  if (combo_) combo_->setEnabled(enabled);
  if (edit_) edit_->setEnabled(enabled);
  if (findButton_) findButton_->setEnabled(enabled);
  if (clearButton_) clearButton_->setEnabled(enabled);
  UpdateStepButtons();
}

void TFind::UpdateStepButtons() {
  const bool stepping = enabled_ && current_ && current_->Highlight() && current_->HitCount() > 1;
  if (prevButton_) prevButton_->setEnabled(stepping);
  if (nextButton_) nextButton_->setEnabled(stepping);
}

void TFind::FindClick() {
  if (!current_) return;
  RunShowingErrors([this] {
    const int index = combo_ ? combo_->currentIndex() : current_->FieldIndex();
    const QString text = edit_ ? edit_->text() : typedText_;
    current_->SearchByIndex({index}, text);
  });
}

void TFind::PrevClick() {
  if (current_) RunShowingErrors([this] { current_->FindNext(false); });
}

void TFind::NextClick() {
  if (current_) RunShowingErrors([this] { current_->FindNext(true); });
}

void TFind::ClearClick() {
  if (current_) current_->Clear();
}
