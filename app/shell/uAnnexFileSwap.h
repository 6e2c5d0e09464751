#pragma once
// A document taken into an annex folder without losing a file on the way: the source is copied to
// a hidden temporary file beside its place, put in place only where nothing lies or where the file
// it replaces lies, and the file it replaces goes last. Until Commit every step can be undone; the
// destructor undoes what was neither committed nor released.
#include <QString>
#include <stdexcept>

// A copy that could not be made or put in place; nothing of the folder has changed.
class AnnexCopyError : public std::runtime_error {
 public:
  explicit AnnexCopyError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

class TAnnexFileSwap {
 public:
  // `folder` lies inside the project's annex folder, `name` is the stored name the copy gets and
  // `oldName` the one it replaces (blank: none). Throws AnnexPathError when the folder or the name
  // would leave the annex folder; an old name that is no single name is never touched.
  TAnnexFileSwap(const QString& folder, const QString& name, const QString& oldName);
  ~TAnnexFileSwap();
  TAnnexFileSwap(const TAnnexFileSwap&) = delete;
  TAnnexFileSwap& operator=(const TAnnexFileSwap&) = delete;

  // The disk path the copy goes to.
  const QString& Target() const { return target_; }
  // Copies the source beside the target (the folder is made when missing). Throws AnnexCopyError
  // when it cannot be read or written, or when the target's place holds anything but the file
  // being replaced.
  void Prepare(const QString& source);
  // Puts the copy in place; the replaced file of the same name is moved aside first. Throws
  // AnnexCopyError, with everything as it was before.
  void Swap();
  // Deletes the replaced file. A file that cannot be deleted is logged and stays.
  void Commit();
  // Takes the copy away and puts the replaced file back.
  void Rollback();
  // Leaves the copy and the replaced file both where they are.
  void Release();

 private:
  void RemoveTemp();

  QString folder_;
  QString target_;
  QString old_;    // the replaced file's path; empty when there is none to delete
  QString temp_;   // the copy before Swap
  QString aside_;  // the replaced file of the same name, moved aside by Swap
  bool swapped_ = false;
  bool done_ = false;
};
