/*
 * Builds a component-quantity database from scratch at a given path and hands the path back, so
 * the call can stand where a test needs a file name. The shape picks which part deviates from the
 * plain layout: the kind of CompDetail_, its columns, its rows or the presence of the detail
 * table. The connection is closed before returning, so the code under test opens a finished file.
 */
#pragma once
// Component-quantity files written for the tests: a small SQLite database with CompDetail_ and
// CompDetailTemp, and hostile variants.
#include "platform/db/Connection.h"

#include <QFile>
#include <QString>

namespace measure_test {

// TwinSummaries: a second summary of the details' attribute name (group G3).
enum class TJGKShape { Plain, SummaryIsView, NoDetails, MissingColumn, TwinSummaries };

// An existing file at the path is replaced, so a test may write the same name repeatedly. The tag
// is the attribute name shared by summary G1 and details KL1 and KL2.
inline QString WriteJGK(const QString& path, TJGKShape shape = TJGKShape::Plain, const QString& tag = QStringLiteral("梁")) {
  QFile::remove(path);
  db::Connection db;
  db.Open(path, db::Connection::OpenMode::CreateIfMissing);
  const QString summary =
      shape == TJGKShape::MissingColumn
          ? QStringLiteral("CREATE TABLE CompDetail_ (GroupID TEXT, content TEXT)")
          : QStringLiteral("CREATE TABLE %1 (GroupID TEXT, content TEXT, Unit TEXT, colval TEXT, Hsjss TEXT, Expression TEXT, "
                           "PositionInfo TEXT, SpecialtyType TEXT)")
                .arg(shape == TJGKShape::SummaryIsView ? QStringLiteral("Summary") : QStringLiteral("CompDetail_"));
  db.Execute(summary);
  if (shape == TJGKShape::MissingColumn) {
    db.Execute(QStringLiteral("INSERT INTO CompDetail_ VALUES ('G1','梁')"));
  } else {
    const QString table = shape == TJGKShape::SummaryIsView ? QStringLiteral("Summary") : QStringLiteral("CompDetail_");
    db.Execute(QStringLiteral("INSERT INTO %1 VALUES ('G1',:tag,'m3','2.5','','A*B','1层','土建'),"
                              "('G2','柱','m3','4','x','C','2层','土建')")
                   .arg(table),
               {{QStringLiteral("tag"), tag}});
    if (shape == TJGKShape::TwinSummaries)
      db.Execute(QStringLiteral("INSERT INTO CompDetail_ VALUES ('G3',:tag,'m3','1','','D','3层','土建')"), {{QStringLiteral("tag"), tag}});
    // The rows sit in Summary and CompDetail_ is a view with the full column list, so a check of
    // column names alone would accept it.
    if (shape == TJGKShape::SummaryIsView)
      db.Execute(QStringLiteral("CREATE VIEW CompDetail_ AS SELECT GroupID, content, Unit, load_extension('evil') AS colval, "
                                "Hsjss, Expression, PositionInfo, SpecialtyType FROM Summary"));
  }
  if (shape != TJGKShape::NoDetails) {
    db.Execute(QStringLiteral("CREATE TABLE CompDetailTemp (GJBH TEXT, GJMC TEXT, WZXX TEXT, SXVAL TEXT, JSSSM TEXT, SXMC TEXT, LC TEXT)"));
    // Z1 carries 墙, which no summary has, so with the default tag one detail stays without a
    // summary.
    db.Execute(QStringLiteral("INSERT INTO CompDetailTemp VALUES ('KL1','框梁','A轴','1.5','1*1.5',:tag,'1层'),"
                              "('KL2','框梁','B轴','1','1*1',:tag,'1层'),('Z1','柱','C轴','4','2*2','墙','2层')"),
               {{QStringLiteral("tag"), tag}});
  }
  db.Close();
  return path;
}

}  // namespace measure_test
