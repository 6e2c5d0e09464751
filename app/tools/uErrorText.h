#pragma once
// The text of an error for a log line or a message: what() of a standard exception, "unknown error"
// for anything else.
#include <QString>
#include <exception>

QString ErrorText(const std::exception& error);
QString ErrorText(const std::exception_ptr& error);

// What an error box shows: the program's own message with the error's text (often a library's, in
// English) below it on a line of its own (rtl::MessageWithDetail).
QString ErrorMessage(const QString& message, const std::exception& error);
QString ErrorMessage(const QString& message, const std::exception_ptr& error);
