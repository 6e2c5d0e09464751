#pragma once
// The upgrade notes: the version range and the notes of every version gathered, one line of the
// box per line of the notes.
#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

class Tf_upInfo : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_upInfo(QWidget* parent = nullptr);

  // installed + "  ->  " + newest, and the notes.
  void SetNotes(const QString& installed, const QString& newest, const QString& notes);

  QLabel* lbVersionCaption;
  QLabel* lbVersion;
  QLabel* lbMemoCaption;
  QTextEdit* reMemo;
  QPushButton* btnClose;
};

// Shows the notes modally.
void ShowUpgradeNotes(QWidget* parent, const QString& installed, const QString& newest, const QString& notes);
