/*
 * Reads a PDF by searching its bytes, without parsing objects. The constructor does all the file
 * work: it keeps the raw bytes and collects the page content streams, inflated where needed. The
 * const methods then count and match over one or the other. A file that cannot be opened leaves
 * both empty, so counts are 0 and lists are empty.
 */
#include "PdfProbe.h"

#include <QFile>
#include <QRegularExpression>
#include <zlib.h>

namespace sheetpress::test {
namespace {

// Runs until zlib returns anything but Z_OK, be it the end of the stream or an error. Output
// gained before an error is kept, so damaged data can give a partial result.
QByteArray Inflate(const QByteArray& data) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return {};
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  zs.avail_in = uInt(data.size());
  QByteArray out;
  char buffer[65536];
  int rc = Z_OK;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
  } while (rc == Z_OK);
  inflateEnd(&zs);
  return out;
}

}  // namespace

PdfProbe::PdfProbe(const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) raw_ = file.readAll();
  qsizetype pos = 0;
  while ((pos = raw_.indexOf("stream\n", pos)) >= 0) {
    // "endstream" ends in the same bytes, so a hit after "end" opens no stream.
    if (pos >= 3 && raw_.mid(pos - 3, 3) == "end") {
      pos += 7;
      continue;
    }
    const qsizetype dictStart = raw_.lastIndexOf("<<", pos);
    const QByteArray dict = raw_.mid(dictStart, pos - dictStart);
    const qsizetype begin = pos + 7;
    const qsizetype end = raw_.indexOf("endstream", begin);
    if (end < 0) break;
    pos = end + 9;
    // Fonts, images and forms carry a subtype or a Length1; page contents do not.
    if (dict.contains("/Subtype") || dict.contains("/Length1") || dict.contains("/Type"))
      continue;
    QByteArray data = raw_.mid(begin, end - begin);
    if (dict.contains("/FlateDecode")) data = Inflate(data);
    // Character maps have no telling dictionary key and show only once inflated.
    if (data.contains("begincmap")) continue;
    contents_.append(data);
  }
}

int PdfProbe::PageCount() const {
  // The lookahead rejects "/Type /Pages", the page tree node.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
  return int(QString::fromLatin1(raw_).count(page));
}

QStringList PdfProbe::Tokens() const {
  QStringList tokens;
  static const QRegularExpression space(QStringLiteral("\\s+"));
  for (const QByteArray& content : contents_)
    tokens += QString::fromLatin1(content).split(space, Qt::SkipEmptyParts);
  return tokens;
}

int PdfProbe::CountOperator(const QString& op) const {
  return int(Tokens().count(op));
}

int PdfProbe::CountTextShows() const {
  // Tokens would miss "<0041>Tj", which has no space to split at, so the operand's closing bracket
  // is matched instead.
  static const QRegularExpression show(QStringLiteral("[)>\\]]\\s*T[jJ]\\b"));
  int count = 0;
  for (const QByteArray& content : contents_) count += int(QString::fromLatin1(content).count(show));
  return count;
}

bool PdfProbe::ContentMatches(const QString& pattern) const {
  const QRegularExpression re(pattern);
  for (const QByteArray& content : contents_)
    if (re.match(QString::fromLatin1(content)).hasMatch()) return true;
  return false;
}

QStringList PdfProbe::MediaBoxes() const {
  QStringList boxes;
  static const QRegularExpression box(
      QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
  auto it = box.globalMatch(QString::fromLatin1(raw_));
  while (it.hasNext()) {
    const auto m = it.next();
    boxes << m.captured(1) + QLatin1Char(' ') + m.captured(2);
  }
  return boxes;
}

QByteArray PdfProbe::Utf16Hex(const QString& text) {
  QByteArray hex = "FEFF";
  // Padding keeps four digits per UTF-16 unit: "A1" gives FEFF00410031.
  for (QChar c : text) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return hex;
}

}  // namespace sheetpress::test
