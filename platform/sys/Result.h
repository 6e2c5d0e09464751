#pragma once
// A value or the text of the error that prevented it. Operations that talk to the operating system
// return this instead of throwing, so callers at library boundaries never see an exception.
#include <QString>

#include <optional>
#include <utility>

namespace sys {

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  static Result Failure(QString error) { return Result(std::move(error), 0); }

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  const T& Value() const& { return *value_; }
  T& Value() & { return *value_; }
  T&& Value() && { return std::move(*value_); }
  T ValueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
  const QString& Error() const { return error_; }

 private:
  Result(QString error, int) : error_(std::move(error)) {}
  std::optional<T> value_;
  QString error_;
};

// Success without a value, or the error text.
class Status {
 public:
  Status() = default;
  static Status Failure(QString error) {
    Status s;
    s.failed_ = true;
    s.error_ = std::move(error);
    return s;
  }
  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  const QString& Error() const { return error_; }

 private:
  bool failed_ = false;
  QString error_;
};

}  // namespace sys
