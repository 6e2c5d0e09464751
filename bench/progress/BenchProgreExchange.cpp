// The declared and approved data files of a period on a contract of two unit works (16,000 item
// rows, 3,000 measures, 200 other items with figures), each against a yardstick in the same run:
// - the declared file's export against the same rows read by bare prepared SELECTs, the same JSON
//   text built by a straight string loop (rtl::FloatToStr, rtl::ToGbk, Base64 in lines of 76) and
//   written to a file; both files must be byte-identical.
//   Prints "ratio: progress_jszfs_export_vs_raw <ours / yardstick>".
// - the approved file's import (every row changed) into a copy of the project, against the same
//   file parsed by the same codec, bare prepared UPDATEs of the written members in one transaction
//   and the same recalculation; the sums of SDHJ and LJMoney must agree.
//   Prints "ratio: progress_jszfd_import_vs_raw <ours / yardstick>".
// - the period's workbooks (two unit works, six sheets each) against the same cells with the same
//   formats written through platform/xls directly from bare SELECTs; both exports must hold the
//   same workbooks with the same sheets and rows.
//   Prints "ratio: progress_workbooks_vs_direct_xls <ours / yardstick>".
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalc.h"
#include "app/import/uProgressWorkbooks.h"
#include "app/tools/uGridExcel.h"
#include "app/progress/uProgreExchange.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "bench/progress/ProgreBenchProject.h"
#include "bench/progress/ProgreBenchRun.h"
#include "platform/rtl/Gbk.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using namespace benchprogre;

const TBillSizes kSizes{2, 2000, 2, 20, 1, 500, 1000, 300, 25, 5, 100, 0};

// ---- the yardstick of the export --------------------------------------------------------------------

QString Quoted(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'"' || u == u'\\') out += u'\\', out += c;
    else if (u == 7) out += QLatin1String("\\a");
    else if (u == 8) out += QLatin1String("\\b");
    else if (u == 9) out += QLatin1String("\\t");
    else if (u == 10) out += QLatin1String("\\n");
    else if (u == 11) out += QLatin1String("\\v");
    else if (u == 12) out += QLatin1String("\\f");
    else if (u == 13) out += QLatin1String("\\r");
    else if (u < 0x20) out += QStringLiteral("\\u00") + QString::number(int(u), 16).rightJustified(2, u'0').toUpper();
    else out += c;
  }
  return out + u'"';
}

QString ColumnText(sqlite3_stmt* s, int i) {
  // Floating values go through the program's own number formatting, since SQLite would write its
  // own form, such as 5.0 for 5. The type is asked first because it is no longer reliable once the
  // value has been converted. NULL gives an empty string.
  if (sqlite3_column_type(s, i) == SQLITE_FLOAT) return rtl::FloatToStr(sqlite3_column_double(s, i));
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
}

// The declared members: (name, kind) with kind s string, n number, i integer.
struct TMember {
  // Serves both as the column in the Select and as the member's name in the file.
  const char* name;
  char kind;
};
// One list per sheet: items, measures, other items. The order is the order of the members in the
// file, so moving or dropping an entry breaks the byte comparison. The lists differ on purpose:
// only the items have Ver, only the measures have the SB_JSGS group, and the other items carry no
// labour columns.
const std::vector<TMember> kDeclared[3] = {
    {{"Code", 's'}, {"Name", 's'}, {"Unit", 's'}, {"YSHTGCL", 'n'}, {"YSHTDJ", 'n'}, {"YSHTHJ", 'n'}, {"SBL", 'n'},
     {"SBBL", 'n'}, {"SBMoney", 'n'}, {"SBBLTag", 'i'}, {"SDBLTag", 'i'}, {"DERGF", 'n'}, {"DERGFHJ", 'n'},
     {"SB_DERGF", 'n'}, {"SBBL_DERGF", 'n'}, {"SB_DERGFMoney", 'n'}, {"Ver", 'i'}, {"ProID", 'i'}, {"ColorID", 'i'},
     {"IsType", 'i'}, {"TouchID", 'i'}},
    {{"Code", 's'}, {"Name", 's'}, {"Unit", 's'}, {"YSHTGCL", 'n'}, {"YSHTDJ", 'n'}, {"YSHTHJ", 'n'}, {"SBL", 'n'},
     {"SBBL", 'n'}, {"SBMoney", 'n'}, {"SBBLTag", 'i'}, {"SDBLTag", 'i'}, {"DERGF", 'n'}, {"DERGFHJ", 'n'},
     {"SB_DERGF", 'n'}, {"SBBL_DERGF", 'n'}, {"SB_DERGFMoney", 'n'}, {"ProID", 'i'}, {"ColorID", 'i'}, {"IsType", 'i'},
     {"TouchID", 'i'}, {"SB_JSGS", 's'}, {"SB_FL", 's'}, {"SB_JSGSType", 's'}, {"SB_DERGFHJ", 'n'}, {"SD_JSGS", 's'},
     {"SD_FL", 's'}, {"SD_JSGSType", 's'}, {"SD_DERGFHJ", 'n'}},
    {{"Code", 's'}, {"Name", 's'}, {"Unit", 's'}, {"YSHTGCL", 'n'}, {"YSHTDJ", 'n'}, {"YSHTHJ", 'n'}, {"SBL", 'n'},
     {"SBBL", 'n'}, {"SBMoney", 'n'}, {"SBBLTag", 'i'}, {"SDBLTag", 'i'}, {"ProID", 'i'}, {"ColorID", 'i'},
     {"IsType", 'i'}, {"TouchID", 'i'}}};

// Reads the rows of the three sheets first and groups their finished text by tree node, then walks
// the tree and places each group below its node. This needs three Selects for the whole period
// instead of three per unit work. The connection is opened inside, so its cost is part of the
// measured time.
QByteArray RawExport(const QString& path, const progress::TExchangePeriod& p, const QString& items, qint64 dateTimer) {
  Raw raw(ProjectDBFileName());
  const auto bindText = [](sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray bytes = v.toUtf8();
    sqlite3_bind_text(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  };
  const char* const arrays[] = {"ProgreHTNFBFX", "ProgreHTNCSXM", "ProgreHTNQTXM"};
  const QString tables[] = {items, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProgreHTNQTXM")};
  const QString filters[] = {QStringLiteral(" And ProID = 1"), QStringLiteral(" And ProID >= 1"), QString()};
  // One map per sheet from a node's GUIDA to the texts of its rows. The Selects are ordered by
  // SID, and appending keeps that order within a node.
  QHash<QString, QStringList> rows[3];
  for (int sheet = 0; sheet < 3; ++sheet) {
    QStringList columns;
    for (const TMember& m : kDeclared[sheet]) columns << QLatin1String(m.name);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw.db,
                       QStringLiteral("Select GUIDB, %1 From %2 Where IsDel = 0%3 And GUIDE = ?1 And GUIDB In (Select GUIDA "
                                      "From ProgreChildTree Where IsDel >= 0 And GUIDB = ?2) Order By SID")
                           .arg(columns.join(','), tables[sheet], filters[sheet])
                           .toUtf8()
                           .constData(),
                       -1, &s, nullptr);
    bindText(s, 1, p.Contract);
    bindText(s, 2, p.PeriodKey);
    while (sqlite3_step(s) == SQLITE_ROW) {
      QString row = QStringLiteral("        {");
      for (int m = 0; m < int(kDeclared[sheet].size()); ++m) {
        // The comma belongs to the separator before a member, so the first one goes without and no
        // comma is left at the end.
        row += m == 0 ? QStringLiteral("\r\n          \"") : QStringLiteral(",\r\n          \"");
        row += QLatin1String(kDeclared[sheet][size_t(m)].name) + QStringLiteral("\":");
        // Column 0 is GUIDB, the grouping key, so member m is found in column m + 1.
        const int c = m + 1;
        switch (kDeclared[sheet][size_t(m)].kind) {
          case 's': row += Quoted(ColumnText(s, c)); break;
          // A NULL reads as 0 here and in the integer case, so these members always hold a number.
          case 'n': row += rtl::FloatToStr(sqlite3_column_double(s, c)); break;
          default: row += QString::number(sqlite3_column_int64(s, c));
        }
      }
      rows[sheet][ColumnText(s, 0)] << row + QStringLiteral("\r\n        }");
    }
    sqlite3_finalize(s);
  }
  // The time stamp comes in as a parameter and is the same for both exports; if each side took the
  // clock, the files could never be identical.
  QString json = QStringLiteral("{\r\n  \"HTName\":") + Quoted(p.ContractName) + QStringLiteral(",\r\n  \"QSName\":") +
                 Quoted(p.PeriodName) + QStringLiteral(",\r\n  \"Period\":") + QString::number(p.Period) +
                 QStringLiteral(",\r\n  \"DateTimer\":") + QString::number(dateTimer) +
                 QStringLiteral(",\r\n  \"ProgreHTNTree\":[");
  sqlite3_stmt* tree = nullptr;
  sqlite3_prepare_v2(raw.db,
                     "Select Name, CJZLeve, GUIDA, GUIDB, GUIDC, GUIDD, Ver From ProgreChildTree Where IsDel >= 0 "
                     "And GUIDB = ?1 Order By SID",
                     -1, &tree, nullptr);
  bindText(tree, 1, p.PeriodKey);
  bool first = true;
  while (sqlite3_step(tree) == SQLITE_ROW) {
    json += first ? QStringLiteral("\r\n    {") : QStringLiteral(",\r\n    {");
    first = false;
    const char* const names[] = {"Name", "CJZLeve", "GUIDA", "GUIDB", "GUIDC", "GUIDD", "Ver"};
    for (int c = 0; c < 7; ++c) {
      json += (c == 0 ? QStringLiteral("\r\n      \"") : QStringLiteral(",\r\n      \"")) + QLatin1String(names[c]) +
              QStringLiteral("\":");
      // CJZLeve and Ver, at positions 1 and 6, are written as bare numbers and the other five as
      // quoted text.
      json += c == 1 || c == 6 ? QString::number(sqlite3_column_int64(tree, c)) : Quoted(ColumnText(tree, c));
    }
    // Only nodes of level 3, the unit works, carry the three arrays; the levels above end after
    // their own seven members.
    if (sqlite3_column_int64(tree, 1) == 3) {
      const QString node = ColumnText(tree, 2);
      for (int sheet = 0; sheet < 3; ++sheet) {
        // A unit work without rows in a sheet gets an empty list here and is written as [] on one
        // line, not left out.
        const QStringList& list = rows[sheet][node];
        json += QStringLiteral(",\r\n      \"") + QLatin1String(arrays[sheet]) + QStringLiteral("\":[");
        json += list.isEmpty() ? QStringLiteral("]") : QStringLiteral("\r\n") + list.join(QStringLiteral(",\r\n")) + QStringLiteral("\r\n      ]");
      }
    }
    json += QStringLiteral("\r\n    }");
  }
  sqlite3_finalize(tree);
  json += QStringLiteral("\r\n  ]\r\n}");
  // The order matters: the text is turned into GBK bytes first, and those bytes are then encoded.
  // Encoding the UTF-16 or UTF-8 form would give a different file.
  const QByteArray base64 = rtl::ToGbk(json).toBase64();
  QByteArray lines;
  // Each line ends with CR LF, the last one included. A text of 200 characters gives lines of 76,
  // 76 and 48.
  for (qsizetype at = 0; at < base64.size(); at += 76) lines += base64.mid(at, 76) + "\r\n";
  QFile file(path);
  // WriteOnly truncates, so each run replaces the file of the run before. The file is closed when
  // the function returns, which puts the final flush inside the measured time.
  file.open(QIODevice::WriteOnly);
  file.write(lines);
  return lines;
}

// ---- the yardstick of the import ----------------------------------------------------------------------

void RawImport(const QString& path, const progress::TExchangePeriod& p, const QString& items, TCalcCond cond) {
  // Reading and parsing use the program's own codec, so the two sides differ in how they match and
  // write the rows and not in how they decode the file.
  const progress::TExchangeValue document = progress::ParseExchangeJson(progress::ReadExchangeFile(path));
  Raw raw(ProjectDBFileName());
  sqlite3_exec(raw.db, "Begin", nullptr, nullptr, nullptr);
  const QString tables[] = {items, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProgreHTNQTXM")};
  const char16_t* const arrays[] = {u"ProgreHTNFBFX", u"ProgreHTNCSXM", u"ProgreHTNQTXM"};
  sqlite3_stmt* updates[3];
  // Maps the text key of a row to its SID, one map per sheet. Having all keys in memory replaces a
  // lookup Select for each row of the file.
  QHash<QString, qint64> keys[3];
  const QByteArray periodKey = p.PeriodKey.toUtf8(), contract = p.Contract.toUtf8(), stamp = cond.UpdateA.toUtf8();
  const QString filters[] = {QStringLiteral(" And ProID = 1"), QStringLiteral(" And ProID >= 1"), QString()};
  for (int sheet = 0; sheet < 3; ++sheet) {
    // One Update per sheet is prepared once and used for all rows of all unit works. Besides the
    // figures it stamps UpdateA and sets SDLock to 1.
    sqlite3_prepare_v2(raw.db,
                       QStringLiteral("Update %1 Set SDL = ?1, SDBL = ?2, SDHJ = ?3, SDBLTag = ?4, UpdateA = ?5, SDLock = 1 "
                                      "Where SID = ?6")
                           .arg(tables[sheet])
                           .toUtf8()
                           .constData(),
                       -1, &updates[sheet], nullptr);
    // The rows by the key the files use; the last of a key is the one written.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw.db,
                       QStringLiteral("Select SID, GUIDB, Code, Name, %1, TouchID From %2 Where IsDel = 0%3 And GUIDE = ?1 "
                                      "Order By SID")
                           .arg(sheet == 0 ? QStringLiteral("Unit") : QStringLiteral("IfNull(IsType, 0)"), tables[sheet],
                                filters[sheet])
                           .toUtf8()
                           .constData(),
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, contract.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
      QString key;
      // Joins GUIDB, Code, Name, the unit or IsType, and TouchID, each followed by a semicolon:
      // n1;A1;Wall;m3;0; for example. The leading GUIDB keeps rows of different tree nodes apart,
      // since this Select covers the whole contract and not one period.
      for (int c = 1; c <= 5; ++c) key += ColumnText(s, c) + u';';
      keys[sheet].insert(key, sqlite3_column_int64(s, 0));
    }
    sqlite3_finalize(s);
  }
  // The period's tree in stored order: the file's nodes at the same places.
  sqlite3_stmt* tree = nullptr;
  sqlite3_prepare_v2(raw.db, "Select GUIDA, CJZLeve From ProgreChildTree Where IsDel >= 0 And GUIDB = ?1 Order By SID", -1,
                     &tree, nullptr);
  sqlite3_bind_text(tree, 1, periodKey.constData(), -1, SQLITE_TRANSIENT);
  // Refers into document and copies nothing, so document has to live until the loop is done.
  const std::vector<progress::TExchangeValue>& nodes = document.Member(u"ProgreHTNTree")->items;
  // The n-th stored node is paired with the n-th node of the file. k also advances when a node is
  // skipped below, which keeps both sides in step, and the loop ends with the shorter of the two.
  for (size_t k = 0; sqlite3_step(tree) == SQLITE_ROW && k < nodes.size(); ++k) {
    if (sqlite3_column_int(tree, 1) != 3) continue;
    // The key comes from the database and not from the file, so the rows are looked up under the
    // project's own node. It is copied because SQLite's text does not outlast the next step.
    const QByteArray node = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(tree, 0)));
    for (int sheet = 0; sheet < 3; ++sheet) {
      // A sheet the file does not have for this node is passed over, and its stored rows stay as
      // they are.
      const progress::TExchangeValue* array = nodes[k].Member(arrays[sheet]);
      if (!array) continue;
      sqlite3_stmt* s = updates[sheet];
      for (const progress::TExchangeValue& row : array->items) {
        // Must produce exactly the text built from the Select above, with the same order and
        // separators. A missing IsType counts as 0, matching the IfNull on the database side.
        const QString key = QString::fromUtf8(node) + u';' + row.MemberText(u"Code", QString()) + u';' +
                            row.MemberText(u"Name", QString()) + u';' +
                            (sheet == 0 ? row.MemberText(u"Unit", QString()) : row.MemberText(u"IsType", QStringLiteral("0"))) +
                            u';' + row.MemberText(u"TouchID", QStringLiteral("-1")) + u';';
        const auto found = keys[sheet].constFind(key);
        // A row of the file without a counterpart in the project is ignored; nothing is inserted.
        if (found == keys[sheet].cend()) continue;
        // The figures are read as text and converted; a missing member is written as 0 and does
        // not keep the old value.
        sqlite3_bind_double(s, 1, row.MemberText(u"SDL", QStringLiteral("0")).toDouble());
        sqlite3_bind_double(s, 2, row.MemberText(u"SDBL", QStringLiteral("0")).toDouble());
        sqlite3_bind_double(s, 3, row.MemberText(u"SDHJ", QStringLiteral("0")).toDouble());
        sqlite3_bind_int64(s, 4, row.MemberText(u"SDBLTag", QStringLiteral("0")).toLongLong());
        sqlite3_bind_text(s, 5, stamp.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 6, *found);
        sqlite3_step(s);
        // Makes the statement ready for the next row. The bindings survive a reset, but all six
        // are set again each time.
        sqlite3_reset(s);
      }
    }
  }
  sqlite3_finalize(tree);
  for (sqlite3_stmt* s : updates) sqlite3_finalize(s);
  // Has to come before the recalculation, which uses the program's own connection. Until this
  // commit that connection would not see the new figures, and SQLite allows only one writer at a
  // time.
  sqlite3_exec(raw.db, "Commit", nullptr, nullptr, nullptr);
  // The same recalculation, on the program's connection in one transaction as the import has it.
  progress::InProjectTransaction([&] { RecalcProgrePeriods(1, cond, 2, p.Contract); });
}

// ---- the workbooks -----------------------------------------------------------------------------------

const char* const kBillFields =
    "a.SID, a.GUIDA, a.GUIDB, a.GUIDC, a.Parent, a.DataID, a.Level, a.Code, a.Name, a.Unit, a.YSHTGCL, a.YSHTDJ, "
    "a.YSHTHJ, a.SBL, a.SBBL, a.SBMoney, a.SDL, a.SDBL, a.SDHJ, a.LJL, a.LJBL, a.LJMoney, a.SYL, a.SYBL, a.SYMoney, "
    "a.SHCELC, a.SHCEHJC, a.Remarks";
// The names must match the column names that kBillFields yields, because the direct writer finds
// its values by name. Fields such as SID or Parent are selected but not shown.
const QStringList kBillColumns{"Code", "Name", "Unit", "YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL", "SBBL", "SBMoney", "SDL",
                               "SDBL", "SDHJ", "LJL", "LJBL", "LJMoney", "SYL", "SYBL", "SYMoney", "Remarks"};

// The six sheets: name, the rows of a unit (:u, :p, :c, :g) and the columns shown.
struct TSheet {
  const char* name;
  // The placeholders are named here and turned into ?1 to ?4 by DirectWorkbooks. Not every sheet
  // uses all four.
  QString sql;
  // Shown from left to right. A name the query does not return leaves its cells unwritten below
  // the caption.
  QStringList columns;
};
// The order of the six entries is relied on twice: it is the order of the sheets in each workbook,
// and main picks the grids for the program's export by these positions.
std::vector<TSheet> Sheets(const QString& items) {
  return {
      {"分部分项", QStringLiteral("Select %1, a.GCLJSS, a.GCLJSSB, b.QBGCL, b.XMTZ From %2 a Join CJZDWFBFX b On a.GUIDC = b.GUIDA "
                              "Where a.IsDel = 0 And a.GUIDB = :u And a.Period = :p And a.ProID In (0, 1) Order By b.SID, a.SID")
                   .arg(QLatin1String(kBillFields), items),
       kBillColumns + QStringList{"QBGCL", "XMTZ"}},
      {"单价措施", QStringLiteral("Select %1, a.IsType, b.QBGCL From ProgreHTNCSXM a Join CJZDWDJCSXM b On a.GUIDC = b.GUIDA "
                              "Where a.IsDel = 0 And a.IsType = 1 And a.GUIDB = :u And a.Period = :p And a.ProID In (0, 1) "
                              "Order By b.SID, a.SID").arg(QLatin1String(kBillFields)),
       kBillColumns},
      {"总价措施", QStringLiteral("Select %1, a.IsType, a.SB_JSGS, a.SB_FL, a.SB_JSGSType, b.QBGCL From ProgreHTNCSXM a "
                              "Join CJZDWZJCSXM b On a.GUIDC = b.GUIDA Where a.IsDel = 0 And a.IsType = 0 And a.GUIDB = :u "
                              "And a.Period = :p And a.ProID In (0, 1) Order By b.SID, a.SID").arg(QLatin1String(kBillFields)),
       kBillColumns + QStringList{"SB_JSGS", "SB_FL"}},
      {"其他项目", QStringLiteral("Select * From ProgreHTNQTXM Where GUIDB = :u And IsDel = 0 Order By SID"), kBillColumns},
      {"工料机汇总", QStringLiteral("Select g.Code, g.Name, g.DW As Unit, g.CLDJ As YSHTDJ, g.SL As YSHTGCL, IfNull(p.SBL, 0) As SBL, "
                               "IfNull(p.SDL, 0) As SDL, IfNull(p.SDHJ, 0) As SDHJ, :p As Period, :c As Contract From CJZDWGLJHZ g "
                               "Left Join ProgreHTNGLJHZ p On p.GUIDC = g.GUIDA And p.IsDel = 0 And p.Period = :p "
                               "And p.GUIDB = :u Where g.GUIDE = :g And IfNull(g.GUIDD, '') <> '' Order By g.Code"),
       {"Code", "Name", "Unit", "YSHTDJ", "YSHTGCL", "SBL", "SDL", "SDHJ"}},
      {"费用汇总", QStringLiteral("Select * From ProgreHTNFYHZ Where GUIDB = :u And IsDel = 0 Order By OrderA"),
       {"Code", "Name", "JSGS", "FL", "YSMoney", "SBMoney", "SDMoney", "LJMoney", "SYMoney"}},
  };
}

// Builds a grid with the same columns as the direct writer's sheet, so that both exports cover the
// same fields. The caller owns it.
std::unique_ptr<widgets::TreeList> Grid(const QStringList& columns) {
  auto tree = std::make_unique<widgets::TreeList>();
  for (const QString& column : columns) tree->CreateColumn(QStringLiteral("gd") + column, column, column, 80);
  return tree;
}

// The same cells through the workbook layer directly: the caption row, then every row with numbers
// right-aligned (empty when 0 at eight places) and texts left, each row's height fitted.
void DirectWorkbooks(const QString& folder, const QString& items, int period) {
  Raw raw(ProjectDBFileName());
  const std::vector<TSheet> sheets = Sheets(items);
  sqlite3_stmt* units = nullptr;
  // Climbs from the unit work to the two levels above it: a node's GUIDD is matched with its
  // parent's GUIDC, and GUIDB keeps the search within one period. These are inner joins, so a unit
  // work lacking either parent would get no workbook.
  sqlite3_prepare_v2(raw.db,
                     "Select u.GUIDA, u.GUIDC, u.Name, s.Name, p.Name From ProgreChildTree u Join ProgreChildTree s "
                     "On s.GUIDC = u.GUIDD And s.GUIDB = u.GUIDB Join ProgreChildTree p On p.GUIDC = s.GUIDD "
                     "And p.GUIDB = u.GUIDB Where u.CJZLeve = 3 And u.IsDel >= 0 And u.Period = ?1 Order By u.SID",
                     -1, &units, nullptr);
  sqlite3_bind_int(units, 1, period);
  const TExcelMetrics metrics = ExcelReferenceMetrics();
  while (sqlite3_step(units) == SQLITE_ROW) {
    const QString unit = ColumnText(units, 0), bill = ColumnText(units, 1);
    // One folder for the project and period, one below it for the middle level, and the unit
    // work's name for the file. The period's name is fixed, which fits the call for period 1.
    const QString path = folder + u'/' + ColumnText(units, 4) + u'_' + QStringLiteral("第1期") + u'/' + ColumnText(units, 3);
    QDir().mkpath(path);
    xls::Workbook book(path + u'/' + ColumnText(units, 2) + QStringLiteral(".xls"));
    xls::CellFormat text, number, caption;
    // The three formats share font, borders and vertical alignment; only the horizontal alignment
    // set afterwards tells them apart.
    for (xls::CellFormat* f : {&text, &number, &caption}) {
      f->font.name = QStringLiteral("宋体");
      f->font.size = 9;
      f->font.charset = 134;
      f->borderLeft = f->borderTop = f->borderRight = f->borderBottom = true;
      f->vAlign = xls::VAlign::Center;
    }
    number.hAlign = xls::HAlign::Right;
    caption.hAlign = xls::HAlign::Center;
    // The formats are registered once per workbook, after all their properties are set, and the
    // cells then refer to them by number.
    const int textFormat = book.AddFormat(text), numberFormat = book.AddFormat(number), captionFormat = book.AddFormat(caption);
    for (size_t n = 0; n < sheets.size(); ++n) {
      // The workbook already has a first sheet, which is renamed for the first entry; only the
      // other five are added.
      xls::Sheet& sheet = n == 0 ? book.SheetAt(0) : book.AddSheet(QString::fromUtf8(sheets[n].name));
      if (n == 0) sheet.Rename(QString::fromUtf8(sheets[n].name));
      const QStringList& columns = sheets[n].columns;
      for (int c = 0; c < columns.size(); ++c) {
        sheet.SetColumnWidth(c, c, ExcelColumnWidth(100, metrics.averageCharWidth));
        sheet.SetText(0, c, columns[c], captionFormat);
      }
      sqlite3_stmt* rows = nullptr;
      QString sql = sheets[n].sql;
      sql.replace(QLatin1String(":u"), QLatin1String("?1")).replace(QLatin1String(":p"), QLatin1String("?2"))
          .replace(QLatin1String(":c"), QLatin1String("?3")).replace(QLatin1String(":g"), QLatin1String("?4"));
      sqlite3_prepare_v2(raw.db, sql.toUtf8().constData(), -1, &rows, nullptr);
      const QByteArray u8 = unit.toUtf8(), g8 = bill.toUtf8();
      sqlite3_bind_text(rows, 1, u8.constData(), -1, SQLITE_TRANSIENT);
      // A sheet that does not use one of the four parameters makes its bind call return an error
      // code without any effect on the query, so one set of calls serves all six.
      sqlite3_bind_int(rows, 2, period);
      sqlite3_bind_text(rows, 3, "c1", -1, SQLITE_STATIC);
      sqlite3_bind_text(rows, 4, g8.constData(), -1, SQLITE_TRANSIENT);
      // Holds the result column for each shown column, or -1 if the query has none of that name.
      // Resolving the names once per sheet keeps the comparison out of the loop over the cells.
      std::vector<int> at;
      for (const QString& column : columns) {
        int index = -1;
        for (int i = 0; i < sqlite3_column_count(rows); ++i)
          if (column.compare(QLatin1String(sqlite3_column_name(rows, i)), Qt::CaseInsensitive) == 0) index = i;
        at.push_back(index);
      }
      int r = 0;
      while (sqlite3_step(rows) == SQLITE_ROW) {
        // Row 0 holds the captions, so the data starts in row 1.
        ++r;
        for (int c = 0; c < int(at.size()); ++c) {
          const int i = at[size_t(c)];
          if (i < 0) continue;
          // The stored value decides and not the column, because SQLite types each value
          // separately. A NULL takes the text branch and gives an empty text.
          const int type = sqlite3_column_type(rows, i);
          if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double v = sqlite3_column_double(rows, i);
            // The limit is half a unit of the eighth decimal place: 0.000000004 is left blank
            // while 0.00000001 is written. The blank cell still gets the format, so its borders
            // remain.
            if (std::abs(v) < 0.000000005) sheet.SetBlank(r, c, numberFormat);
            else sheet.SetNumber(r, c, v, numberFormat);
          } else {
            sheet.SetText(r, c, ColumnText(rows, i), textFormat);
          }
        }
        // Comes after the row's cells, since the height depends on what they contain.
        sheet.FitRowHeight(r);
      }
      sqlite3_finalize(rows);
    }
    book.Save();
  }
  sqlite3_finalize(units);
}

// Each workbook of a folder by its name below the folder: its sheets and their rows.
QMap<QString, QStringList> Shape(const QString& folder) {
  QMap<QString, QStringList> shape;
  for (QDirIterator it(folder, {QStringLiteral("*.xls")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString path = it.next();
    xls::Workbook book(path, xls::Workbook::OpenMode::ReadExisting);
    QStringList sheets;
    for (int i = 0; i < book.SheetCount(); ++i) {
      xls::CellRange used;
      book.SheetAt(i).UsedRange(&used);
      sheets << book.SheetAt(i).Name() + u':' + QString::number(used.lastRow);
    }
    shape.insert(QFileInfo(path).fileName(), sheets);
  }
  return shape;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!StartProgreBench(dir, "bench_progre_exchange")) return 1;
  // The formula variables and settings are loaded before any bill or period is built; the same
  // pair is renewed below whenever the project is opened again.
  CreateGSListValue();
  OpenSystemConfigQuery();
  BuildBill(kSizes);
  PeriodWithFigures(1);
  const QString items = progress::QuotedItemTable(kContract);
  // Gives the items declared figures at 31 percent of the contract: a YSHTGCL of 10 leads to an
  // SBL of 3.1.
  dmData().ConJS.Execute(QStringLiteral("Update %1 Set SBL = Round(YSHTGCL * 0.31, 2), SBMoney = Round(YSHTHJ * 0.31, 2) "
                                        "Where ProID = 1").arg(items));
  const QString periodKey = dmData()
                                .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 2 "
                                                                  "And IsType = -1 And Period = 1"))
                                .toString();
  const progress::TExchangePeriod period = progress::ReadExchangePeriod(kContract, 1, periodKey);
  // Comes before the Update that follows, which can only give figures to rows already in the
  // table.
  progress::CompleteOtherItemSheets(period);
  dmData().ConJS.Execute(QStringLiteral("Update ProgreHTNQTXM Set SBMoney = 12.5, SDHJ = 10 Where IsDel = 0"));
  std::printf("rows: %d items, %d measures, %d other items\n",
              dmData().ConJS.ScalarValue(QStringLiteral("Select Count(*) From %1").arg(items)).toInt(),
              dmData().ConJS.ScalarValue(QStringLiteral("Select Count(*) From ProgreHTNCSXM")).toInt(),
              dmData().ConJS.ScalarValue(QStringLiteral("Select Count(*) From ProgreHTNQTXM Where IsDel = 0")).toInt());

  // Export of the declared file.
  constexpr qint64 kDateTimer = 20240229235959999;
  const QString oursPath = dir.filePath(QStringLiteral("ours.JSZFS")), rawPath = dir.filePath(QStringLiteral("raw.JSZFS"));
  std::vector<double> ours, yardstick;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer timer;
    timer.start();
    // Building the text and writing the file are timed together, as RawExport does both as well.
    progress::WriteExchangeFile(oursPath, progress::BuildExchangeJson(period, progress::TExchangeSide::Declared, kDateTimer));
    ours.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    RawExport(rawPath, period, items, kDateTimer);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  QFile a(oursPath), b(rawPath);
  a.open(QIODevice::ReadOnly);
  b.open(QIODevice::ReadOnly);
  // Compares the files of the last run as raw bytes, so a difference in number format, member
  // order or line ending is enough to stop the benchmark.
  if (a.readAll() != b.readAll()) {
    std::fprintf(stderr, "bench_progre_exchange: the two declared files differ\n");
    return 1;
  }
  std::printf("ms: export ours %.1f, raw %.1f\n", Least(ours), Least(yardstick));
  std::printf("ratio: progress_jszfs_export_vs_raw %.3f\n", Least(ours) / Least(yardstick));

  // Import of an approved file in which every row differs.
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  // The base is copied before the figures are changed. The changes below go into the open project
  // only to produce the approved file; each run then returns to the base, so the file differs from
  // what it meets.
  QFile::copy(ProjectDBFileName(), base);
  ConnectProjectDB();
  FreeGSListValue();
  CreateGSListValue();
  OpenSystemConfigQuery();
  dmData().ConJS.Execute(QStringLiteral("Update %1 Set SDL = SDL + 1, SDHJ = SDHJ + 2, SDBL = 7").arg(items));
  dmData().ConJS.Execute(QStringLiteral("Update ProgreHTNCSXM Set SDL = SDL + 1, SDHJ = SDHJ + 2"));
  dmData().ConJS.Execute(QStringLiteral("Update ProgreHTNQTXM Set SDHJ = SDHJ + 2"));
  const QString file = dir.filePath(QStringLiteral("approved.JSZFD"));
  progress::WriteExchangeFile(file, progress::BuildExchangeJson(period, progress::TExchangeSide::Approved, kDateTimer));
  ours.clear();
  yardstick.clear();
  double oursSums[2] = {0, 0}, rawSums[2] = {0, 0};
  for (int run = 0; run < 3; ++run) {
    TCalcCond cond;
    // Set up once per run and handed to both sides, so they recalculate under the same conditions
    // and write the same UpdateA stamp.
    InitCalcCond(cond, modSDData);
    // Side 0 is the program's import and side 1 the yardstick. Each begins with a new copy of the
    // base, since a second import over the first would find its figures already written.
    for (int side = 0; side < 2; ++side) {
      DisconnectProjectDB();
      ProjectFromBase(base);
      // The formula variables and settings of the project just opened.
      FreeGSListValue();
      CreateGSListValue();
      OpenSystemConfigQuery();
      // Starts after the project is open and its variables are loaded, so preparation is charged
      // to neither side.
      QElapsedTimer timer;
      timer.start();
      if (side == 0) {
        const progress::TExchangeValue document = progress::ParseExchangeJson(progress::ReadExchangeFile(file));
        progress::ImportExchangeDocument(document, progress::TExchangeSide::Approved, period, cond);
        ours.push_back(timer.nsecsElapsed() / 1e6);
      } else {
        RawImport(file, period, items, cond);
        yardstick.push_back(timer.nsecsElapsed() / 1e6);
      }
      // Each run overwrites the sums, so the check after the loop sees those of the last run.
      double* out = side == 0 ? oursSums : rawSums;
      // Adds the items and the measures; the other items take no part in this check. Total gives 0
      // for an empty table, where Sum would give NULL and make the whole expression NULL.
      out[0] = dmData().ConJS.ScalarValue(QStringLiteral("Select (Select Total(SDHJ) From %1) + (Select Total(SDHJ) From ProgreHTNCSXM)").arg(items)).toDouble();
      out[1] = dmData().ConJS.ScalarValue(QStringLiteral("Select (Select Total(LJMoney) From %1) + (Select Total(LJMoney) From ProgreHTNCSXM)").arg(items)).toDouble();
    }
  }
  if (std::abs(oursSums[0] - rawSums[0]) > 1e-6 || std::abs(oursSums[1] - rawSums[1]) > 1e-6) {
    std::fprintf(stderr, "bench_progre_exchange: sums differ: SDHJ %.4f / %.4f, LJMoney %.4f / %.4f\n", oursSums[0],
                 rawSums[0], oursSums[1], rawSums[1]);
    return 1;
  }
  std::printf("ms: import ours %.1f, raw %.1f\n", Least(ours), Least(yardstick));
  std::printf("ratio: progress_jszfd_import_vs_raw %.3f\n", Least(ours) / Least(yardstick));

  // The period's workbooks.
  const std::vector<TSheet> sheets = Sheets(items);
  std::vector<std::unique_ptr<widgets::TreeList>> grids;
  // The grids are in the order of sheets. The vector owns them and keeps them alive through all
  // three exports.
  for (const TSheet& sheet : sheets) grids.push_back(Grid(sheet.columns));
  db::Query tree(&dmData().ConJS);
  // Stays open during the runs because the program's export walks this query; it is closed before
  // the project is disconnected.
  tree.SetSQL(QStringLiteral("Select * From ProgreChildTree Where IsDel >= 0 And GUIDB = :p Order By SID"));
  tree.SetParam(QStringLiteral("p"), periodKey);
  tree.Open();
  ours.clear();
  yardstick.clear();
  QString oursFolder, directFolder;
  for (int run = 0; run < 3; ++run) {
    // Each run writes into new folders, so no workbook of an earlier run is overwritten or
    // counted. The names are kept outside the loop for the comparison of the last pair.
    oursFolder = dir.filePath(QStringLiteral("ours%1").arg(run));
    directFolder = dir.filePath(QStringLiteral("direct%1").arg(run));
    QDir().mkpath(oursFolder);
    QElapsedTimer timer;
    timer.start();
    // After the item grid the others go in from last to first: fee summary, resources, other
    // items, then the two kinds of measures. Swapping two would put the wrong columns on a sheet.
    const bool written = ExportProgressWorkbooks(period.PeriodName, tree, *grids[0], true, 1, kContract, oursFolder,
                                                 *grids[5], *grids[4], *grids[3], *grids[2], *grids[1]);
    ours.push_back(timer.nsecsElapsed() / 1e6);
    if (!written) {
      std::fprintf(stderr, "bench_progre_exchange: the workbooks were not written\n");
      return 1;
    }
    timer.restart();
    DirectWorkbooks(directFolder, items, 1);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  const QMap<QString, QStringList> oursShape = Shape(oursFolder), directShape = Shape(directFolder);
  // Two unit works must give two workbooks. The count is checked as well because two empty folders
  // would also have equal shapes.
  if (oursShape != directShape || oursShape.size() != 2) {
    std::fprintf(stderr, "bench_progre_exchange: the workbooks differ: %s / %s\n",
                 qPrintable(QStringList(oursShape.keys()).join(',') + u' ' + oursShape.value(oursShape.firstKey()).join(',')),
                 qPrintable(QStringList(directShape.keys()).join(',') + u' ' + directShape.value(directShape.firstKey()).join(',')));
    return 1;
  }
  std::printf("ms: workbooks ours %.1f, direct %.1f\n", Least(ours), Least(yardstick));
  std::printf("ratio: progress_workbooks_vs_direct_xls %.3f\n", Least(ours) / Least(yardstick));
  tree.Close();
  DisconnectProjectDB();
  return 0;
}
