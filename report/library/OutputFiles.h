#pragma once
// The files the export windows write: the per-template workbook under the chosen folder, the
// question before an existing file is replaced, and its removal.
#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

// The workbook of one template: rootName (the chosen folder) + the caller's out-file text, whose
// components are separated by "\" (a leading one is dropped). Each component must be a plain
// name, not "." or "..", without "/" or a NUL, so that the file stays under rootName; nothing
// for any other text.
std::optional<QString> TemplateOutputPath(const QString& rootName, const QString& outFile);

// Makes way for a new file at path without losing the one there: a link of that name goes (it
// holds nothing of its own, and the new file must not go where it points), a folder refuses, a
// file stays until the new one, written beside it, is renamed over it. True when the new file may
// be written.
bool ClearForNewFile(const QString& path);

// The save question of the export windows for a chosen file that exists ("文件 "<name>" 已存在,
// 你确定覆盖它吗? "), and on Yes ClearForNewFile ("文件操作失败" when that fails). True when the
// file may now be written.
bool MayReplaceFile(QWidget* parent, const QString& path);

// A file that takes the place of Target() only once it is written whole: it is written at Path(),
// a name beside the target where nothing is yet, and Commit renames it over the target. A write
// that fails, or a process that dies half-way, leaves the older file as it was.
class TReplacingFile {
 public:
  TReplacingFile() = default;
  explicit TReplacingFile(const QString& target);
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;
  TReplacingFile(TReplacingFile&& other) noexcept;
  TReplacingFile& operator=(TReplacingFile&& other) noexcept;
  // What was written and not committed is removed.
  ~TReplacingFile();

  const QString& Target() const { return target_; }
  const QString& Path() const { return path_; }
  // Renames the written file over the target, with the permissions the older file had; false
  // when it cannot, and then the written file is removed.
  bool Commit();
  // Removes what was written.
  void Discard();

 private:
  QString target_;
  QString path_;
};

// A path as Sheetpress takes it (GBK); nothing when a character has no GBK form, which would
// name another file.
std::optional<QByteArray> GbkPath(const QString& path);
