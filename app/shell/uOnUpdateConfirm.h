#pragma once
// "升级提示": the update question with the upgrade notes as plain text and the link to the notes
// page. "马上升级" accepts; "暂不升级" and the close box reject. The forced form has only "马上升级".
#include <QDialog>
#include <QLabel>
#include <functional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// A label that acts as a link: underlined while the mouse is over it, calling OnClick on a click.
class TLinkLabel : public QLabel {
 public:
  explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);
  std::function<void()> OnClick;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetUnderline(bool underline);
};

class TfmOnUpdateConfirm : public QDialog {
  Q_OBJECT
 public:
  TfmOnUpdateConfirm(QWidget* parent, bool forced);

  void SetNotice(const QString& text, const QString& memo, const QString& notesPage);
  // Opens the notes page with the desktop's browser, only when it is an http(s) address.
  bool OpenNotesPage();
  const QString& NotesPage() const { return notesPage_; }

  QLabel* lbNotice;
  QGroupBox* gbMemo;
  QPlainTextEdit* mmMemo;
  TLinkLabel* lbMore;
  QPushButton* btnUpdate;
  QPushButton* btnLater;  // null in the forced form

 private:
  QString notesPage_;
};
