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
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProgreExchange.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "bench/progress/ProgreBenchProject.h"
#include "platform/rtl/Gbk.h"
#include "platform/rtl/Numbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using namespace benchprogre;

const TBillSizes kSizes{2, 2000, 2, 20, 1, 500, 1000, 300, 25, 5, 100, 0};

double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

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
  if (sqlite3_column_type(s, i) == SQLITE_FLOAT) return rtl::FloatToStr(sqlite3_column_double(s, i));
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
}

// The declared members: (name, kind) with kind s string, n number, i integer.
struct TMember {
  const char* name;
  char kind;
};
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

QByteArray RawExport(const QString& path, const progress::TExchangePeriod& p, const QString& items, qint64 dateTimer) {
  Raw raw(ProjectDBFileName());
  const auto bindText = [](sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray bytes = v.toUtf8();
    sqlite3_bind_text(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  };
  const char* const arrays[] = {"ProgreHTNFBFX", "ProgreHTNCSXM", "ProgreHTNQTXM"};
  const QString tables[] = {items, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProgreHTNQTXM")};
  const QString filters[] = {QStringLiteral(" And ProID = 1"), QStringLiteral(" And ProID >= 1"), QString()};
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
        row += m == 0 ? QStringLiteral("\r\n          \"") : QStringLiteral(",\r\n          \"");
        row += QLatin1String(kDeclared[sheet][size_t(m)].name) + QStringLiteral("\":");
        const int c = m + 1;
        switch (kDeclared[sheet][size_t(m)].kind) {
          case 's': row += Quoted(ColumnText(s, c)); break;
          case 'n': row += rtl::FloatToStr(sqlite3_column_double(s, c)); break;
          default: row += QString::number(sqlite3_column_int64(s, c));
        }
      }
      rows[sheet][ColumnText(s, 0)] << row + QStringLiteral("\r\n        }");
    }
    sqlite3_finalize(s);
  }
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
      json += c == 1 || c == 6 ? QString::number(sqlite3_column_int64(tree, c)) : Quoted(ColumnText(tree, c));
    }
    if (sqlite3_column_int64(tree, 1) == 3) {
      const QString node = ColumnText(tree, 2);
      for (int sheet = 0; sheet < 3; ++sheet) {
        const QStringList& list = rows[sheet][node];
        json += QStringLiteral(",\r\n      \"") + QLatin1String(arrays[sheet]) + QStringLiteral("\":[");
        json += list.isEmpty() ? QStringLiteral("]") : QStringLiteral("\r\n") + list.join(QStringLiteral(",\r\n")) + QStringLiteral("\r\n      ]");
      }
    }
    json += QStringLiteral("\r\n    }");
  }
  sqlite3_finalize(tree);
  json += QStringLiteral("\r\n  ]\r\n}");
  const QByteArray base64 = rtl::ToGbk(json).toBase64();
  QByteArray lines;
  for (qsizetype at = 0; at < base64.size(); at += 76) lines += base64.mid(at, 76) + "\r\n";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(lines);
  return lines;
}

// ---- the yardstick of the import ----------------------------------------------------------------------

void RawImport(const QString& path, const progress::TExchangePeriod& p, const QString& items, TCalcCond cond) {
  const progress::TExchangeValue document = progress::ParseExchangeJson(progress::ReadExchangeFile(path));
  Raw raw(ProjectDBFileName());
  sqlite3_exec(raw.db, "Begin", nullptr, nullptr, nullptr);
  const QString tables[] = {items, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProgreHTNQTXM")};
  const char16_t* const arrays[] = {u"ProgreHTNFBFX", u"ProgreHTNCSXM", u"ProgreHTNQTXM"};
  sqlite3_stmt* updates[3];
  QHash<QString, qint64> keys[3];
  const QByteArray periodKey = p.PeriodKey.toUtf8(), contract = p.Contract.toUtf8(), stamp = cond.UpdateA.toUtf8();
  const QString filters[] = {QStringLiteral(" And ProID = 1"), QStringLiteral(" And ProID >= 1"), QString()};
  for (int sheet = 0; sheet < 3; ++sheet) {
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
  const std::vector<progress::TExchangeValue>& nodes = document.Member(u"ProgreHTNTree")->items;
  for (size_t k = 0; sqlite3_step(tree) == SQLITE_ROW && k < nodes.size(); ++k) {
    if (sqlite3_column_int(tree, 1) != 3) continue;
    const QByteArray node = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(tree, 0)));
    for (int sheet = 0; sheet < 3; ++sheet) {
      const progress::TExchangeValue* array = nodes[k].Member(arrays[sheet]);
      if (!array) continue;
      sqlite3_stmt* s = updates[sheet];
      for (const progress::TExchangeValue& row : array->items) {
        const QString key = QString::fromUtf8(node) + u';' + row.MemberText(u"Code", QString()) + u';' +
                            row.MemberText(u"Name", QString()) + u';' +
                            (sheet == 0 ? row.MemberText(u"Unit", QString()) : row.MemberText(u"IsType", QStringLiteral("0"))) +
                            u';' + row.MemberText(u"TouchID", QStringLiteral("-1")) + u';';
        const auto found = keys[sheet].constFind(key);
        if (found == keys[sheet].cend()) continue;
        sqlite3_bind_double(s, 1, row.MemberText(u"SDL", QStringLiteral("0")).toDouble());
        sqlite3_bind_double(s, 2, row.MemberText(u"SDBL", QStringLiteral("0")).toDouble());
        sqlite3_bind_double(s, 3, row.MemberText(u"SDHJ", QStringLiteral("0")).toDouble());
        sqlite3_bind_int64(s, 4, row.MemberText(u"SDBLTag", QStringLiteral("0")).toLongLong());
        sqlite3_bind_text(s, 5, stamp.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 6, *found);
        sqlite3_step(s);
        sqlite3_reset(s);
      }
    }
  }
  sqlite3_finalize(tree);
  for (sqlite3_stmt* s : updates) sqlite3_finalize(s);
  sqlite3_exec(raw.db, "Commit", nullptr, nullptr, nullptr);
  // The same recalculation, on the program's connection in one transaction as the import has it.
  progress::InProjectTransaction([&] { RecalcProgrePeriods(1, cond, 2, p.Contract); });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "bench_progre_exchange: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  RadixFormat = TRadixFormat{};
  CreateGSListValue();
  OpenSystemConfigQuery();
  BuildBill(kSizes);
  PeriodWithFigures(1);
  const QString items = progress::QuotedItemTable(kContract);
  dmData().ConJS.Execute(QStringLiteral("Update %1 Set SBL = Round(YSHTGCL * 0.31, 2), SBMoney = Round(YSHTHJ * 0.31, 2) "
                                        "Where ProID = 1").arg(items));
  const QString periodKey = dmData()
                                .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 2 "
                                                                  "And IsType = -1 And Period = 1"))
                                .toString();
  const progress::TExchangePeriod period = progress::ReadExchangePeriod(kContract, 1, periodKey);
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
    progress::WriteExchangeFile(oursPath, progress::BuildExchangeJson(period, progress::TExchangeSide::Declared, kDateTimer));
    ours.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    RawExport(rawPath, period, items, kDateTimer);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  QFile a(oursPath), b(rawPath);
  a.open(QIODevice::ReadOnly);
  b.open(QIODevice::ReadOnly);
  if (a.readAll() != b.readAll()) {
    std::fprintf(stderr, "bench_progre_exchange: the two declared files differ\n");
    return 1;
  }
  std::printf("ms: export ours %.1f, raw %.1f\n", Least(ours), Least(yardstick));
  std::printf("ratio: progress_jszfs_export_vs_raw %.3f\n", Least(ours) / Least(yardstick));

  // Import of an approved file in which every row differs.
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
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
    InitCalcCond(cond, modSDData);
    for (int side = 0; side < 2; ++side) {
      DisconnectProjectDB();
      QFile::remove(ProjectDBFileName());
      QFile::copy(base, ProjectDBFileName());
      ConnectProjectDB();
      // The formula variables and settings of the project just opened.
      FreeGSListValue();
      CreateGSListValue();
      OpenSystemConfigQuery();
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
      double* out = side == 0 ? oursSums : rawSums;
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
  DisconnectProjectDB();
  return 0;
}
