#pragma once
// The frame of a sheet whose frame is not built yet: it stands under that frame's class name, so
// that keys and stamps are those the sheet will have, and shows "功能开发中...".
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"

class TfmProPendingFrame : public TfmBaseFarme {
  Q_OBJECT
 public:
  TfmProPendingFrame(const QString& className, QWidget* parent = nullptr);
  QString FrameClassName() const override { return className_; }
  void RefreshData() override { LoadData(FSelfData); }

 private:
  QString className_;
};

TFrameClass PendingFrameClass(const QString& className);
