#pragma once
// Looking at windows: the texts that do not fit the widgets showing them, and a picture of the
// window saved to the folder named by QV_SHOT_DIR (nothing is saved without it).
#include "platform/widgets/ColumnView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QStringList>
#include <QWidget>

namespace layoutcheck {

// Room a widget's frame and padding take from its text (a generous allowance for the styles).
constexpr int kButtonPadding = 8;
constexpr int kComboArrow = 24;
constexpr int kHeaderPadding = 6;

inline QSize TextSize(const QWidget& widget, const QString& text) {
  return QFontMetrics(widget.font()).boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

inline QString Describe(const QWidget& widget, const QString& text) {
  return widget.objectName() + "(" + QString::fromLatin1(widget.metaObject()->className()) + ") \"" + text + "\"";
}

// Every shown text of the window that is wider or taller than the room its widget gives it:
// button captions, labels, the items of combo boxes, column and band captions of grids and trees.
inline QStringList CutTexts(QWidget& window) {
  QStringList cut;
  const auto check = [&](const QWidget& widget, const QString& text, int width, int height) {
    const QSize need = TextSize(widget, text);
    if (!text.isEmpty() && (need.width() > width || need.height() > height)) cut << Describe(widget, text);
  };
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&window)) continue;
    int width = button->width() - kButtonPadding;
    if (!button->icon().isNull()) width -= button->iconSize().width();
    check(*button, button->text(), width, button->height() - 2);
  }
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisibleTo(&window) && !label->wordWrap()) check(*label, label->text(), label->width(), label->height());
  for (QComboBox* combo : window.findChildren<QComboBox*>())
    if (combo->isVisibleTo(&window))
      for (int i = 0; i < combo->count(); ++i)
        check(*combo, combo->itemText(i), combo->width() - kComboArrow, combo->height());
  for (widgets::ColumnView* view : window.findChildren<widgets::ColumnView*>()) {
    if (!view->isVisibleTo(&window)) continue;
    for (int i = 0; i < view->ColumnCount(); ++i) {
      const widgets::GridColumn* column = view->Column(i);
      if (column->Visible() && view->Columns().HeaderVisible())
        check(*view, column->Caption(), column->Width() - kHeaderPadding, view->Columns().HeaderHeight());
    }
    for (int i = 0; i < view->BandCount(); ++i) {
      const widgets::GridBand* band = view->Band(i);
      if (band->Visible() && view->Columns().BandsVisible())
        check(*view, band->Caption(), band->Width() - kHeaderPadding, view->Columns().BandHeight());
    }
  }
  return cut;
}

// The widgets that take the focus, one Tab after another, starting with the first; a widget
// whose focus goes to an inner editor (a spin box, a button edit) counts as itself.
inline QList<QWidget*> TabChain(QWidget& window, QWidget* first, int count) {
  QList<QWidget*> chain;
  first->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < count; ++i) {
    QWidget* focused = window.focusWidget();
    if (!focused) break;
    QWidget* shown = focused;
    while (shown->parentWidget() && shown->parentWidget()->focusProxy() == shown) shown = shown->parentWidget();
    chain << shown;
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  return chain;
}

// Saves the window's picture as <QV_SHOT_DIR>/<name>.png when the folder is given.
inline void SaveShot(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("QV_SHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window.grab().save(folder + "/" + name + ".png");
}

}  // namespace layoutcheck
