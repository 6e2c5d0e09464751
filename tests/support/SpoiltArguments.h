#pragma once
// Spoilt path arguments for the exports of the shared libraries: null, empty, a folder where a
// file belongs, and a text that is not valid in its encoding (a GBK text with a byte that starts
// no character, a UTF-16 text with a lone surrogate). A decoder that replaced the bad part would
// read the good path with a "?" after it: Decoy names that path, so that a fixture can put
// something there to be found.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>

#include "platform/rtl/Gbk.h"

namespace testsupport {

enum class Spoilt { Null, Empty, Folder, Broken };

inline const char* NameOf(Spoilt spoilt) {
  switch (spoilt) {
    case Spoilt::Null: return "null";
    case Spoilt::Empty: return "empty";
    case Spoilt::Folder: return "a folder";
    case Spoilt::Broken: return "no valid text";
  }
  return "?";
}

inline QString Decoy(const QString& good) { return good + QLatin1Char('?'); }

// The texts of one call, alive as long as the object.
class CallTexts {
 public:
  const char* Ansi(const QByteArray& bytes) { return bytes_.emplace_back(bytes).constData(); }
  const char* Ansi(const QString& text) { return Ansi(rtl::ToGbk(text)); }
  const char16_t* Wide(const QString& text) {
    return wides_.emplace_back(text.toStdU16String()).c_str();
  }

  // A GBK path: the good one, or spoilt; `folder` is an existing folder.
  const char* AnsiPath(const QString& good, std::optional<Spoilt> how, const QString& folder) {
    if (!how) return Ansi(good);
    switch (*how) {
      case Spoilt::Null: return nullptr;
      case Spoilt::Empty: return "";
      case Spoilt::Folder: return Ansi(folder);
      case Spoilt::Broken: return Ansi(rtl::ToGbk(good) + '\xff');
    }
    return nullptr;
  }
  const char16_t* WidePath(const QString& good, std::optional<Spoilt> how, const QString& folder) {
    if (!how) return Wide(good);
    switch (*how) {
      case Spoilt::Null: return nullptr;
      case Spoilt::Empty: return u"";
      case Spoilt::Folder: return Wide(folder);
      case Spoilt::Broken: return Wide(good + QChar(0xD800));
    }
    return nullptr;
  }
  // A list of GBK paths, entries separated by line breaks: the good one, or spoilt as a whole
  // (null, empty), by its only entry (a folder) or by a bad byte in its first entry.
  const char* AnsiList(const QStringList& good, std::optional<Spoilt> how, const QString& folder) {
    if (how == Spoilt::Folder) return Ansi(folder);
    if (how == Spoilt::Broken) {
      QStringList rest = good;
      const QString first = rest.takeFirst();
      return Ansi(rtl::ToGbk(first) + '\xff' + (rest.isEmpty() ? QByteArray() : "\r\n" + rtl::ToGbk(rest.join("\r\n"))));
    }
    return AnsiPath(good.join(QStringLiteral("\r\n")), how, folder);
  }

 private:
  std::deque<QByteArray> bytes_;
  std::deque<std::u16string> wides_;
};

}  // namespace testsupport
