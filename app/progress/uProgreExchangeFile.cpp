/*
 * Turns an exchange document into file bytes and back. On the way out, TExchangeJsonWriter appends
 * indented JSON to one string, with a stack of open levels deciding commas and indents, and
 * EncodeExchangeFile wraps the text's GBK bytes in Base64 lines. On the way in, ReadExchangeFile
 * undoes those layers and ParseExchangeJson builds a tree of TExchangeValue. The tree holds
 * numbers as text, which ExchangeNumber converts to a double. Parse errors are TExchangeFileError,
 * while misplaced writer calls are std::logic_error.
 */
#include "app/progress/uProgreExchangeFile.h"

#include "platform/rtl/Gbk.h"
#include "platform/rtl/Numbers.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace progress {

// ---- writer ------------------------------------------------------------------------------------

TExchangeJsonWriter::TExchangeJsonWriter() { out_.reserve(4096); }

void TExchangeJsonWriter::Indent(int blanks) {
  out_.append(QLatin1String("\r\n"));
  out_.append(QString(blanks, QLatin1Char(' ')));
}

// Starts each member: the comma is owed by the second and later ones, so the level's empty flag is
// read before it is cleared. Throws unless the innermost open level is an object.
void TExchangeJsonWriter::MemberPrefix(QStringView key) {
  if (levels_.empty() || !levels_.back().object) throw std::logic_error("JSON member outside an object");
  TLevel& level = levels_.back();
  if (!level.empty) out_.append(QLatin1Char(','));
  level.empty = false;
  Indent(level.indent + 2);
  AppendJsonString(out_, key);
  out_.append(QLatin1Char(':'));
}

// An object is either the root, at indent 0, or an element of the innermost open array. Directly
// inside an object it throws, because it would have no key.
void TExchangeJsonWriter::BeginObject() {
  int indent = 0;
  if (!levels_.empty()) {
    TLevel& array = levels_.back();
    if (array.object) throw std::logic_error("JSON object without a member name");
    if (!array.empty) out_.append(QLatin1Char(','));
    array.empty = false;
    indent = array.indent + 2;
    Indent(indent);
  }
  out_.append(QLatin1Char('{'));
  levels_.push_back({true, true, indent});
}

void TExchangeJsonWriter::EndObject() {
  const TLevel level = levels_.back();
  levels_.pop_back();
  // An empty level closes on the same line, giving "{}"; otherwise the brace returns to the column
  // of the level's own indent.
  if (!level.empty) Indent(level.indent);
  out_.append(QLatin1Char('}'));
}

void TExchangeJsonWriter::BeginArray(QStringView key) {
  MemberPrefix(key);
  out_.append(QLatin1Char('['));
  // The array's indent is the column of its key, two more than the owning object's. With a root
  // object at 0, the key stands at 2, the element objects at 4 and their members at 6; the closing
  // bracket returns to 2.
  levels_.push_back({false, true, levels_.back().indent + 2});
}

void TExchangeJsonWriter::EndArray() {
  const TLevel level = levels_.back();
  levels_.pop_back();
  if (!level.empty) Indent(level.indent);
  out_.append(QLatin1Char(']'));
}

void TExchangeJsonWriter::String(QStringView key, QStringView value) {
  MemberPrefix(key);
  AppendJsonString(out_, value);
}

void TExchangeJsonWriter::Integer(QStringView key, qint64 value) {
  MemberPrefix(key);
  out_.append(QString::number(value));
}

void TExchangeJsonWriter::Number(QStringView key, double value) {
  // NaN fails the finite test below as infinity does, so both are written as 0.
  MemberPrefix(key);
  // A JSON number cannot say infinity; the files never carried one.
  out_.append(std::isfinite(value) ? rtl::FloatToStr(value) : QStringLiteral("0"));
}

// Hands over the text and resets the levels, so the writer can start another document. Open levels
// are not closed here; the caller must have ended them first.
QString TExchangeJsonWriter::TakeText() {
  QString text = std::move(out_);
  out_.clear();
  levels_.clear();
  return text;
}

// Appends the text in quotes with its escapes. \a and \v are not standard JSON, but StringText
// reads them back, so the two escape lists must stay in step. Characters from 0x20 up, Chinese
// ones included, go out as they are.
void AppendJsonString(QString& out, QStringView text) {
  static const char kHex[] = "0123456789ABCDEF";
  out.append(QLatin1Char('"'));
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    switch (u) {
      case u'"': out.append(QLatin1String("\\\"")); break;
      case u'\\': out.append(QLatin1String("\\\\")); break;
      case 0x07: out.append(QLatin1String("\\a")); break;
      case 0x08: out.append(QLatin1String("\\b")); break;
      case 0x09: out.append(QLatin1String("\\t")); break;
      case 0x0A: out.append(QLatin1String("\\n")); break;
      case 0x0B: out.append(QLatin1String("\\v")); break;
      case 0x0C: out.append(QLatin1String("\\f")); break;
      case 0x0D: out.append(QLatin1String("\\r")); break;
      default:
        if (u < 0x20) {
          out.append(QLatin1String("\\u00"));
          out.append(QLatin1Char(kHex[u >> 4]));
          out.append(QLatin1Char(kHex[u & 15]));
        } else {
          out.append(c);
        }
    }
  }
  out.append(QLatin1Char('"'));
}

// ---- reader ------------------------------------------------------------------------------------

const TExchangeValue* TExchangeValue::Member(QStringView key) const {
  if (kind != TKind::Object) return nullptr;
  // keys[i] belongs to items[i]. The parser keeps duplicate names, and the first one wins here.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

TExchangeValue* TExchangeValue::Member(QStringView key) {
  // The cast is sound because this overload runs only on a non-const value; the search itself
  // stays in one place.
  return const_cast<TExchangeValue*>(std::as_const(*this).Member(key));
}

QString TExchangeValue::MemberText(QStringView key, const QString& absent) const {
  const TExchangeValue* member = Member(key);
  // The fallback serves a missing member only. A member that is null, an object or an array is
  // present and gives its own text, which the parser leaves empty.
  return member ? member->text : absent;
}

namespace {

// Recursive descent over the text with one read position, at_, counted in UTF-16 units and
// reported in error messages. Each routine starts on the first character of its construct and
// leaves at_ just behind it; the first error throws, so no partial tree gets out.
class TParser {
 public:
  explicit TParser(QStringView text) : s_(text) {}

  TExchangeValue Document() {
    TExchangeValue root = Value(1);
    SkipBlanks();
    if (at_ != s_.size()) Fail("text after the document");
    return root;
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw TExchangeFileError(QStringLiteral("JSON: %1 at %2").arg(QLatin1String(what)).arg(at_).toStdString());
  }
  void SkipBlanks() {
    while (at_ < s_.size() && s_[at_].unicode() <= u' ') ++at_;
  }
  // Gives a null character at the end of the text, so Take simply fails there and callers need no
  // bounds check of their own.
  QChar Peek() const { return at_ < s_.size() ? s_[at_] : QChar(); }
  bool Take(char16_t c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }

  TExchangeValue Value(int depth) {
    // The root has depth 1 and each object or array adds one; the limit bounds the recursion and
    // so the stack that nested input can use.
    if (depth > kExchangeMaxDepth) Fail("nesting too deep");
    SkipBlanks();
    if (at_ >= s_.size()) Fail("value missing");
    const char16_t c = s_[at_].unicode();
    if (c == u'{') return Object(depth);
    if (c == u'[') return Array(depth);
    TExchangeValue value;
    if (c == u'"') {
      value.kind = TExchangeValue::TKind::String;
      value.text = StringText();
    } else if (c == u'-' || c == u'$' || c == u'&' || (c >= u'0' && c <= u'9')) {
      value.kind = TExchangeValue::TKind::Number;
      value.text = NumberText();
    } else {
      Literal(value);
    }
    return value;
  }

  TExchangeValue Object(int depth) {
    TExchangeValue value;
    value.kind = TExchangeValue::TKind::Object;
    ++at_;
    SkipBlanks();
    if (Take(u'}')) return value;
    for (;;) {
      SkipBlanks();
      if (Peek() != u'"') Fail("member name expected");
      value.keys.push_back(StringText());
      SkipBlanks();
      if (!Take(u':')) Fail("':' expected");
      value.items.push_back(Value(depth + 1));
      SkipBlanks();
      if (Take(u',')) continue;
      if (Take(u'}')) return value;
      Fail("',' or '}' expected");
    }
  }

  TExchangeValue Array(int depth) {
    TExchangeValue value;
    value.kind = TExchangeValue::TKind::Array;
    ++at_;
    SkipBlanks();
    if (Take(u']')) return value;
    for (;;) {
      // A comma must be followed by another value: in "[1,]" this call meets the bracket and fails
      // with "unknown value".
      value.items.push_back(Value(depth + 1));
      SkipBlanks();
      if (Take(u',')) continue;
      if (Take(u']')) return value;
      Fail("',' or ']' expected");
    }
  }

  static int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
  }

  QString StringText() {
    ++at_;  // the opening quote
    QString text;
    for (;;) {
      if (at_ >= s_.size()) Fail("string not closed");
      const QChar c = s_[at_++];
      if (c == u'"') return text;
      if (c != u'\\') {
        text.append(c);
        continue;
      }
      if (at_ >= s_.size()) Fail("string not closed");
      switch (s_[at_++].unicode()) {
        case u'"': text.append(u'"'); break;
        case u'\\': text.append(u'\\'); break;
        case u'/': text.append(u'/'); break;
        case u'a': text.append(QChar(0x07)); break;
        case u'b': text.append(QChar(0x08)); break;
        case u't': text.append(QChar(0x09)); break;
        case u'n': text.append(QChar(0x0A)); break;
        case u'v': text.append(QChar(0x0B)); break;
        case u'f': text.append(QChar(0x0C)); break;
        case u'r': text.append(QChar(0x0D)); break;
        case u'u': {
          if (at_ + 4 > s_.size()) Fail("\\u needs four digits");
          int code = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(s_[at_++]);
            if (digit < 0) Fail("\\u needs four digits");
            code = code * 16 + digit;
          }
          text.append(QChar(char16_t(code)));
          break;
        }
        default: Fail("unknown escape");
      }
    }
  }

  QString NumberText() {
    const qsizetype start = at_;
    const bool negative = Take(u'-');
    // Hexadecimal: "$1F", "&1F", "0x1F"; the text is its decimal value.
    qsizetype digits = -1;
    if (Take(u'$') || Take(u'&')) {
      digits = at_;
    } else if (Peek() == u'0' && at_ + 1 < s_.size() && (s_[at_ + 1] == u'x' || s_[at_ + 1] == u'X')) {
      at_ += 2;
      digits = at_;
    }
    if (digits >= 0) {
      quint64 value = 0;
      while (at_ < s_.size() && HexDigit(s_[at_]) >= 0) {
        // Tests the top four bits before the shift by one digit would push them out. "$1F" runs 1,
        // then 1 * 16 + 15 = 31, and returns "31".
        if (value >> 60) Fail("hexadecimal number too large");
        value = value * 16 + quint64(HexDigit(s_[at_++]));
      }
      if (at_ == digits) Fail("hexadecimal digits expected");
      if (value > quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0)) Fail("hexadecimal number too large");
      // The magnitude 2^63 is allowed only with a minus sign. It does not fit qint64 before
      // negation, so its text is given directly.
      return negative ? (value == quint64(std::numeric_limits<qint64>::max()) + 1 ? QStringLiteral("-9223372036854775808")
                                                                                 : QString::number(-qint64(value)))
                      : QString::number(value);
    }
    const auto run = [this] {
      const qsizetype from = at_;
      while (at_ < s_.size() && s_[at_] >= u'0' && s_[at_] <= u'9') ++at_;
      return at_ > from;
    };
    if (!run()) Fail("digits expected");
    if (Take(u'.') && !run()) Fail("digits expected after '.'");
    if (Peek() == u'e' || Peek() == u'E') {
      ++at_;
      if (!Take(u'+')) Take(u'-');
      if (!run()) Fail("exponent digits expected");
    }
    // Decimal text is returned as it stood in the file, sign and exponent included, so no digits
    // are lost to a conversion here.
    return s_.sliced(start, at_ - start).toString();
  }

  void Literal(TExchangeValue& value) {
    // Matches without regard to case and moves at_ only on success, so the next word is tried from
    // the same place. The length test must come first, since sliced needs that many characters.
    const auto word = [this](QLatin1String name) {
      if (s_.size() - at_ < name.size() || s_.sliced(at_, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
      at_ += name.size();
      return true;
    };
    if (word(QLatin1String("true"))) {
      value.kind = TExchangeValue::TKind::Boolean;
      value.text = QStringLiteral("true");
    } else if (word(QLatin1String("false"))) {
      value.kind = TExchangeValue::TKind::Boolean;
      value.text = QStringLiteral("false");
    } else if (word(QLatin1String("null"))) {
      value.kind = TExchangeValue::TKind::Null;
    } else {
      Fail("unknown value");
    }
  }

  QStringView s_;
  qsizetype at_ = 0;
};

bool Base64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=';
}

}  // namespace

TExchangeValue ParseExchangeJson(QStringView text) { return TParser(text).Document(); }

// ---- file layers -------------------------------------------------------------------------------

QByteArray EncodeExchangeFile(const QString& json) {
  const QByteArray base64 = rtl::ToGbk(json).toBase64();
  constexpr int kLine = 76;
  QByteArray out;
  // Room for the text plus a line end per started line: 100 GBK bytes make 136 letters, so 136 + 2
  // * 2 = 140 for lines of 76 and 60.
  out.reserve(base64.size() + (base64.size() / kLine + 1) * 2);
  for (qsizetype at = 0; at < base64.size(); at += kLine) {
    out.append(base64.constData() + at, qMin<qsizetype>(kLine, base64.size() - at));
    out.append("\r\n", 2);
  }
  return out;
}

QString DecodeExchangeFile(const QByteArray& bytes) {
  if (bytes.size() > kExchangeFileMaxBytes) throw TExchangeFileError("file too large");
  // The text of the file: only its Base64 characters count, so a byte-order mark only tells how
  // wide its characters are.
  QByteArray letters;
  letters.reserve(bytes.size());
  // The range test precedes the narrowing to char; without it U+0141 would shrink to 0x41 and
  // count as an "A".
  const auto takeLetters = [&letters](const QString& text) {
    for (const QChar c : text)
      if (c.unicode() < 0x80 && Base64Character(char(c.unicode()))) letters.append(char(c.unicode()));
  };
  const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
  const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return uchar(b) < 0x80; });
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    takeLetters(QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)
                    .decode(bytes.sliced(2)));
  } else if (utf8 || ascii) {
    // No byte of a UTF-8 sequence is ASCII, so the letters are the ASCII bytes.
    for (qsizetype i = utf8 ? 3 : 0; i < bytes.size(); ++i)
      if (Base64Character(bytes[i])) letters.append(bytes[i]);
  } else {
    // The second byte of a GBK character may be an ASCII letter: it is no letter of the file.
    takeLetters(rtl::FromGbk(bytes));
  }
  // Line breaks and other foreign characters are already gone from the letters, and what Base64
  // yields is GBK text again, mirroring EncodeExchangeFile.
  return rtl::FromGbk(QByteArray::fromBase64(letters));
}

QString ReadExchangeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw TExchangeFileError("cannot open " + path.toStdString());
  if (file.size() > kExchangeFileMaxBytes) throw TExchangeFileError("file too large");
  // Reads at most one byte over the limit: enough for DecodeExchangeFile to refuse a file that
  // grew after the size test, without loading all of it.
  return DecodeExchangeFile(file.read(kExchangeFileMaxBytes + 1));
}

// The member name serves only the error message. A text that converts to infinity or NaN is
// refused like one that does not convert.
double ExchangeNumber(const QString& text, QStringView member) {
  double value = 0;
  if (!rtl::TryStrToFloat(text, value) || !std::isfinite(value))
    throw TExchangeFileError(QStringLiteral("%1: '%2' is no number").arg(member, text).toStdString());
  return value;
}

}  // namespace progress
