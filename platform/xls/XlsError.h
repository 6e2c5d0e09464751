#pragma once
// Errors of workbook reading and writing. The message always names the file when there is one.
#include <QString>
#include <stdexcept>

namespace xls {

// What kind of fault a reader met, so that a caller can say it in its user's words; the message
// keeps the details.
enum class XlsFault {
  Other,        // writing, and reading faults of no kind below
  Missing,      // there is no such file
  NotWorkbook,  // the file is no workbook of the format it is read as
  Unsupported,  // a workbook of a version or code page that is not read
  Protected,    // a workbook protected by a password
  Damaged,      // a workbook cut short or damaged
  TooLarge,     // a workbook beyond the reading limits
};

class XlsError : public std::runtime_error {
 public:
  XlsError(const QString& fileName, const QString& message, XlsFault fault = XlsFault::Other);
  explicit XlsError(const QString& message);
  const QString& FileName() const { return fileName_; }
  // The message without the file name.
  const QString& Message() const { return message_; }
  XlsFault Fault() const { return fault_; }
  // "<file>: <message>", or the message alone when no file is involved.
  QString Text() const;

 private:
  QString fileName_;
  QString message_;
  XlsFault fault_;
};

}  // namespace xls
