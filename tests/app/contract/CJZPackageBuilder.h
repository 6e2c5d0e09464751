#pragma once
// Cost-data packages written by the tests: XML elements built in code, written as documents of an
// unpacked package folder in UTF-8 or GB18030, and packed into a "*.CJZ" archive when a routine
// takes the archive.
#include "platform/zip/Pack.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <iconv.h>
#include <initializer_list>
#include <stdexcept>

namespace cjztest {

using Attrs = QList<QPair<QString, QString>>;

struct El {
  QString name;
  Attrs attrs;
  QList<El> kids;

  El() = default;
  El(const QString& n, Attrs a = {}, QList<El> k = {}) : name(n), attrs(std::move(a)), kids(std::move(k)) {}
  El& Add(const El& child) {
    kids << child;
    return kids.last();
  }

  static QString Escape(QString text) {
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return text;
  }
  void Write(QString& out, int indent) const {
    out += QString(indent, QLatin1Char(' ')) + QLatin1Char('<') + name;
    for (const auto& [key, value] : attrs) out += QLatin1Char(' ') + key + QStringLiteral("=\"") + Escape(value) + QLatin1Char('"');
    if (kids.isEmpty()) {
      out += QStringLiteral("/>\n");
      return;
    }
    out += QStringLiteral(">\n");
    for (const El& k : kids) k.Write(out, indent + 1);
    out += QString(indent, QLatin1Char(' ')) + QStringLiteral("</") + name + QStringLiteral(">\n");
  }
};

enum class Encoding { Utf8, Gb18030, Gb2312Declared };

inline QByteArray ToGb18030(const QByteArray& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GB18030 converter");
  QByteArray out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.constData());
  size_t inLeft = size_t(utf8.size());
  char* o = out.data();
  size_t oLeft = size_t(out.size());
  const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  if (r == size_t(-1)) throw std::runtime_error("text not convertible to GB18030");
  out.resize(o - out.data());
  return out;
}

// The document's bytes with its declaration.
inline QByteArray Document(const El& root, Encoding encoding = Encoding::Utf8) {
  const char* name = encoding == Encoding::Utf8 ? "UTF-8" : encoding == Encoding::Gb18030 ? "GB18030" : "GB2312";
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(name));
  root.Write(text, 0);
  const QByteArray utf8 = text.toUtf8();
  return encoding == Encoding::Utf8 ? utf8 : ToGb18030(utf8);
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot write fixture");
}

// An unpacked package in a folder: its documents by file name.
class Package {
 public:
  explicit Package(const QString& folder) : folder_(folder) { QDir().mkpath(folder_); }
  const QString& Folder() const { return folder_; }
  void Write(const QString& fileName, const El& root, Encoding encoding = Encoding::Utf8) {
    WriteFile(QDir(folder_).filePath(fileName), Document(root, encoding));
  }
  void WriteRaw(const QString& fileName, const QByteArray& bytes) { WriteFile(QDir(folder_).filePath(fileName), bytes); }
  // The folder's files packed into an archive.
  void Zip(const QString& archive) const { zip::Pack(archive, zip::FolderEntries(folder_, QString(), false)); }

 private:
  QString folder_;
};

// ---- elements of a package --------------------------------------------------------------------

inline El ProjectRoot(const QString& dataType, const QString& name, const El& structure, QList<El> more = {}) {
  El root(QStringLiteral("工程造价文件"), {{QStringLiteral("项目名称"), name}, {QStringLiteral("数据类型"), dataType}});
  if (!structure.name.isEmpty()) root.kids << structure;
  root.kids << more;
  return root;
}
inline El Node(const QString& kind, const QString& name, const QString& file, QList<El> kids = {}) {
  return El(kind, {{QStringLiteral("名称"), name}, {QStringLiteral("文件名称"), file}}, kids);
}
inline El Structure(QList<El> kids) { return El(QStringLiteral("工程数据结构"), {}, kids); }

// A unit project's document with the sections given.
inline El UnitDocument(const QString& name, QList<El> sections, const QString& profession = QStringLiteral("1")) {
  return El(QStringLiteral("单位工程"),
            {{QStringLiteral("工程名称"), name}, {QStringLiteral("工程类别"), QStringLiteral("一类")},
             {QStringLiteral("工程专业"), profession}, {QStringLiteral("工程规模"), QStringLiteral("1000")}},
            sections);
}

inline El BillItem(const QString& code, const QString& name, const QString& unit, const QString& quantity,
                   const QString& price, const QString& amount, QList<El> kids = {}) {
  return El(QStringLiteral("清单项目"),
            {{QStringLiteral("项目编码"), code}, {QStringLiteral("项目名称"), name}, {QStringLiteral("计量单位"), unit},
             {QStringLiteral("工程量"), quantity}, {QStringLiteral("综合单价"), price}, {QStringLiteral("综合合价"), amount}},
            kids);
}
inline El Quota(const QString& code, const QString& quantity, QList<El> lines = {}) {
  return El(QStringLiteral("定额子目"),
            {{QStringLiteral("定额编号"), code}, {QStringLiteral("项目名称"), QStringLiteral("定额") + code},
             {QStringLiteral("计量单位"), QStringLiteral("m3")}, {QStringLiteral("工程量"), quantity},
             {QStringLiteral("综合单价"), QStringLiteral("10")}, {QStringLiteral("综合合价"), QStringLiteral("0")}},
            {El(QStringLiteral("工料机组成"), {}, lines)});
}
inline El Content(const QString& code, const QString& mode, const QString& consumption, const QString& quantity) {
  return El(QStringLiteral("工料机含量"), {{QStringLiteral("关联材料代码"), code}, {QStringLiteral("数量计算方式"), mode},
                                          {QStringLiteral("消耗量"), consumption}, {QStringLiteral("数量"), quantity}});
}
inline El Detail(const QString& code, const QString& name, const QString& price) {
  return El(QStringLiteral("工料机明细"), {{QStringLiteral("代码"), code}, {QStringLiteral("材料名称"), name},
                                          {QStringLiteral("单位"), QStringLiteral("kg")}, {QStringLiteral("规格型号"), QStringLiteral("Φ12")},
                                          {QStringLiteral("材料单价"), price}, {QStringLiteral("计算类别"), QStringLiteral("2")}});
}
inline El Summary(QList<El> details) { return El(QStringLiteral("工料机汇总"), {}, details); }

}  // namespace cjztest
