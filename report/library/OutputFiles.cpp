/*
 * Works out where an export may write and puts a finished file there. TemplateOutputPath and
 * GbkPath turn a text into a path or nothing, and MayReplaceFile and ClearForNewFile settle what
 * stands at a path already. TReplacingFile owns a temporary file beside its target: Commit renames
 * it into place, and Discard, which the destructor also calls, removes it.
 */
#include "report/library/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/rtl/Gbk.h"
#include "platform/sys/FileOps.h"
#include "platform/widgets/Dialogs.h"

namespace {

// exists() follows a link and is false for one whose target is gone; isSymLink catches that case.
bool Exists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

// ".<name>.<6 letters>.part" beside target, naming nothing yet.
QString FreeNameBeside(const QString& target) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const QFileInfo info(target);
  for (;;) {
    QString letters;
    for (int i = 0; i < 6; ++i)
      letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    // Both arguments go in at once, so a "%2" inside the file name is not replaced. For
    // "/out/a.pdf" the result is like "/out/.a.pdf.k3x9qz.part".
    const QString path = info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName(), letters));
    if (!Exists(QFileInfo(path))) return path;
  }
}

}  // namespace

std::optional<QString> TemplateOutputPath(const QString& rootName, const QString& outFile) {
  QString text = outFile;
  // Only one leading "\" goes: with root "/out", "\a\b.xls" gives "/out/a/b.xls", while "\\a"
  // leaves an empty component and is refused, as is an empty text.
  if (text.startsWith(QLatin1Char('\\'))) text.remove(0, 1);
  const QStringList parts = text.split(QLatin1Char('\\'));
  for (const QString& part : parts) {
    if (part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral("..") ||
        part.contains(QLatin1Char('/')) || part.contains(QChar(0)))
      return std::nullopt;
  }
  QString root = rootName;
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  return root + parts.join(QLatin1Char('/'));
}

bool ClearForNewFile(const QString& path) {
  const QFileInfo info(path);
  if (!Exists(info)) return true;
  // Tested before isFile, which would follow the link and judge its target.
  if (info.isSymLink()) return QFile::remove(path);
  return info.isFile();
}

bool MayReplaceFile(QWidget* parent, const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  const auto answer = widgets::Dialogs::ExecMessage(
      parent, QMessageBox::Question, QStringLiteral("提示"),
      QStringLiteral("文件 \"%1\" 已存在,你确定覆盖它吗? ").arg(QDir::toNativeSeparators(path)),
      QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return false;
  if (ClearForNewFile(path)) return true;
  widgets::Dialogs::ExecMessage(parent, QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("文件操作失败"),
                                QMessageBox::Ok);
  return false;
}

std::optional<QByteArray> GbkPath(const QString& path) {
  QByteArray bytes = rtl::ToGbk(path);
  const std::optional<QString> back = rtl::FromGbkExact(bytes);
  // A character lost in the conversion shows when the bytes are turned back and differ; an empty
  // path is refused too.
  if (path.isEmpty() || !back || *back != path) return std::nullopt;
  return bytes;
}

TReplacingFile::TReplacingFile(const QString& target) : target_(target), path_(FreeNameBeside(target)) {}

TReplacingFile::TReplacingFile(TReplacingFile&& other) noexcept
    : target_(std::move(other.target_)), path_(std::move(other.path_)) {
  // An empty path_ means that nothing is owned, so the destructor of the moved-from object does
  // not remove the file.
  other.path_.clear();
}

TReplacingFile& TReplacingFile::operator=(TReplacingFile&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

TReplacingFile::~TReplacingFile() { Discard(); }

bool TReplacingFile::Commit() {
  if (path_.isEmpty() || !QFileInfo(path_).isFile()) {
    Discard();
    return false;
  }
  const QFileInfo older(target_);
  // Set before the rename, so that the file has them by the time it appears as the target.
  if (older.isFile() && !older.isSymLink()) QFile::setPermissions(path_, older.permissions());
  const bool moved = sys::MoveFile(path_, target_, true).Ok();
  if (!moved) Discard();
  // Nothing is left to remove, and a second Commit returns false.
  path_.clear();
  return moved;
}

void TReplacingFile::Discard() {
  if (path_.isEmpty()) return;
  QFile::remove(path_);
  path_.clear();
}
