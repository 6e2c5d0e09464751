#pragma once
// The choice window of AskCopyOrReplace: how imported ledger fees that differ from the project's
// are taken over. The fee page is the one the window shows.
#include "app/shell/uBaseForm.h"

#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TfmCopyOrReplace : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmCopyOrReplace(QWidget* parent = nullptr);

  // Results: "确定" gives 0 自动匹配 or 1 覆盖导入, "关闭" 3; closing otherwise leaves 0.
  static constexpr int crAutoMatch = 0;
  static constexpr int crOverwrite = 1;
  static constexpr int crClose = 3;

  // Filled by the caller.
  int ShowPage = 1;
  QString MsgText;
  // Read by the caller after the window has closed.
  int ChoiceResult = crAutoMatch;

  bool CanSaveData() override { return false; }  // nothing of the project is edited here

  QStackedWidget* pcPages;  // the page control; its tabs are never shown
  QWidget* tsFee;
  QLabel* lblFeeTitle;
  QLabel* lblFeeHint;
  QRadioButton* rbAutoMatch;
  QLabel* lblAutoMatch;
  QRadioButton* rbOverwrite;
  QLabel* lblOverwrite;
  QPushButton* btnOK;
  QPushButton* btnClose;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The window while it shows, else nullptr.
TfmCopyOrReplace* CopyOrReplaceForm();

// Shows the window modally with the text and page and gives its result; the hook of
// AskCopyOrReplace. Asked from a worker, the window shows on the main thread.
int ShowCopyOrReplaceWindow(const QString& text, int page);
