#pragma once
// A text editor with a button at its right end (ellipsis by default); the button asks the owner to
// act, the text stays editable unless told otherwise.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace widgets {

class ButtonEdit : public QWidget {
  Q_OBJECT
 public:
  explicit ButtonEdit(QWidget* parent = nullptr);
  QString Text() const;
  void SetText(const QString& text);
  void SetButtonCaption(const QString& caption);
  void SetTextEditable(bool editable);
  QLineEdit* LineEdit() const { return edit_; }
  QToolButton* Button() const { return button_; }

 signals:
  void ButtonClicked();

 private:
  QLineEdit* edit_;
  QToolButton* button_;
};

}  // namespace widgets
