#pragma once
// How a data-sheet frame reaches the frame of another sheet of the same tree node after it saved:
// the one the frame cache holds for the node (shown by the window, or made before), read again
// first when its rows may be older than the tables, else one made behind the asking frame in the
// asking frame's host.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"

template <class TFrame>
TFrame* DependentFrame(TfmBaseFarme& asking) {
  const TFrameClass frameClass = FrameClassOf<TFrame>();
  const QString key = PlainFrameKey(frameClass.Name, asking.FSelfData, 0);
  if (auto* frame = qobject_cast<TFrame*>(FindFrame(key))) {
    if (frame->ReloadDue()) frame->LoadData(frame->FSelfData);
    return frame;
  }
  QWidget* host = asking.parentWidget();
  if (!host) return nullptr;
  ShowFrameInControl(frameClass, host, asking.FSelfData, 0);
  return qobject_cast<TFrame*>(FindFrame(key));
}
