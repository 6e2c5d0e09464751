#pragma once
// What a new template starts with, as the new-table dialog collects it, and how it is given to a
// report control set up for editing.
#include <QString>

#include "platform/paint/LogFont.h"

class TReportControl;

struct TNewTableValues {
  // Rows and columns of page head, column head, detail, page foot, subtotal and total, in the
  // order NewTable takes them.
  int counts[12] = {1, 1, 1, 6, 1, 6, 1, 3, 1, 6, 1, 6};
  int cellLeftMargin = 1;
  int paperWidth = 210;  // millimetres
  int paperHeight = 297;
  bool landscape = false;
  int margins[4] = {20, 20, 20, 20};  // left, top, right, bottom
  QString faceName = QStringLiteral("宋体");
  int fontSize = 9;    // points
  int styleIndex = 0;  // 规则, 斜体, 粗体, 粗斜体
  int reportStyle = -1;
  int programIndex = -1;
  QString emptyViewValue;
  QString dataSource;  // name + "€" + position; empty without a chosen source
  QString otherDataSource;
};

// The template-wide settings in the wizard's order, then the empty table. The default font starts
// from windowFont; its height is that of fontSize on the screen.
void ApplyNewTable(TReportControl& control, const TNewTableValues& values, const paint::LOGFONTW& windowFont);
