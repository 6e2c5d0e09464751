#pragma once
// Texts a window shows cut: a label, button, tab, group title, header section or first-column item
// whose text in the widget's font needs more room than the widget gives it, or that the widget
// shortened with "…". Only what is visible counts (a page not shown, a row scrolled away is not
// cut). Also a window that lies beyond its screen.
#include <QString>
#include <QStringList>

class QWidget;

namespace screens {

struct CutText {
  QString window;      // the window's object name (its class name when it has none)
  QString widget;      // the widget's object name, or its class and its parent's name
  QString kind;        // label, button, tab, group, header, item, window
  QString text;
  int needed = 0;      // pixels the text needs
  int room = 0;        // pixels the widget gives it
  QString Describe() const;
};

// Every cut text of window and of its visible children.
QList<CutText> FindCutTexts(QWidget& window);
// The window where it lies beyond its screen's free area (kind "window ...", its title as text).
QList<CutText> OutsideScreen(QWidget& window);

}  // namespace screens
