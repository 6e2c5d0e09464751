/*
 * Puts a centred notice in place of a sheet and supplies the factory that creates such a frame
 * under a given class name.
 */
#include "app/progress/uProPendingFrame.h"

#include "app/shell/uMainState.h"

#include <QLabel>
#include <QVBoxLayout>

TfmProPendingFrame::TfmProPendingFrame(const QString& className, QWidget* parent)
    : TfmBaseFarme(parent), className_(className) {
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(kUnderDevelopment, this);
  label->setObjectName(QStringLiteral("lblPending"));
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
}

TFrameClass PendingFrameClass(const QString& className) {
  // The name is captured by value, because the factory may run long after the caller's string is
  // gone.
  return {className, [className](QWidget* parent) -> TfmBaseFarme* { return new TfmProPendingFrame(className, parent); }};
}
