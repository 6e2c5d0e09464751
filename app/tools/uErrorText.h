#pragma once
// The text of an error for a log line or a message: what() of a standard exception, "unknown error"
// for anything else.
#include <QString>
#include <exception>

QString ErrorText(const std::exception& error);
QString ErrorText(const std::exception_ptr& error);
