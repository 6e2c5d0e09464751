/*
 * Supplies row numbers and row colours while grids and tree lists draw themselves. The indicator
 * handlers share one painter, while the cell and indent handlers look up a per-row value in a
 * specially named column and change the colours in the draw info. Column, value and colour are
 * fetched anew on every call, so nothing here needs refreshing when a row changes. Cells and
 * indents take their row-kind colour from the same function and so match.
 */
#include "app/tools/uGridDraw.h"

#include "app/tools/uCommon.h"
#include "app/tools/uDefine.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QApplication>
#include <QPainter>

namespace {

const QColor kSelectedBackground(0, 0, 255);
const QColor kRowKindText(20, 69, 139);
const QColor kUnfocusedRow(220, 220, 220);
constexpr int kColorIdTag = 7;

// Row number centred on a button face; the indicator of these windows carries no row mark.
void PaintRowNumber(widgets::IndicatorDrawInfo& info, const QString& text) {
  info.text = text;
  info.font = widgets::SystemFont();
  // The selection colours have to be in place before painting starts, since the fill, the border
  // shade and the text pen are all read from `info` below.
  if (info.selected) {
    info.background = kSelectedBackground;
    info.textColor = Qt::white;
  }
  QPainter& p = *info.painter;
  // Pen and font are changed below; without save and restore they would carry over into whatever
  // the painter draws next.
  p.save();
  p.fillRect(info.rect, info.background);
  p.setPen(info.background.darker(140));
  p.drawLine(info.rect.topRight(), info.rect.bottomRight());
  p.drawLine(info.rect.bottomLeft(), info.rect.bottomRight());
  p.setPen(info.textColor);
  p.setFont(info.font);
  p.drawText(info.rect, Qt::AlignCenter, info.text);
  p.restore();
  info.done = true;
}

// Both name and tag must match: a tree list named "tree" needs a column "treeColorID" with the tag
// 7. A column with the right name but another tag is ignored, which switches the row colouring
// off.
const widgets::GridColumn* ColorIdColumn(const widgets::TreeList& treeList) {
  const widgets::GridColumn* column = treeList.ColumnByName(treeList.objectName() + QStringLiteral("ColorID"));
  return column && column->Tag() == kColorIdTag ? column : nullptr;
}

QVariant NodeValue(const widgets::TreeList& treeList, const QModelIndex& index, const widgets::GridColumn& column) {
  return treeList.NodeOf(index).Value(column.Id());
}

// The focus may sit in a child of the control, such as an open cell editor, and that still counts
// as focused.
bool HasFocusInside(const QWidget& widget) {
  const QWidget* focus = QApplication::focusWidget();
  return focus && (focus == &widget || widget.isAncestorOf(focus));
}

}  // namespace

bool DrawTreeListIndicator(widgets::TreeList& treeList, widgets::IndicatorDrawInfo& info) {
  const widgets::TreeNode node = treeList.NodeOf(info.index);
  PaintRowNumber(info, node.Valid() ? QString::number(treeList.AbsoluteIndex(node) + 1) : QString());
  return true;
}

// The number comes from the row of the drawn index alone; the view is not consulted.
bool DrawGridIndicator(widgets::GridView& view, widgets::IndicatorDrawInfo& info) {
  Q_UNUSED(view);
  PaintRowNumber(info, info.index.isValid() ? QString::number(info.index.row() + 1) : QString());
  return true;
}

QColor RowKindColor(const QVariant& colorId) {
  const TDataColor& colors = DataColor;
  // The starting value serves the kinds without a case of their own: 9 ends with the same colour
  // as 3.
  int background = colors.CLColor.Background;
  switch (VarToIntDef(colorId)) {
    case -1:
    case 0: background = colors.DLColor.Background; break;
    case 1: background = colors.QDColor.Background; break;
    case 2: background = colors.DEColor.Background; break;
    case 3: background = colors.CLColor.Background; break;
    case 4: background = colors.FXColor.Background; break;
    default: break;
  }
  return rtl::ToQColor(rtl::TColor(background));
}

bool DrawTreeListCellByColorID(widgets::TreeList& treeList, widgets::CellDrawInfo& info) {
  const widgets::GridColumn* column = ColorIdColumn(treeList);
  if (!column) return false;
  info.background = RowKindColor(NodeValue(treeList, info.index, *column));
  info.textColor = kRowKindText;
  // Must follow the row-kind colour, because it replaces it; the text colour set above stays.
  if (treeList.NodeOf(info.index) == treeList.FocusedNode() && !HasFocusInside(treeList))
    info.background = kUnfocusedRow;
  return false;
}

bool DrawTreeListIndentByColorID(widgets::TreeList& treeList, widgets::IndentDrawInfo& info) {
  const widgets::GridColumn* column = ColorIdColumn(treeList);
  if (column) info.background = RowKindColor(NodeValue(treeList, info.index, *column));
  return false;
}

// Selection is handled before the column lookup, so it shows even in a tree list without the
// colour column and no stored colour can hide it. A text that does not parse as a colour leaves
// the background as it came.
bool DrawTreeListCellBkColor(widgets::TreeList& treeList, widgets::CellDrawInfo& info) {
  if (info.selected) {
    info.textColor = Qt::white;
    info.background = rtl::ToQColor(rtl::clHotLight);
    return false;
  }
  const widgets::GridColumn* column = treeList.ColumnByName(treeList.objectName() + QStringLiteral("gdBkColor"));
  if (!column) return false;
  const QString text = VarToStrSafe(NodeValue(treeList, info.index, *column)).trimmed();
  rtl::TColor color{};
  if (!text.isEmpty() && rtl::TryStringToColor(text, color)) info.background = rtl::ToQColor(color);
  return false;
}

// The old selection is dropped first, and selecting comes last so that the row ends up selected
// whatever the focus change did to the selection.
void FocusGridRowIndex(widgets::GridView& view, int rowIndex) {
  view.SelectRows({});
  view.SetFocusedRow(rowIndex);
  view.SelectRows({rowIndex});
}
