#pragma once
// The declared ("*.JSZFS") and approved ("*.JSZFD") data files of a period, without windows or
// tables: the JSON text in its fixed layout, the tolerant reader of such texts, and the outer
// layers (GBK, Base64 in lines of 76 characters, every line ending CR LF).
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <stdexcept>
#include <vector>

namespace progress {

// A file that cannot be read as an exchange file: not Base64 of a JSON document, too large, too
// deeply nested, or a member that should hold a number and does not.
class TExchangeFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits of what the reader takes.
inline constexpr qint64 kExchangeFileMaxBytes = 64LL * 1024 * 1024;
inline constexpr int kExchangeMaxDepth = 64;

// Writes the JSON text member by member in the files' layout: two blanks of indentation per level,
// one member or element a line, CR LF between lines, ":" without blanks, "[]" for an empty array,
// nothing after the final "}".
class TExchangeJsonWriter {
 public:
  TExchangeJsonWriter();
  // The root object, or an object as the next element of the open array.
  void BeginObject();
  void EndObject();
  // An array member of the open object.
  void BeginArray(QStringView key);
  void EndArray();
  void String(QStringView key, QStringView value);
  void Integer(QStringView key, qint64 value);
  // 15 significant digits, the exponent form below 0.00001 and from 1E15 on.
  void Number(QStringView key, double value);
  const QString& Text() const { return out_; }
  // The text taken out; the writer is empty afterwards.
  QString TakeText();

 private:
  struct TLevel {
    bool object;
    bool empty;
    int indent;  // an object's own indentation; an array's member indentation
  };
  void MemberPrefix(QStringView key);
  void Indent(int blanks);
  QString out_;
  std::vector<TLevel> levels_;
};

// A JSON string's characters with the files' escapes (\" \\ \b \t \n \f \r, \a for BEL, \v for VT,
// \u00XX for other control characters), every other character as it is.
void AppendJsonString(QString& out, QStringView text);

// A JSON value as the reader keeps it: every scalar by its text (a number as written, a string by
// its characters, true/false in lower case, null as the empty text).
struct TExchangeValue {
  enum class TKind : quint8 { Null, Boolean, Number, String, Array, Object };
  TKind kind = TKind::Null;
  QString text;
  std::vector<QString> keys;          // object members' names, in order
  std::vector<TExchangeValue> items;  // array elements, or object members' values

  bool IsArray() const { return kind == TKind::Array; }
  bool IsObject() const { return kind == TKind::Object; }
  bool IsScalar() const { return kind != TKind::Array && kind != TKind::Object; }
  // The first member of that name, nullptr when there is none (or this is no object).
  const TExchangeValue* Member(QStringView key) const;
  TExchangeValue* Member(QStringView key);
  // The member's text; `absent` when there is no such member.
  QString MemberText(QStringView key, const QString& absent) const;
};

// Parses a JSON text the way the files are read: the escapes \a and \v besides JSON's own, numbers
// with leading zeros, 64-bit integers and hexadecimal numbers after "$", "&" or "0x" (their text is
// then the decimal value), true, false and null in any letter case. Throws TExchangeFileError for
// anything else, and past kExchangeMaxDepth levels of nesting.
TExchangeValue ParseExchangeJson(QStringView text);

// The file's bytes of a JSON text: GBK ("?" for what it cannot hold), standard Base64 with a CR LF
// after every 76 characters and after the last line.
QByteArray EncodeExchangeFile(const QString& json);
// The JSON text of a file's bytes: a UTF-8 or UTF-16 byte-order mark honoured (GBK without one),
// every character outside the Base64 alphabet skipped, the decoded bytes read as GBK. Throws
// TExchangeFileError above kExchangeFileMaxBytes.
QString DecodeExchangeFile(const QByteArray& bytes);
// The file read whole and decoded; a file that cannot be opened or is too large throws
// TExchangeFileError.
QString ReadExchangeFile(const QString& path);

// A member's text as a number ("." the decimal point, blanks around allowed); TExchangeFileError
// names the member when it is none.
double ExchangeNumber(const QString& text, QStringView member);

}  // namespace progress
