#pragma once
// The column layout a widget stacks its children in.
#include <QVBoxLayout>
#include <QWidget>

// The widget's column of children, made on first use with the margin and a spacing of 2.
inline QVBoxLayout* ChildColumn(QWidget* parent, int margin = 0) {
  if (auto* existing = qobject_cast<QVBoxLayout*>(parent->layout())) return existing;
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(2);
  return layout;
}
