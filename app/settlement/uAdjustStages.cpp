/*
 * Gives the stage dialogs their shared rules over a dataset of stage rows: keys, dates, name
 * checks and edits of the current row. Dates travel as text: DateOfText reads one, DateText writes
 * one in the format held in SysInfo, and the helpers for normalising, adding a month and comparing
 * are built on these two. The name checks read rows by index and leave the cursor alone, whereas
 * DropNamelessStages moves it and deletes.
 */
#include "app/settlement/uAdjustStages.h"

#include "app/tools/uDateText.h"
#include "app/tools/uDefine.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Dates.h"

namespace settlement {

const QStringList kStageProfessions = {QStringLiteral("建筑与装饰"), QStringLiteral("安装工程"),
                                       QStringLiteral("市政工程"), QStringLiteral("园林绿化"),
                                       QStringLiteral("仿古工程")};

QString StageDataID(const QString& templateDataID, int number) {
  const QString parent = templateDataID.trimmed().isEmpty() ? kRootDataID : templateDataID;
  return parent + DataIDNumber(number);
}

QString DateText(const QDate& date) { return rtl::FormatDateTime(SysInfo.FormatDateStr, date); }

QDate DateOfText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  QDateTime value;
  if (rtl::TryParseDateTime(trimmed, SysInfo.FormatDateStr, value)) return value.date();
  // Adding zero days uses AddToDateText purely as a second parser. Its exception for an unreadable
  // text is turned into an invalid date, so callers need only test isValid().
  try {
    return AddToDateText(trimmed, duDay, 0);
  } catch (...) {
    return {};
  }
}

QString NormalizedDateText(const QString& text) {
  const QDate date = DateOfText(text);
  return date.isValid() ? DateText(date) : QString();
}

QString MonthAfter(const QString& dateText) {
  const QDate date = DateOfText(dateText);
  return DateText(rtl::IncMonth(date.isValid() ? date : QDate::currentDate(), 1));
}

bool StartsBeforeEnd(const QString& start, const QString& end) {
  const auto read = [](const QString& text) {
    const QDate date = DateOfText(text);
    return date.isValid() ? date : QDate::currentDate();
  };
  // The comparison is strict: equal dates give false, and so do two unreadable texts, both read as
  // today.
  return read(start) < read(end);
}

QString CurrentText(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

void SetCurrentField(db::DataSet& d, const char* field, const QVariant& value) {
  // Only an edit begun here is posted. When one is already open the value joins it, and posting
  // stays with whoever began it.
  const bool own = d.State() == db::DataSetState::Browse;
  if (own) d.Edit();
  d.FieldByName(QLatin1String(field)).SetValue(value);
  if (own) d.Post();
}

bool CoefficientKeyAccepted(const QString& text, QChar key) {
  if (key.isDigit() || key == QChar(0x08)) return true;
  return key == QLatin1Char('.') && !text.contains(QLatin1Char('.'));
}

bool StageNameTaken(const db::DataSet& stages, const QString& name) {
  const int field = stages.FieldIndex(QStringLiteral("Name"));
  // RecNo counts from 1 and RowValue from 0, hence the shift.
  const int current = stages.RecNo() - 1;
  for (int row = 0; row < stages.RecordCount(); ++row) {
    if (row == current) continue;
    if (stages.RowValue(row, field).toString().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool HasNamelessStage(const db::DataSet& stages) {
  const int field = stages.FieldIndex(QStringLiteral("Name"));
  for (int row = 0; row < stages.RecordCount(); ++row)
    if (stages.RowValue(row, field).toString().trimmed().isEmpty()) return true;
  return false;
}

void DropNamelessStages(db::DataSet& stages) {
  if (!stages.Active()) return;
  const QString filter = stages.Filter();
  const bool filtered = stages.Filtered();
  {
    db::ControlsDisabled off(stages);
    // With the filter off the indexes run over all rows, so nameless stages it was hiding are
    // dropped too.
    stages.SetFiltered(false);
    stages.CheckBrowseMode();
    const int kind = stages.FieldIndex(QStringLiteral("IsType"));
    const int field = stages.FieldIndex(QStringLiteral("Name"));
    // Going backwards keeps the indexes of the rows still to be visited unchanged after a
    // deletion.
    for (int row = stages.RecordCount() - 1; row >= 0; --row) {
      if (stages.RowValue(row, kind).toInt() != kStageRow) continue;
      if (!stages.RowValue(row, field).toString().trimmed().isEmpty()) continue;
      stages.SetRecNo(row + 1);
      stages.Delete();
    }
    stages.SetFilter(filter);
    stages.SetFiltered(filtered);
  }
}

}  // namespace settlement
