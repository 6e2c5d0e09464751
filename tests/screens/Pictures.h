#pragma once
// The pictures of the screen walks: a window drawn into FOLDER/NAME.png and looked over for cut
// texts, each printed; the counts decide the walk's exit code.
#include <QString>

class QWidget;

namespace screens {

// Lets the windows lay out and paint.
void Settle(int ms = 600);
void SetPictureFolder(const QString& folder);
void Save(QWidget& window, const QString& name);
// A step that did not come through (a window or dialog that did not show), printed.
void Fail(const QString& what);
// 0 when every picture was written, every step came through and no text is cut; 1 otherwise.
int WalkResult();

}  // namespace screens
