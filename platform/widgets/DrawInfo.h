#pragma once
// What custom-draw hooks get. A hook changes the colours, font or text and the view paints; or it
// paints itself with the painter and sets done.
#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QRect>
#include <QString>

class QPainter;

namespace widgets {

class GridColumn;

struct CellDrawInfo {
  QPainter* painter = nullptr;
  QRect rect;
  QModelIndex index;
  GridColumn* column = nullptr;
  QString text;
  QFont font;
  QColor textColor;
  QColor background;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool selected = false;
  bool focused = false;  // the focused cell
  bool done = false;
};

// The indent area of a tree row (left of the node's own cell, where the tree lines are).
struct IndentDrawInfo {
  QPainter* painter = nullptr;
  QRect rect;
  QModelIndex index;
  QColor background;
  bool selected = false;
  bool done = false;
};

struct IndicatorDrawInfo {
  QPainter* painter = nullptr;
  QRect rect;
  QModelIndex index;  // invalid for the corner cell above the rows
  int row = -1;       // display row (0-based), -1 for the corner
  QString text;       // the row number, 1-based
  QFont font;
  QColor textColor;
  QColor background;
  bool current = false;   // the focused row: gets the row mark
  bool selected = false;
  bool editing = false;   // the focused row is being edited or inserted
  bool done = false;
};

// The default look of an indicator cell (button face, row number, the mark of the focused row).
void PaintIndicatorCell(const IndicatorDrawInfo& info);

}  // namespace widgets
