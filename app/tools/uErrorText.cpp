#include "app/tools/uErrorText.h"

#include "platform/rtl/Texts.h"

QString ErrorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return ErrorText(e);
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

QString ErrorMessage(const QString& message, const std::exception& error) {
  return rtl::MessageWithDetail(message, ErrorText(error));
}

QString ErrorMessage(const QString& message, const std::exception_ptr& error) {
  return rtl::MessageWithDetail(message, ErrorText(error));
}
