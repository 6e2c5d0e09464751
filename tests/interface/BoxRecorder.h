#pragma once
// The library's boxes recorded in order while the recorder lives.
#include <QStringList>

#include "interface/Boxes.h"

namespace qvjsjktest {

class BoxRecorder {
 public:
  BoxRecorder() {
    before_ = qvjsjk::SetBoxHook([this](const QString& text, const QString& caption, qvjsjk::BoxIcon) {
      Texts << text;
      Captions << caption;
    });
  }
  ~BoxRecorder() { qvjsjk::SetBoxHook(before_); }
  QStringList Texts;
  QStringList Captions;

 private:
  qvjsjk::BoxHook before_;
};

}  // namespace qvjsjktest
