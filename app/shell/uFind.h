#pragma once
// The find bar of the module windows: a list of searchable columns, a search box and the buttons
// find, previous, next and clear. A window owns one TFind; every grid or tree list it registers
// gets a TFindData that keeps that control's columns, its last search and its hits, which are
// painted in the highlight colour. Registering another control (another page) shows that
// control's columns and last search.
//
// Searching is case-insensitive "contains" over one column; previous and next walk the hits in
// display order from the focused row and stop at the first and last hit (no wrapping). Reloading a
// searched dataset clears its search.
#include "platform/widgets/TreeNode.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <map>

class QAction;
class QComboBox;
class QLineEdit;
class QWidget;

namespace widgets {
struct CellDrawInfo;
class ColumnView;
class GridColumn;
class GridView;
class TreeList;
}  // namespace widgets

class TFind;

// One searchable column: the field it shows (an unbound tree list: the column's name) and its caption.
struct TFindField {
  QString fieldName;
  QString caption;
};

class TFindData : public QObject {
  Q_OBJECT
 public:
  // Hooks the control's cell drawing and its dataset's opening and refreshing; the handlers in place
  // are kept and run first. No field names: std::invalid_argument "AFieldNames不能为空". A control
  // that is neither a grid nor a tree list is reported (message box) and gets no fields.
  TFindData(TFind* owner, QWidget* control, const QStringList& fieldNames);

  // 16776980 as the system stores colours.
  static QColor HighlightColor();

  TFind* Owner() const { return owner_; }
  QWidget* Control() const { return control_; }
  const QList<TFindField>& FieldList() const { return fields_; }
  int FieldIndex() const { return fieldIndex_; }
  const QString& SearchField() const { return searchField_; }
  const QString& SearchText() const { return searchText_; }
  bool Highlight() const { return highlight_; }
  // Grid hits: record indexes in ascending order. Tree hits: nodes in display order.
  const QList<int>& RowHits() const { return rowHits_; }
  const QList<widgets::TreeNode>& NodeHits() const { return nodeHits_; }
  int HitCount() const { return static_cast<int>(rowHits_.size() + nodeHits_.size()); }

  // Searches the fields at the indexes of the field list (the last index becomes the chosen field).
  int SearchByIndex(const QList<int>& fieldIndexes, const QString& text);
  // Marks the hits of the text in the first field; the number of grid hits. An empty text finds
  // nothing. A field that is not a column of the control throws (ColumnIndex).
  int Search(const QStringList& fieldNames, const QString& text);
  // Index of the column showing the search field; throws std::runtime_error
  // "表格 【control】中未找到列 【field】" when there is none.
  int ColumnIndex() const;
  // Focuses the next (or previous) hit after (before) the focused row; false when there is none.
  bool FindNext(bool next);
  void SetHighlight(bool on);
  void Clear();
  void RefreshView();

  // Whether the cell's row is a hit that is painted now.
  bool Highlighted(const QModelIndex& index) const;

 private:
  enum class Kind { Grid, BoundTree, UnboundTree, Unsupported };
  void HookControl(widgets::ColumnView& view);
  void HookDataSet();
  void AddFields(widgets::ColumnView& view, const QStringList& fieldNames);
  widgets::GridColumn* SearchColumn() const;
  widgets::ColumnView* View() const;
  void SearchTree(widgets::TreeList& tree, const widgets::GridColumn& column);
  void SearchGrid(widgets::GridView& grid, const widgets::GridColumn& column);
  bool FindNextNode(widgets::TreeList& tree, bool next);
  bool FindNextRow(widgets::GridView& grid, bool next);

  TFind* owner_;
  QPointer<QWidget> control_;
  Kind kind_ = Kind::Unsupported;
  QList<TFindField> fields_;
  int fieldIndex_ = 0;
  QString searchField_;
  QString searchText_;
  bool highlight_ = false;
  QList<int> rowHits_;
  QSet<int> rowHitSet_;
  QList<widgets::TreeNode> nodeHits_;
  QSet<QPersistentModelIndex> nodeHitSet_;
};

class TFind : public QObject {
  Q_OBJECT
 public:
  explicit TFind(QObject* owner = nullptr);
  ~TFind() override;

  // The fixed list of searchable columns (its captions).
  void SetTextCombo(QComboBox* combo);
  // Enter runs the find button; leaving the box puts back the text as last typed.
  void SetFindEdit(QLineEdit* edit);
  void SetFindButton(QAction* button);
  // Either may be none; both start disabled.
  void SetPrevButton(QAction* button);
  void SetNextButton(QAction* button);
  void SetClearButton(QAction* button);

  // Makes the control the searched one (its TFindData made on first use), enables the bar and
  // shows the control's columns, chosen column and last search. The key field is not used.
  TFindData* Register(QWidget* control, const QStringList& fieldNames, const QString& keyFieldName = QString());
  // Disabling empties the list and the search box and clears the current control's search.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  TFindData* Current() const { return current_; }
  TFindData* DataOf(QWidget* control) const;
  const QString& TypedText() const { return typedText_; }

  // What the buttons run. A failure is shown in one message box and ends the command.
  void FindClick();
  void PrevClick();
  void NextClick();
  void ClearClick();

  // Previous and next are enabled while the bar is, the current control's search is highlighted
  // and it has more than one hit.
  void UpdateStepButtons();

 private:
  void Forget(QWidget* control);
  void ShowFields(const TFindData& data);

  QPointer<QComboBox> combo_;
  QPointer<QLineEdit> edit_;
  QPointer<QAction> findButton_;
  QPointer<QAction> prevButton_;
  QPointer<QAction> nextButton_;
  QPointer<QAction> clearButton_;
  std::map<QWidget*, TFindData*> registry_;
  TFindData* current_ = nullptr;
  bool enabled_ = false;
  QString typedText_;
};
