/*
 * Draws grid cells and runs their in-place editing for a ColumnView, which supplies each cell's
 * properties, display text and decorations. An edit goes from createEditor through WireEditor,
 * which remembers the open editor and ties its signals to commitData; the item view answers that
 * signal with setModelData, and StoreValue writes the text and reports a real change. Check boxes
 * skip the editor: editorEvent toggles them and goes straight to StoreValue. Painting, editor
 * placement and hit tests share ContentOption's rectangle, so they agree on where a cell's content
 * begins.
 */
#include "platform/widgets/CellDelegate.h"

#include "platform/widgets/ButtonEdit.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/DateEdit.h"
#include "platform/db/Field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace widgets {
namespace {

const char* kKindProperty = "qvEditorKind";

}  // namespace

// The three cases mirror the patterns CreateEditorFor builds for its validator; a change to one
// needs the same change in the other, or the hint explains a rule the editor doesn't apply.
QString CellDelegate::NumberEditorHint(int decimals) {
  if (decimals == 0) return QStringLiteral("只能输入整数");
  if (decimals > 0) return QStringLiteral("只能输入数字，小数不超过%1位").arg(decimals);
  return QStringLiteral("只能输入数字");
}

CellDelegate::CellDelegate(ColumnView& view) : QStyledItemDelegate(&view), view_(view) {}

QRect CellDelegate::CheckRect(const QRect& cell, Qt::Alignment alignment, const QWidget* widget) {
  QStyle* style = widget ? widget->style() : QApplication::style();
  QStyleOptionButton opt;
  // Only the size of this rectangle is used, as the option carries no position. In a cell at x 0,
  // 100 wide, the inset leaves 96 from x 2, so a centred box 16 wide starts at 42.
  const QRect box = style->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, widget);
  return QStyle::alignedRect(Qt::LeftToRight, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, box.size(),
                             cell.adjusted(2, 0, -2, 0));
}

// Fills no background, so the caller paints that first, as paint does. The box is drawn enabled
// even in a cell that can't be edited.
void CellDelegate::PaintCheckBox(QPainter* painter, const QRect& cell, const QVariant& value,
                                 const EditorProperties& properties, const QWidget* widget) {
  QStyleOptionButton box;
  box.rect = CheckRect(cell, properties.alignment, widget);
  box.state = QStyle::State_Enabled;
  switch (CheckStateOf(value, properties)) {
    case Qt::Checked: box.state |= QStyle::State_On; break;
    case Qt::PartiallyChecked: box.state |= QStyle::State_NoChange; break;
    default: box.state |= QStyle::State_Off; break;
  }
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

QStyleOptionViewItem CellDelegate::ContentOption(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem content = option;
  // Moving the top keeps the bottom, so the height shrinks: a cell at y 100, 60 high, under a
  // header space of 20 becomes y 120, 40 high.
  content.rect.setTop(content.rect.top() + view_.GroupHeaderSpace(index));
  return content;
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& cell, const QModelIndex& index) const {
  const QStyleOptionViewItem option = ContentOption(cell, index);
  const EditorProperties properties = view_.EditPropertiesOf(index);
  const QPalette& pal = option.palette;
  const bool selected = option.state & QStyle::State_Selected;
  const bool active = option.state & QStyle::State_Active;

  CellDrawInfo info;
  info.painter = painter;
  info.rect = option.rect;
  info.index = index;
  info.column = view_.ColumnOf(index);
  info.text = properties.kind == EditorKind::CheckBox ? QString() : view_.DisplayTextOf(index);
  info.font = option.font;
  info.selected = selected;
  info.focused = (option.state & QStyle::State_HasFocus) && view_.Options().focusCell;
  const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
  info.background = selected ? pal.color(group, QPalette::Highlight) : pal.color(group, QPalette::Base);
  info.textColor = selected ? pal.color(group, QPalette::HighlightedText) : pal.color(group, QPalette::Text);
  info.alignment = properties.alignment;
  // The hook runs before anything is drawn and may change the text, font, colours or alignment
  // used below. Setting done leaves the whole cell to it, background, decorations and focus frame
  // included. It also runs before painter->save(), so the restore at the end doesn't undo what it
  // does to the painter's state.
  if (view_.OnCustomDrawCell) view_.OnCustomDrawCell(info);
  if (info.done) return;

  painter->save();
  painter->fillRect(option.rect, info.background);
  QRect rect = option.rect;
  // Decorations come after the fill, which would otherwise cover them, and return the width they
  // took; the check box or text starts to the right of it.
  const int used = view_.PaintDecorations(painter, rect, index);
  rect.setLeft(rect.left() + used);
  if (properties.kind == EditorKind::CheckBox) {
    PaintCheckBox(painter, rect, index.data(Qt::EditRole), properties, option.widget);
  } else {
    painter->setFont(info.font);
    painter->setPen(info.textColor);
    const QRect textRect = rect.adjusted(3, 0, -3, 0);
    // Measured with info.font rather than the option's, because the hook may have changed it and
    // the cut must fit the font that draws.
    const QString text = QFontMetrics(info.font).elidedText(info.text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, static_cast<int>(info.alignment), text);
  }
  if (info.focused) {
    QPen pen(info.textColor, 1, Qt::DotLine);
    painter->setPen(pen);
    // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle, so
    // it is shrunk by one to keep the frame inside the cell.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The view sets the height, so neither the text nor the font of a cell makes its row taller;
  // only the width comes from the base class.
  size.setHeight(view_.RowHeight());
  return size;
}

QWidget* CellDelegate::CreateEditorFor(const EditorProperties& p, QWidget* parent) {
  QWidget* editor = nullptr;
  switch (p.kind) {
    case EditorKind::CheckBox:
    case EditorKind::Label:
      return nullptr;
    case EditorKind::Text: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(false);
      editor = edit;
      break;
    }
    case EditorKind::Number: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(false);
      edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // With 2 decimals the pattern becomes ^-?\d*(\.\d{0,2})?$, which takes "12.34" and refuses
      // "12.345"; a negative count gives \d* and so no limit. Empty text and a lone "-" match as
      // well, so the editor can hand them to the model.
      const QString decimals = p.decimals < 0 ? QStringLiteral("*") : QStringLiteral("{0,%1}").arg(p.decimals);
      const QString pattern = p.decimals == 0 ? QStringLiteral("^-?\\d*$")
                                              : QStringLiteral("^-?\\d*(\\.\\d%1)?$").arg(decimals);
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
      // A refused key or paste says why beside the cell rather than vanish.
      const QString why = NumberEditorHint(p.decimals);
      connect(edit, &QLineEdit::inputRejected, edit,
              [edit, why] { QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), why, edit); });
      editor = edit;
      break;
    }
    case EditorKind::DropDownList:
    case EditorKind::Combo: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(p.kind == EditorKind::Combo);
      combo->addItems(p.items);
      editor = combo;
      break;
    }
    case EditorKind::Button: {
      auto* edit = new ButtonEdit(parent);
      edit->SetButtonCaption(p.buttonCaption);
      edit->SetTextEditable(p.buttonTextEditable);
      editor = edit;
      break;
    }
    case EditorKind::Date: {
      auto* edit = new DateEdit(parent, p.dateFormat);
      edit->SetButtons(p.showClearButton, p.showTodayButton);
      editor = edit;
      break;
    }
  }
  editor->setProperty(kKindProperty, static_cast<int>(p.kind));
  // Without its own background the editor would let the cell painted beneath it show through.
  editor->setAutoFillBackground(true);
  return editor;
}

// Works by the editor's class, so a null or unknown widget is left alone. EditorText has to cover
// the same classes, or a value could be shown but not read back.
void CellDelegate::SetEditorText(QWidget* editor, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // A text that isn't among the items gives -1, which leaves a fixed list with nothing selected;
    // an editable combo shows the text itself.
    const int i = combo->findText(text);
    if (combo->isEditable())
      combo->setEditText(text);
    else
      combo->setCurrentIndex(i);
  } else if (auto* button = qobject_cast<ButtonEdit*>(editor)) {
    button->SetText(text);
  } else if (auto* date = qobject_cast<DateEdit*>(editor)) {
    date->SetText(text);
  }
}

QString CellDelegate::EditorText(QWidget* editor) {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
  if (auto* button = qobject_cast<ButtonEdit*>(editor)) return button->Text();
  if (auto* date = qobject_cast<DateEdit*>(editor)) return date->Text();
  return {};
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  if (!view_.CellEditable(index)) return nullptr;
  const EditorProperties properties = view_.EditPropertiesOf(index);
  QWidget* editor = CreateEditorFor(properties, parent);
  if (!editor) return nullptr;
  auto* self = const_cast<CellDelegate*>(this);
  // Committing can rebuild the model before the callbacks below run, so the cell is held by a
  // persistent index and checked before each report.
  const QPersistentModelIndex cell(index);
  WireEditor(
      self, editor, openEditor_,
      [self, cell](const QString& text) {
        if (cell.isValid()) self->view_.EmitCloseUp(cell, text);
      },
      [self, cell] {
        if (cell.isValid()) self->view_.EmitButtonClick(cell);
      });
  return editor;
}

// Static, so another delegate can use it with its own openEditor. The reference is used only
// during the call and the lambdas don't keep it; as a QPointer it turns null by itself when the
// editor is destroyed.
void CellDelegate::WireEditor(QAbstractItemDelegate* delegate, QWidget* editor, QPointer<QWidget>& openEditor,
                              const std::function<void(const QString& text)>& closeUp,
                              const std::function<void()>& buttonClick) {
  openEditor = editor;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // activated comes from the user's choice and not from setCurrentIndex, so filling the editor
    // doesn't commit it. The commit comes before closeUp, so that handler finds the new value
    // already in the model; the button follows the same order.
    connect(combo, &QComboBox::activated, delegate, [delegate, combo, closeUp](int) {
      emit delegate->commitData(combo);
      if (closeUp) closeUp(combo->currentText());
    });
  } else if (auto* button = qobject_cast<ButtonEdit*>(editor)) {
    connect(button, &ButtonEdit::ButtonClicked, delegate, [delegate, button, buttonClick] {
      emit delegate->commitData(button);
      if (buttonClick) buttonClick();
    });
  } else if (auto* date = qobject_cast<DateEdit*>(editor)) {
    connect(date, &DateEdit::DateChosen, delegate, [delegate, date] { emit delegate->commitData(date); });
  }
}

bool CellDelegate::CommitEditor(QAbstractItemDelegate* delegate, QPointer<QWidget>& openEditor) {
  QWidget* editor = openEditor;
  if (!editor) return false;
  // Cleared before the commit: a handler that commits again while this one runs finds no open
  // editor and gets false instead of storing twice.
  openEditor = nullptr;
  emit delegate->commitData(editor);
  emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

bool CellDelegate::CommitOpenEditor() { return CommitEditor(this, openEditor_); }

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // Uses the edit value, not the view's display text. setModelData compares with the same
  // conversion, so text that was left alone counts as unchanged.
  SetEditorText(editor, db::ValueToText(index.data(Qt::EditRole)));
}

// Returns false only when the model refuses the value. The comparison is made on the text after
// the store, so a model that turns the input back into the old value causes no change report.
bool CellDelegate::StoreValue(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value) const {
  const QVariant before = index.data(Qt::EditRole);
  // The store can rebuild the model (a message box, a handler that reads the rows again): the
  // cell is only looked at again while the model still holds it.
  const QPersistentModelIndex stored(index);
  if (!model->setData(index, value, Qt::EditRole)) return false;
  if (!stored.isValid()) return true;
  if (db::ValueToText(before) != db::ValueToText(stored.data(Qt::EditRole))) view_.EmitValueChanged(stored);
  return true;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QString text = EditorText(editor);
  // Unchanged text isn't written. This also stops a second write when an editor closes after its
  // drop-down choice was already committed.
  if (text == db::ValueToText(index.data(Qt::EditRole))) return;
  StoreValue(model, index, text);
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  // The editor covers the full content rectangle, without the indent that paint leaves for
  // decorations.
  editor->setGeometry(ContentOption(option, index).rect);
}

bool CellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& cell,
                               const QModelIndex& index) {
  const QStyleOptionViewItem option = ContentOption(cell, index);
  const bool release = event->type() == QEvent::MouseButtonRelease;
  const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
  // Decorations are tried first, for every kind of cell, so a click that hits one doesn't also
  // toggle the check box beside it. The rectangle must be the one paint hands to PaintDecorations.
  if (release && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      view_.DecorationClicked(static_cast<QMouseEvent*>(event)->position().toPoint(), option.rect, index))
    return true;
  const EditorProperties properties = view_.EditPropertiesOf(index);
  if (properties.kind != EditorKind::CheckBox) return QStyledItemDelegate::editorEvent(event, model, option, index);
  if (event->type() == QEvent::MouseButtonDblClick) return true;  // no text editor over a check box
  // Only a left release or the space key toggles; the press is passed over, so one click changes
  // the value once.
  if (!(release && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) && !space) return false;
  if (!view_.CellEditable(index)) return false;
  // The next state follows from the value in the model, not from what was last painted, and is
  // turned back into the configured value before it is stored.
  const Qt::CheckState next = NextCheckState(CheckStateOf(index.data(Qt::EditRole), properties), properties.allowGrayed);
  StoreValue(model, index, ValueOfCheckState(next, properties));
  return true;
}

}  // namespace widgets
