/*
 * Asks for a printer and reads or writes small text files in a folder, keeping no state between
 * calls; an empty `folder` means the program folder.
 */
#include "report/engine/PrintJob.h"

#include <QFile>
#include <QTextStream>

#include "platform/paint/Printers.h"
#include "platform/sys/Paths.h"

bool PrinterInstalled() { return paint::Printers().Installed(); }

bool SetPrintJobDataType(const QString& /*documentName*/, const QString& folder) {
  const QString dir = folder.isEmpty() ? sys::ProgramFolder() : folder;
  QFile log(dir + QStringLiteral("/Printer.Txt"));
  if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  QTextStream out(&log);
  out << QStringLiteral("没有找到打印作业") << '\n';
  return false;
}

bool PrintFormatSwitchSet(const QString& folder) {
  const QString dir = folder.isEmpty() ? sys::ProgramFolder() : folder;
  QFile file(dir + QStringLiteral("/PrintFormt.Set"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  // Trimming drops the line end and outer blanks, so " SetPrintFormat " matches too; an empty file
  // gives an empty line and answers false.
  const QString first = QString::fromLocal8Bit(file.readLine()).trimmed();
  return first.compare(QStringLiteral("setprintformat"), Qt::CaseInsensitive) == 0;
}
