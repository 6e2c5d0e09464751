// Office Open XML workbooks: the parts are read from the zip package by name only, each within a
// size limit, and parsed with pugixml (which loads no external entities).
#include <QDateTime>
#include <QFile>
#include <cstring>
#include <QHash>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <pugixml.hpp>
#include <zip.h>

#include "platform/xls/NumberFormat.h"
#include "platform/xls/Reader.h"
#include "platform/xls/XlsError.h"

namespace xls {

namespace {

// Owns the zip handle for as long as the object lives. Pass it by reference, as the helpers below
// do: a copy would hold the same handle and discard it a second time.
class Package {
 public:
  Package(const QString& path, const ReadLimits& limits) : path_(path), limits_(limits) {
    int error = 0;
    // When this fails the constructor throws with zip_ still null, and the destructor does not run
    // because the object was never completed.
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip_)
      throw XlsError(path, QStringLiteral("not an Office Open XML workbook (damaged zip package)"),
                     XlsFault::NotWorkbook);
  }
  ~Package() {
    // The package is only read, so the handle is dropped with zip_discard, which never writes to
    // the file; zip_close is the call that would save changes.
    if (zip_) zip_discard(zip_);
  }

  bool Has(const QString& name) const { return Locate(name) >= 0; }

  // Returns the whole inflated part, or throws. An empty part gives an empty array, so a missing
  // part has to be told apart beforehand with Has.
  QByteArray Read(const QString& name) const {
    const zip_int64_t index = Locate(name);
    if (index < 0) throw XlsError(path_, QStringLiteral("the package has no part \"%1\"").arg(name), XlsFault::Damaged);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A declared size over the limit is refused here before anything is inflated. If the size is
    // unknown, the check in the read loop decides.
    if (zip_stat_index(zip_, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        static_cast<qint64>(stat.size) > limits_.maxEntryBytes)
      throw TooLarge(name);
    zip_file_t* file = zip_fopen_index(zip_, index, 0);
    if (!file) throw XlsError(path_, QStringLiteral("the part \"%1\" cannot be read").arg(name), XlsFault::Damaged);
    QByteArray data;
    char buffer[65536];
    for (;;) {
      const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
      if (n < 0) {
        zip_fclose(file);
        throw XlsError(path_, QStringLiteral("the part \"%1\" is damaged").arg(name), XlsFault::Damaged);
      }
      if (n == 0) break;
      // the declared size may lie; the bytes actually inflated count
      if (data.size() + n > limits_.maxEntryBytes) {
        // The limit is tested before the append, so data never grows past maxEntryBytes. The
        // handle has no guard object, so each throw inside the loop closes it first.
        zip_fclose(file);
        throw TooLarge(name);
      }
      data.append(buffer, static_cast<qsizetype>(n));
    }
    // Closing can report an error as well, so the data is returned only once this call has given
    // 0.
    if (zip_fclose(file) != 0)
      throw XlsError(path_, QStringLiteral("the part \"%1\" is damaged").arg(name), XlsFault::Damaged);
    return data;
  }

 private:
  zip_int64_t Locate(const QString& name) const {
    // ZIP_FL_NOCASE ignores case, so "XL/Workbook.xml" is found as "xl/workbook.xml". A name that
    // is not there gives -1, which Has and Read test as a negative index.
    return zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
  }
  XlsError TooLarge(const QString& name) const {
    return XlsError(path_, QStringLiteral("the part \"%1\" is larger than %2 bytes")
                               .arg(name).arg(limits_.maxEntryBytes), XlsFault::TooLarge);
  }

  QString path_;
  // A reference, not a copy: the limits passed to the constructor must outlive the package.
  const ReadLimits& limits_;
  zip_t* zip_ = nullptr;
};

// load_buffer copies the bytes into the document, so callers can pass the temporary array that
// Read returns. The part name serves only the error message.
void Parse(pugi::xml_document* doc, const QByteArray& data, const QString& path, const QString& part) {
  const pugi::xml_parse_result result =
      doc->load_buffer(data.constData(), data.size(), pugi::parse_default & ~pugi::parse_doctype);
  if (!result)
    throw XlsError(path, QStringLiteral("the part \"%1\" is not well-formed XML: %2")
                             .arg(part, QString::fromUtf8(result.description())), XlsFault::Damaged);
}

QString Utf8(const pugi::char_t* text) { return QString::fromUtf8(text); }

// Local name of an element, whatever its namespace prefix.
const char* LocalName(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// Gives the first match, or a null node. Pugixml lets a null node be searched again and yields no
// children for it, so calls can be chained over a missing element without a test at each step.
pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_node child : node.children())
    if (std::strcmp(LocalName(child), local) == 0) return child;
  return {};
}

// An attribute by local name ("r:id" and "id" in any namespace).
pugi::xml_attribute Attribute(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_attribute attr : node.attributes()) {
    const char* name = attr.name();
    const char* colon = std::strrchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return attr;
  }
  return {};
}

// Text of a shared or inline string: its <t>, or the <t> of its runs; phonetic runs are left out.
QString StringItem(const pugi::xml_node& item) {
  // Runs are joined in document order: two runs holding "Hel" and "lo" give "Hello". Child
  // elements other than "t" and "r" add nothing, and a null item gives an empty string.
  QString text;
  for (pugi::xml_node child : item.children()) {
    const char* name = LocalName(child);
    if (std::strcmp(name, "t") == 0) {
      text += Utf8(child.text().get());
    } else if (std::strcmp(name, "r") == 0) {
      const pugi::xml_node t = Child(child, "t");
      if (t) text += Utf8(t.text().get());
    }
  }
  return text;
}

// Resolves a relationship target against the folder of the part that names it.
QString ResolveTarget(const QString& baseFolder, const QString& target) {
  // With the base "xl/worksheets", the target "../styles.xml" gives "xl/styles.xml". A target with
  // a leading slash starts from the package root, so "/xl/styles.xml" gives the same result
  // whatever the base. The result never begins with a slash, which is the form Locate looks up.
  QStringList parts = target.startsWith(QLatin1Char('/')) ? QStringList()
                                                          : baseFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& segment : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (segment == QLatin1String("..")) {
      // A ".." above the root is dropped, so the path cannot climb out of the package.
      if (!parts.isEmpty()) parts.removeLast();
    } else if (segment != QLatin1String(".")) {
      parts.append(segment);
    }
  }
  return parts.join(QLatin1Char('/'));
}

// "xl/workbook.xml" gives "xl"; a part at the root gives an empty string, which ResolveTarget
// treats as the root folder.
QString FolderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : part.left(slash);
}

// Maps the ids that a part uses to the parts they stand for. A part without a relationships file
// gives an empty map, not an error; for a repeated id the last entry wins.
QHash<QString, QString> Relationships(const Package& package, const QString& part, const QString& path) {
  QHash<QString, QString> targets;  // id -> part name
  // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels". For a name without
  // a slash, lastIndexOf gives -1, so mid(0) takes the whole name.
  const QString relsName = (FolderOf(part).isEmpty() ? QString() : FolderOf(part) + QLatin1Char('/')) +
                           QStringLiteral("_rels/") + part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) +
                           QStringLiteral(".rels");
  if (!package.Has(relsName)) return targets;
  pugi::xml_document doc;
  Parse(&doc, package.Read(relsName), path, relsName);
  for (pugi::xml_node rel : Child(doc, "Relationships").children()) {
    if (std::strcmp(LocalName(rel), "Relationship") != 0) continue;
    // An external target names something outside the package, so it must not be resolved to a part
    // name.
    if (QString::fromUtf8(rel.attribute("TargetMode").value()).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
      continue;
    targets.insert(Utf8(rel.attribute("Id").value()),
                   ResolveTarget(FolderOf(part), Utf8(rel.attribute("Target").value())));
  }
  return targets;
}

// Finds a part by what it is rather than by id and returns the first match. An empty result lets
// the caller fall back to the usual part name. An empty `part` stands for the package itself,
// whose relationships are in "_rels/.rels".
QString RelationshipOfType(const Package& package, const QString& part, const QString& path, const char* typeSuffix) {
  const QString relsName = (FolderOf(part).isEmpty() ? QString() : FolderOf(part) + QLatin1Char('/')) +
                           QStringLiteral("_rels/") + part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) +
                           QStringLiteral(".rels");
  if (!package.Has(relsName)) return {};
  pugi::xml_document doc;
  Parse(&doc, package.Read(relsName), path, relsName);
  for (pugi::xml_node rel : Child(doc, "Relationships").children()) {
    // Comparing the end of the type accepts it under different namespace URIs. The slash at the
    // start of the suffix makes the whole last segment count, not just the tail of a longer word.
    if (QString::fromUtf8(rel.attribute("Type").value()).endsWith(QLatin1String(typeSuffix)))
      return ResolveTarget(FolderOf(part), Utf8(rel.attribute("Target").value()));
  }
  return {};
}

// A whole number in plain decimal digits from 0 to `max`; nothing for anything else (a sign,
// blanks, hex, trailing text, too many digits).
std::optional<std::uint32_t> ParseCount(const char* text, std::uint32_t max) {
  if (!*text) return std::nullopt;
  std::uint64_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    // Testing after each digit keeps value at or below max, a 32-bit number, before the next
    // multiplication, so the 64-bit value cannot overflow however long the text is.
    if (value > max) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// A number as a cell stores it ("12.5", "-1E-3").
std::optional<double> ParseNumber(const char* text) {
  const char* end = text + std::strlen(text);
  while (text < end && (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')) ++text;
  while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
  // std::from_chars takes neither a leading plus sign nor leading blanks, so both are removed
  // first. It also ignores the locale, so the decimal separator is always a point.
  if (text < end && *text == '+') ++text;
  double value = 0;
  const auto [ptr, error] = std::from_chars(text, end, value);
  // `ptr != end` refuses trailing text such as "12abc". The isfinite test is needed because
  // from_chars also accepts "inf" and "nan".
  if (error != std::errc() || ptr != end || text == end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Parses "B12" into zero-based row and column; false for anything that is no reference. The
// three letters and seven digits it takes at most cannot overflow; the caller checks the range.
bool ParseRef(const char* ref, int* row, int* col) {
  // Letters count in base 26 with A as 1, not 0: "AB12" gives 1 * 26 + 2 = 28, so column 27 and
  // row 11. Lowercase letters and "$" are refused, and on failure *row and *col keep their values.
  int c = 0;
  int r = 0;
  const char* p = ref;
  int letters = 0;
  while (*p >= 'A' && *p <= 'Z') {
    c = c * 26 + (*p - 'A' + 1);
    ++p;
    if (++letters > 3) return false;
  }
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    r = r * 10 + (*p - '0');
    ++p;
    if (++digits > 7) return false;
  }
  if (*p != '\0' || letters == 0 || digits == 0 || r == 0) return false;
  *row = r - 1;
  *col = c - 1;
  return true;
}

}  // namespace

// Shared texts and cell formats are loaded before the sheets, because cells refer to both by index
// and those indexes are checked against the loaded lists. Damage and exceeded limits leave as
// XlsError; the package is then released by its destructor.
BookData ReadXlsx(const QString& path, const ReadLimits& limits) {
  Package package(path, limits);

  QString workbookPart = RelationshipOfType(package, QStringLiteral(""), path, "/officeDocument");
  if (workbookPart.isEmpty()) workbookPart = QStringLiteral("xl/workbook.xml");
  if (!package.Has(workbookPart))
    throw XlsError(path, QStringLiteral("the package holds no workbook"), XlsFault::NotWorkbook);

  pugi::xml_document workbookDoc;
  Parse(&workbookDoc, package.Read(workbookPart), path, workbookPart);
  const pugi::xml_node workbook = Child(workbookDoc, "workbook");
  if (!workbook) throw XlsError(path, QStringLiteral("the workbook part has no workbook"), XlsFault::NotWorkbook);
  const pugi::xml_node workbookPr = Child(workbook, "workbookPr");
  // A missing workbookPr or attribute gives an empty string here, which selects the 1900 date
  // system.
  const QString date1904 = Utf8(Attribute(workbookPr, "date1904").value());
  const bool uses1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
  const QHash<QString, QString> rels = Relationships(package, workbookPart, path);

  // Shared strings.
  auto shared = std::make_shared<SharedCellData>();
  shared->date1904 = uses1904;
  QString sharedPart = RelationshipOfType(package, workbookPart, path, "/sharedStrings");
  if (sharedPart.isEmpty()) sharedPart = ResolveTarget(FolderOf(workbookPart), QStringLiteral("sharedStrings.xml"));
  // The part may be absent. The text list then stays empty, and any cell that refers to a shared
  // text fails the index check below.
  if (package.Has(sharedPart)) {
    pugi::xml_document doc;
    Parse(&doc, package.Read(sharedPart), path, sharedPart);
    for (pugi::xml_node item : Child(doc, "sst").children()) {
      if (std::strcmp(LocalName(item), "si") != 0) continue;
      if (shared->texts.size() >= limits.maxSharedStrings)
        throw XlsError(path, QStringLiteral("the workbook holds more than %1 shared texts").arg(limits.maxSharedStrings),
                       XlsFault::TooLarge);
      // Empty texts are stored too, because a cell names its text by position; leaving one out
      // would shift all that follow.
      shared->texts.append(StringItem(item));
    }
  }

  // The number format of each cell format.
  QString stylesPart = RelationshipOfType(package, workbookPart, path, "/styles");
  if (stylesPart.isEmpty()) stylesPart = ResolveTarget(FolderOf(workbookPart), QStringLiteral("styles.xml"));
  if (package.Has(stylesPart)) {
    pugi::xml_document doc;
    Parse(&doc, package.Read(stylesPart), path, stylesPart);
    const pugi::xml_node styleSheet = Child(doc, "styleSheet");
    // Format codes the file defines itself. They are looked up before the built-in ones, so a file
    // can redefine a built-in id.
    QHash<int, QString> customCodes;
    for (pugi::xml_node format : Child(styleSheet, "numFmts").children())
      customCodes.insert(Attribute(format, "numFmtId").as_int(), Utf8(Attribute(format, "formatCode").value()));
    QHash<int, ReadNumberFormat> formatOfId;  // many cell formats share a number format
    for (pugi::xml_node xf : Child(styleSheet, "cellXfs").children()) {
      const int id = Attribute(xf, "numFmtId").as_int();
      auto it = formatOfId.constFind(id);
      if (it == formatOfId.cend())
        it = formatOfId.insert(id, ReadNumberFormat::Of(customCodes.contains(id) ? customCodes.value(id) : BuiltInFormatCode(id)));
      // One entry for each cell format, repeats included, since the "s" attribute of a cell is a
      // position in this list.
      shared->formats.push_back(it.value());
    }
  }
  // cells of type "d" hold their date without a format
  const std::uint32_t cellFormats = static_cast<std::uint32_t>(shared->formats.size());
  const std::uint32_t isoDate = cellFormats;
  const std::uint32_t isoDateTime = cellFormats + 1;
  shared->formats.push_back({QString(), static_cast<int>(DateStyle::Date)});
  shared->formats.push_back({QString(), static_cast<int>(DateStyle::DateTime)});

  BookData book(path);
  book.SetShared(shared);
  // Counts over all sheets, so maxCells limits the workbook and not each sheet.
  qint64 totalCells = 0;
  for (pugi::xml_node sheetNode : Child(workbook, "sheets").children()) {
    if (std::strcmp(LocalName(sheetNode), "sheet") != 0) continue;
    // The sheet is added before its part is looked up, so one without readable cells still keeps
    // its name and its place in the order.
    SheetData& sheet = book.AddSheet(Utf8(sheetNode.attribute("name").value()));
    const QString part = rels.value(Utf8(Attribute(sheetNode, "id").value()));
    if (part.isEmpty() || !package.Has(part)) continue;  // a chart sheet or a missing part reads as empty
    pugi::xml_document doc;
    Parse(&doc, package.Read(part), path, part);
    const pugi::xml_node worksheet = Child(doc, "worksheet");
    // The row attribute "r" is optional. A row without it follows the previous one: after r="5" it
    // gets index 5, which is row 6. nextCol does the same for cells within a row.
    int nextRow = 0;
    for (pugi::xml_node rowNode : Child(worksheet, "sheetData").children()) {
      if (std::strcmp(LocalName(rowNode), "row") != 0) continue;
      int row = nextRow;
      if (const pugi::xml_attribute r = rowNode.attribute("r")) {
        // maxRows itself is allowed because the attribute counts from 1: it becomes the last valid
        // index, maxRows - 1.
        const std::optional<std::uint32_t> number = ParseCount(r.value(), static_cast<std::uint32_t>(limits.maxRows));
        if (!number || *number == 0)
          throw XlsError(path, QStringLiteral("sheet \"%1\": row \"%2\" lies outside the sheet").arg(sheet.Name(), Utf8(r.value())),
                         XlsFault::Damaged);
        row = static_cast<int>(*number) - 1;
      }
      // Reached only by a row without "r" that follows the last permitted row; a written number
      // has been checked above.
      if (row >= limits.maxRows)
        throw XlsError(path, QStringLiteral("sheet \"%1\": row %2 lies outside the sheet").arg(sheet.Name()).arg(row + 1),
                       XlsFault::Damaged);
      nextRow = row + 1;
      int nextCol = 0;
      for (pugi::xml_node c : rowNode.children()) {
        if (std::strcmp(LocalName(c), "c") != 0) continue;
        int cellRow = row;
        int col = nextCol;
        if (const pugi::xml_attribute r = c.attribute("r")) {
          if (!ParseRef(r.value(), &cellRow, &col))
            throw XlsError(path, QStringLiteral("sheet \"%1\": invalid cell reference \"%2\"")
                                     .arg(sheet.Name(), Utf8(r.value())), XlsFault::Damaged);
        }
        // ParseRef limits just the count of letters and digits, so the sheet's real bounds are
        // tested here, before anything is stored.
        if (col >= limits.maxColumns || cellRow >= limits.maxRows)
          throw XlsError(path, QStringLiteral("sheet \"%1\": cell %2 lies outside the sheet")
                                   .arg(sheet.Name(), Utf8(c.attribute("r").value())), XlsFault::Damaged);
        nextCol = col + 1;
        const char* type = c.attribute("t").value();
        const pugi::xml_node v = Child(c, "v");
        // Without a value this is an empty string, never a null pointer, so the comparisons and
        // parsers below can take it directly.
        const char* value = v.text().get();
        // Called just before a cell is stored. Cells that are skipped as empty do not count
        // towards the limit.
        auto counted = [&] {
          if (++totalCells > limits.maxCells)
            throw XlsError(path, QStringLiteral("the workbook holds more than %1 cells").arg(limits.maxCells),
                           XlsFault::TooLarge);
        };
        if (std::strcmp(type, "s") == 0) {
          // The parser allows the full 32-bit range; the comparison with the number of loaded
          // texts is the real bound.
          const std::optional<std::uint32_t> index = ParseCount(value, std::numeric_limits<std::uint32_t>::max());
          if (!v || !index || *index >= static_cast<std::uint32_t>(shared->texts.size()))
            throw XlsError(path, QStringLiteral("sheet \"%1\": invalid shared text index").arg(sheet.Name()),
                           XlsFault::Damaged);
          if (shared->texts[*index].isEmpty()) continue;
          counted();
          sheet.PutSharedText(cellRow, col, *index);
        } else if (std::strcmp(type, "inlineStr") == 0 || std::strcmp(type, "str") == 0) {
          // The first letter tells the two types apart: "inlineStr" keeps its text in an "is"
          // element, "str" in "v".
          const QString text = *type == 'i' ? StringItem(Child(c, "is")) : Utf8(value);
          if (text.isEmpty()) continue;
          counted();
          sheet.PutText(cellRow, col, ReadKind::Text, text);
        } else if (std::strcmp(type, "b") == 0) {
          counted();
          sheet.PutBoolean(cellRow, col, v.text().as_int() != 0);
        } else if (std::strcmp(type, "e") == 0) {
          counted();
          sheet.PutText(cellRow, col, ReadKind::Error, Utf8(value));
        } else if (std::strcmp(type, "d") == 0) {
          // an ISO 8601 date-time
          const QString iso = Utf8(value);
          const QDateTime stamp = QDateTime::fromString(iso, Qt::ISODate);
          counted();
          if (!stamp.isValid()) {
            // A date that cannot be parsed is kept as its original text instead of failing the
            // whole workbook.
            sheet.PutText(cellRow, col, ReadKind::Date, iso);
            continue;
          }
          const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
          // Building a new QDateTime from the date and time drops any UTC offset, so the clock
          // reading as written counts. Dividing by the milliseconds of a day makes the time the
          // fraction.
          double serial = base.msecsTo(QDateTime(stamp.date(), stamp.time())) / 86400000.0;
          // The 1900 date system counts a 29 February 1900 that never existed, as day 60.
          // 1900-03-01 is 61 days after the base and stays 61; earlier dates move down by one, so
          // 1900-01-01 goes from 2 to 1.
          if (serial < 61) serial -= 1;
          sheet.PutDate(cellRow, col, serial, iso.contains(QLatin1Char('T')) ? isoDateTime : isoDate, iso);
        } else {
          if (!v || !*value) continue;  // a styled empty cell
          const std::optional<double> number = ParseNumber(value);
          if (!number)
            throw XlsError(path, QStringLiteral("sheet \"%1\": invalid number \"%2\"").arg(sheet.Name(), Utf8(value)),
                           XlsFault::Damaged);
          // a style the file does not define shows as General
          const pugi::xml_attribute s = c.attribute("s");
          // A cell without "s" uses cell format 0. ParseCount lets cellFormats itself through, but
          // the `<` below turns it into kNoFormat, so a file cannot reach the two ISO entries
          // through "s".
          const std::optional<std::uint32_t> style = s ? ParseCount(s.value(), cellFormats) : 0u;
          counted();
          sheet.PutNumber(cellRow, col, *number, style && *style < cellFormats ? *style : SheetData::kNoFormat);
        }
      }
    }
    sheet.Finish();
    for (pugi::xml_node mergeNode : Child(worksheet, "mergeCells").children()) {
      const QByteArray ref = QByteArray(mergeNode.attribute("ref").value());
      const QList<QByteArray> corners = ref.split(':');
      int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
      // Unlike a bad cell reference, a bad merged area is skipped without an error. That includes
      // a single reference such as "A1", which has no second corner.
      if (corners.size() != 2 || !ParseRef(corners[0].constData(), &firstRow, &firstCol) ||
          !ParseRef(corners[1].constData(), &lastRow, &lastCol))
        continue;
      // an area reaching outside the sheet is none of it
      if (std::max(firstRow, lastRow) >= limits.maxRows || std::max(firstCol, lastCol) >= limits.maxColumns) continue;
      // The corners may come in any order: "C3:A1" is stored as rows 0 to 2 and columns 0 to 2.
      sheet.AddMerged(CellRange{std::min(firstRow, lastRow), std::min(firstCol, lastCol), std::max(firstRow, lastRow),
                                std::max(firstCol, lastCol)});
    }
  }
  return book;
}

}  // namespace xls
