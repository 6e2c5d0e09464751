/*
 * Shows data-sheet frames by key, reusing the live frame of a key and building one when there is
 * none. One hash table serves ShowFrameInPanel, another is shared by ShowFrameInTPanel and
 * ShowFrameInControl, and both panel kinds keep a front and a previous key. Showing in a panel has
 * a fixed order: the old front frame saves, then the requested one refreshes or is initialised and
 * loaded. Separately, stamps and a stale flag record that data changed, which a frame learns
 * through ReloadDue.
 */
#include "app/progress/frames/uFrameCache.h"

#include "app/progress/frames/uBaseFarme.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"

#include <QLayout>
#include <QStackedLayout>

namespace {

using TFrames = QHash<QString, QPointer<QWidget>>;

TFrameDictionaries& Dictionaries() {
  CreateFrameDictionaries();  // a host without start-up (a test) gets them on first use
  return *FrameDictionaries();
}

// The entries are QPointers, so an unknown key and a frame destroyed elsewhere both give null; the
// Show functions then build a new frame under that key.
TfmBaseFarme* FrameIn(const TFrames& frames, const QString& key) {
  return qobject_cast<TfmBaseFarme*>(frames.value(key).data());
}

// Frames stand on top of one another in their host; the one at the front shows.
QStackedLayout* FrameStack(QWidget* host) {
  if (auto* stack = qobject_cast<QStackedLayout*>(host->layout())) return stack;
  if (host->layout()) return nullptr;
  auto* stack = new QStackedLayout(host);
  stack->setContentsMargins(0, 0, 0, 0);
  return stack;
}

void PlaceFrame(TfmBaseFarme* frame, QWidget* host, bool toFront) {
  QStackedLayout* stack = FrameStack(host);
  if (!stack) {
    host->layout()->addWidget(frame);
    if (toFront) frame->raise();
    frame->show();
    return;
  }
  // Adding to an empty stack makes the frame current even with toFront false. Otherwise the page
  // shown before is put back, so a background frame does not cover it.
  QWidget* before = stack->currentWidget();
  if (stack->indexOf(frame) < 0) stack->addWidget(frame);
  if (toFront)
    stack->setCurrentWidget(frame);
  else if (before)
    stack->setCurrentWidget(before);
}

// The save must come before front moves, because the frame is looked up by the old front key. From
// empty keys, showing A sets both to A and saves nothing; showing B then saves A and leaves
// previous A, front B; showing B again saves B.
void LeaveFront(const QString& key, QString& front, QString& previous) {
  if (front.isEmpty()) {
    front = previous = key;
    return;
  }
  if (previous.isEmpty()) {
    previous = front;
  } else {
    if (TfmBaseFarme* frame = FindFrame(front)) frame->SaveData();
    previous = front;
  }
  front = key;
}

TfmBaseFarme* MakeFrame(const TFrameClass& frameClass, QWidget* host, const QString& key) {
  TfmBaseFarme* frame = frameClass.Create(host);
  frame->FFrameKey = key;
  return frame;
}

// A stamp that differs from every stamp before it, also within one millisecond.
QString NewStamp() {
  static quint64 sequence = 0;
  return NowStamp() + QLatin1Char('.') + QString::number(++sequence);
}

// Only a key that already has a stamp gets a new one. Nothing is reloaded here; the frame notices
// the difference at its next ReloadDue.
void Restamp(const QString& key) {
  std::optional<QHash<QString, QString>>& stamps = Dictionaries().Stamps;
  if (stamps && stamps->contains(key)) stamps->insert(key, NewStamp());
}

// The frame classes whose keys flag 8 and its kin re-stamp, by flag.
const std::vector<std::pair<int, QStringList>>& StaleGroups() {
  static const std::vector<std::pair<int, QStringList>> groups{
      {1, {QStringLiteral("TfmProGCSM")}},
      {8,
       {QStringLiteral("TfmProFBFXA"), QStringLiteral("TfmProCSXMA"), QStringLiteral("TfmProQTXM"),
        QStringLiteral("TfmProGLJHZ"), QStringLiteral("TfmProFYHZ"), QStringLiteral("TfmProHTNPar"),
        QStringLiteral("TfmProRGFTCPar"), QStringLiteral("TfmProRGFTCA"), QStringLiteral("TfmProRGFTCHZ"),
        QStringLiteral("TfmCLFTCPar"), QStringLiteral("TfmCLFTC"), QStringLiteral("TfmCLFTCHZ"),
        QStringLiteral("TfmProBQFYHZ"), QStringLiteral("TfmProJDFYHZ")}},
      {2048,
       {QStringLiteral("TfmProRGFTCPar"), QStringLiteral("TfmProRGFTCA"), QStringLiteral("TfmProRGFTCHZ"),
        QStringLiteral("TfmProBQFYHZ"), QStringLiteral("TfmProJDFYHZ")}},
      {4096,
       {QStringLiteral("TfmCLFTCPar"), QStringLiteral("TfmCLFTC"), QStringLiteral("TfmCLFTCHZ"),
        QStringLiteral("TfmProBQFYHZ"), QStringLiteral("TfmProJDFYHZ")}},
      {32768,
       {QStringLiteral("TfmFinHTNFBFXA"), QStringLiteral("TfmFinHTNCSXMA"), QStringLiteral("TfmFinHTNQTXM"),
        QStringLiteral("TfmFinHTNGLJHZ"), QStringLiteral("TfmFinHTNFYHZ"), QStringLiteral("TfmFinHTNPar"),
        QStringLiteral("TfmFinRGFPar"), QStringLiteral("TfmFinRGFA"), QStringLiteral("TfmFinRGFHZ"),
        QStringLiteral("TfmFinCLFTCPar"), QStringLiteral("TfmFinCLFTCA"), QStringLiteral("TfmFinCLFTCHZ"),
        QStringLiteral("TfmFinFYMXView")}},
      {8388608,
       {QStringLiteral("TfmFinRGFPar"), QStringLiteral("TfmFinRGFA"), QStringLiteral("TfmFinRGFHZ"),
        QStringLiteral("TfmFinFYMXView")}},
      {16777216,
       {QStringLiteral("TfmFinCLFTCPar"), QStringLiteral("TfmFinCLFTCA"), QStringLiteral("TfmFinCLFTCHZ"),
        QStringLiteral("TfmFinFYMXView")}},
  };
  return groups;
}

}  // namespace

// Mode 1 of MarkFramesStale builds the same text by hand, so the two must change together.
QString PanelFrameKey(const QString& className, const TSelfData& context) { return className + context.TreeGUIDA; }

QString PlainFrameKey(const QString& className, const TSelfData& context, int number) {
  return className + context.TreeGUIDA + (number != 0 ? QString::number(number) : QString());
}

TfmBaseFarme* FindFrame(const QString& key) {
  TFrameDictionaries& d = Dictionaries();
  if (TfmBaseFarme* frame = FrameIn(d.PanelFrames, key)) return frame;
  return FrameIn(d.ControlFrames, key);
}

void SetActivePanelFrame(const QString& key) {
  TFrameDictionaries& d = Dictionaries();
  LeaveFront(key, d.PanelFront, d.PanelPrevious);
}

void SetActivePlainPanelFrame(const QString& key) {
  TFrameDictionaries& d = Dictionaries();
  LeaveFront(key, d.PlainFront, d.PlainPrevious);
}

TfmBaseFarme* ActivePanelFrame() {
  TFrameDictionaries& d = Dictionaries();
  return d.PanelFront.isEmpty() ? nullptr : FrameIn(d.PanelFrames, d.PanelFront);
}

TfmBaseFarme* ActivePlainPanelFrame() {
  TFrameDictionaries& d = Dictionaries();
  return d.PlainFront.isEmpty() ? nullptr : FrameIn(d.ControlFrames, d.PlainFront);
}

namespace {

// A null frame counts as saved, since there is nothing to write. In its own transaction the answer
// is whether the commit succeeded; inside a running one the outer owner ends it later, so only the
// error state can be reported.
bool SaveFrameInTransaction(TfmBaseFarme* frame) {
  if (!frame) return true;
  bool owner = false;
  BeginProjectTransaction(owner);
  frame->SaveData();
  // A writer that failed recorded its error: the owner rolls back and the answer is false.
  const bool failed = ProjectTransactionError() != 0;
  const bool committed = EndProjectTransaction(owner, 0);
  return owner ? committed : !failed;
}

}  // namespace

bool SaveActivePanelFrame() { return SaveFrameInTransaction(ActivePanelFrame()); }
bool SaveActivePlainPanelFrame() { return SaveFrameInTransaction(ActivePlainPanelFrame()); }

std::vector<TfmBaseFarme*> PanelFramesOf(const QString& className) {
  std::vector<TfmBaseFarme*> frames;
  for (const QPointer<QWidget>& widget : Dictionaries().PanelFrames)
    if (auto* frame = qobject_cast<TfmBaseFarme*>(widget.data()); frame && frame->FrameClassName() == className)
      frames.push_back(frame);
  return frames;
}

// An empty front key sends the next LeaveFront down its first-time path. The frames stay in the
// dictionary, and the plain panels' keys are untouched.
void ForgetActivePanelFrame() {
  TFrameDictionaries& d = Dictionaries();
  d.PanelFront.clear();
  d.PanelPrevious.clear();
}

namespace {

TfmBaseFarme* ShowInDictionary(TFrames& frames, void (*setActive)(const QString&), const TFrameClass& frameClass,
                               QWidget* panel, const TSelfData& context, const QString& key) {
  // The frame leaving the front is saved before the one coming is loaded or refreshed.
  setActive(key);
  TfmBaseFarme* frame = FrameIn(frames, key);
  if (frame) {
    frame->RefreshData();
  } else {
    frame = MakeFrame(frameClass, panel, key);
    // The frame is registered and placed before InitFrame and LoadData, so code running inside
    // them can already find it by its key.
    frames.insert(key, frame);
    PlaceFrame(frame, panel, true);
    frame->InitFrame();
    frame->LoadData(context);
  }
  // This matters for a cached frame, which may sit behind others or in another panel; adding it to
  // this panel's layout reparents it.
  PlaceFrame(frame, panel, true);
  frame->show();
  return frame;
}

}  // namespace

TfmBaseFarme* ShowFrameInPanel(const TFrameClass& frameClass, QWidget* panel, const TSelfData& context) {
  return ShowInDictionary(Dictionaries().PanelFrames, &SetActivePanelFrame, frameClass, panel, context,
                          PanelFrameKey(frameClass.Name, context));
}

TfmBaseFarme* ShowFrameInTPanel(const TFrameClass& frameClass, QWidget* panel, const TSelfData& context, int number) {
  return ShowInDictionary(Dictionaries().ControlFrames, &SetActivePlainPanelFrame, frameClass, panel, context,
                          PlainFrameKey(frameClass.Name, context, number));
}

TfmBaseFarme* ShowFrameInControl(const TFrameClass& frameClass, QWidget* control, const TSelfData& context,
                                 int number) {
  const QString key = PlainFrameKey(frameClass.Name, context, number);
  TFrames& frames = Dictionaries().ControlFrames;
  // A cached frame stays where it was first placed, even if another control is passed now. The
  // table is shared with ShowFrameInTPanel, so the same class, node and number find the same
  // frame.
  if (TfmBaseFarme* frame = FrameIn(frames, key)) {
    frame->RefreshData();
    return frame;
  }
  TfmBaseFarme* frame = MakeFrame(frameClass, control, QString());
  frames.insert(key, frame);
  PlaceFrame(frame, control, false);
  frame->InitFrame();
  frame->LoadData(context);
  return frame;
}

// ---- stamps -------------------------------------------------------------------------------------------

void TfmBaseFarme::SetFrameStamp(const QString& key, const QString& stamp) {
  std::optional<QHash<QString, QString>>& stamps = Dictionaries().Stamps;
  // The table comes into being with the first stamp; until then LookupKeyValue answers false and
  // Restamp does nothing.
  if (!stamps) stamps.emplace();
  stamps->insert(key, stamp);
}

// Answers true once per change, because the stored stamp is copied into frameStamp: holding "a"
// while "b" is stored gives true and leaves "b", so the next call gives false. A key without a
// stamp counts as unchanged.
bool TfmBaseFarme::LookupKeyValue(const QString& key, QString& frameStamp) {
  const std::optional<QHash<QString, QString>>& stamps = Dictionaries().Stamps;
  if (!stamps) return false;
  const auto it = stamps->constFind(key);
  if (it == stamps->constEnd() || *it == frameStamp) return false;
  frameStamp = *it;
  return true;
}

// Sets the flag on the frames themselves instead of re-stamping keys, so it also reaches frames
// with an empty frame key and works before any stamp exists.
void TfmBaseFarme::MarkAllFramesStale() {
  TFrameDictionaries& d = Dictionaries();
  for (const TFrames* frames : {&d.PanelFrames, &d.ControlFrames})
    for (const QPointer<QWidget>& widget : *frames)
      if (auto* frame = qobject_cast<TfmBaseFarme*>(widget.data())) frame->stale_ = true;
}

bool TfmBaseFarme::ReloadDue() {
  // The lookup runs before stale_ is tested, so FLoadStamp catches up even when the frame is stale
  // anyway; otherwise the same stamp would make it due a second time. stale_ is not cleared here.
  const bool restamped = !FFrameKey.isEmpty() && LookupKeyValue(FFrameKey, FLoadStamp);
  return restamped || stale_;
}

// Mode 0 re-stamps the keys listed under the context's HTGUID, mode 1 a single sheet of its
// TreeGUIDA; other modes do nothing. In mode 0 the flags add up: 2056 (2048 + 8) visits both
// groups, and a key matched twice just keeps the later stamp.
void TfmBaseFarme::MarkFramesStale(const TSelfData& context, int flags, int mode) {
  TFrameDictionaries& d = Dictionaries();
  if (mode == 0) {
    if (!d.Contracts) return;
    for (const auto& [flag, classes] : StaleGroups()) {
      if (!(flags & flag)) continue;
      for (auto it = d.Contracts->constBegin(); it != d.Contracts->constEnd(); ++it) {
        if (*it != context.HTGUID) continue;
        // The match is by substring, so a key containing TfmCLFTCPar also contains TfmCLFTC; the
        // break keeps it to one stamp per group.
        for (const QString& name : classes)
          if (it.key().contains(name)) {
            Restamp(it.key());
            break;
          }
      }
    }
  } else if (mode == 1) {
    static const std::pair<int, const char*> order[] = {{32, "TfmProFBFXA"},  {64, "TfmProCSXMA"},
                                                        {128, "TfmProQTXM"},  {256, "TfmProGLJHZ"},
                                                        {512, "TfmProFYHZ"},  {16, "TfmProHTNPar"}};
    // The first match in table order ends the search: flags 48 (32 + 16) re-stamps the TfmProFBFXA
    // sheet and leaves TfmProHTNPar, which stands last, alone.
    for (const auto& [flag, name] : order)
      if (flags & flag) {
        Restamp(QLatin1String(name) + context.TreeGUIDA);
        return;
      }
  }
}
