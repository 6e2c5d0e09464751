#pragma once
// How the benchmark answers the report runs' windows: the library's own windows run to their end
// (the workbook export window started by its start button), each file asked for is the next of
// `pending`, messages go to stderr.
#include "platform/widgets/Dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace journey_bench {

inline std::function<widgets::DialogAnswer(const widgets::DialogRequest&)> ReportRunAnswers(QStringList& pending) {
  return [&pending](const widgets::DialogRequest& request) {
    using widgets::DialogAnswer;
    switch (request.kind) {
      case widgets::DialogKind::Modal:
        return DialogAnswer::Drive([](QDialog& dialog) {
          // The export window's options as they stand (body data, one workbook): its start button.
          if (dialog.objectName() == QLatin1String("TExportToExcelFrm"))
            if (auto* start = dialog.findChild<QAbstractButton*>(QStringLiteral("Button2"))) start->click();
          QElapsedTimer waited;
          waited.start();
          while (dialog.isVisible() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
          return dialog.result();
        });
      case widgets::DialogKind::SaveFile:
      case widgets::DialogKind::SaveFileOwnQuestion:
        if (pending.isEmpty()) return DialogAnswer::Cancel();
        return DialogAnswer::Files({pending.takeFirst()});
      case widgets::DialogKind::Message:
        std::fprintf(stderr, "report: %s\n", request.text.toUtf8().constData());
        return DialogAnswer::Result(QMessageBox::Ok);
      default: return DialogAnswer::Cancel();
    }
  };
}

}  // namespace journey_bench
