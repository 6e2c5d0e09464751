#pragma once
// The program-wide cache of data-sheet frames: one frame per sheet kind and tree node, made on first
// showing and brought back afterwards. Showing a frame in a panel saves the frame that was at the
// front of that kind of panel first (also when the same frame is shown again); the very first frame
// shown saves nothing. A new frame is initialised once and loaded with the context; a cached one
// keeps its context and is asked to refresh. Frames live until the project closes
// (app/shell/uFrameDictionaries).
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TfmBaseFarme;

// A frame class as the cache makes it: its class name (the first part of its keys) and how to make one.
struct TFrameClass {
  QString Name;
  std::function<TfmBaseFarme*(QWidget* parent)> Create;
};
template <class TFrame>
TFrameClass FrameClassOf() {
  return {QString::fromLatin1(TFrame::staticMetaObject.className()), [](QWidget* parent) { return new TFrame(parent); }};
}

// Keys: the class name and the context's TreeGUIDA; in a plain panel or a control also the number
// when it is not 0.
QString PanelFrameKey(const QString& className, const TSelfData& context);
QString PlainFrameKey(const QString& className, const TSelfData& context, int number);

// Shows the frame of the context at the front of a panel of the skinned kind, making it when needed.
TfmBaseFarme* ShowFrameInPanel(const TFrameClass& frameClass, QWidget* panel, const TSelfData& context);
// The same for a plain panel (its own dictionary and front keys).
TfmBaseFarme* ShowFrameInTPanel(const TFrameClass& frameClass, QWidget* panel, const TSelfData& context, int number);
// Makes sure a frame of the key exists inside the control, behind what it shows: no front key
// changes and its frame key stays empty, so no stamp reaches it.
TfmBaseFarme* ShowFrameInControl(const TFrameClass& frameClass, QWidget* control, const TSelfData& context,
                                 int number);
// The panel dictionary first, then the control dictionary; null when neither has the key.
TfmBaseFarme* FindFrame(const QString& key);
// A new front frame: the one at the front before is saved (none the first time).
void SetActivePanelFrame(const QString& key);
void SetActivePlainPanelFrame(const QString& key);
// The frame at the front of the skinned panels now; null when none.
TfmBaseFarme* ActivePanelFrame();
// Saves the frame at the front of the skinned panels in a project transaction of its own (joining
// one that runs); false when a write of it failed (it said so).
bool SaveActivePanelFrame();
// The same for the plain panels.
TfmBaseFarme* ActivePlainPanelFrame();
bool SaveActivePlainPanelFrame();
// The frames of a class in the panel dictionary.
std::vector<TfmBaseFarme*> PanelFramesOf(const QString& className);
// Nothing is at the front any more, so that no frame shown before (of a deleted period, say) is
// saved when the next one comes.
void ForgetActivePanelFrame();
