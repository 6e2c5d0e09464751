/*
 * Builds the parts of the bottom area: exclusive buttons that switch a page stack, and named
 * plain-text editors.
 */
#include "app/progress/frames/uFrameBottomPages.h"

#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>

QToolButton* NewBottomPageButton(QWidget* parent, QStackedWidget* pages, const char* name, const char* caption,
                                 int page) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(QString::fromUtf8(caption));
  button->setCheckable(true);
  button->setAutoExclusive(true);
  button->setChecked(page == 0);
  // The stack is the connection's context, so the connection ends with it and no later click
  // reaches a destroyed stack.
  QObject::connect(button, &QToolButton::clicked, pages, [pages, page] { pages->setCurrentIndex(page); });
  return button;
}

QPlainTextEdit* NewBottomMemo(QWidget* parent, const char* name, bool readOnly) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(readOnly);
  return edit;
}
