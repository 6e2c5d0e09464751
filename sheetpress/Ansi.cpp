#include "sheetpress/Ansi.h"

#include "platform/rtl/Gbk.h"

namespace sheetpress {

QString FromAnsi(const char* text) { return text ? rtl::FromGbk(text) : QString(); }

QString FromAnsiPath(const char* text) {
  QString path = FromAnsi(text);
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return path;
}

}  // namespace sheetpress
