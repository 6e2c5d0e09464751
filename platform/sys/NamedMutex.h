#pragma once
// Named mutexes between the programs of one user ("%s_QVMKTR_2018" of the main program, the single-instance
// mutexes of the online service and the updater).
//
// Each mutex is a lock file in the per-user runtime folder. Every holder keeps a shared lock on it, so the
// name "exists" exactly while some live holder has it open; the last holder to let go removes the file, and
// a file left behind by a crashed process holds no lock and does not count. Several processes may hold the
// same name at once, as with the platform's mutexes.
#include <QString>

namespace sys {

class NamedMutex {
 public:
  // Opens or creates the mutex and holds it until Release(), destruction or the end of the process.
  explicit NamedMutex(const QString& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // True when the mutex could be held.
  bool IsHeld() const { return fd_ >= 0; }
  // True when another holder (in this or another process) had the name when this one was created.
  bool AlreadyExisted() const { return alreadyExisted_; }
  const QString& Error() const { return error_; }
  void Release();

  // True when some holder has the name now; the check holds nothing afterwards.
  static bool Exists(const QString& name);
  // The lock file that stands for `name`.
  static QString LockFilePath(const QString& name);

 private:
  void Close();

  QString path_;
  int fd_ = -1;
  bool alreadyExisted_ = false;
  QString error_;
};

}  // namespace sys
