#pragma once
// Paints the rows of a vertical grid (category bands, captions, values, check boxes) and makes the
// value cells' in-place editors with the grid views' editor kinds.
#include <QPointer>
#include <QStyledItemDelegate>

namespace widgets {

class VerticalGrid;
class VerticalGridRow;

class VerticalGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit VerticalGridDelegate(VerticalGrid& grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  bool CommitOpenEditor();
  QWidget* OpenEditor() const { return openEditor_; }
  // Colours of the caption cells and of the category bands.
  static QColor CaptionBackground(const QPalette& palette);
  static QColor CategoryBackground(const QPalette& palette);
  static QColor GridLineColor(const QPalette& palette);

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  VerticalGridRow* RowOf(const QModelIndex& index) const;
  bool Store(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value) const;

  VerticalGrid& grid_;
  mutable QPointer<QWidget> openEditor_;
};

}  // namespace widgets
