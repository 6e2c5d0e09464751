#pragma once
// The templates last saved or closed in the designer, most recent first, at most ten, kept in the
// file "ROpen.Rof" beside the designer: UTF-8, one path a line.
#include <QString>
#include <QStringList>

#include "platform/sys/Result.h"

class TRecentFiles {
 public:
  static constexpr int kMaxCount = 10;

  // The list of the file; a missing or unreadable file gives an empty list.
  void Load(const QString& fileName);
  const QString& FileName() const { return fileName_; }
  const QStringList& Paths() const { return paths_; }
  bool IsEmpty() const { return paths_.isEmpty(); }

  // The path to the front (paths compare exactly), the list cut to ten and written whole.
  sys::Status Add(const QString& path);
  // Out of the list only; the file keeps it until the next Add.
  void Remove(const QString& path);

 private:
  QString fileName_;
  QStringList paths_;
  QStringList written_;  // what the file holds, as far as this list knows
};

// One item of "重新打开".
struct TRecentItem {
  QString caption;  // "&" + its number from 0 + " " + the path ("&" in the path doubled)
  QString path;
};
// The items of the paths, the current one left out unless includeCurrent.
QList<TRecentItem> RecentMenuItems(const QStringList& paths, const QString& current, bool includeCurrent);
// The path of an item's caption: after its first space, doubled "&" single again.
QString RecentItemPath(const QString& caption);
