/*
 * Converts notes between stored RTF and plain paragraphs, and keeps the stored bytes in the memo
 * until the user edits. LoadNote shows the text of a blob through RichNoteText; Note returns that
 * same blob or, after an edit, a new document from PlainTextToRtf.
 */
#include "app/shell/uRichNotes.h"

#include "platform/rtl/Rtf.h"

#include <QRegularExpression>

namespace {

// The head names a Song-style face by its code-page 936 name, as the documents of old did.
const char kRtfHead[] =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
    "\\uc1\\pard\\f0\\fs18 ";

bool IsRichText(const QByteArray& blob) { return blob.trimmed().startsWith("{\\rtf"); }

}  // namespace

QByteArray PlainTextToRtf(const QString& text) {
  QByteArray out(kRtfHead);
  QString body = text;
  // The pair goes first; otherwise "\r\n" would become two line ends and add an empty paragraph.
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  bool first = true;
  for (const QString& paragraph : body.split(QLatin1Char('\n'))) {
    if (!first) out += "\\par\r\n";
    first = false;
    for (const QChar c : paragraph) {
      const ushort u = c.unicode();
      if (u == '\\' || u == '{' || u == '}') {
        out += '\\';
        out += char(u);
      } else if (u == '\t') {
        out += "\\tab ";
      } else if (u >= 0x20 && u < 0x80) {
        out += char(u);
      } else if (u < 0x20) {
        continue;  // other control characters carry no text
      } else {
        out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
      }
    }
  }
  out += "}";
  return out;
}

QString RichNoteText(const QByteArray& blob) {
  if (blob.isEmpty()) return QString();
  if (!IsRichText(blob)) return QString::fromUtf8(blob);
  QString text;
  if (!rtl::RtfToText(QString::fromLatin1(blob), text)) return QString();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

TRichNotesMemo::TRichNotesMemo(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (loading_) return;
    edited_ = true;
    emit NoteEdited();
  });
}

void TRichNotesMemo::LoadNote(const QByteArray& blob) {
  // setPlainText emits textChanged, which would count as a user edit without this flag.
  loading_ = true;
  loaded_ = blob;
  setPlainText(RichNoteText(blob));
  loading_ = false;
  edited_ = false;
}

QByteArray TRichNotesMemo::Note() const { return edited_ ? PlainTextToRtf(toPlainText()) : loaded_; }
