#pragma once
// Paints the cells of grid views and tree lists (display hooks, custom-draw hooks, check boxes) and
// makes the in-place editor each cell's properties ask for. Text editors hand their text to the
// model (a dataset field then parses it through its own set-text rules); check boxes store their
// configured values; drop-downs store their choice at once and then report the close-up.
#include "platform/widgets/EditorProperties.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

namespace widgets {

class ColumnView;

class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit CellDelegate(ColumnView& view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Makes an editor for the properties (nullptr for check boxes and labels), fills it and reads it.
  static QWidget* CreateEditorFor(const EditorProperties& properties, QWidget* parent);
  static void SetEditorText(QWidget* editor, const QString& text);
  static QString EditorText(QWidget* editor);
  // What a number editor tells when it refuses a key: numbers only, with at most these decimals
  // (-1: any).
  static QString NumberEditorHint(int decimals);
  // Rectangle of a check box centred in (or at the left of) a cell.
  static QRect CheckRect(const QRect& cell, Qt::Alignment alignment, const QWidget* widget);
  // Draws the check box of a check-box cell in its state for the value.
  static void PaintCheckBox(QPainter* painter, const QRect& cell, const QVariant& value,
                            const EditorProperties& properties, const QWidget* widget);
  // Makes `delegate` the editor's open one: a drop-down's choice and a button's click store the
  // text at once and then call `closeUp` / `buttonClick`; a date chosen in a date editor is stored.
  static void WireEditor(QAbstractItemDelegate* delegate, QWidget* editor, QPointer<QWidget>& openEditor,
                         const std::function<void(const QString& text)>& closeUp,
                         const std::function<void()>& buttonClick);
  // Stores the open editor's text and closes it; false when no editor was open.
  static bool CommitEditor(QAbstractItemDelegate* delegate, QPointer<QWidget>& openEditor);
  // Stores the open editor's text and closes it; false when no editor was open.
  bool CommitOpenEditor();
  QWidget* OpenEditor() const { return openEditor_; }

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  bool StoreValue(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value) const;
  // The cell below the room a group header takes.
  QStyleOptionViewItem ContentOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  ColumnView& view_;
  mutable QPointer<QWidget> openEditor_;
};

}  // namespace widgets
