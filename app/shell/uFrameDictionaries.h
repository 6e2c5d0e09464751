#pragma once
// The program-wide state of the data-sheet frames: the frames shown in panels and in other
// controls, by key, the keys of the frames at the front of the panels, and the stamp and contract
// of each frame's last load. Start-up creates the dictionaries empty; closing a project empties
// them and frees the frames, so that no frame of one project writes into another. The frame cache
// (app/progress/frames) works on them.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

// What a cached frame does when the project it shows is saved.
class TCachedFrame {
 public:
  virtual ~TCachedFrame() = default;
  // Writes the frame's edits.
  virtual void SaveData() = 0;
};

struct TFrameDictionaries {
  QHash<QString, QPointer<QWidget>> PanelFrames;
  QHash<QString, QPointer<QWidget>> ControlFrames;
  // The front keys of the two kinds of panels.
  QString PanelFront, PanelPrevious;
  QString PlainFront, PlainPrevious;
  // Made on first use.
  std::optional<QHash<QString, QString>> Stamps;
  std::optional<QHash<QString, QString>> Contracts;
};

// Creates the dictionaries, empty (a second call leaves them as they are).
void CreateFrameDictionaries();
// Null before start-up made them.
TFrameDictionaries* FrameDictionaries();
// The project is being saved: every frame at the front of a panel writes its edits.
void SaveFrontFrames();
// The project closes: the dictionaries, front keys, stamps and contracts are emptied and every
// frame is freed.
void ReleaseProjectFrames();
