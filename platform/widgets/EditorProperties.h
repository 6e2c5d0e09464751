#pragma once
// What kind of in-place editor a cell gets. A column carries default properties; a per-row hook
// may replace them before each edit and each paint (a drop-down on one row, a label on the next).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

namespace widgets {

enum class EditorKind {
  Text,          // one line of text
  Number,        // text restricted to a number; the typed text goes to the field as text
  DropDownList,  // choice from the items only
  Combo,         // items offered, any text allowed
  CheckBox,      // checked / unchecked / grayed stored as checkedValue / uncheckedValue / grayedValue
  Button,        // text with a button beside it (ellipsis unless a caption is given)
  Date,          // date with "清除" and "今天" buttons; stored as text in dateFormat, empty when cleared
  Label,         // shown, never edited
};

struct EditorProperties {
  EditorKind kind = EditorKind::Text;
  bool readOnly = false;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  // DropDownList and Combo.
  QStringList items;
  // Number: decimals allowed (-1: any).
  int decimals = -1;
  // Button: the button's caption, and whether the text itself may be typed.
  QString buttonCaption = QStringLiteral("...");
  bool buttonTextEditable = true;
  // Date.
  QString dateFormat = QStringLiteral("yyyy-MM-dd");
  bool showClearButton = true;
  bool showTodayButton = true;
  // CheckBox: the stored values; a click toggles between checked and unchecked (grayed is set by code
  // unless allowGrayed, which makes clicks cycle through all three).
  QVariant checkedValue = 1;
  QVariant uncheckedValue = 0;
  QVariant grayedValue = -1;
  bool allowGrayed = false;

  static EditorProperties Of(EditorKind kind) {
    EditorProperties p;
    p.kind = kind;
    if (kind == EditorKind::Number) p.alignment = Qt::AlignRight | Qt::AlignVCenter;
    if (kind == EditorKind::CheckBox) p.alignment = Qt::AlignCenter;
    return p;
  }
  static EditorProperties List(const QStringList& items, bool fixed = true) {
    EditorProperties p = Of(fixed ? EditorKind::DropDownList : EditorKind::Combo);
    p.items = items;
    return p;
  }
};

// The check state a stored value stands for (a value matching none is unchecked).
Qt::CheckState CheckStateOf(const QVariant& value, const EditorProperties& properties);
QVariant ValueOfCheckState(Qt::CheckState state, const EditorProperties& properties);
// The state after a click.
Qt::CheckState NextCheckState(Qt::CheckState state, bool allowGrayed);

}  // namespace widgets
