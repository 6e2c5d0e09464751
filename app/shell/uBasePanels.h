#pragma once
// The panels of the small window bases: a top panel, a left and a client panel parted by a
// splitter, and a bottom panel. The top, left and bottom panels are the descendants' to fill and
// stay hidden until they show them.
class QFrame;
class QSplitter;
class QWidget;

struct TBasePanels {
  QFrame* top = nullptr;
  QFrame* left = nullptr;
  QSplitter* splitter = nullptr;
  QFrame* client = nullptr;
  QFrame* bottom = nullptr;
};

// A panel with its object name.
QFrame* MakePanel(const char* name, QWidget* parent);

// Names: plBaseTop, plBaseLeft, splitterBase, plBaseClient, plBaseB.
TBasePanels BuildBasePanels(QWidget& form);
