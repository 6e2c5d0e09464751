#include "app/contract/uCJZDocument.h"

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <iconv.h>

namespace {

// The encoding named in the XML declaration at the start of the bytes; empty when there is none
// (or the bytes are not ASCII-compatible, as UTF-16 is not).
QByteArray DeclaredEncoding(const QByteArray& bytes) {
  qsizetype start = 0;
  if (bytes.startsWith("\xEF\xBB\xBF")) start = 3;
  if (bytes.mid(start, 5) != "<?xml") return {};
  const qsizetype end = bytes.indexOf("?>", start);
  if (end < 0) return {};
  static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
  const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(bytes.mid(start, end - start)));
  return m.hasMatch() ? m.captured(1).toLatin1().toUpper() : QByteArray();
}

bool IsUtf8Name(const QByteArray& name) { return name.isEmpty() || name == "UTF-8" || name == "UTF8"; }

// GB2312 and GBK are subsets of GB18030: one decoder reads all three as the writer meant them.
QByteArray IconvName(const QByteArray& declared) {
  if (declared == "GB2312" || declared == "GBK" || declared == "GB18030" || declared == "CP936" ||
      declared == "EUC-CN" || declared == "X-GBK")
    return "GB18030";
  return declared;
}

bool Convert(const QByteArray& from, const QByteArray& bytes, QByteArray& out, QString& error) {
  iconv_t cd = iconv_open("UTF-8", from.constData());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    error = QStringLiteral("不支持的编码：%1").arg(QString::fromLatin1(from));
    return false;
  }
  out.resize(bytes.size() * 2 + 16);
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = size_t(bytes.size());
  char* outPtr = out.data();
  size_t outLeft = size_t(out.size());
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1)) break;
    if (errno == E2BIG) {
      const qsizetype used = outPtr - out.data();
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = size_t(out.size() - used);
      continue;
    }
    error = QStringLiteral("文档内容不是%1编码（第%2字节）")
                .arg(QString::fromLatin1(from))
                .arg(qsizetype(in - bytes.constData()));
    ok = false;
    break;
  }
  iconv_close(cd);
  out.resize(outPtr - out.data());
  return ok;
}

}  // namespace

QString FindPackageFile(const QString& folder, const QString& name, const QString& routine) {
  if (!IsSingleAnnexName(name) || QDir::isAbsolutePath(name)) {
    WriteLog(routine.isEmpty() ? QStringLiteral("FindPackageFile") : routine,
             QStringLiteral("文件名称不是单个文件名：%1").arg(name));
    return QString();
  }
  const QDir dir(folder);
  if (!dir.exists()) return QString();
  const QFileInfo exact(dir.filePath(name));
  if (exact.isFile()) return exact.filePath();
  const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& file : files)
    if (file.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(file);
  return QString();
}

bool PackageBytesToUtf8(const QByteArray& bytes, QByteArray& utf8, QString& error) {
  const QByteArray declared = DeclaredEncoding(bytes);
  // UTF-16/32 documents and those declaring UTF-8 or nothing go to the parser as they are.
  if (IsUtf8Name(declared) || declared.startsWith("UTF-16") || declared.startsWith("UTF-32") ||
      declared == "UCS-2" || declared == "UCS-4") {
    utf8 = bytes;
    return true;
  }
  return Convert(IconvName(declared), bytes, utf8, error);
}

TCJZDocumentLoad LoadPackageDocument(pugi::xml_document& document, const QString& fileName, QString& error) {
  document.reset();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
    return TCJZDocumentLoad::Unreadable;
  }
  const QByteArray bytes = file.readAll();
  QByteArray text;
  if (!PackageBytesToUtf8(bytes, text, error)) {
    error = QStringLiteral("%1: %2").arg(QFileInfo(fileName).fileName(), error);
    return TCJZDocumentLoad::Unreadable;
  }
  // The text is UTF-8 now whatever the declaration says; without parse_doctype a DOCTYPE is
  // skipped as a whole, and no entity beyond the five predefined ones is expanded.
  const bool converted = text.constData() != bytes.constData();
  const pugi::xml_parse_result result = document.load_buffer(
      text.constData(), size_t(text.size()), pugi::parse_default, converted ? pugi::encoding_utf8 : pugi::encoding_auto);
  if (result.status == pugi::status_no_document_element) return TCJZDocumentLoad::NoRoot;
  if (!result) {
    error = QStringLiteral("%1: %2 (%3)")
                .arg(QFileInfo(fileName).fileName(), QString::fromUtf8(result.description()))
                .arg(result.offset);
    return TCJZDocumentLoad::Unreadable;
  }
  return document.document_element() ? TCJZDocumentLoad::Loaded : TCJZDocumentLoad::NoRoot;
}
