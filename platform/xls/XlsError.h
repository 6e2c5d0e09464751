#pragma once
// Errors of workbook reading and writing. The message always names the file when there is one.
#include <QString>
#include <stdexcept>

namespace xls {

class XlsError : public std::runtime_error {
 public:
  XlsError(const QString& fileName, const QString& message);
  explicit XlsError(const QString& message);
  const QString& FileName() const { return fileName_; }
  // The message without the file name.
  const QString& Message() const { return message_; }
  // "<file>: <message>", or the message alone when no file is involved.
  QString Text() const;

 private:
  QString fileName_;
  QString message_;
};

}  // namespace xls
