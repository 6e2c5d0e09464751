#include "report/library/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/rtl/Gbk.h"
#include "platform/widgets/Dialogs.h"

std::optional<QString> TemplateOutputPath(const QString& rootName, const QString& outFile) {
  QString text = outFile;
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

bool RemoveExistingFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  // A link goes as a link; a folder of that name stays and refuses.
  if (info.isDir() && !info.isSymLink()) return false;
  return QFile::remove(path);
}

bool MayReplaceFile(QWidget* parent, const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  const auto answer = widgets::Dialogs::ExecMessage(
      parent, QMessageBox::Question, QStringLiteral("提示"),
      QStringLiteral("文件 \"%1\" 已存在,你确定覆盖它吗? ").arg(QDir::toNativeSeparators(path)),
      QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return false;
  if (RemoveExistingFile(path)) return true;
  widgets::Dialogs::ExecMessage(parent, QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("文件操作失败"),
                                QMessageBox::Ok);
  return false;
}

std::optional<QByteArray> GbkPath(const QString& path) {
  QByteArray bytes = rtl::ToGbk(path);
  const std::optional<QString> back = rtl::FromGbkExact(bytes);
  if (path.isEmpty() || !back || *back != path) return std::nullopt;
  return bytes;
}
