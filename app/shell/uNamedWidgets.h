#pragma once
// Buttons and labels made with their object names, as the windows' own code makes them: placed at
// a fixed geometry, or added to a row of commands.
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
