#include "app/shell/uFrameDictionaries.h"

#include <memory>

namespace {

std::unique_ptr<TFrameDictionaries> gFrames;

void SaveFrame(const QHash<QString, QPointer<QWidget>>& frames, const QString& key) {
  if (key.isEmpty()) return;
  if (auto* frame = dynamic_cast<TCachedFrame*>(frames.value(key).data())) frame->SaveData();
}

}  // namespace

void CreateFrameDictionaries() {
  if (!gFrames) gFrames = std::make_unique<TFrameDictionaries>();
}

TFrameDictionaries* FrameDictionaries() { return gFrames.get(); }

void SaveFrontFrames() {
  if (!gFrames) return;
  SaveFrame(gFrames->PanelFrames, gFrames->PanelFront);
  SaveFrame(gFrames->ControlFrames, gFrames->PlainFront);
}

void ReleaseProjectFrames() {
  if (!gFrames) return;
  TFrameDictionaries old = std::move(*gFrames);
  *gFrames = TFrameDictionaries{};
  for (const auto* frames : {&old.PanelFrames, &old.ControlFrames})
    for (const QPointer<QWidget>& frame : *frames)
      delete frame.data();
}
