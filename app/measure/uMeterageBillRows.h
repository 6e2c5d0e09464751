#pragma once
// Bill rows of a sheet shaped by hand: headings (段落, ProID 0) and items (清单, ProID 1) added
// beside or below a row or inserted before it, and rows deleted with everything below them. A new
// item gets a stage row in each stage of the node.
#include <QString>
#include <QVariant>

namespace measure {

// What the item dialog edits.
struct TBillRowValues {
  QString code, name, unit, xmtz, remarks;
  QVariant ysgcl, qbgcl, sumgcl;
};

// The sheet and its current row (empty guid: none).
struct TBillRowPlace {
  QString node, project;
  int qdType = 1;
  QString guid, guidc, guidd;
  int level = 0, orderIndex = 0;
};

// The words of the add: "添加同级", "插入子级" ... and the kind ("段落" / "清单").
QString AddRowWords(bool item, bool sameLevel, bool insert, bool hasCurrent);

// Writes the new row in one project transaction: for an insert every row of the sheet from the
// current row's OrderIndex on moves up by one and the new row takes it; else it goes after the
// largest OrderIndex of the table. Without a current row it is a top-level row appended. Its GUIDA;
// raises on failure (rolled back).
QString AddBillRow(const TBillRowPlace& place, bool item, bool sameLevel, bool insert, const TBillRowValues& values);

TBillRowValues ReadBillRow(qint64 sid);
void StoreBillRow(qint64 sid, const TBillRowValues& values);
void RenameBillRow(qint64 sid, const QString& name);
// The row deleted and the cascade run, in one project transaction; raises on failure.
void DeleteBillRow(qint64 sid);

}  // namespace measure
