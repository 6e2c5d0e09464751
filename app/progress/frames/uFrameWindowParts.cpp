/*
 * Builds the panels, strips and buttons of a navigation area and fits its width to its content.
 * Panels and strips start hidden, and their explicit hide() keeps them so when the parent is
 * shown, until the caller shows them.
 */
#include "app/progress/frames/uFrameWindowParts.h"

#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// The margin counts only on the call that makes the layout; later calls return the existing one
// unchanged. The panel must not hold a layout of another kind, because a widget accepts only one.
QVBoxLayout* PanelColumn(QWidget* panel, int margin) {
  if (auto* existing = qobject_cast<QVBoxLayout*>(panel->layout())) return existing;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(0);
  return layout;
}

QIcon StandardIcon(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }

QWidget* TreePanel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFixedWidth(200);
  panel->hide();
  return panel;
}

QWidget* PageStrip(const char* name, QWidget* parent) {
  auto* strip = new QFrame(parent);
  strip->setObjectName(QLatin1String(name));
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  strip->hide();
  return strip;
}

QToolButton* PageStripButton(const char* name, const char* caption, int tag, QWidget* strip) {
  auto* button = new QToolButton(strip);
  button->setObjectName(QLatin1String(name));
  button->setText(QString::fromUtf8(caption));
  button->setCheckable(true);
  button->setAutoRaise(true);
  button->setProperty("Tag", tag);
  button->setMinimumWidth(80);
  // The strip needs a layout already, as one made by PageStrip has.
  strip->layout()->addWidget(button);
  return button;
}

void FitNavigationWidth(widgets::TreeList& navigation, QWidget& pane) {
  QTreeView* view = navigation.View();
  const int frames = 2 * navigation.frameWidth() + 2 * view->frameWidth();
  const int scroll = view->verticalScrollBar()->sizeHint().width();
  // The tree view's own measure counts the indentation of every level.
  const int needed = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0) + 12;
  // With a measured need of 262, a scroll bar of 17 and frames of 4, the pane gets 283 and the
  // column 262. With a need of 150 the sum is 171, so the pane gets 200 and the column 179.
  const int width = std::max(200, needed + scroll + frames);
  pane.setMinimumWidth(width);
  navigation.Column(0)->SetWidth(width - scroll - frames);
}

QStringList FindColumnNames(QWidget& grid, const QStringList& fields) {
  QStringList names = fields;
  if (auto* tree = qobject_cast<widgets::TreeList*>(&grid); tree && !tree->Bound())
    for (QString& name : names)
      if (!tree->ColumnByName(name)) name.prepend(grid.objectName());
  return names;
}
