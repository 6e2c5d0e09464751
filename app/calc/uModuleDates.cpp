#include "app/calc/uModuleDates.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uLog.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace calc {

namespace {

struct DateTable {
  const char* table;
  QStringList columns;
  const char* extraCondition;  // beyond the live rows with a date
};

// Rows of the table with a date in any listed column are read, converted and written back.
void StandardizeTable(const DateTable& t) {
  const QString table = QString::fromUtf8(t.table);
  QStringList anyDate;
  for (const QString& column : t.columns) anyDate << column + QStringLiteral("<>''");
  const QString sql = QStringLiteral("Select SID,%1 From %2 Where IsDel>=0%3 And (%4)")
                          .arg(t.columns.join(u','), table, QString::fromUtf8(t.extraCondition), anyDate.join(QStringLiteral(" Or ")));
  db::Query query;
  if (!OpenProjectQuery(&query, sql)) throw db::DbError(QStringLiteral("联系开发！") + table);
  for (query.First(); !query.Eof(); query.Next()) {
    for (const QString& column : t.columns) {
      db::Field& field = query.FieldByName(column);
      QString text = field.AsString();
      const QString stored = text;
      if (!StandardizeDateText(text)) {
        WriteLog(QStringLiteral("StandardizeDates"),
                 QStringLiteral("%1.%2 SID=%3: 错误的日期格式 【%4】")
                     .arg(table, column, query.FieldByName(QStringLiteral("SID")).AsString(), stored));
        continue;
      }
      if (text == stored) continue;
      query.Edit();
      field.SetAsString(text);
      query.Post();
    }
  }
  // A write that did not go in ends the job: the driver rolls every table back.
  if (!ApplyUpdatesInTransaction(query)) throw db::DbError(QStringLiteral("日期写入失败：") + table);
}

void StandardizeTables(std::initializer_list<DateTable> tables) {
  for (const DateTable& t : tables) StandardizeTable(t);
}

}  // namespace

bool StandardizeDateText(QString& text) {
  if (text.isEmpty()) return true;
  QString standard;
  ShiftDateText(text, duDay, 0, standard);
  if (standard.isEmpty()) return false;
  text = standard;
  return true;
}

void StandardizeContractDates() {
  StandardizeTables({{"ContractHTA", {"MakeDate", "KGDate", "JGDate"}, ""},
                     {"ContractQZA", {"BZDate"}, ""},
                     {"ContractHJA", {"BZDate", "SDDate"}, ""}});
}

void StandardizeMeterageDates() { StandardizeTables({{"MeterageAttr", {"DateB", "DateE"}, ""}}); }

void StandardizeProgreDates() {
  StandardizeTables({{"ProgreTree", {"StartDate", "StopDate"}, ""}, {"ProgreBZSM", {"BZYJ", "QTSM"}, " And MID=1"}});
}

void StandardizeFinishDates() { StandardizeTables({{"FinishWork_RGFTCMB", {"DateB", "DateE"}, ""}}); }

}  // namespace calc
