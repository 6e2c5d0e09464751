#pragma once
// A folder of its own below the program's "Temp/" folder for unpacking a file that another party
// made: a fresh, unique name every time (never one taken from the file), removed with everything in
// it when the object goes, and nothing outside "Temp/" is ever removed.
#include <QString>
#include <memory>

class QTemporaryDir;

class TTempWorkFolder {
 public:
  // `hint` is a short ASCII tag of the folder's use; false from Valid() when none could be made.
  explicit TTempWorkFolder(const QString& hint);
  ~TTempWorkFolder();
  TTempWorkFolder(const TTempWorkFolder&) = delete;
  TTempWorkFolder& operator=(const TTempWorkFolder&) = delete;

  bool Valid() const;
  // The folder with a trailing "/".
  QString Path() const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

// The archive (unpacked by the archive library) in a fresh work folder; false when it did not
// unpack into a folder.
bool UnpackIntoWorkFolder(const QString& archive, TTempWorkFolder& folder);
