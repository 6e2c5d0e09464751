#pragma once
// "其它数据源": a text box of "%.3d" positions with a drop-down list of the data sources beside it,
// each with a tick; choosing a source flips its tick and rewrites the text from the ticks. What is
// typed ticks the sources the next time the list drops down.
#include <QWidget>

class QLineEdit;
class QMenu;
class QToolButton;

class TOtherSourceBox : public QWidget {
  Q_OBJECT

 public:
  explicit TOtherSourceBox(QWidget* parent = nullptr);

  void SetNames(const QStringList& names);
  const QStringList& Names() const { return names_; }
  QString Text() const;
  void SetText(const QString& text);
  // The ticks as the text gives them.
  QList<bool> Ticks() const;
  // Choosing the source at index in the list.
  void Toggle(int index);

  QLineEdit* Edit;
  QToolButton* DropButton;

 private:
  void FillMenu();
  QMenu* menu_;
  QStringList names_;
};
