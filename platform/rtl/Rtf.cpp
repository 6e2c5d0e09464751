#include "platform/rtl/Rtf.h"

#include <QByteArray>
#include <vector>

#include "platform/rtl/Gbk.h"

namespace rtl {
namespace {

// Destinations whose content is not part of the document's text.
bool IsSkippedDestination(const QString& word) {
  static const char* const kWords[] = {
      "fonttbl", "colortbl", "stylesheet", "info",    "pict",     "header",   "footer",
      "headerl", "headerr",  "headerf",    "footerl", "footerr",  "footerf",  "object",
      "themedata", "colorschememapping", "datastore", "latentstyles", "listtable", "listoverridetable",
      "rsidtbl", "generator", "xmlnstbl", "fldinst", "filetbl", "revtbl", "bkmkstart", "bkmkend"};
  for (const char* skipped : kWords)
    if (word == QLatin1String(skipped)) return true;
  return false;
}

struct GroupState {
  bool Skip = false;
  int FallbackLength = 1;  // \ucN: characters after \uN that stand in for it
};

class RtfParser {
 public:
  explicit RtfParser(const QString& rtf) : rtf_(rtf) {}

  bool Parse(QString& text) {
    qsizetype i = 0;
    while (i < rtf_.size() && rtf_[i].isSpace()) ++i;
    if (!rtf_.mid(i, 5).startsWith(QLatin1String("{\\rtf"))) return false;
    pos_ = i;
    std::vector<GroupState> stack;
    GroupState state;
    int pendingFallback = 0;
    while (pos_ < rtf_.size()) {
      const QChar c = rtf_[pos_];
      if (c == QLatin1Char('{')) {
        FlushBytes();
        stack.push_back(state);
        ++pos_;
        continue;
      }
      if (c == QLatin1Char('}')) {
        FlushBytes();
        if (stack.empty()) return false;
        state = stack.back();
        stack.pop_back();
        ++pos_;
        // Only whitespace may follow the document's closing brace.
        if (stack.empty()) {
          while (pos_ < rtf_.size() && rtf_[pos_].isSpace()) ++pos_;
          if (pos_ != rtf_.size()) return false;
          text = text_;
          return true;
        }
        continue;
      }
      if (c == QLatin1Char('\\')) {
        ReadControl(state, pendingFallback);
        continue;
      }
      ++pos_;
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
      if (pendingFallback > 0) {
        --pendingFallback;
        continue;
      }
      FlushBytes();
      if (!state.Skip) text_ += c;
    }
    return false;  // the document's group never closed
  }

 private:
  void ReadControl(GroupState& state, int& pendingFallback) {
    ++pos_;  // the backslash
    if (pos_ >= rtf_.size()) return;
    const QChar c = rtf_[pos_];
    if (!c.isLetter() || c.unicode() > 0x7f) {
      ++pos_;
      ReadSymbol(c, state, pendingFallback);
      return;
    }
    const qsizetype start = pos_;
    while (pos_ < rtf_.size() && rtf_[pos_].unicode() < 0x80 && rtf_[pos_].isLetter()) ++pos_;
    const QString word = rtf_.mid(start, pos_ - start);
    bool hasParam = false;
    long long param = 0;
    bool negative = false;
    if (pos_ < rtf_.size() && rtf_[pos_] == QLatin1Char('-')) {
      negative = true;
      ++pos_;
    }
    while (pos_ < rtf_.size() && rtf_[pos_].unicode() >= '0' && rtf_[pos_].unicode() <= '9') {
      hasParam = true;
      if (param < 1000000000) param = param * 10 + (rtf_[pos_].unicode() - '0');
      ++pos_;
    }
    if (negative) param = -param;
    if (pos_ < rtf_.size() && rtf_[pos_] == QLatin1Char(' ')) ++pos_;  // the delimiter belongs to the word
    ApplyWord(word, hasParam, param, state, pendingFallback);
  }

  void ReadSymbol(QChar c, GroupState& state, int& pendingFallback) {
    switch (c.unicode()) {
      case '\'': {
        const QString hex = rtf_.mid(pos_, 2);
        bool ok = false;
        const int byte = hex.toInt(&ok, 16);
        if (ok && hex.size() == 2) pos_ += 2;
        if (pendingFallback > 0) {
          --pendingFallback;
          return;
        }
        if (ok && !state.Skip) bytes_.append(char(byte));
        return;
      }
      case '*':
        state.Skip = true;  // an ignorable destination this reader does not know
        return;
      case '~':
        Emit(QChar(0x00a0), state);
        return;
      case '_':
        Emit(QLatin1Char('-'), state);
        return;
      case '\r':
      case '\n':
        Emit(QStringLiteral("\r\n"), state);
        return;
      case '\\':
      case '{':
      case '}':
        if (pendingFallback > 0) {
          --pendingFallback;
          return;
        }
        Emit(c, state);
        return;
      default:
        return;  // \- and the rest carry no text
    }
  }

  void ApplyWord(const QString& word, bool hasParam, long long param, GroupState& state, int& pendingFallback) {
    if (IsSkippedDestination(word)) {
      state.Skip = true;
      return;
    }
    if (word == QLatin1String("par") || word == QLatin1String("line")) {
      Emit(QStringLiteral("\r\n"), state);
    } else if (word == QLatin1String("tab")) {
      Emit(QLatin1Char('\t'), state);
    } else if (word == QLatin1String("uc") && hasParam) {
      state.FallbackLength = int(qBound(0LL, param, 16LL));
    } else if (word == QLatin1String("u") && hasParam) {
      Emit(QChar(char16_t(param < 0 ? param + 65536 : param)), state);
      pendingFallback = state.FallbackLength;
    }
  }

  void Emit(const QString& piece, const GroupState& state) {
    FlushBytes();
    if (!state.Skip) text_ += piece;
  }
  void Emit(QChar c, const GroupState& state) { Emit(QString(c), state); }

  // Hexadecimal bytes build up the double-byte characters of code page 936.
  void FlushBytes() {
    if (bytes_.isEmpty()) return;
    text_ += FromGbk(bytes_);
    bytes_.clear();
  }

  const QString& rtf_;
  qsizetype pos_ = 0;
  QString text_;
  QByteArray bytes_;
};

}  // namespace

bool RtfToText(const QString& rtf, QString& text) {
  text.clear();
  RtfParser parser(rtf);
  QString result;
  if (!parser.Parse(result)) return false;
  text = result;
  return true;
}

}  // namespace rtl
