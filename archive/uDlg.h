#pragma once
// The overwrite prompt of an unpack with confirmation: the file that is in the way, Yes, No,
// Cancel, and "不再提示" to let the answer stand for the files that follow.
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace archive {

class TDlg : public QDialog {
  Q_OBJECT
 public:
  enum Answer { Yes = 10, No = 11, Cancel = 12 };

  explicit TDlg(QWidget* parent = nullptr);

  // "文件" + path + line break + "已经存在．是否要覆盖？"
  void SetFile(const QString& path);
  bool StopAsking() const;

  QFrame* Bevel1;
  QLabel* Label2;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QCheckBox* CheckBox1;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace archive
