/*
 * Turns small trees of elements into the files of a package that a reader can open. The element
 * functions return El values, Document renders a root with its declaration and encodes it, and
 * Package puts the bytes under its folder. Documents are tied together by plain strings: a
 * structure node names the file of its document, and a resource line names the code of a resource
 * detail, so both sides must be given the same text. Nothing here checks those ties or the XML
 * names. A failed conversion or write throws std::runtime_error, which stops the test before it
 * reads a partial package.
 */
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

// An element has attributes and children but no text content. Attributes are a list and not a map,
// so they are written in the order given and a repeated name is kept. Children are held by value.
struct El {
  QString name;
  Attrs attrs;
  QList<El> kids;

  El() = default;
  El(const QString& n, Attrs a = {}, QList<El> k = {}) : name(n), attrs(std::move(a)), kids(std::move(k)) {}
  // Stores a copy, so later changes to the argument don't reach the tree; use the returned
  // reference for them. Adding another child to the same element may move the list, so don't hold
  // on to the reference past that.
  El& Add(const El& child) {
    kids << child;
    return kids.last();
  }

  static QString Escape(QString text) {
    // The ampersand goes first. Done later, it would escape the entities made by the other steps:
    // a "<" turned into "&lt;" would end up as "&amp;lt;".
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    // Values are written between double quotes, so this quote has to be escaped while an
    // apostrophe can stay.
    text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return text;
  }
  // Appends to out and calls itself for the children, indenting one space per level. Values are
  // escaped but element and attribute names are not, so names must already be valid XML.
  void Write(QString& out, int indent) const {
    out += QString(indent, QLatin1Char(' ')) + QLatin1Char('<') + name;
    for (const auto& [key, value] : attrs) out += QLatin1Char(' ') + key + QStringLiteral("=\"") + Escape(value) + QLatin1Char('"');
    // Without children the element closes itself, as in an empty section, and the end tag below
    // must not be written.
    if (kids.isEmpty()) {
      out += QStringLiteral("/>\n");
      return;
    }
    out += QStringLiteral(">\n");
    for (const El& k : kids) k.Write(out, indent + 1);
    out += QString(indent, QLatin1Char(' ')) + QStringLiteral("</") + name + QStringLiteral(">\n");
  }
};

// The order matters: Document uses the value as an index into its list of names. Gb2312Declared
// writes the same bytes as Gb18030 under a GB2312 declaration, so the text may hold characters
// that the declared set lacks.
enum class Encoding { Utf8, Gb18030, Gb2312Declared, Utf16 };

inline QByteArray ToGb18030(const QByteArray& utf8) {
  // The target encoding comes first in iconv_open, the source second.
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GB18030 converter");
  // Twice the input is enough for the worst case: a GB18030 character takes at most four bytes,
  // one byte of UTF-8 stays one byte, and the characters that need four bytes have at least two in
  // UTF-8.
  QByteArray out(utf8.size() * 2 + 16, '\0');
  // iconv takes a non-const pointer but moves just the pointer and leaves the text as it is.
  char* in = const_cast<char*>(utf8.constData());
  size_t inLeft = size_t(utf8.size());
  char* o = out.data();
  size_t oLeft = size_t(out.size());
  const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
  // Closed before the result is checked, so the throw below doesn't leak the converter.
  iconv_close(cd);
  if (r == size_t(-1)) throw std::runtime_error("text not convertible to GB18030");
  // iconv has moved o past the last byte written; the distance from the start is the real length,
  // and the zero padding is cut off.
  out.resize(o - out.data());
  return out;
}

// The document's bytes with its declaration.
inline QByteArray Document(const El& root, Encoding encoding = Encoding::Utf8) {
  // Same order as Encoding. A new encoding needs its name at the matching place.
  const char* names[] = {"UTF-8", "GB18030", "GB2312", "UTF-16"};
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(names[int(encoding)]));
  // The declaration is already in the text, so it is encoded together with the elements.
  root.Write(text, 0);
  if (encoding == Encoding::Utf16) {
    // Little-endian with its byte-order mark.
    QByteArray bytes("\xFF\xFE", 2);
    // size() counts 16-bit units, hence two bytes for each. utf16() gives them in the machine's
    // byte order, which agrees with the mark on a little-endian machine.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
  }
  const QByteArray utf8 = text.toUtf8();
  // Both GB variants take the conversion; they differ in the declaration alone.
  return encoding == Encoding::Utf8 ? utf8 : ToGb18030(utf8);
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  // Creates missing parent folders, so a file name may contain a subfolder. The result isn't
  // checked here, because a folder that could not be made shows up as a failed open.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Opening with WriteOnly empties an existing file, so a test can write a document again to
  // replace it. A short write counts as a failure too.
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
  // Writes the bytes untouched, with no declaration or escaping added, for content that an El tree
  // cannot express.
  void WriteRaw(const QString& fileName, const QByteArray& bytes) { WriteFile(QDir(folder_).filePath(fileName), bytes); }
  // The folder's files packed into an archive.
  void Zip(const QString& archive) const { zip::Pack(archive, zip::FolderEntries(folder_, QString(), false)); }

 private:
  QString folder_;
};

// ---- elements of a package --------------------------------------------------------------------

inline El ProjectRoot(const QString& dataType, const QString& name, const El& structure, QList<El> more = {}) {
  El root(QStringLiteral("工程造价文件"), {{QStringLiteral("项目名称"), name}, {QStringLiteral("数据类型"), dataType}});
  // A structure without a name, such as a default El, is left out, which gives a project document
  // that has no structure element.
  if (!structure.name.isEmpty()) root.kids << structure;
  root.kids << more;
  return root;
}
// The file argument must equal the name under which the document is passed to Package::Write; for
// an entry that points at no document, pass a name that isn't written.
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

// Numbers are passed as text and written unchanged. The amount is not worked out from quantity and
// price, so the three may disagree.
inline El BillItem(const QString& code, const QString& name, const QString& unit, const QString& quantity,
                   const QString& price, const QString& amount, QList<El> kids = {}) {
  return El(QStringLiteral("清单项目"),
            {{QStringLiteral("项目编码"), code}, {QStringLiteral("项目名称"), name}, {QStringLiteral("计量单位"), unit},
             {QStringLiteral("工程量"), quantity}, {QStringLiteral("综合单价"), price}, {QStringLiteral("综合合价"), amount}},
            kids);
}
// The resource element is written even when no lines are given, and then stands empty. Unit, price
// and amount are the same for each quota.
inline El Quota(const QString& code, const QString& quantity, QList<El> lines = {}) {
  return El(QStringLiteral("定额子目"),
            {{QStringLiteral("定额编号"), code}, {QStringLiteral("项目名称"), QStringLiteral("定额") + code},
             {QStringLiteral("计量单位"), QStringLiteral("m3")}, {QStringLiteral("工程量"), quantity},
             {QStringLiteral("综合单价"), QStringLiteral("10")}, {QStringLiteral("综合合价"), QStringLiteral("0")}},
            {El(QStringLiteral("工料机组成"), {}, lines)});
}
// The code refers to a Detail of the same code in the unit's resource summary.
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

// A whole package: one single project holding `units` unit projects, each with `items` bill items
// (one quota and four resource lines each), `measures` measures of each kind, `details` resource
// details, and a few rows of every other section; `costSummary` replaces the unit cost summary's
// one row when given.
inline void WriteSamplePackage(Package& p, int units, int items, int measures, int details,
                               Encoding encoding = Encoding::Utf8, const QList<El>& costSummary = {}) {
  QList<El> unitNodes;
  // These file names are formed again where the unit documents are written further down; both
  // patterns have to change together.
  for (int u = 1; u <= units; ++u)
    unitNodes << Node(QStringLiteral("单位工程"), QStringLiteral("单位工程%1").arg(u), QStringLiteral("DW%1.xml").arg(u));
  // The root document has no extension, unlike the unit and single project documents.
  p.Write(QStringLiteral("Project"),
          ProjectRoot(QStringLiteral("4"), QStringLiteral("示例项目"),
                      Structure({Node(QStringLiteral("单项工程"), QStringLiteral("主楼"), QStringLiteral("DX1.xml"), unitNodes)}),
                      {El(QStringLiteral("工程总信息"), {{QStringLiteral("招标控制价"), QStringLiteral("1000000")}, {QStringLiteral("评标办法"), QStringLiteral("1")}}),
                       El(QStringLiteral("编制说明"), {{QStringLiteral("内容"), QStringLiteral("按施工图编制")}}),
                       El(QStringLiteral("工程造价汇总"), {{QStringLiteral("合计"), QStringLiteral("1000000")}},
                          {El(QStringLiteral("费用"), {{QStringLiteral("费用名称"), QStringLiteral("分部分项")}, {QStringLiteral("金额"), QStringLiteral("800000")}})}),
                       El(QStringLiteral("定额综合单价计算程序"), {},
                          {El(QStringLiteral("程序"), {{QStringLiteral("ID"), QStringLiteral("1")}, {QStringLiteral("名称"), QStringLiteral("建筑工程")}},
                              {El(QStringLiteral("行"), {{QStringLiteral("行变量"), QStringLiteral("A")}, {QStringLiteral("项目名称"), QStringLiteral("人工费")}})})})}),
          encoding);
  p.Write(QStringLiteral("DX1.xml"),
          El(QStringLiteral("单项工程"), {{QStringLiteral("名称"), QStringLiteral("主楼")}},
             {El(QStringLiteral("单项工程造价汇总"), {{QStringLiteral("合计"), QStringLiteral("1000000")}})}),
          encoding);
  // Apart from the name, the unit documents have the same content, so item and resource codes
  // repeat from unit to unit.
  for (int u = 1; u <= units; ++u) {
    QList<El> bill;
    for (int i = 1; i <= items; ++i) {
      QList<El> lines;
      // Wraps the codes round the details so that each one exists in the summary. With five
      // details, item 1 uses (4..7) % 5 + 1, that is R5, R1, R2 and R3. With fewer than four, an
      // item repeats a code; details must not be 0 when there are items, as it is the divisor.
      for (int r = 0; r < 4; ++r) lines << Content(QStringLiteral("R%1").arg((i * 4 + r) % details + 1), QStringLiteral("1"), QStringLiteral("0.25"), QStringLiteral("1"));
      // Codes are padded to nine digits, so item 1 is 010100001. Quantities run from 10 to 16:
      // item 1 has 11, which at 12.5 makes the 137.5 that the save test expects, although the
      // amount attribute is written as 0. Its labour total is 3 * 11 = 33.
      El item = BillItem(QStringLiteral("0101%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("清单项目%1").arg(i), QStringLiteral("m3"),
                         QString::number(10 + i % 7), QStringLiteral("12.5"), QStringLiteral("0"),
                         {El(QStringLiteral("项目特征"), {}, {El(QStringLiteral("特征"), {{QStringLiteral("内容"), QStringLiteral("1.土壤类别：三类")}})}),
                          El(QStringLiteral("费用组成"), {{QStringLiteral("人工费"), QStringLiteral("3.5")}, {QStringLiteral("定额人工费"), QStringLiteral("3")},
                                                          {QStringLiteral("定额人工费合价"), QString::number(3 * (10 + i % 7))}}),
                          El(QStringLiteral("组价内容"), {}, {Quota(QStringLiteral("1-%1").arg(i), QStringLiteral("2"), lines)})});
      bill << item;
    }
    QList<El> total, unitPrice;
    for (int m = 1; m <= measures; ++m) {
      // The prefix keeps the codes of the two kinds apart, Z1 and D1, while their names are the
      // same.
      const auto measure = [&](const QString& prefix) {
        return El(QStringLiteral("措施清单项目"), {{QStringLiteral("项目编码"), prefix + QString::number(m)}, {QStringLiteral("项目名称"), QStringLiteral("措施%1").arg(m)},
                                                    {QStringLiteral("工程量"), QStringLiteral("1")}, {QStringLiteral("综合单价"), QStringLiteral("100")}});
      };
      total << measure(QStringLiteral("Z"));
      unitPrice << measure(QStringLiteral("D"));
    }
    QList<El> resources;
    // Prices cycle through 1 to 50: R1 costs 2, R49 costs 50 and R50 costs 1.
    for (int r = 1; r <= details; ++r) resources << Detail(QStringLiteral("R%1").arg(r), QStringLiteral("材料%1").arg(r), QString::number(r % 50 + 1));
    // Element names come in as plain char literals and are decoded as UTF-8, unlike the
    // QStringLiteral texts around them.
    const auto row = [](const char* element, std::initializer_list<QPair<QString, QString>> attrs) {
      return El(QString::fromUtf8(element), Attrs(attrs));
    };
    // One claim and one visa per unit, which the save test counts. The last row, numbered 1.1
    // below 1, is the one its trigger refuses, so renaming it would let that save succeed. Day
    // work sits one level deeper than the other sections, under its labour group.
    El others(QStringLiteral("其他项目清单"), {},
              {El(QStringLiteral("暂列金额"), {}, {row("项", {{QStringLiteral("项目名称"), QStringLiteral("暂列金额")}, {QStringLiteral("金额"), QStringLiteral("5000")}})}),
               El(QStringLiteral("计日工"), {}, {El(QStringLiteral("人工"), {}, {row("项", {{QStringLiteral("名称"), QStringLiteral("普工")}, {QStringLiteral("暂定数量"), QStringLiteral("10")}})})}),
               El(QStringLiteral("索赔计价表"), {}, {row("项", {{QStringLiteral("项目名称"), QStringLiteral("索赔")}, {QStringLiteral("合价"), QStringLiteral("10")}})}),
               El(QStringLiteral("现场签证计价表"), {}, {row("项", {{QStringLiteral("项目名称"), QStringLiteral("签证")}, {QStringLiteral("合价"), QStringLiteral("20")}})}),
               El(QStringLiteral("其他费用"), {},
                  {row("项", {{QStringLiteral("排序号"), QStringLiteral("1")}, {QStringLiteral("项目名称"), QStringLiteral("其他费")}}),
                   row("项", {{QStringLiteral("排序号"), QStringLiteral("1.1")}, {QStringLiteral("项目名称"), QStringLiteral("其他费一")}})})});
    // An empty costSummary selects the default row, so it can't be used to ask for a summary
    // without rows. The sections are written even when items, measures or details is 0, and then
    // have no children.
    p.Write(QStringLiteral("DW%1.xml").arg(u),
            UnitDocument(QStringLiteral("单位工程%1").arg(u),
                         {El(QStringLiteral("单位工程造价汇总"), {},
                             costSummary.isEmpty()
                                 ? QList<El>{row("行", {{QStringLiteral("序号"), QStringLiteral("1")}, {QStringLiteral("项目名称"), QStringLiteral("分部分项")}, {QStringLiteral("金额"), QStringLiteral("800")}})}
                                 : costSummary),
                          El(QStringLiteral("分部分项清单"), {{QStringLiteral("合计"), QStringLiteral("800")}}, bill),
                          El(QStringLiteral("措施项目清单"), {}, {El(QStringLiteral("总价措施清单表"), {}, total), El(QStringLiteral("单价措施清单表"), {}, unitPrice)}),
                          others,
                          El(QStringLiteral("规费和税金清单"), {}, {row("行", {{QStringLiteral("序号"), QStringLiteral("1")}, {QStringLiteral("名称"), QStringLiteral("规费")}, {QStringLiteral("金额"), QStringLiteral("30")}})}),
                          Summary(resources),
                          El(QStringLiteral("发包人提供材料及设备"), {}, {row("材料", {{QStringLiteral("关联材料代码"), QStringLiteral("R1")}, {QStringLiteral("材料名称"), QStringLiteral("材料1")},
                                                                                   {QStringLiteral("单位"), QStringLiteral("kg")}, {QStringLiteral("规格型号"), QStringLiteral("Φ12")}})}),
                          El(QStringLiteral("承包人采购主要材料和设备"), {},
                             {El(QStringLiteral("造价信息差额法"), {}, {row("材料", {{QStringLiteral("材料名称"), QStringLiteral("钢材")}, {QStringLiteral("风险系数"), QStringLiteral("5")}})})})}),
            encoding);
  }
}

}  // namespace cjztest
