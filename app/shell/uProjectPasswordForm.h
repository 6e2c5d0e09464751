#pragma once
// The project password dialog "设置工程项目文件密码": sets, changes or removes the password of
// the open project (modes 1 and 2), or asks for it when a protected project is opened (mode 3,
// "密码验证"). Entered texts are trimmed and compared and stored only as their MD5 digests.
#include "app/shell/uBaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfmProjectPassword : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmProjectPassword(QWidget* parent = nullptr);

  // 1 no password yet, 2 a password is stored, 3 asked at opening; set before showing.
  void SetMode(int mode);
  int Mode() const { return mode_; }
  // 1 when the dialog was confirmed; cleared when it shows.
  int Confirmed = 0;

  // "确定": checks the entries; closes with the flag set when they pass.
  void Confirm();

  bool CanSaveData() override { return false; }

  QLabel* lblOld;
  QLineEdit* edtOld;
  QLabel* lblNew;
  QLineEdit* edtNew;
  QLabel* lblConfirm;
  QLineEdit* edtConfirm;
  QPushButton* btnOK;
  QPushButton* btnClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int mode_ = 1;
};

// Shows the dialog modally in the mode and gives its confirmation flag. A mode other than 1, 2
// and 3 confirms nothing and shows nothing. Installed as the tools' password window.
int ShowProjectPasswordWindow(int mode);
