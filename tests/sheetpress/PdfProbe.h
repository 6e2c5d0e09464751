#pragma once
// Just enough PDF reading for the tests: the raw file, its inflated page content streams and
// a few counts, without a PDF library.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace sheetpress::test {

class PdfProbe {
 public:
  explicit PdfProbe(const QString& path);
  const QByteArray& Raw() const { return raw_; }
  // Objects of /Type /Page (not /Pages).
  int PageCount() const;
  // The inflated content streams that draw pages, in file order.
  const QList<QByteArray>& Contents() const { return contents_; }
  // The page content's operators and operands as tokens, all pages together.
  QStringList Tokens() const;
  int CountOperator(const QString& op) const;
  // Text-showing operators (Tj, TJ), whose operand is glued to them.
  int CountTextShows() const;
  // True when a page content matches the regular expression.
  bool ContentMatches(const QString& pattern) const;
  // The MediaBox of every page, in file order, as "W H".
  QStringList MediaBoxes() const;
  // The text as a UTF-16BE hex string the way outline titles are written ("FEFF...").
  static QByteArray Utf16Hex(const QString& text);

 private:
  QByteArray raw_;
  QList<QByteArray> contents_;
};

}  // namespace sheetpress::test
