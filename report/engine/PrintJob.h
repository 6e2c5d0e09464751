#pragma once
// The printer test and the print-job switch of the report engine.
#include <QString>

// True when the system has a default printer.
bool PrinterInstalled();

// Switching a spooled job to the raw data type is a service of a spooler this system does not
// print through: the log "Printer.Txt" in `folder` (the program folder by default) is made anew
// and says that no such job was found, and the answer is false; printing goes on unchanged.
bool SetPrintJobDataType(const QString& documentName, const QString& folder = QString());

// True when "PrintFormt.Set" in `folder` starts with the line "setprintformat" (any case); a file
// that cannot be read answers false.
bool PrintFormatSwitchSet(const QString& folder = QString());
