/*
 * Runs the progress sheets' SQL with bound values and turns key lists stored as text into bound IN
 * lists. Opening without a project database and a failed save both throw db::DbError, while a bad
 * list element is only logged. ParseKeyList and BindKeyList work in turn, so list text reaches a
 * statement as placeholders and integers.
 */
#include "app/calc/uProgreData.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "platform/db/DbError.h"

namespace calc {

void ReopenProjectRows(db::Query& query, const QString& sql, const db::Params& params) {
  query.Close();
  if (!PrepareQuery(&query)) throw db::DbError(QStringLiteral("project database not open"), sql);
  query.SetSQL(sql);
  // The same query object is reopened with different SQL, so parameters of the previous statement
  // are dropped before the new ones are bound.
  query.ClearParams();
  for (const auto& [name, value] : params) query.SetParam(name, value);
  query.Open();
}

std::unique_ptr<db::Query> OpenProjectRows(const QString& sql, const db::Params& params) {
  auto query = std::make_unique<db::Query>();
  ReopenProjectRows(*query, sql, params);
  return query;
}

QVariant ProjectScalar(const QString& sql, const db::Params& params) {
  return dmData().ConJS.ScalarValue(sql, params);
}

void SaveRows(db::DataSet& dataSet) {
  if (!ApplyUpdatesInTransaction(dataSet))
    throw db::DbError(QStringLiteral("%1: 数据保存失败").arg(dataSet.Name().isEmpty() ? QStringLiteral("ProgreRows")
                                                                                    : dataSet.Name()));
}

QList<qint64> ParseKeyList(const QString& text, const QString& routine) {
  QString body = text.trimmed();
  // Brackets are optional at either end: "(12,x,15)" gives 12 and 15 and logs x.
  if (body.startsWith(QLatin1Char('('))) body.remove(0, 1);
  if (body.endsWith(QLatin1Char(')'))) body.chop(1);
  QList<qint64> keys;
  for (const QString& part : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 key = part.trimmed().toLongLong(&ok);
    if (ok)
      keys << key;
    else
      WriteLog(routine, QStringLiteral("不是编号，已跳过: ") + part);
  }
  return keys;
}

QString BindKeyList(const QList<qint64>& keys, const QString& name, db::Params& params) {
  if (keys.isEmpty()) return QStringLiteral("NULL");
  // Keys 12 and 15 under the name sid give ":sid0,:sid1" and append sid0 = 12 and sid1 = 15.
  QStringList placeholders;
  for (int i = 0; i < keys.size(); ++i) {
    const QString placeholder = name + QString::number(i);
    placeholders << QLatin1Char(':') + placeholder;
    params.emplace_back(placeholder, keys[i]);
  }
  return placeholders.join(QLatin1Char(','));
}

}  // namespace calc
