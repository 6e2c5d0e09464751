#pragma once
// One row of a vertical grid: a category row (a caption over the rows below it) or an editor row (a
// caption and a value, the value either a field of the grid's dataset or a value of its own).
// Rows belong to their grid; the grid hands out plain pointers that stay valid until the row is
// deleted or the grid cleared.
#include "platform/widgets/EditorProperties.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace widgets {

class VerticalGrid;

enum class VerticalRowKind { Category, Editor };

class VerticalGridRow {
 public:
  VerticalGridRow(VerticalGrid* grid, VerticalGridRow* parent, VerticalRowKind kind, const QString& name);
  VerticalGridRow(const VerticalGridRow&) = delete;
  VerticalGridRow& operator=(const VerticalGridRow&) = delete;
  ~VerticalGridRow();

  VerticalRowKind Kind() const { return kind_; }
  bool IsCategory() const { return kind_ == VerticalRowKind::Category; }
  // The component name code finds the row by.
  const QString& Name() const { return name_; }
  VerticalGrid* Grid() const { return grid_; }

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // Editor rows: the field of the grid's dataset shown in the row (empty: the row keeps its own value).
  const QString& FieldName() const { return fieldName_; }
  void SetFieldName(const QString& fieldName);
  bool Bound() const { return !IsCategory() && !fieldName_.isEmpty(); }
  // The in-place editor; change it through Properties() and call Changed() when the row is shown.
  EditorProperties& Properties() { return properties_; }
  const EditorProperties& Properties() const { return properties_; }
  void Changed();

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Expanded() const;
  void SetExpanded(bool expanded);
  int Tag = 0;

  // Value: the field's value in the dataset's current row, or the row's own value.
  QVariant Value() const;
  bool SetValue(const QVariant& value);
  QString DisplayText() const;
  // Unbound rows: the stored value, without signals (the grid's model uses these).
  const QVariant& OwnValue() const { return ownValue_; }
  void StoreOwnValue(const QVariant& value) { ownValue_ = value; }

  // The text shown for the value (blank zeros, "%" ...).
  std::function<void(QString& text)> OnGetDisplayText;

  VerticalGridRow* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  VerticalGridRow* Child(int i) const;
  int IndexInParent() const;
  int Level() const;

 private:
  friend class VerticalGrid;
  VerticalGridRow* Insert(int position, std::unique_ptr<VerticalGridRow> row);
  std::unique_ptr<VerticalGridRow> Take(int position);

  VerticalGrid* grid_;
  VerticalGridRow* parent_;
  VerticalRowKind kind_;
  QString name_;
  QString caption_;
  QString fieldName_;
  EditorProperties properties_;
  bool visible_ = true;
  QVariant ownValue_;
  std::vector<std::unique_ptr<VerticalGridRow>> children_;
};

}  // namespace widgets
