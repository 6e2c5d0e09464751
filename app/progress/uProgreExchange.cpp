/*
 * Exports one period's declared or approved figures to a JSON exchange file and imports such a
 * file back into the same period. Export reads the period's tree and its three sheets, then writes
 * each level 3 node with its rows nested inside. Import pairs the file's nodes with the period's
 * by position, finds each row by a text key, and updates and locks the rows it matches. The member
 * lists and write rules are tables indexed by side and sheet, so both directions are steered by
 * data. ImportExchangeDocument runs filling, writing and recalculation in one project transaction.
 * It does not compare the contract and period names itself; that check is a separate function for
 * the caller.
 */
#include "app/progress/uProgreExchange.h"

#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProgreFills.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uFileUtils.h"
#include "platform/db/Connection.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/SafeFile.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace progress {

namespace {

// ---- the members of the files --------------------------------------------------------------------

enum class TKind { String, Number, Integer };
struct TMember {
  const char* name;
  TKind kind;
};
using TMembers = std::vector<TMember>;

// Flattens the groups without reordering them. The resulting order is both the column order of the
// export query and the member order in the file.
TMembers Members(std::initializer_list<std::pair<TKind, std::initializer_list<const char*>>> groups) {
  TMembers members;
  for (const auto& [kind, names] : groups)
    for (const char* name : names) members.push_back({name, kind});
  return members;
}

constexpr TKind S = TKind::String, N = TKind::Number, I = TKind::Integer;

// These values index the array names, the member lists, the write rules and the per-sheet arrays,
// so all of them must keep the same order.
enum TSheet { kItems = 0, kMeasures = 1, kOthers = 2 };
const char16_t* const kArrayNames[] = {u"ProgreHTNFBFX", u"ProgreHTNCSXM", u"ProgreHTNQTXM"};

// To export another column, add it here: the query and the writer both follow this list. The kind
// decides how the value is converted and written, so a number listed as a string would go out as
// text.
const TMembers& RowMembers(TExchangeSide side, int sheet) {
  static const TMembers declared[] = {
      Members({{S, {"Code", "Name", "Unit"}},
               {N, {"YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL", "SBBL", "SBMoney"}},
               {I, {"SBBLTag", "SDBLTag"}},
               {N, {"DERGF", "DERGFHJ", "SB_DERGF", "SBBL_DERGF", "SB_DERGFMoney"}},
               {I, {"Ver", "ProID", "ColorID", "IsType", "TouchID"}}}),
      Members({{S, {"Code", "Name", "Unit"}},
               {N, {"YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL", "SBBL", "SBMoney"}},
               {I, {"SBBLTag", "SDBLTag"}},
               {N, {"DERGF", "DERGFHJ", "SB_DERGF", "SBBL_DERGF", "SB_DERGFMoney"}},
               {I, {"ProID", "ColorID", "IsType", "TouchID"}},
               {S, {"SB_JSGS", "SB_FL", "SB_JSGSType"}},
               {N, {"SB_DERGFHJ"}},
               {S, {"SD_JSGS", "SD_FL", "SD_JSGSType"}},
               {N, {"SD_DERGFHJ"}}}),
      Members({{S, {"Code", "Name", "Unit"}},
               {N, {"YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL", "SBBL", "SBMoney"}},
               {I, {"SBBLTag", "SDBLTag", "ProID", "ColorID", "IsType", "TouchID"}}}),
  };
  static const TMembers approved[] = {
      Members({{S, {"Code", "Name", "Unit"}}, {N, {"SDL", "SDBL", "SDHJ"}}, {I, {"SBBLTag", "SDBLTag", "Ver", "TouchID"}}}),
      Members({{S, {"Code", "Name", "Unit"}},
               {N, {"SDL", "SDBL", "SDHJ"}},
               {I, {"SBBLTag", "SDBLTag", "Ver", "IsType", "TouchID"}},
               {S, {"SB_JSGS", "SB_FL", "SB_JSGSType"}},
               {N, {"SB_DERGFHJ"}},
               {S, {"SD_JSGS", "SD_FL", "SD_JSGSType"}},
               {N, {"SD_DERGFHJ"}}}),
      Members({{S, {"Code", "Name", "Unit"}},
               {N, {"SDL", "SDBL", "SDHJ"}},
               {I, {"SBBLTag", "SDBLTag", "IsType", "Ver", "TouchID"}}}),
  };
  return side == TExchangeSide::Declared ? declared[sheet] : approved[sheet];
}

// What an import compares and writes of a row.
struct TWriteRule {
  QStringList compared;  // numbers and tags
  QStringList numbers;   // written besides the compared ones
  QStringList integers;
  QStringList texts;
  QString lock;
};

// The returned reference points into a function static, which lets a sheet writer keep it for its
// whole life. Measures alone carry the formula texts and bases, and the other items leave out the
// labour figures.
const TWriteRule& WriteRule(TExchangeSide side, int sheet) {
  static const QStringList formulaTexts{"SB_JSGS", "SB_FL", "SB_JSGSType", "SD_JSGS", "SD_FL", "SD_JSGSType"};
  static const QStringList formulaBases{"SB_DERGFHJ", "SD_DERGFHJ"};
  static const QStringList declaredFigures{"SBL", "SBBL", "SBMoney", "SBBLTag", "SB_DERGF", "SBBL_DERGF", "SB_DERGFMoney"};
  static const QStringList approvedFigures{"SDL", "SDBL", "SDHJ", "SDBLTag"};
  static const TWriteRule declared[] = {
      {declaredFigures, {}, {"Ver"}, {}, "SBLock"},
      {declaredFigures, formulaBases, {"Ver"}, formulaTexts, "SBLock"},
      {{"SBL", "SBBL", "SBMoney", "SBBLTag"}, {}, {"Ver"}, {}, "SBLock"},
  };
  static const TWriteRule approved[] = {
      {approvedFigures, {}, {}, {}, "SDLock"},
      {approvedFigures, formulaBases, {}, formulaTexts, "SDLock"},
      {approvedFigures, {}, {}, {}, "SDLock"},
  };
  return side == TExchangeSide::Declared ? declared[sheet] : approved[sheet];
}

// Tag columns are compared as numbers like the rest but written back as integers.
bool IsTag(const QString& column) { return column.endsWith(QLatin1String("Tag")); }

// ---- values of the database ------------------------------------------------------------------------

QString ValueText(const QVariant& value) {
  // Null becomes empty text. Doubles go through the shared number formatter, not through
  // QVariant's own conversion.
  if (!value.isValid() || value.isNull()) return QString();
  if (value.typeId() == QMetaType::Double) return rtl::FloatToStr(value.toDouble());
  return value.toString();
}

double ValueNumber(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0;
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong) return value.toDouble();
  double number = 0;
  // Text that is no number, or reads as infinity or NaN, counts as 0, so such a value can enter
  // neither the file nor a comparison.
  return rtl::TryStrToFloat(value.toString(), number) && std::isfinite(number) ? number : 0;
}

qint64 ValueInteger(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0;
  if (value.typeId() == QMetaType::LongLong) return value.toLongLong();
  bool whole = false;
  // Whole text is parsed directly first, because a detour through double would lose digits beyond
  // 2^53. "3.7" falls through and is cut to 3.
  const qint64 integer = value.toString().trimmed().toLongLong(&whole);
  if (whole) return integer;
  const double number = ValueNumber(value);
  // The bound lies just under the largest 64-bit integer, about 9.223e18. Casting a larger double
  // would be undefined, so it yields 0.
  return std::abs(number) < 9.2e18 ? qint64(number) : 0;
}

// An empty kind or touch id reads as the 0 the writer writes for it.
QString KeyPart(const QString& text) { return text.isEmpty() ? QStringLiteral("0") : text; }

// The names c and p must match the placeholders in SheetRowFilter, which is used with these
// parameters in both export and import.
db::Params PeriodParams(const TExchangePeriod& period) {
  return {{QStringLiteral("c"), period.Contract}, {QStringLiteral("p"), period.PeriodKey}};
}

// The rows of a sheet that hang under the period's unit works, in stored order.
QString SheetTable(const TExchangePeriod& period, int sheet) {
  if (sheet == kItems) return QuotedItemTable(period.Contract);
  return sheet == kMeasures ? QStringLiteral("ProgreHTNCSXM") : QStringLiteral("ProgreHTNQTXM");
}

QString SheetRowFilter(int sheet) {
  // Items take rows with ProID exactly 1, measures those from 1 upwards, and other items all rows.
  // Export and import share the filter, so a row that is never exported cannot be matched either.
  const QString proID = sheet == kItems ? QStringLiteral(" And ProID = 1") : sheet == kMeasures ? QStringLiteral(" And ProID >= 1") : QString();
  return QStringLiteral(" Where IsDel = 0%1 And GUIDE = :c And GUIDB In (Select GUIDA From ProgreChildTree "
                        "Where IsDel >= 0 And GUIDB = :p) Order By SID")
      .arg(proID);
}

struct TTreeRow {
  QString GUIDA, Name;
  int CJZLeve = 0;
};

}  // namespace

// ---- names and files ------------------------------------------------------------------------------

TExchangeFileKind ExchangeFileKind(TExchangeSide side) {
  if (side == TExchangeSide::Declared)
    return {QStringLiteral("送审数据(*.JSZFS)|*.JSZFS"), QStringLiteral("JSZFS"), QStringLiteral("送审数据")};
  return {QStringLiteral("审定数据(*.JSZFD)|*.JSZFD"), QStringLiteral("JSZFD"), QStringLiteral("审定数据")};
}

// The contract's name is taken from the parent row of the period. Both names go into the file and
// its proposed name, and are compared again on import.
TExchangePeriod ReadExchangePeriod(const QString& contract, int period, const QString& periodKey) {
  TExchangePeriod p{contract, period, periodKey, {}, {}};
  db::Connection& db = dmData().ConJS;
  p.PeriodName = db.ScalarValue(QStringLiteral("Select Name From ProgreTree Where GUIDA = :k And IsDel >= 0"),
                                {{QStringLiteral("k"), periodKey}})
                     .toString();
  p.ContractName = db.ScalarValue(QStringLiteral("Select c.Name From ProgreTree p Join ProgreTree c On c.GUIDA = p.GUIDB "
                                                 "Where p.GUIDA = :k And p.IsDel >= 0"),
                                  {{QStringLiteral("k"), periodKey}})
                       .toString();
  return p;
}

QString ProposedExchangeFileName(const TExchangePeriod& period, TExchangeSide side) {
  return SafePathComponent(QStringLiteral("【") + period.ContractName + QStringLiteral("合同") + period.PeriodName +
                           QStringLiteral("】进度支付") + ExchangeFileKind(side).title);
}

qint64 ExchangeDateTimer() { return NowStamp().toLongLong(); }

// ---- export -------------------------------------------------------------------------------------------

QString BuildExchangeJson(const TExchangePeriod& period, TExchangeSide side, qint64 dateTimer,
                          const TExchangeProgress& progress) {
  // The order by SID matters: import pairs nodes by position against a tree read in the same
  // order.
  const std::vector<QVariantList> tree =
      TPreparedStatement(QStringLiteral("Select Name, CJZLeve, GUIDA, GUIDB, GUIDC, GUIDD, Ver From ProgreChildTree "
                                        "Where IsDel >= 0 And GUIDB = :p Order By SID"))
          .Rows({{QStringLiteral("p"), period.PeriodKey}});
  // Each sheet's rows, grouped by their unit work.
  std::vector<QVariantList> rows[3];
  QHash<QString, std::vector<int>> byNode[3];
  // The total counts tree nodes and sheet rows alike: 5 nodes with 40 rows announce 45.
  int total = int(tree.size());
  for (int sheet = 0; sheet < 3; ++sheet) {
    // GUIDB comes first to group the rows and is not a member of the file. It shifts the members
    // by one, so member m is read from column m + 1.
    QStringList columns{QStringLiteral("GUIDB")};
    for (const TMember& member : RowMembers(side, sheet)) columns << QLatin1String(member.name);
    rows[sheet] = TPreparedStatement(QStringLiteral("Select %1 From %2").arg(columns.join(','), SheetTable(period, sheet)) +
                                     SheetRowFilter(sheet))
                      .Rows(PeriodParams(period));
    // Only row indexes are stored for each node, which keeps the stored order within a node and
    // avoids copying the rows.
    for (int r = 0; r < int(rows[sheet].size()); ++r) byNode[sheet][rows[sheet][size_t(r)][0].toString()].push_back(r);
    total += int(rows[sheet].size());
  }
  if (progress.start) progress.start(total);
  const auto step = [&progress] {
    // Either callback may be left empty, so both are tested before the call.
    if (progress.step) progress.step();
  };

  TExchangeJsonWriter json;
  json.BeginObject();
  json.String(u"HTName", period.ContractName);
  json.String(u"QSName", period.PeriodName);
  json.Integer(u"Period", period.Period);
  json.Integer(u"DateTimer", dateTimer);
  json.BeginArray(u"ProgreHTNTree");
  for (const QVariantList& node : tree) {
    json.BeginObject();
    json.String(u"Name", ValueText(node[0]));
    json.Integer(u"CJZLeve", ValueInteger(node[1]));
    json.String(u"GUIDA", ValueText(node[2]));
    json.String(u"GUIDB", ValueText(node[3]));
    json.String(u"GUIDC", ValueText(node[4]));
    json.String(u"GUIDD", ValueText(node[5]));
    json.Integer(u"Ver", ValueInteger(node[6]));
    // Only level 3 nodes carry sheets. Such a node gets all three arrays, empty ones included,
    // while other nodes have none.
    if (ValueInteger(node[1]) == 3) {
      const QString key = ValueText(node[2]);
      for (int sheet = 0; sheet < 3; ++sheet) {
        const TMembers& members = RowMembers(side, sheet);
        json.BeginArray(kArrayNames[sheet]);
        for (const int r : byNode[sheet].value(key)) {
          const QVariantList& row = rows[sheet][size_t(r)];
          json.BeginObject();
          for (size_t m = 0; m < members.size(); ++m) {
            const QString name = QLatin1String(members[m].name);
            const QVariant& value = row[qsizetype(m) + 1];
            switch (members[m].kind) {
              case TKind::String: json.String(name, ValueText(value)); break;
              case TKind::Number: json.Number(name, ValueNumber(value)); break;
              case TKind::Integer: json.Integer(name, ValueInteger(value)); break;
            }
          }
          json.EndObject();
          step();
        }
        json.EndArray();
      }
    }
    json.EndObject();
    step();
  }
  json.EndArray();
  json.EndObject();
  return json.TakeText();
}

void WriteExchangeFile(const QString& path, const QString& json) {
  // A failed write is raised as an exception carrying the status text, so the caller has to catch
  // it.
  const sys::Status written = sys::WriteFileSafely(path, EncodeExchangeFile(json));
  if (!written) throw std::runtime_error(written.Error().toStdString());
}

// ---- import -------------------------------------------------------------------------------------------

bool ExchangeDocumentNamesOther(const TExchangeValue& document, const TExchangePeriod& period) {
  // True when any one of the three differs. The period is compared as trimmed text, so " 3 "
  // matches period 3 but "03" does not.
  return document.MemberText(u"HTName", QString()) != period.ContractName ||
         document.MemberText(u"QSName", QString()) != period.PeriodName ||
         document.MemberText(u"Period", QString()).trimmed() != QString::number(period.Period);
}

namespace {

// The rows of one sheet of the period, by key, and the statements that write them.
class TSheetWriter {
 public:
  // Loads the sheet's rows once and indexes them by key, so each file row costs one lookup and at
  // most one update. The object keeps a working copy of the rows, which Apply must keep in step
  // with the table.
  TSheetWriter(const TExchangePeriod& period, TExchangeSide side, int sheet, const QString& stamp)
      : rule_(WriteRule(side, sheet)), sheet_(sheet), side_(side), stamp_(stamp) {
    const QString table = SheetTable(period, sheet);
    const QString kind = sheet == kItems ? QStringLiteral("Unit") : QStringLiteral("IsType");
    // Positions are fixed: 0 SID, 1 GUIDB, 2 to 5 the rest of the key, 6 the lock, 7 Ver, and the
    // compared columns from 8. Apply reads by these numbers, so a column inserted here moves them
    // all.
    columns_ = QStringList{"SID", "GUIDB", "Code", "Name", kind, "TouchID", rule_.lock, "Ver"} + rule_.compared;
    rows_ = TPreparedStatement(QStringLiteral("Select %1 From %2").arg(columns_.join(','), table) + SheetRowFilter(sheet))
                .Rows(PeriodParams(period));
    // Of several rows with one key the last is the one written.
    index_.reserve(qsizetype(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
      const QVariantList& row = rows_[size_t(r)];
      // Items are told apart by unit, where empty is a real value and stays empty. For the other
      // sheets this part is a number, and empty is read as "0".
      const QString last = sheet == kItems ? ValueText(row[4]) : KeyPart(ValueText(row[4]));
      index_.insert(Key(ValueText(row[1]), ValueText(row[2]), ValueText(row[3]), last, KeyPart(ValueText(row[5]))), r);
    }
    // This order sets the placeholders of the update. Apply must append its values in the same
    // order, then the stamp and the SID.
    written_ = rule_.compared + rule_.numbers + rule_.integers + rule_.texts;
    QStringList sets;
    for (const QString& column : written_) sets << column + QStringLiteral(" = ?");
    // The lock is set in the same statement as the figures, so an updated row is never left
    // unlocked.
    write_ = std::make_unique<TPreparedStatement>(
        QStringLiteral("Update %1 Set %2, UpdateA = ?, %3 = 1 Where SID = ?").arg(table, sets.join(','), rule_.lock));
    lock_ = std::make_unique<TPreparedStatement>(QStringLiteral("Update %1 Set %2 = 1 Where SID = ?").arg(table, rule_.lock));
  }

  static QString Key(const QString& node, const QString& code, const QString& name, const QString& kindOrUnit,
                     const QString& touch) {
    // The separator keeps neighbouring parts apart: code "1" with name "23" gives "1;23", code
    // "12" with name "3" gives "12;3".
    return node + u';' + code + u';' + name + u';' + kindOrUnit + u';' + touch + u';';
  }

  // The row object of the file on the period's unit work `node`.
  void Apply(const QString& node, const TExchangeValue& object, TExchangeImportResult& result) {
    // Has to build its key exactly as the constructor does, with the same choice between unit and
    // kind and the same reading of empty text; otherwise rows silently fail to match.
    const QString last = sheet_ == kItems ? object.MemberText(u"Unit", QString())
                                          : KeyPart(object.MemberText(u"IsType", QStringLiteral("0")));
    // The fallback for the touch id is "-1", not "0", so a file row without one is not taken for a
    // row whose touch id is 0 or empty.
    const QString key = Key(node, object.MemberText(u"Code", QString()), object.MemberText(u"Name", QString()), last,
                            KeyPart(object.MemberText(u"TouchID", QStringLiteral("-1"))));
    const auto found = index_.constFind(key);
    // A file row with no partner is skipped: it is neither inserted nor counted, and it locks
    // nothing.
    if (found == index_.cend()) return;
    QVariantList& row = rows_[size_t(*found)];
    ++result.rowsMatched;
    constexpr int kFirstCompared = 8;
    bool differs = false;
    QVariantList values;
    // The two extra places are for the stamp and the SID.
    values.reserve(written_.size() + 2);
    for (int c = 0; c < rule_.compared.size(); ++c) {
      const double fileValue = ExchangeNumber(object.MemberText(rule_.compared[c], QStringLiteral("0")), rule_.compared[c]);
      // The comparison is exact, with no tolerance, and one differing figure or tag is enough to
      // rewrite the row. Differences in the other written columns alone, such as the formula
      // texts, do not trigger a write.
      if (fileValue != ValueNumber(row[kFirstCompared + c])) differs = true;
      values << (IsTag(rule_.compared[c]) ? QVariant(qint64(fileValue)) : QVariant(fileValue));
    }
    if (differs) {
      for (const QString& column : rule_.numbers)
        values << ExchangeNumber(object.MemberText(column, QStringLiteral("0")), column);
      for (const QString& column : rule_.integers) values << QVariant(qint64(IntegerMember(object, column, row)));
      for (const QString& column : rule_.texts) values << object.MemberText(column, QString());
      values << stamp_ << row[0];
      write_->Run(values);
      // Keeps the copy equal to the table. If the file repeats a key, the second row is compared
      // with what the first one wrote, and an identical repeat causes no further update.
      for (int c = 0; c < rule_.compared.size(); ++c) row[kFirstCompared + c] = values[c];
      row[6] = 1;
      ++result.rowsChanged;
    } else if (ValueInteger(row[6]) != 1) {
      lock_->Run({row[0]});
      row[6] = 1;
    }
  }

 private:
  qint64 IntegerMember(const TExchangeValue& object, const QString& column, const QVariantList& row) const {
    // A declared measure row carries no Ver. Its formula texts go in with it, and a row whose Ver is
    // 0 takes them from the bill when it is next shown: so the row counts as set up when the file
    // brings them, and keeps its own Ver otherwise.
    if (column == QLatin1String("Ver") && !object.Member(u"Ver") && side_ == TExchangeSide::Declared &&
        sheet_ == kMeasures) {
      // One non-empty formula text, declared or approved, is enough to count as brought by the
      // file.
      const bool texts = !object.MemberText(u"SB_JSGS", QString()).isEmpty() || !object.MemberText(u"SD_JSGS", QString()).isEmpty();
      return texts ? 1 : ValueInteger(row[7]);
    }
    return qint64(ExchangeNumber(object.MemberText(column, QStringLiteral("0")), column));
  }

  // A reference, not a copy; it stays valid because the rule lives in a function static.
  const TWriteRule& rule_;
  int sheet_;
  TExchangeSide side_;
  QString stamp_;
  QStringList columns_, written_;
  std::vector<QVariantList> rows_;
  QHash<QString, int> index_;
  // Prepared once for each sheet and run again for each row, with only the values changing.
  std::unique_ptr<TPreparedStatement> write_, lock_;
};

// Reads the nodes in the order the export uses. ApplyExchangeDocument relies on this when it pairs
// the two lists by index.
std::vector<TTreeRow> PeriodTree(const TExchangePeriod& period, TExchangeSide side) {
  QString sql = QStringLiteral("Select GUIDA, Name, CJZLeve From ProgreChildTree Where IsDel >= 0 And GUIDB = :p");
  db::Params params{{QStringLiteral("p"), period.PeriodKey}};
  // The declared import knows the period's tree by its contract too.
  if (side == TExchangeSide::Declared) {
    sql += QStringLiteral(" And GUIDE = :c");
    params.push_back({QStringLiteral("c"), period.Contract});
  }
  std::vector<TTreeRow> tree;
  for (const QVariantList& row : TPreparedStatement(sql + QStringLiteral(" Order By SID")).Rows(params))
    tree.push_back({ValueText(row[0]), ValueText(row[1]), int(ValueInteger(row[2]))});
  return tree;
}

// Levels are compared as numbers, so "3" and "3.0" both equal 3. Text that does not parse matches
// no level.
bool SameLevel(const QString& text, int level) {
  double value = 0;
  return rtl::TryStrToFloat(text, value) && value == level;
}

}  // namespace

// Checks the whole tree before anything is written, so a file that does not fit is turned away
// with the sheets untouched by this function.
TExchangeImportResult ApplyExchangeDocument(const TExchangeValue& document, TExchangeSide side,
                                            const TExchangePeriod& period, const QString& stamp) {
  const TExchangeValue* nodes = document.Member(u"ProgreHTNTree");
  if (!document.IsObject() || !nodes || !nodes->IsArray()) throw TExchangeFileError("no ProgreHTNTree");
  TExchangeImportResult result;
  // An empty node list returns the default result before the trees are compared, so it is not
  // reported as a mismatch.
  if (nodes->items.empty()) return result;
  const std::vector<TTreeRow> tree = PeriodTree(period, side);
  // A file of a tree with a node more or fewer is another period's, even where the names agree.
  if (nodes->items.size() != tree.size()) {
    result.outcome = TExchangeImportOutcome::TreeMismatch;
    return result;
  }
  for (size_t i = 0; i < nodes->items.size(); ++i) {
    const TExchangeValue& node = nodes->items[i];
    // Only name and level must agree at each position. The GUIDs in the file are not compared, so
    // a file from a database with other keys still fits if its tree has the same shape and names.
    if (tree[i].Name != node.MemberText(u"Name", QString()) ||
        !SameLevel(node.MemberText(u"CJZLeve", QStringLiteral("0")), tree[i].CJZLeve)) {
      result.outcome = TExchangeImportOutcome::TreeMismatch;
      return result;
    }
  }
  std::unique_ptr<TSheetWriter> sheets[3];
  // Created only after the tree has passed, because each constructor reads a whole sheet. One
  // writer serves all nodes, so its index covers the entire period.
  for (int sheet = 0; sheet < 3; ++sheet) sheets[sheet] = std::make_unique<TSheetWriter>(period, side, sheet, stamp);
  for (size_t k = 0; k < tree.size(); ++k) {
    if (tree[k].CJZLeve != 3) continue;
    if (k >= nodes->items.size()) break;
    const TExchangeValue& node = nodes->items[k];
    for (int sheet = 0; sheet < 3; ++sheet) {
      const TExchangeValue* array = node.Member(kArrayNames[sheet]);
      if (!array || !array->IsArray()) continue;
      // Rows are looked up under the period's own node key, not the one in the file.
      for (const TExchangeValue& object : array->items) sheets[sheet]->Apply(tree[k].GUIDA, object, result);
    }
  }
  return result;
}

// Fills the other-item sheet for level 3 nodes of IsType 0 that have no live row in it. Nodes that
// already have one are left out, so repeating the call does not fill them twice.
void CompleteOtherItemSheets(const TExchangePeriod& period) {
  const std::vector<QVariantList> units = TPreparedStatement(
      QStringLiteral("Select GUIDA, GUIDC From ProgreChildTree Where CJZLeve = 3 And IsDel = 0 And IsType = 0 "
                     "And Period = :n And GUIDB = :p And GUIDA Not In (Select GUIDB From ProgreHTNQTXM "
                     "Where IsDel = 0 And Period = :n And GUIDE = :c And GUIDB Is Not Null) Order By SID"))
      .Rows({{QStringLiteral("n"), period.Period}, {QStringLiteral("p"), period.PeriodKey},
             {QStringLiteral("c"), period.Contract}});
  for (const QVariantList& unit : units)
    FillOtherItemSheet(period.PeriodKey, unit[0].toString(), period.Period, unit[1].toString());
}

// The approved side keeps what InitCalcCond sets. The declared side narrows the modules
// afterwards, so the steps are counted again at the end; counting before ProMod is replaced would
// use the old list.
void InitExchangeImportCond(TCalcCond& cond, TExchangeSide side) {
  const bool declared = side == TExchangeSide::Declared;
  InitCalcCond(cond, declared ? modSSData : modSDData);
  if (!declared) return;
  cond.SumCount = 50;
  cond.ProMod = {proModJDZF};
  CountCalcSteps(cond);
}

TExchangeImportResult ImportExchangeDocument(const TExchangeValue& document, TExchangeSide side,
                                             const TExchangePeriod& period, const TCalcCond& cond,
                                             const std::function<void(int step)>& recalcProgress) {
  // Whether this call opened the transaction is recorded here and handed back on each way out, so
  // that an import can run inside a transaction its caller already holds.
  bool owner = false;
  BeginProjectTransaction(owner);
  TExchangeImportResult result;
  try {
    // Must come before the document is applied: the sheet writers read their rows when they are
    // created, and file rows find no partner on a sheet not yet filled.
    CompleteOtherItemSheets(period);
    // The stamp written to changed rows is the UpdateA of the same settings that the recalculation
    // receives.
    result = ApplyExchangeDocument(document, side, period, cond.UpdateA);
    if (result.outcome == TExchangeImportOutcome::TreeMismatch) {
      // A mismatch is reported through the result, not as an exception. The transaction is ended
      // here with its own code, before any recalculation.
      EndProjectTransaction(owner, -2);
      return result;
    }
    // The in-contract sheets and what follows from them; the lock action of the side.
    const int lockAction = side == TExchangeSide::Declared ? 1 : 2;
    DebugOutput(QStringLiteral("RunTime：1.1.1 >>>>> ") + NowText() + QStringLiteral("    "));
    // Runs inside the transaction, so new figures and the totals that follow from them are closed
    // together, under one end code.
    RecalcProgrePeriods(1, cond, lockAction, period.Contract, recalcProgress);
    DebugOutput(QStringLiteral("RunTime：1.1.2 >>>>> ") + NowText() + QStringLiteral("    "));
  } catch (...) {
    // Every exception passes through here, whether from filling, from a malformed document or from
    // the recalculation. The transaction is ended before the exception goes on to the caller.
    EndProjectTransaction(owner, -1);
    throw;
  }
  EndProjectTransaction(owner, 0);
  return result;
}

}  // namespace progress
