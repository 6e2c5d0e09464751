#pragma once
// "提示": the last question of the quantity imports before matched quantities are handed over:
// go ahead or not, and whether quantities already present are overwritten or kept.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TfmPromptDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TfmPromptDialog(QWidget* parent = nullptr);

  // Kind 1 speaks of quantities; any other kind of quantity detail lines.
  void SetPromptKind(int kind);
  // SetPromptKind and shown modally: the dialog's result (Accepted to import).
  int Execute(int kind);

  QRadioButton* MLRadioCover;  // "覆盖导入", chosen at start
  QRadioButton* MLRadioSkip;   // "忽略导入"
  QLabel* lblCoverText;
  QLabel* lblCoverNote;
  QLabel* lblSkipText;
  QLabel* lblSkipNote;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// The prompt of the given kind: false when the user cancels; else true with skipExisting 1 for
// "忽略导入" and 0 for "覆盖导入".
bool AskImportOverwrite(int kind, int& skipExisting, QWidget* parent = nullptr);
