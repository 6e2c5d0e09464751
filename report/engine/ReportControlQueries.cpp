/*
 * Clears the control's lines, switches its data source and reads facts from the template file.
 * ResetContent refuses while a build exists, and otherwise ends edits and drags before it deletes
 * the lines they refer to. The version and sample view queries open FFileName again on each call,
 * so they describe the file on disk, not the loaded template.
 */
#include <QFile>
#include <cstring>

#include "platform/sys/DailyLog.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "report/engine/SampleView.h"

void TReportControl::ResetContent() {
  if (FPrepareing || FBuildThread) {
    sys::DailyLog(QStringLiteral("ResetContent"), QStringLiteral("a build is running; the lines stay"));
    return;
  }
  FSelectCells.clear();
  // An edit or a drag on lines that go ends with them, the edited text unkept.
  FEditCell = nullptr;
  CloseInplaceEdit(false);
  EndMouseDrag();
  FUpdateCell = nullptr;
  DeleteLines(FLineList);
  // The built pages named these lines.
  FPageIndexList.clear();
  FBesidesLines.clear();
  update();
}

void TReportControl::SetDataSource(const QString& value) {
  if (value == FDataSource) return;
  FDataSource = value;
  for (TReportLine* line : FLineList)
    for (TReportCell* cell : line->FCells)
      if (!cell->FCellValue.isEmpty()) cell->SetCellValue(QString());
}

int TReportControl::getVersion() {
  if (!QFile::exists(FFileName)) return 0;
  const int version = report::ReadTemplateVersion(FFileName);
  // A version of 0 is returned but never replaces the known one.
  if (version != 0) FVersion = version;
  return version;
}

int TReportControl::GetSampleViewNum() const {
  QFile file(FFileName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  // The view offset is a 4-byte number at byte 26, so it ends at byte 30.
  if (bytes.size() < 30) return 0;
  int32_t offset = 0;
  std::memcpy(&offset, bytes.constData() + 26, 4);
  return int(SampleViewSpans(SampleViewBlock(bytes, offset)).size());
}
