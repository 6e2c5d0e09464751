#pragma once
// Buttons and labels made with their object names, as the windows' own code makes them: placed at
// a fixed geometry, or added to a row of commands.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

inline QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  return button;
}

// Plain text: a label never reads its text as markup.
inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(geometry);
  return label;
}

inline QPushButton* RowButton(const char* name, const QString& caption, QWidget* parent, QHBoxLayout* row) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  row->addWidget(button);
  return button;
}

// The row of commands that holds the widget (one of its parent's layouts); nullptr when none does.
inline QBoxLayout* RowHolding(const QWidget* widget) {
  QBoxLayout* holder = nullptr;
  if (widget && widget->parentWidget())
    for (QBoxLayout* row : widget->parentWidget()->findChildren<QBoxLayout*>())
      if (row->indexOf(widget) >= 0) holder = row;
  return holder;
}

// A button joining a row of commands that already ends in its stretch: before the stretch. Without
// a row the button stays unplaced on its parent.
inline QPushButton* RowButtonBeforeStretch(const char* name, const QString& caption, QWidget* parent, QBoxLayout* row) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  if (row) row->insertWidget(qMax(0, row->count() - 1), button);
  return button;
}
