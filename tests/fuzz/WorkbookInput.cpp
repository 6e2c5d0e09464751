/*
 * Turns raw fuzz bytes into an .xls or .xlsx file on disk and writes the seeds for both. Each
 * input function looks at the leading signature: a whole container is saved as it stands, anything
 * else is wrapped, with libgsf for .xls and libzip for .xlsx. The seed functions supply both
 * forms, so each branch has inputs to start from. PartsInput and SplitParts have to agree on the
 * layout of the parts. File names in the scratch folder are fixed, so a later call replaces the
 * file of an earlier one.
 */
#include "tests/fuzz/WorkbookInput.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#include <zip.h>

#include <QFile>
#include <QList>
#include <QPair>
#include <stdexcept>

#include "platform/xls/Workbook.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

using Parts = QList<QPair<QString, QByteArray>>;

const QByteArray kOleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// The signature of a zip local file header. An archive without entries begins differently, so it
// is taken as parts.
const QByteArray kZipMagic("PK\x03\x04", 4);

// Makes a compound file whose one stream, "Workbook", holds the given bytes. False when the file
// cannot be created or when a write or close fails; the three objects are released whatever the
// writes returned.
bool WriteCompoundFile(const QString& path, const QByteArray& stream) {
  gsf_init();
  GsfOutput* file = gsf_output_stdio_new(QFile::encodeName(path).constData(), nullptr);
  if (!file) return false;
  GsfOutfile* ole = gsf_outfile_msole_new(file);
  GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
  const bool written = gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.constData()));
  // The child is closed before its container, which lays out its sector tables and directory on
  // closing. If the child fails to close, the container is not closed either.
  const bool closed = gsf_output_close(child) && gsf_output_close(GSF_OUTPUT(ole));
  g_object_unref(child);
  g_object_unref(ole);
  g_object_unref(file);
  return written && closed;
}

// The parts as one input (WriteXlsxInput).
QByteArray PartsInput(const Parts& parts) {
  QByteArray input;
  for (const auto& [name, data] : parts) {
    // Each part adds at least its newline, so the input is empty only before the first part. Parts
    // a with "1" and b with "2" become a\n1\0b\n2. A NUL within the data would be read back as a
    // boundary, so this form suits text parts.
    if (!input.isEmpty()) input += '\0';
    input += name.toUtf8() + '\n' + data;
  }
  return input;
}

// Takes any bytes, not just what PartsInput makes. Only the first newline of a chunk ends the
// name; later ones belong to the data. A chunk without a newline is a name with empty data, and
// one with an empty name is dropped: a\n1\0b\0\nx gives a with "1" and b with nothing.
Parts SplitParts(const QByteArray& input) {
  Parts parts;
  for (const QByteArray& chunk : input.split('\0')) {
    const qsizetype newline = chunk.indexOf('\n');
    const QByteArray name = newline < 0 ? chunk : chunk.left(newline);
    if (!name.isEmpty()) parts.append({QString::fromUtf8(name), newline < 0 ? QByteArray() : chunk.mid(newline + 1)});
  }
  return parts;
}

// A package of the parts; a part whose name the zip refuses (or repeats) is left out. False when
// the package cannot be written.
bool WriteZip(const QString& path, const Parts& parts, bool compress) {
  // Removes the file of an earlier input. libzip writes no file for an archive without entries, so
  // when no part is accepted the result is true but nothing exists at the path.
  QFile::remove(path);
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  QList<QByteArray> names;
  for (const auto& [name, data] : parts) {
    names.append(name.toUtf8());
    // The final 0 leaves the bytes with the caller. libzip reads them only in zip_close, so parts
    // must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
    if (!source) continue;
    const zip_int64_t index = zip_file_add(zip, names.back().constData(), source, ZIP_FL_ENC_UTF_8);
    // zip_file_add takes over the source only on success, so a refused one is freed here. Without
    // the overwrite flag a repeated name is refused, and the first part of that name stays.
    if (index < 0) {
      zip_source_free(source);
      continue;
    }
    zip_set_file_compression(zip, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  // The archive is written here. A failed zip_close leaves the handle open, and zip_discard has to
  // free it.
  if (zip_close(zip) == 0) return true;
  zip_discard(zip);
  return false;
}

// Samples of what the writer makes: every kind of cell, formats, merged areas, column and row
// settings, print settings, and texts long enough to go on in CONTINUE records.
void FillSmall(xls::Workbook& book) {
  xls::Sheet& sheet = book.SheetAt(0);
  sheet.SetText(0, 0, QStringLiteral("编码"));
  sheet.SetNumber(1, 0, 12.5);
  xls::CellFormat date;
  date.numberFormat = QStringLiteral("yyyy-mm-dd hh:mm");
  // The fraction .5 is half a day, so the time part of the format shows 12:00.
  sheet.SetNumber(1, 1, 45356.5, book.AddFormat(date));
}

void FillFull(xls::Workbook& book) {
  xls::Sheet& sheet = book.SheetAt(0);
  sheet.Rename(QStringLiteral("清单"));
  const char* const codes[] = {"0.00", "#,##0.00", "0%", "yyyy-mm-dd", "yyyy\"年\"m\"月\"d\"日\"", "hh:mm:ss", "@",
                               "[Red]-0.00;0.00", "aaaa", "0.00E+00", "# ?/?"};
  int row = 0;
  for (const char* code : codes) {
    xls::CellFormat format;
    format.numberFormat = QString::fromUtf8(code);
    const int index = book.AddFormat(format);
    sheet.SetText(row, 0, format.numberFormat);
    // Odd rows get a negative value: yyyy-mm-dd in row 3 is applied to -45356.25, while the date
    // format in row 4 gets the positive one.
    sheet.SetNumber(row, 1, 45356.25 * (row % 2 ? -1 : 1), index);
    // Row 0 holds 1e15; the others hold fractions, such as 1/4 = 0.25 in row 1.
    sheet.SetNumber(row, 2, row == 0 ? 1e15 : 1.0 / (row + 3), index);
    ++row;
  }
  xls::CellFormat look;
  look.font.name = QStringLiteral("宋体");
  look.font.size = 14;
  look.font.bold = true;
  look.font.italic = true;
  look.font.underline = true;
  look.font.color = 10;
  look.font.charset = 134;
  look.hAlign = xls::HAlign::Center;
  look.vAlign = xls::VAlign::Top;
  look.wrap = true;
  look.borderLeft = look.borderTop = look.borderRight = look.borderBottom = look.diagonalUp = true;
  look.fillColor = 13;
  const int lookIndex = book.AddFormat(look);
  // The eleven codes filled rows 0 to 10, so row is 11 here and the cells below are placed
  // relative to it.
  sheet.SetText(row, 0, QStringLiteral("工程名称\n第二行"), lookIndex);
  sheet.SetBlank(row, 1, lookIndex);
  sheet.MergeCells({row, 0, row + 1, 2});
  // 5000 characters of two bytes each make 10000 bytes, above the 8224 that a BIFF8 record can
  // hold.
  sheet.SetText(row + 2, 3, QString(5000, QChar(0x5DE5)));  // longer than one record
  sheet.SetText(row + 3, 255, QStringLiteral("last column"));
  // Negative zero differs from zero only in its sign bit. Row 300 also leaves a long gap after row
  // 14, the last one filled above.
  sheet.SetNumber(300, 0, -0.0);
  sheet.SetColumnWidth(0, 2, 4000);
  sheet.SetColumnFormat(3, 3, lookIndex);
  sheet.SetRowHeight(row, 600);

  xls::Sheet& print = book.AddSheet(QStringLiteral("Print"));
  print.SetText(0, 0, QStringLiteral("标题"));
  print.SetNumber(40, 1, 3);
  xls::PrintSettings& settings = print.Print();
  settings.paperSize = 9;
  settings.portrait = false;
  settings.leftMargin = 0.3;
  settings.header = QStringLiteral("&L&\"宋体\"&12左&C&P / &N&R右");
  settings.footer = QStringLiteral("&C第&P页");
  print.SetPrintTitleRows(0, 1);
  print.AddPageBreak(20);
  print.AddPageBreak(40, 0, 10);
  book.AddSheet(QStringLiteral("Empty"));
}

const char kContentTypes[] =
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
const char kRootRels[] =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// Targets come in different shapes: most are relative to xl/, rId2 is absolute with a ".." that
// resolves to /xl/worksheets/sheet2.xml, and rId5 is external. rId9, which the Chart sheet of
// WorkbookPart names, has no entry.
const char kWorkbookRels[] =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/../worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://x/" TargetMode="External"/></Relationships>)";
// Cells refer to these by position. Entry 1 is split into two runs that join to "富 文本", with a
// phonetic text beside them; entry 2 ends in the escape for a carriage return.
const char kSharedStrings[] =
    R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">)"
    R"(<si><t>编码</t></si><si><r><rPr><b/></rPr><t>富</t></r><r><t xml:space="preserve"> 文本</t></r><rPh><t>ふ</t></rPh></si>)"
    R"(<si><t>plain_x000D_</t></si></sst>)";
// The s attribute of a cell is an index into cellXfs, not a format number: s="1" leads to 170 and
// s="3" to 171, both defined here, while s="2" leads to the built-in format 14.
const char kStyles[] =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="2"><numFmt numFmtId="170" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>)"
    R"(<numFmt numFmtId="171" formatCode="#,##0.00;[Red]\-#,##0.00"/></numFmts>)"
    R"(<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="14"/><xf numFmtId="171"/>)"
    R"(<xf numFmtId="22"/><xf numFmtId="10"/></cellXfs></styleSheet>)";
// Row 1 has a cell of each of the types s, inlineStr, b, e and str; row 3 has dates and numbers by
// style. Cells and rows without a reference take the next position, so the t="d" cell after E3 is
// F3 and the row after 3 is 4. Row 70000 lies beyond the 65536 rows of an .xls sheet.
const char kSheet1[] =
    R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>内联</t></is></c>)"
    R"(<c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#DIV/0!</v></c><c r="F1" t="str"><v>formula text</v></c></row>)"
    R"(<row r="3"><c r="A3" s="1"><v>45356</v></c><c r="B3" s="2"><v>60</v></c><c r="C3" s="3"><v>-1234.5</v></c>)"
    R"(<c r="D3" s="4"><v>45356.75</v></c><c r="E3" s="5"><v>0.125</v></c><c t="d"><v>2024-03-05T10:30:00</v></c><c s="1"/></row>)"
    R"(<row><c><v>1E+300</v></c><c><v>-0</v></c></row><row r="70000"><c r="F70000"><v>7</v></c></row></sheetData>)"
    R"(<mergeCells count="2"><mergeCell ref="A5:C6"/><mergeCell ref="D5:D5"/></mergeCells></worksheet>)";
// The same markup under an x: prefix, where kSheet1 uses the default namespace.
const char kSheet2[] =
    R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
    R"(<x:row r="2"><x:c r="B2"><x:v>3.5</x:v></x:c></x:row></x:sheetData></x:worksheet>)";

// The flag moves the day that serials count from by 1462 days: 45356 is 2024-03-05 without it and
// 2028-03-06 with it.
QByteArray WorkbookPart(bool date1904) {
  return QByteArray(
             R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
             R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904=")") +
         (date1904 ? "1" : "0") +
         R"("/><sheets><sheet name="清单" sheetId="1" r:id="rId1"/><sheet name="Second" sheetId="2" r:id="rId2"/>)"
         R"(<sheet name="Chart" sheetId="3" r:id="rId9"/></sheets></workbook>)";
}

Parts Package(bool date1904) {
  return {{QStringLiteral("[Content_Types].xml"), kContentTypes},
          {QStringLiteral("_rels/.rels"), kRootRels},
          {QStringLiteral("xl/workbook.xml"), WorkbookPart(date1904)},
          {QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels},
          {QStringLiteral("xl/sharedStrings.xml"), kSharedStrings},
          {QStringLiteral("xl/styles.xml"), kStyles},
          {QStringLiteral("xl/worksheets/sheet1.xml"), kSheet1},
          {QStringLiteral("xl/worksheets/sheet2.xml"), kSheet2}};
}

// The smallest package the reader takes: a workbook part and one sheet, found without relationships.
Parts SmallPackage() {
  // Row and cell have no reference, so the value falls into A1 by order alone. The target s.xml is
  // relative to xl/, which gives the third part.
  return {{QStringLiteral("xl/workbook.xml"),
           R"(<workbook><sheets><sheet name="S" r:id="a"/></sheets></workbook>)"},
          {QStringLiteral("xl/_rels/workbook.xml.rels"),
           R"(<Relationships><Relationship Id="a" Target="s.xml"/></Relationships>)"},
          {QStringLiteral("xl/s.xml"), R"(<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>)"}};
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll();
}

}  // namespace

QString WriteXlsInput(const uint8_t* data, size_t size) {
  // fromRawData does not copy, so data must stay valid for the whole call.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  if (bytes.startsWith(kOleMagic)) return WriteScratchFile(QStringLiteral("input.xls"), bytes);
  const QString path = ScratchFolder() + QStringLiteral("/input.xls");
  Require(WriteCompoundFile(path, bytes), "a compound file can be written around the stream");
  return path;
}

QString WriteXlsxInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  if (bytes.startsWith(kZipMagic)) return WriteScratchFile(QStringLiteral("input.xlsx"), bytes);
  const QString path = ScratchFolder() + QStringLiteral("/input.xlsx");
  Require(WriteZip(path, SplitParts(bytes), false), "a package can be written of the parts");
  return path;
}

// Each sample becomes two seeds, the saved file and its bare stream. The prefix stands before the
// signature, so a target that uses one has to strip it before calling WriteXlsInput.
void SeedXlsInputs(const QString& folder, const QByteArray& prefix) {
  const struct {
    const char* name;
    void (*fill)(xls::Workbook&);
  } samples[] = {{"small", FillSmall}, {"full", FillFull}};
  for (const auto& sample : samples) {
    const QString path = ScratchFolder() + QStringLiteral("/seed.xls");
    QFile::remove(path);
    xls::Workbook book(path);
    sample.fill(book);
    // Save comes before ReadFile, which takes the finished file from disk.
    book.Save();
    WriteSeed(folder, QString::fromLatin1(sample.name) + QStringLiteral(".xls"), prefix + ReadFile(path));
    WriteSeed(folder, QString::fromLatin1(sample.name) + QStringLiteral(".stream"), prefix + book.WorkbookStream());
  }
}

void SeedXlsxInputs(const QString& folder, const QByteArray& prefix) {
  const struct {
    const char* name;
    Parts parts;
  } samples[] = {{"small", SmallPackage()}, {"full", Package(false)}, {"full1904", Package(true)}};
  for (const auto& sample : samples) {
    const QString name = QString::fromLatin1(sample.name);
    WriteSeed(folder, name + QStringLiteral(".parts"), prefix + PartsInput(sample.parts));
    const QString path = ScratchFolder() + QStringLiteral("/seed.xlsx");
    // Compressed here, unlike the packages of WriteXlsxInput, so the seeds hold deflated entries
    // too.
    if (!WriteZip(path, sample.parts, true)) throw std::runtime_error("cannot write " + path.toStdString());
    WriteSeed(folder, name + QStringLiteral(".xlsx"), prefix + ReadFile(path));
  }
}

}  // namespace fuzz
