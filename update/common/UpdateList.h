#pragma once
// The file list of one version on the download site ("UpgradeFile/<version>/FileList.txt") and the
// merged update list the updater writes to "update/FileList.json" (the main program reads its
// "UpgradeMemo"). File names of a list become names of files in "update/": a list that names any
// file other than by one plain name is refused whole, since applying the rest would leave an
// incomplete update.
#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

namespace update {

// One file of an update.
struct TUpgrade {
  QString FFileName;
  QString FVersion;     // the version folder on the site
  QString FFileMD5;
  bool FForcibly = false;
  QString FFileSHA256;  // when the list gives one
};
// The updater's list of files, in list order.
using TUpgradeList = std::vector<TUpgrade>;
void FreeUpgradeList(TUpgradeList& list);

// The full installation package of a version.
struct TInstallPackage {
  QString FileName;
  QString DownUrl;
  QString FileMD5;
  bool IsSet() const { return !FileName.isEmpty() || !DownUrl.isEmpty(); }
};

struct TVersionFileList {
  QString UpgradeMemo;
  bool HasInstall = false;  // an "Install" array with a first element
  TInstallPackage Install;
  TUpgradeList Files;       // elements with a non-empty name, FVersion set to the version read
};

// A list that is no JSON object.
class ListUnreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A list that names a file by anything but one plain name.
class ListRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One plain file name: not empty, at most 255 bytes, no "/", "\", ":", "..", control characters,
// and none of the updater's own names in "update/".
bool IsPlainFileName(const QString& name);

// Reads a version's file list (UTF-8, a byte-order mark allowed); names are trimmed. Throws
// ListUnreadable or ListRefused.
TVersionFileList ReadVersionFileList(const QByteArray& bytes, const QString& version);

struct TMergedList {
  TUpgradeList Files;
  TInstallPackage Install;
  QString UpgradeMemo;
  bool Forcibly = false;
};
// The merged list as written: UTF-8 with a byte-order mark, indented, CR LF line ends, members
// "FileList", "Install", "UpgradeMemo", "Forcibly" in that order.
QByteArray MergedListBytes(const TMergedList& list);

}  // namespace update
