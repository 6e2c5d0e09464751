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

// Removes an existing file, or the link of that name (never what it points to); true when
// nothing of that name is left.
bool RemoveExistingFile(const QString& path);

// The save question of the export windows for a chosen file that exists ("文件 "<name>" 已存在,
// 你确定覆盖它吗? "), and its removal on Yes ("文件操作失败" when that fails). True when the
// file may now be created.
bool MayReplaceFile(QWidget* parent, const QString& path);

// A path as Sheetpress takes it (GBK); nothing when a character has no GBK form, which would
// name another file.
std::optional<QByteArray> GbkPath(const QString& path);
