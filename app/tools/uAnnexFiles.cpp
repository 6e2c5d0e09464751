/*
 * Lays out the annex folders on disk, words file sizes, opens one annex with the desktop's program
 * and gives grid rows their icons. Stored names become paths through AnnexDiskPath or
 * AnnexChildPath, and the AnnexPathError these throw is logged and turned into a result code here.
 * LoadAnnexGrid reads the disk first and then passes over the dataset twice, folder rows before
 * file rows. ImgIndex is a position in the icon list filled by the same call, so rows and list
 * must be used together.
 */
#include "app/tools/uAnnexFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/Process.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

// mkpath succeeds for a folder that already exists, so this can run again on a partly prepared
// project. It stops at the first failure and leaves the folders made so far.
int CreateAnnexFolders(const QString& /*name*/) {
  try {
    const QString basic = AnnexDiskPath(QStringLiteral("基本信息"));
    if (!QDir().mkpath(basic)) return 254;
    for (const QString& sub : {QStringLiteral("工程信息"), QStringLiteral("工程设置")})
      if (!QDir().mkpath(AnnexDiskPath(sub, basic))) return 254;
    for (const QString& module : {QStringLiteral("资料管理"), QStringLiteral("计量管理"), QStringLiteral("台账管理"),
                                  QStringLiteral("进度支付"), QStringLiteral("竣工结算")})
      if (!QDir().mkpath(AnnexDiskPath(module))) return 254;
  } catch (const AnnexPathError& error) {
    WriteLog(QStringLiteral("CreateAnnexFolders"), error.Message());
    return 254;
  }
  return 0;
}

QString FormatFileSize(const QString& fileName) {
  const QFileInfo info(fileName);
  return FormatFileSize(info.isFile() ? info.size() : 0);
}

// The limits are strict, so a round value stays in the smaller unit: 1048576 bytes is not above
// the M limit and is shown as 1024 K.
QString FormatFileSize(qint64 size) {
  QString text;
  if (size > 1073741824)
    text = rtl::FormatFloat(QStringLiteral("###,##0.00G"), double(size) / 1073741824.0);
  else if (size > 1048576)
    text = rtl::FormatFloat(QStringLiteral("###,##0.00M"), double(size) / 1048576.0);
  else if (size <= 1024)
    text = rtl::FormatFloat(QStringLiteral("###,#0B"), double(size));
  else
    text = rtl::FormatFloat(QStringLiteral("###,##00K"), double(size) / 1024.0);
  // The length test protects "0B", which would otherwise lose its only digit.
  if (text.size() > 2 && text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
  return text;
}

bool IsRunnableFile(const QString& fileName) {
  const QFileInfo info(fileName);
  if (info.permissions() & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)) return true;
  // Types the desktop starts instead of showing: programs of this and the other system, scripts,
  // launchers and installers.
  static const char* const kRunnable[] = {
      "application/x-executable",   "application/x-sharedlib",         "application/x-pie-executable",
      "application/x-shellscript",  "application/x-desktop",           "application/x-ms-dos-executable",
      "application/x-msdownload",   "application/vnd.microsoft.portable-executable", "application/x-msi",
      "application/x-ms-shortcut",  "application/x-bat",               "application/x-perl",
      "text/x-python",              "text/x-python3",                  "application/x-ruby",
      "application/x-php",          "application/javascript",          "text/javascript",
      "application/x-java-archive", "application/x-java-jnlp-file",    "text/vbscript",
      "application/x-powershell",   "application/x-appimage",          "application/x-csh",
  };
  // inherits also accepts types derived from a listed one. The second lookup catches a file named
  // notes.txt whose content starts with a shell script's first line.
  const QMimeDatabase types;
  // Judged by the name and by the content: either may be what the desktop goes by.
  for (const QMimeType& type : {types.mimeTypeForFile(info, QMimeDatabase::MatchExtension),
                                types.mimeTypeForFile(info, QMimeDatabase::MatchContent)})
    for (const char* runnable : kRunnable)
      if (type.inherits(QLatin1String(runnable))) return true;
  return false;
}

int OpenFileInFolder(const QString& name, const QString& folder) {
  QString path;
  try {
    path = AnnexChildPath(folder, name);
  } catch (const AnnexPathError& error) {
    WriteLog(QStringLiteral("OpenFileInFolder"), error.Message());
    return kAnnexOpenFailed;
  }
  // The tests for a missing or busy file come before the question below, so the user is not asked
  // about a file that is turned away anyway.
  if (!QFileInfo(path).isFile()) return kAnnexOpenFailed;
  if (IsFileInUse(path)) return kAnnexInUse;
  // Only the answer 1 goes on to open the file; every other return value counts as declined.
  if (IsRunnableFile(path) &&
      ShowMessageBox(QStringLiteral("附件【%1】是程序或脚本，打开它会运行其中的内容。\r\n确定要打开吗？").arg(name), 6) != 1)
    return kAnnexNotConfirmed;
  const sys::Status opened = sys::OpenWithDefaultProgram(path, QFileInfo(path).absolutePath());
  if (!opened.Ok()) {
    WriteLog(QStringLiteral("OpenFileInFolder"), QStringLiteral("%1: %2").arg(path, opened.Error()));
    return kAnnexOpenFailed;
  }
  return kAnnexOpened;
}

QPixmap FileIconToBitmap(const QString& fileName) {
  // The desktop's icons need a window system.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QPixmap();
  const QFileIconProvider provider;
  return provider.icon(QFileInfo(fileName)).pixmap(16, 16);
}

namespace {

// Rows of the dataset (under the kept filter, when one is on) with the given FJType.
void ShowRowsOfType(db::DataSet& dataSet, const KeepView& kept, int type) {
  // The brackets keep an Or inside the kept filter from escaping the type test: "A Or B" with type
  // 1 becomes "(A Or B) And FJType=1".
  const QString own = QStringLiteral("FJType=%1").arg(type);
  const bool withKept = kept.Filtered() && !kept.Filter().trimmed().isEmpty();
  dataSet.SetFilter(withKept ? QStringLiteral("(%1) And %2").arg(kept.Filter(), own) : own);
  dataSet.SetFiltered(true);
}

// Writes to the current row, so the caller has to move the cursor there first.
void SetImageIndex(db::DataSet& dataSet, int index) {
  dataSet.Edit();
  dataSet.FieldByName(QStringLiteral("ImgIndex")).SetValue(index);
  dataSet.Post();
}

}  // namespace

void LoadAnnexGrid(TAnnexIconList* columnIcons, db::DataSet& dataSet, const TAnnexIconList& images,
                   widgets::TreeList* folderTree, const QString& folder) {
  // Every early return comes before the icon list is cleared, so a refused call leaves both the
  // list and the rows as they were.
  if (!columnIcons || !dataSet.Active() || !IsInsideAnnexFolder(folder)) return;
  const QDir dir(folder);
  if (!dir.exists() || IsFolderEmpty(folder)) return;

  QHash<QString, QString> files;  // name -> path of the files lying directly in the folder
  QSet<QString> subFolders;
  // The walk goes through all levels because, without a tree, a file at a/b/c.txt is what makes
  // "a" known as a sub-folder. A sub-folder holding no file at any depth is not found this way.
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
    const QString path = it.next();
    const QString relative = dir.relativeFilePath(path);
    const int slash = relative.indexOf(QLatin1Char('/'));
    if (slash < 0)
      files.insert(relative, path);
    else if (!folderTree)
      subFolders.insert(relative.left(slash));
  }
  if (folderTree) {
    const widgets::TreeNode selected = folderTree->FocusedNode();
    for (int i = 0; selected && i < selected.Count(); ++i)
      subFolders.insert(selected.Child(i).Text(folderTree->TreeColumnId()));
  }

  // Made before the first filter change, because ShowRowsOfType reads the original filter from it
  // for both passes.
  KeepView keep(dataSet);
  columnIcons->clear();
  // Position 0 is filled even when images is empty, as value then gives a null icon. File icons
  // therefore start at 1 and cannot collide with the folder index.
  columnIcons->append(images.value(0));
  const db::Field& name = dataSet.FieldByName(QStringLiteral("FJName"));
  const db::Field& suffix = dataSet.FieldByName(QStringLiteral("FJSuffix"));
  ShowRowsOfType(dataSet, keep, 0);
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
    if (subFolders.contains(name.AsString())) SetImageIndex(dataSet, 0);
  ShowRowsOfType(dataSet, keep, 1);
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    // The two texts are joined without a separator, so the suffix has to carry its own dot. The
    // lookup is exact, case included; a row without a match keeps its old ImgIndex.
    const auto file = files.constFind(name.AsString() + suffix.AsString());
    if (file == files.constEnd()) continue;
    columnIcons->append(QIcon(FileIconToBitmap(file.value())));
    SetImageIndex(dataSet, int(columnIcons->size() - 1));
  }
}
