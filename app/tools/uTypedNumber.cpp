/*
 * Parses typed text with TryStrToFloat and shows the message only when the failing text holds more
 * than blanks.
 */
#include "app/tools/uTypedNumber.h"

#include "app/tools/uShowMessage.h"
#include "platform/rtl/Numbers.h"

const QString kTypedNotNumberText = QStringLiteral("输入的内容不是数字，按0计算！");

double TypedNumber(const QString& text) {
  double value = 0;
  if (rtl::TryStrToFloat(text, value)) return value;
  if (!text.trimmed().isEmpty()) ShowMessageBox(kTypedNotNumberText, 4);
  return 0;
}
