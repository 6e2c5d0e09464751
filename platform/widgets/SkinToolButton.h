#pragma once
// A tool button of the skinned tool panels: its picture is named (the skin keeps a disabled twin of
// each picture under the name + "不可用"), and its caption colour is set by the windows.
#include <QToolButton>

namespace widgets {

class SkinToolButton : public QToolButton {
  Q_OBJECT
 public:
  explicit SkinToolButton(QWidget* parent = nullptr);

  const QString& ImageName() const { return imageName_; }
  void SetImageName(const QString& name) { imageName_ = name; }
  QColor FontColor() const;
  void SetFontColor(const QColor& color);

 private:
  QString imageName_;
};

}  // namespace widgets
