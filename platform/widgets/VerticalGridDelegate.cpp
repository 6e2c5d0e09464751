/*
 * Paints the cells of the vertical grid and runs their in-place editing. Text editors are created
 * and wired by CellDelegate, are filled from the model as text and write back through
 * setModelData; check boxes have no such round trip and are toggled directly in editorEvent. Both
 * ways of editing end in Store, the one place here that writes to the model and reports a changed
 * value. What a row looks like and whether it can be edited is asked of the grid each time, so its
 * hook applies to painting and editing alike.
 */
#include "platform/widgets/VerticalGridDelegate.h"

#include "platform/db/Field.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridModel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

namespace widgets {

VerticalGridDelegate::VerticalGridDelegate(VerticalGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

QColor VerticalGridDelegate::CaptionBackground(const QPalette& palette) { return palette.color(QPalette::Button); }

QColor VerticalGridDelegate::CategoryBackground(const QPalette& palette) {
  // A factor of 112 divides the brightness by 1.12: a button colour of brightness 224 becomes 200.
  return palette.color(QPalette::Button).darker(112);
}

QColor VerticalGridDelegate::GridLineColor(const QPalette& palette) { return palette.color(QPalette::Mid); }

VerticalGridRow* VerticalGridDelegate::RowOf(const QModelIndex& index) const { return grid_.Model()->RowOf(index); }

// Picks colours, font and text for one of three cases (category, caption, value) and then draws
// them in common code. The painter is shared between cells, so its state is saved and restored
// around the changes.
void VerticalGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  VerticalGridRow* row = RowOf(index);
  if (!row) return;
  const QPalette& pal = option.palette;
  const bool focused = grid_.FocusedRow() == row;
  painter->save();
  QFont font = option.font;
  QColor background;
  QColor text = pal.color(QPalette::Text);
  QString caption;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  if (row->IsCategory()) {
    background = CategoryBackground(pal);
    text = pal.color(QPalette::ButtonText);
    font.setBold(true);
    caption = row->Caption();
  } else if (index.column() == VerticalGridModel::CaptionColumn) {
    background = focused ? pal.color(QPalette::Highlight) : CaptionBackground(pal);
    text = focused ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText);
    caption = row->Caption();
  } else {
    background = pal.color(QPalette::Base);
    const EditorProperties properties = grid_.EditPropertiesOf(*row);
    alignment = properties.alignment;
    // Filled at once because the check box is drawn on top of it.
    painter->fillRect(option.rect, background);
    if (properties.kind == EditorKind::CheckBox) {
      CellDelegate::PaintCheckBox(painter, option.rect, index.data(Qt::EditRole), properties, option.widget);
      // An invalid colour makes the common fill below skip this cell; otherwise it would paint
      // over the check box.
      background = QColor();
    } else {
      caption = index.data(Qt::DisplayRole).toString();
    }
  }
  if (background.isValid()) painter->fillRect(option.rect, background);
  if (!caption.isEmpty()) {
    painter->setFont(font);
    painter->setPen(text);
    // Three pixels are kept free on both sides, so a cell 100 wide leaves 94 for the text before
    // it is cut with an ellipsis.
    const QRect textRect = option.rect.adjusted(3, 0, -3, 0);
    painter->drawText(textRect, static_cast<int>(alignment),
                      QFontMetrics(font).elidedText(caption, Qt::ElideRight, textRect.width()));
  }
  painter->setPen(GridLineColor(pal));
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  // A category spans both columns, so it gets no line between caption and value.
  if (!row->IsCategory()) painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
  if (focused && index.column() == VerticalGridModel::ValueColumn) {
    painter->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
    // An outline one pixel wide reaches one pixel beyond its rectangle at the right and bottom;
    // reduced to 99 by 19, it just fills a cell of 100 by 20.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QSize VerticalGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The same height for every row, whatever its content; the view is set to uniform row heights
  // and relies on it.
  size.setHeight(grid_.RowHeight());
  return size;
}

QWidget* VerticalGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  VerticalGridRow* row = RowOf(index);
  // Returning no editor keeps the cell closed; captions, categories and locked rows end here.
  if (!row || index.column() != VerticalGridModel::ValueColumn || !grid_.RowEditable(*row)) return nullptr;
  QWidget* editor = CellDelegate::CreateEditorFor(grid_.EditPropertiesOf(*row), parent);
  if (!editor) return nullptr;
  VerticalGrid* grid = &grid_;
  // The callbacks keep the row as a plain pointer, so the row must outlive the editor's use; the
  // grid commits the open editor before it deletes rows. The const_cast is needed because Qt
  // declares createEditor const.
  CellDelegate::WireEditor(
      const_cast<VerticalGridDelegate*>(this), editor, openEditor_,
      [grid, row](const QString& text) { grid->EmitCloseUp(row, text); }, [grid, row] { grid->EmitButtonClick(row); });
  return editor;
}

bool VerticalGridDelegate::CommitOpenEditor() { return CellDelegate::CommitEditor(this, openEditor_); }

void VerticalGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  CellDelegate::SetEditorText(editor, db::ValueToText(index.data(Qt::EditRole)));
}

// Returns whether the model took the value, not whether it changed. The old text is read before
// setData, since afterwards the index already gives the new value; RowValueChanged is emitted only
// when the two differ.
bool VerticalGridDelegate::Store(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value) const {
  const QString before = db::ValueToText(index.data(Qt::EditRole));
  if (!model->setData(index, value, Qt::EditRole)) return false;
  if (before != db::ValueToText(index.data(Qt::EditRole))) grid_.EmitValueChanged(RowOf(index));
  return true;
}

void VerticalGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QString text = CellDelegate::EditorText(editor);
  // An editor closed without a change writes nothing, so the stored value is not replaced by its
  // text form and the model is not touched.
  if (text == db::ValueToText(index.data(Qt::EditRole))) return;
  Store(model, index, text);
}

void VerticalGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const {
  // Leaves the last pixel at the right and bottom to the grid lines: a cell of 100 by 22 gets an
  // editor of 99 by 21.
  editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

bool VerticalGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
  VerticalGridRow* row = RowOf(index);
  if (!row || row->IsCategory() || index.column() != VerticalGridModel::ValueColumn)
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  const EditorProperties properties = grid_.EditPropertiesOf(*row);
  if (properties.kind != EditorKind::CheckBox) return QStyledItemDelegate::editorEvent(event, model, option, index);
  // Reported as handled, so a double click does not open an editor; toggling is left to the button
  // releases.
  if (event->type() == QEvent::MouseButtonDblClick) return true;
  // A left click anywhere in the cell counts, not only one on the box itself.
  const bool click = event->type() == QEvent::MouseButtonRelease &&
                     static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
  // The row's state is asked at the moment of the click, after the grid's hook, so a locked check
  // box is still painted but does not toggle.
  if ((!click && !space) || !grid_.RowEditable(*row)) return false;
  const Qt::CheckState next = NextCheckState(CheckStateOf(index.data(Qt::EditRole), properties), properties.allowGrayed);
  // Starts from the state the stored value stands for and converts the next one back, so the model
  // holds the row's own checked and unchecked values and not a Qt::CheckState. The grayed state
  // takes part only if the properties allow it.
  Store(model, index, ValueOfCheckState(next, properties));
  return true;
}

}  // namespace widgets
