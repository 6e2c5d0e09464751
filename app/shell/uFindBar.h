#pragma once
// The find bar of the ribbon windows: a column list, a search box and the four buttons, linked into
// a bar of the window's bar manager and wired to a TFind in one call.
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QObject;
class QToolBar;
class TFind;

namespace widgets {
class BarManager;
}

// What differs between the windows' find bars.
struct TFindBarLook {
  QString findCaption = QStringLiteral("查找");
  QString clearCaption = QStringLiteral("清除");
  int editWidth = 110;
  bool tips = false;  // "查找条件" / "查找内容" on the two boxes
};

struct TFindBar {
  QComboBox* combo = nullptr;
  QLineEdit* edit = nullptr;
  QAction* find = nullptr;
  QAction* clear = nullptr;
  QAction* prev = nullptr;
  QAction* next = nullptr;
};

// The controls (named BarEdtFindCbb, BarEdtFind, BarBtnBeginFind, BarBtnStopFind, BarBtnLast,
// BarBtnNext) added to the bar in the given category.
TFindBar AddFindBar(widgets::BarManager& bars, QToolBar* bar, int category, const TFindBarLook& look = {});

// A TFind owned by owner, driven by the bar's controls.
TFind* WireFind(QObject* owner, const TFindBar& bar);
