#pragma once
// The save log of the pricing-project archives: lines appended to "SaveLog.Txt" in the work
// folder, only when the caller asks for it and only when the file is there already (the log is
// switched on by putting it there). The flag and the path stay from one call to the next.
#include <QString>

namespace archive {

// The source folder cut before its last path segment "temp" (case ignored, either separator),
// with a trailing separator; the folder itself when it has no such segment or begins with it.
QString WorkFolderOf(const QString& sourceFolder);

class SaveLog {
 public:
  static void SetEnabled(bool enabled);
  // The work folder; the log is the "SaveLog.Txt" there, whatever the case of its name.
  static void SetFolder(const QString& folder);
  // One line in GBK; write errors are passed over.
  static void Write(const QString& text);
};

}  // namespace archive
