#pragma once
// The archive a run builds before it is checked: a file of its own beside the target (so that
// it is never inside a folder being packed and the final rename stays on one file system),
// removed on every path unless it was put in the target's place.
#include <QString>
#include <QTemporaryFile>

namespace archive {

class TempArchive {
 public:
  // Throws std::runtime_error when no file can be made beside the target.
  explicit TempArchive(const QString& target);
  ~TempArchive();
  TempArchive(const TempArchive&) = delete;
  TempArchive& operator=(const TempArchive&) = delete;

  QString Path() const { return path_; }
  // Renames the archive over the target; the old target stays whole when that fails (false).
  bool Install();

 private:
  QString target_;
  QString path_;
  bool installed_ = false;
};

}  // namespace archive
