/*
 * Takes apart and builds the small text forms kept in cells: expressions, variable references and
 * automatic numbers. The parsers return nullopt for text not in their form, so callers can tell it
 * from an empty result.
 */
#include "report/formula/CellExpression.h"

namespace report {

std::optional<CellExpression> SplitCellExpression(const QString& text) {
  const qsizetype shownEnd = text.indexOf(kShownTextEnd);
  if (shownEnd < 0) return std::nullopt;
  const qsizetype kindEnd = text.indexOf(kKindEnd, shownEnd + 1);
  CellExpression e;
  e.shown = text.left(shownEnd);
  // Without the second mark, the rest is the kind and the body stays empty.
  if (kindEnd < 0) {
    e.kind = text.mid(shownEnd + 1);
    return e;
  }
  e.kind = text.mid(shownEnd + 1, kindEnd - shownEnd - 1);
  e.body = text.mid(kindEnd + 1);
  return e;
}

std::optional<VariableReference> ParseVariableReference(const QString& reference) {
  if (!reference.startsWith(kReferenceStart)) return std::nullopt;
  // The first end mark has to be the last character, which also rejects a reference without one.
  if (reference.indexOf(kReferenceEnd) != reference.size() - 1) return std::nullopt;
  const QString inner = reference.mid(1, reference.size() - 2);
  const qsizetype separator = inner.indexOf(kCodeSeparator);
  if (separator < 0) return std::nullopt;
  VariableReference r;
  r.name = inner.left(separator);
  r.code = inner.mid(separator + 1);
  bool ok = false;
  const int kind = r.code.left(3).toInt(&ok);
  // Codes under three characters or with a non-numeric start get kind 0; "101x" gives 101.
  r.kind = ok && r.code.size() >= 3 ? kind : 0;
  return r;
}

QString MakeVariableReference(const QString& name, const QString& code) {
  return kReferenceStart + name + kCodeSeparator + code + kReferenceEnd;
}

QString FormatAutoNumber(const QString& text, int offset) {
  const qsizetype separator = text.indexOf(kNumberStart);
  const QString format = separator < 0 ? text : text.left(separator);
  const QString startText = separator < 0 ? QString() : text.mid(separator + 1);
  bool ok = false;
  const qint64 start = startText.toLongLong(&ok, 10);
  // A missing start number also ends here.
  if (!ok) return QString();
  const qint64 number = start + offset;
  if (format == u"#") return QString::number(number);
  const qsizetype hashes = format.count(u'#');
  if (hashes == 0) return format;
  // The hashes must stand together, or the format returns unchanged. "A-###" with start 7 and
  // offset 5 gives "A-012"; longer numbers are not cut.
  const QString mask(hashes, u'#');
  const qsizetype at = format.indexOf(mask);
  if (at < 0) return format;
  QString result = format;
  return result.replace(at, hashes, QStringLiteral("%1").arg(number, int(hashes), 10, QChar(u'0')));
}

}  // namespace report
