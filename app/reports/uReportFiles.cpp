#include "app/reports/uReportFiles.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportList.h"
#include "app/shell/uInputBox.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

constexpr int kInformation = 1;
constexpr int kError = 3;
constexpr int kWarning = 4;
constexpr int kOkCancel = 6;
const QString kFilter = QStringLiteral("报表文件(*.rpt)");
const QString kForbidden = QStringLiteral("\\/\":*?<>|");

QString Text(const db::DataSet& rows, const char* field) { return rows.FieldByName(QString::fromLatin1(field)).AsString(); }

bool FocusedIsReport(const db::DataSet& rows) { return rows.RecNo() >= 1 && !Text(rows, "GUIDB").isEmpty(); }

// A name that can be a file or folder name: none of the nine characters (and not "." or "..").
bool PlainName(const QString& name) {
  for (QChar c : kForbidden)
    if (name.contains(c)) {
      QStringList shown;
      for (QChar f : kForbidden) shown << QString(f);
      ShowMessageBox(QStringLiteral("文件名不能包含下列任何字符：\r") + shown.join(u' '), kWarning);
      return false;
    }
  return name.trimmed() != u"." && name.trimmed() != u"..";
}

void RestoreFilter(db::MemTable& rows, const QString& filter) {
  rows.SetFilter(filter);
  rows.SetFiltered(!filter.isEmpty());
}

QString GroupFolder(TReportCentre& c, int module, const QString& group) { return c.ModuleFolder(module) + u'/' + group; }

bool RemoveFolder(const QString& path) {
  sys::DeleteFolder(path);
  if (QFileInfo::exists(path)) sys::DeleteFolder(path);
  if (QFileInfo::exists(path)) QDir().rmdir(path);
  return !QFileInfo::exists(path);
}

// The report rows to copy or move: the focused one, or every ticked one in list order.
QStringList ReportRows(db::MemTable& rows, bool checked) {
  QStringList guids;
  if (!checked) {
    if (FocusedIsReport(rows)) guids << Text(rows, "GUIDA");
    return guids;
  }
  const int guidb = rows.FieldIndex(QStringLiteral("GUIDB"));
  const int sel = rows.FieldIndex(QStringLiteral("IsSel"));
  const int guida = rows.FieldIndex(QStringLiteral("GUIDA"));
  for (int r = 0; r < rows.RecordCount(); ++r)
    if (!rows.RowValue(r, guidb).toString().isEmpty() && rows.RowValue(r, sel).toInt() == 1)
      guids << rows.RowValue(r, guida).toString();
  return guids;
}

// The rows of a template file, which an import replaces.
void RemoveTemplateRows(db::MemTable& rows, const QString& fileName) {
  const int field = rows.FieldIndex(QStringLiteral("ReportFileName"));
  for (int r = rows.RecordCount() - 1; r >= 0; --r) {
    if (rows.RowValue(r, field).toString() != fileName) continue;
    rows.GotoBookmark(rows.RowBookmark(r));
    rows.Delete();
  }
}

}  // namespace

void CreateReportGroup(int module) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  const QString name = ShowInputBox(QStringLiteral("创建报表组"), QStringLiteral("输入新的名称"), QString(), false, false).trimmed();
  if (name.isEmpty()) return;
  // A group is a folder of the module: a path of several parts would lie elsewhere.
  if (!PlainName(name)) return;
  const QString path = GroupFolder(*c, module, name);
  if (QFileInfo::exists(path)) {
    ShowMessageBox(QStringLiteral("报表组 ") + path + QStringLiteral(" 已经存在!"), kError);
    return;
  }
  QDir().mkpath(path);
  c->RefreshReportLists();
}

void DeleteReportGroup(int module) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  const QString group = c->GroupText(module);
  if (group.isEmpty()) return;
  const QString path = GroupFolder(*c, module, group);
  if (!QFileInfo(path).isDir()) return;
  const int index = c->GroupIndex(module);
  c->SelectGroup(module, -1);
  if (!RemoveFolder(path)) {
    ShowMessageBox(QStringLiteral("此报表组已被占用，无法删除！"), kWarning);
    c->SelectGroup(module, index);
    return;
  }
  c->RefreshReportLists();
  if (!c->Groups(module).isEmpty() && c->GroupIndex(module) != 0) c->SelectGroup(module, 0);
}

void SetDefaultReportGroup(int module) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  QString folder = AppDir;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  sys::IniFile config(folder + QStringLiteral("config.ini"));
  config.WriteString(QStringLiteral("Report"), ReportModule(module).name, c->GroupText(module));
}

void ImportReportTemplate(int module, QWidget* parent) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  const QString chosen = widgets::Dialogs::GetOpenFileName(parent, QStringLiteral("导入报表格式文件"), QString(),
                                                           kFilter + QStringLiteral(";;*.rpt"));
  if (chosen.isEmpty()) return;
  const QString folder = c->GroupPath(module);
  QDir().mkpath(folder);
  const QString target = folder + u'/' + QFileInfo(chosen).fileName();
  // The file replaced stays until its copy is complete (the chosen file may be that file itself).
  if (QFileInfo::exists(target) && ShowMessageBox(QStringLiteral("当前文件已存在，是否替换？"), kOkCancel) != 1) return;
  db::MemTable& rows = c->ReportList(module);
  const QString filter = rows.Filter();
  const QString focused = rows.RecNo() >= 1 ? Text(rows, "GUIDA") : QString();
  QString added;
  if (sys::CopyFile(chosen, target, true).Ok()) {
    rows.SetFiltered(false);
    db::MemTable* variants = module == 3 ? &c->VariantList : nullptr;
    // A replaced template is listed once, by its new header.
    RemoveTemplateRows(rows, target);
    if (variants) RemoveTemplateRows(*variants, target);
    if (AddReportFileToList(target, module, rows, variants, added))
      ShowMessageBox(QStringLiteral("报表格式文件导入成功！"), kWarning);
  } else {
    ShowMessageBox(QStringLiteral("报表格式文件导入失败！"), kError);
  }
  RestoreFilter(rows, filter);
  if (!added.isEmpty() && rows.Locate(QStringLiteral("GUIDA"), added)) return;
  if (focused.isEmpty() || !rows.Locate(QStringLiteral("GUIDA"), focused)) rows.First();
}

void ExportReportTemplate(int module, QWidget* parent) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::MemTable& rows = c->ReportList(module);
  if (!FocusedIsReport(rows)) return;
  const QString filter = rows.Filter();
  const QString chosen = widgets::Dialogs::GetSaveFileName(parent, QStringLiteral("导出当前报表格式文件"),
                                                           Text(rows, "ReportName"), kFilter + QStringLiteral(";;*.rpt"));
  if (chosen.isEmpty()) return;
  // The file replaced stays until its copy is complete (it may be the template itself).
  if (QFileInfo::exists(chosen) && ShowMessageBox(QStringLiteral("当前文件已存在，是否替换？"), kOkCancel) != 1) return;
  if (sys::CopyFile(Text(rows, "ReportFileName"), chosen, true).Ok())
    ShowMessageBox(QStringLiteral("报表格式文件导出成功！"), kWarning);
  else
    ShowMessageBox(QStringLiteral("报表格式文件导出失败！"), kError);
  RestoreFilter(rows, filter);
}

void RenameReportTemplate(int module) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::MemTable& rows = c->ReportList(module);
  if (!FocusedIsReport(rows)) return;
  const QString current = Text(rows, "ReportName");
  const QString answer = ShowInputBox(QStringLiteral("报表重命名"), QStringLiteral("新报表名称："), current, false, false);
  if (!PlainName(answer)) return;
  if (answer.trimmed().isEmpty() || answer == current) return;
  const QString filter = rows.Filter();
  const QString guid = Text(rows, "GUIDA");
  const QString oldPath = Text(rows, "ReportFileName");
  rows.SetFilter(QStringLiteral(" GUIDB <> '' And ReportName=") + FilterLiteral(answer));
  rows.SetFiltered(true);
  const bool exists = rows.RecordCount() > 0;
  rows.SetFiltered(false);
  rows.SetFilter(QString());
  rows.Locate(QStringLiteral("GUIDA"), guid);
  if (exists) {
    ShowMessageBox(QStringLiteral("当前报表已存在！"), kWarning);
  } else {
    const QString newPath = QFileInfo(oldPath).absolutePath() + u'/' + answer + QStringLiteral(".rpt");
    if (sys::MoveFile(oldPath, newPath, false).Ok()) {
      rows.Edit();
      rows.FieldByName(QStringLiteral("ReportName")).SetValue(answer);
      rows.FieldByName(QStringLiteral("ReportFileName")).SetValue(newPath);
      rows.Post();
    } else {
      ShowMessageBox(QStringLiteral("重命名失败！"), kWarning);
    }
  }
  RestoreFilter(rows, filter);
  LocateMemTableText(rows, QStringLiteral("GUIDA"), guid);
}

void DeleteReportTemplate(int module) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::MemTable& rows = c->ReportList(module);
  if (!FocusedIsReport(rows)) return;
  if (ShowMessageBox(QStringLiteral("注意：删除以后不能恢复！确定删除当前报表文件吗？"), kOkCancel) != 1) return;
  const QString filter = rows.Filter();
  const QString category = Text(rows, "GUIDB");
  const QString path = Text(rows, "ReportFileName");
  const QFileInfo file(path);
  const bool removed = file.isSymLink() || !file.isDir() ? QFile::remove(path) : QDir(path).removeRecursively();
  if (removed)
    rows.Delete();
  else
    ShowMessageBox(QStringLiteral("文件删除失败！"), kError);
  RestoreFilter(rows, filter);
  if (!rows.Locate(QStringLiteral("GUIDB"), category)) rows.First();
}

void CopyReportTemplates(int module, const QString& group, bool checked) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::MemTable& rows = c->ReportList(module);
  const db::Bookmark at = rows.GetBookmark();
  db::ControlsDisabled off(rows);
  const QString folder = GroupFolder(*c, module, group);
  for (const QString& guid : ReportRows(rows, checked)) {
    const int row = rows.FindRow(QStringLiteral("GUIDA"), guid);
    const QString source = rows.RowValue(row, rows.FieldIndex(QStringLiteral("ReportFileName"))).toString();
    const QString name = rows.RowValue(row, rows.FieldIndex(QStringLiteral("ReportName"))).toString();
    const sys::Status copied = sys::CopyFile(source, folder + u'/' + name + QStringLiteral(".rpt"), true);
    if (!copied.Ok()) {
      rows.GotoBookmark(at);
      throw std::runtime_error(copied.Error().toStdString());
    }
  }
  rows.GotoBookmark(at);
}

void MoveReportTemplates(int module, const QString& group, bool checked) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::MemTable& rows = c->ReportList(module);
  db::ControlsDisabled off(rows);
  const QString folder = GroupFolder(*c, module, group);
  for (const QString& guid : ReportRows(rows, checked)) {
    if (!rows.Locate(QStringLiteral("GUIDA"), guid)) continue;
    const QString target = folder + u'/' + Text(rows, "ReportName") + QStringLiteral(".rpt");
    if (QFileInfo::exists(target)) continue;
    if (sys::MoveFile(Text(rows, "ReportFileName"), target, false).Ok()) rows.Delete();
  }
  rows.First();
}

void EditReportTemplate(int module) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::MemTable& rows = c->ReportList(module);
  const QString path = rows.RecNo() >= 1 ? Text(rows, "ReportFileName") : QString();
  if (path.isEmpty()) {
    ShowMessageBox(QStringLiteral("请选择要修改的报表！"), kWarning);
    return;
  }
  QString designer = sys::FindFileNoCase(ReportRootFolder() + QStringLiteral("/Tablewright"));
  if (designer.isEmpty()) designer = ReportRootFolder() + QStringLiteral("/Tablewright");
  // The path is the designer's one argument: no shell reads it.
  sys::ProcessOptions options;
  options.wait = false;
  sys::StartProcess(designer, {path}, options);
}
