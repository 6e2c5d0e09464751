#pragma once
// Loaders of the project's bid parameters with their calculation programmes and of a unit
// project's cost summary.
#include <QHash>
#include <QMap>
#include <QSet>

#include "app/import/uBaseGridInfo.h"

// The bid parameters (kind 2): a CJZJSCX row per named row, followed by its programme rows.
class TProJSCX : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  bool LoadGrid() override;

 private:
  // The CJZJSCXMX rows of the programme records under the parent row's key, by record number.
  TStagedRows LoadPrograms(const QString& parentGUID, const QMap<int, QStringList>& programs);
};

// One cost-summary row of a unit project.
struct TDWZJHZ {
  TRowBaseInfo Base;
  QString HDH;
  QString ItemName;
  QString JSGSA;
  QString JSGSB;
  QString JSGSC;
  double FL = 0;
  double Money = 0;
  QString FYLB;
  QString Remarks;
  QString FeeCodeHint;

  // "D…"/"G…" codes into CJZDWGFSJQD, a single letter or any other code into CJZDWGCZJHZ (a lone
  // "D" or "G" into both), then the row's copy.
  TStagedRows Rows() const;
};

// The cost summary (kind 29): rows in a tree keyed by their row number.
class TDW_GCZJHZ : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  bool LoadGrid() override;

 private:
  // The name of the top-most stored ancestor; empty for a row without one.
  QString TopAncestorName(int parentRow) const;
  QHash<int, TDWZJHZ> records_;
};

// A cost-summary item name without its outline number (a top-level row loses one leading digit,
// a child row the longest leading number).
QString StripOutlineNumber(const QString& text, bool hasParent);
