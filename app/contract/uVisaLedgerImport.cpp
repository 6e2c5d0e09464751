/*
 * Takes the records of an exchange file's XML into the project database and reports to the user
 * how it went. A run starts with the pairing of file records to local ones, by AutoMatchLedgers
 * and ApplyManualMatch; ImportLedgers then asks its questions, picks a mode and opens a
 * transaction around TImportRun. The run writes records and fee rows first and notes in
 * result.fees which local fee row stands for which one in the file, because ImportPricingTable
 * finds its rows through that list. Annex files are only copied under waiting names during the
 * run, and TAnnexFileMoves puts them in place once the outcome of the transaction is known.
 */
#include "app/contract/uVisaLedgerImport.h"

#include "app/calc/uContractDelete.h"
#include "app/contract/uExchangeStatements.h"
#include "app/contract/uLedgerAmounts.h"
#include "app/contract/uVisaExchangeFile.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFormatCode.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DbError.h"
#include "platform/rtl/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <vector>

namespace visaexchange {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// Columns a file never writes, whatever it carries.
bool Forbidden(const QString& column) {
  // Compared in upper case, so the letter case an attribute or table uses makes no difference
  // here. TRow::TakeAttributes and TAttributeColumns::Resolve both ask this before a column is
  // taken from the file.
  static const QSet<QString> own{QStringLiteral("SID"), QStringLiteral("ISDEL"), QStringLiteral("ISAPPLY"),
                                 QStringLiteral("SPSTATE")};
  return own.contains(column.toUpper()) || IsExcludedColumn(column);
}

// A table's columns with whether they hold numbers: an empty text goes into a number column as NULL.
class TColumns {
 public:
  // The columns are keyed by upper-cased name, while the table's own spelling is kept for building
  // statements.
  explicit TColumns(const QString& table) {
    for (const db::ColumnInfo& c : Db().TableInfo(table)) {
      const QString type = c.type.toUpper();
      // The declared type is searched for fragments, so INTEGER and BIGINT both count through
      // "INT". A type with none of these fragments is treated as text, and an empty value then
      // stays an empty text.
      const bool numeric = type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) ||
                           type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")) ||
                           type.contains(QLatin1String("NUM"));
      columns_.insert(c.name.toUpper(), {c.name, numeric});
    }
  }
  // The table's spelling of the column; empty when it has none.
  QString Name(const QString& column) const { return columns_.value(column.toUpper()).name; }
  // An unknown column yields a default TColumn and so counts as not numeric; ask Name first where
  // the difference matters.
  bool Numeric(const QString& column) const { return columns_.value(column.toUpper()).numeric; }
  // Text for a number column is passed on unconverted; just the empty text is special, becoming a
  // null QVariant.
  QVariant Value(const QString& column, const QString& text) const {
    if (text.isEmpty() && Numeric(column)) return QVariant();
    return text;
  }

 private:
  struct TColumn {
    QString name;
    bool numeric = false;
  };
  QHash<QString, TColumn> columns_;
};

// A row being built for an insert: columns in order, a later value for a column replacing the earlier.
class TRow {
 public:
  // The order of calls decides who wins: what is set before TakeAttributes is a default the file
  // may replace, what is set after it overrides the file. Names are compared with letter case, so
  // a fixed name replaces a taken attribute only when it is spelt as the table spells it.
  void Set(const QString& column, const QVariant& value) {
    const int at = columns_.indexOf(column);
    if (at >= 0) {
      values_[at] = value;
      return;
    }
    columns_ << column;
    values_ << value;
  }
  // Every attribute that names a column and may be written; `keep` decides on the others.
  template <class Keep>
  void TakeAttributes(const pugi::xml_node& node, const TColumns& columns, Keep keep) {
    // Attributes without a column are skipped silently, so a file may carry extra ones such as a
    // category name. The pricing import is stricter and throws on them.
    for (const pugi::xml_attribute& a : node.attributes()) {
      const QString name = QString::fromUtf8(a.name());
      const QString column = columns.Name(name);
      if (column.isEmpty() || Forbidden(column) || !keep(column)) continue;
      Set(column, columns.Value(column, QString::fromUtf8(a.value())));
    }
  }
  const QStringList& Columns() const { return columns_; }
  const QVariantList& Values() const { return values_; }

 private:
  QStringList columns_;
  QVariantList values_;
};

// A missing attribute and an empty one both come back as an empty string; callers cannot tell them
// apart.
QString Attr(const pugi::xml_node& node, const char* name) { return QString::fromUtf8(node.attribute(name).value()); }

// What an attribute name means for the rows of one table, worked out once per name: a table's
// rows repeat the same few dozen attributes, as a rule in the same order, and there may be
// hundreds of thousands of them.
class TAttributeColumns {
 public:
  struct TColumn {
    QString name;  // the table's spelling; empty when the table has no such column
    bool numeric = false;
    bool written = false;  // neither one the file may not write nor the key column the import sets
    int id = 0;            // the column's number: names that differ in letter case share it
  };
  TAttributeColumns(const TColumns& columns, const QString& key) : columns_(columns), key_(key) {}
  // The attribute at that place of its element.
  const TColumn& Of(int place, const char* attribute) {
    // The quick path: when the same name stood at this place in an earlier row, its answer is
    // returned without hashing or converting the name. A row with another layout falls through to
    // the lookup by name.
    if (size_t(place) < places_.size() && places_[size_t(place)].first == attribute)
      return known_[size_t(places_[size_t(place)].second)];
    const QByteArray name(attribute);
    int index = byName_.value(name, -1);
    if (index < 0) {
      index = int(known_.size());
      // This may move the vector's contents, so a reference returned earlier must not be used
      // after a later call to Of. The pricing loop keeps to that by finishing with one column
      // before it asks for the next.
      known_.push_back(Resolve(attribute));
      byName_.insert(name, index);
    }
    if (size_t(place) >= places_.size()) places_.resize(size_t(place) + 1);
    // The place remembers the latest name seen there, so after a change of layout the following
    // rows hit the quick path again.
    places_[size_t(place)] = {name, index};
    return known_[size_t(index)];
  }

 private:
  TColumn Resolve(const char* attribute) {
    TColumn column;
    column.name = columns_.Name(QString::fromUtf8(attribute));
    column.numeric = !column.name.isEmpty() && columns_.Numeric(column.name);
    // The key column is left out because the file's value is the file's own fee key; the import
    // appends the local one itself.
    column.written = !column.name.isEmpty() && !Forbidden(column.name) &&
                     column.name.compare(key_, Qt::CaseInsensitive) != 0;
    // Ids are numbered from 0 without gaps, so callers can use them as a vector index. With a
    // table column "Code", the attributes "Code" and "CODE" both resolve to the name "Code" and
    // get one id. Names without a column share the id of the empty name.
    const auto known = ids_.constFind(column.name);
    column.id = known != ids_.constEnd() ? *known : int(ids_.size());
    if (known == ids_.constEnd()) ids_.insert(column.name, column.id);
    return column;
  }

  // Held by reference: the TColumns passed in has to outlive this object.
  const TColumns& columns_;
  const QString key_;
  std::vector<TColumn> known_;
  QHash<QByteArray, int> byName_;
  std::vector<std::pair<QByteArray, int>> places_;
  QHash<QString, int> ids_;
};

// The annex files an import brings or puts aside. While it runs, the imported files wait under
// names of their own and nothing in place changes; once the rows are committed the retired files
// are kept under their backup names and the imported ones take their places; a rollback takes the
// waiting copies away.
class TAnnexFileMoves {
 public:
  // Both this and Waiting just note a pair of paths; no file is touched until Finish.
  void Backup(const QString& file, const QString& copy) { backups_.append({file, copy}); }
  void Waiting(const QString& copy, const QString& target) { waiting_.append({copy, target}); }
  void Finish(bool committed) {
    if (committed) {
      // Backups must come before the moves below. A retired annex row no longer blocks its stored
      // name, so an imported file can be given that very name, and moving it in first would
      // destroy the file that was to be backed up.
      for (const auto& [file, copy] : backups_) {
        if (!QFileInfo(file).isFile()) continue;
        // QFile::copy does not overwrite, so a copy left under the backup name has to go first.
        QFile::remove(copy);
        if (!QFile::copy(file, copy)) WriteLog(QStringLiteral("uContractQZIptEpt"), QStringLiteral("备份附件失败！") + file);
      }
    }
    for (const auto& [copy, target] : waiting_) {
      if (committed) {
        // QFile::rename refuses an existing target as well, hence the removal before it.
        QFile::remove(target);
        if (QFile::rename(copy, target)) continue;
        WriteLog(QStringLiteral("uContractQZIptEpt"), QStringLiteral("保存附件失败！"));
      }
      // Reached after a rollback and after a rename that failed, so no waiting copy is meant to
      // stay in the annex folder in either case.
      QFile::remove(copy);
    }
    // Emptied so that a second call would find nothing to do.
    backups_.clear();
    waiting_.clear();
  }

 private:
  QList<std::pair<QString, QString>> backups_;
  QList<std::pair<QString, QString>> waiting_;
};

// The running import: the file, the project's tables and what has been taken in so far.
class TImportRun {
 public:
  TImportRun(const TImportInput& input, TImportTarget& target, TImportResult& result, int mode, TAnnexFileMoves& files)
      : in_(input), target_(target), result_(result), mode_(mode), files_(files), fees_(Db(), QStringLiteral("ContractQZB")),
        annexes_(Db(), QStringLiteral("ContractFjList")), feeColumns_(QStringLiteral("ContractQZB")),
        annexColumns_(QStringLiteral("ContractFjList")), ledgerColumns_(QStringLiteral("ContractHT")),
        visaColumns_(QStringLiteral("ContractQZA")) {
    // The sub-folder is brought to backslashes without a trailing one, so "a/b/" becomes "a\b".
    // annexFolder_ is where files are written; address_ is the text stored in the annex rows, here
    // "a\b\" followed by the system folder name and a backslash.
    QString sub = in_.annexSubFolder;
    sub.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (sub.endsWith(QLatin1Char('\\'))) sub.chop(1);
    annexFolder_ = AnnexSubPath(sub.isEmpty() ? AnnexSystemFolderName : sub + QLatin1Char('\\') + AnnexSystemFolderName);
    address_ = (sub.isEmpty() ? QString() : sub + QLatin1Char('\\')) + AnnexSystemFolderName + QLatin1Char('\\');
    // Read once and then counted up in memory by InsertFee. Deleted rows are included in the
    // maximum, so their numbers are not handed out again; an empty table starts at 1.
    nextFeeId_ = Db().ScalarValue(QStringLiteral("Select IfNull(Max(AutoID), 0) From ContractQZB")).toInt() + 1;
    // Fee rows are grouped by the file's record key and annexes by the file's fee key, in document
    // order, so the later steps need not scan the whole document for each record.
    for (const pugi::xml_node& e : in_.root.children(kFee)) feesByRecord_[Attr(e, "GUIDB")] << e;
    if (const pugi::xml_node annexes = in_.root.child(kAnnexes))
      for (const pugi::xml_node& e : annexes.children(kRow)) annexesByFee_[Attr(e, "GUIDC")] << e;
  }

  // Goes through the chosen rows in order. Paired ones fill an existing record, the others create
  // one; a row whose local record or file element cannot be found is passed over without an error.
  void Run() {
    for (const TImportRow& row : in_.rows) {
      if (row.Paired()) {
        const TContractInfo* local = LocalOf(row);
        if (!local) continue;
        // Overwritten by each record taken in, so after the run it holds the key of the last one.
        result_.resultGuid = local->GUIDA;
        ImportMatchedLedgerFees(row.file.guid, local->GUIDA);
        written_ << local->GUIDA;
      } else {
        pugi::xml_node element;
        for (const pugi::xml_node& e : in_.root.children(kRecord))
          if (Attr(e, "GUIDA") == row.file.guid) {
            element = e;
            break;
          }
        if (!element) continue;
        const QString record = CreateLedgerFromElement(element);
        result_.resultGuid = record;
        ImportNewLedgerFees(row.file.guid, record);
        written_ << record;
      }
    }
    // Comes after all records, since the pricing rows are matched through result_.fees, which is
    // complete only now.
    const pugi::xml_node pricing = in_.root.child(kPricing);
    for (const TPricingTable& t : kPricingTables) {
      const pugi::xml_node container = pricing.child(t.bill ? kBillGroup : kQuantityGroup);
      // Called even when the file has no such container, because the old pricing rows of the
      // imported fee rows still have to be cleared.
      ImportPricingTable(t, container, in_.kind, result_.fees, [this] { Step(); });
    }
  }

  // The local records whose fee rows the import wrote.
  const QStringList& Written() const { return written_; }

  // Pairing is stored as the local code, so the record is looked up again by it, with letter case;
  // the first candidate with that code is taken.
  const TContractInfo* LocalOf(const TImportRow& row) const {
    for (const TContractInfo& c : in_.candidates)
      if (c.Code == row.localCode) return &c;
    return nullptr;
  }

 private:
  void Step() {
    if (in_.progress.step) in_.progress.step(1);
  }

  // Writes one record as two rows, in ContractHT and ContractQZA, that share the new GUIDA.
  // Returns that key; exceptions leave to ImportLedgers, which ends the transaction with a failure
  // code.
  QString CreateLedgerFromElement(const pugi::xml_node& element) {
    const QString record = NewGUIDString();
    int running = 0;
    QString code;
    if (!GetNextFormatNo(4, running, code)) throw db::DbError(QStringLiteral("no visa number is free"));
    // Stays null for the root or an unset target, and is then passed to MakeTreeKeyForParent as
    // -1. Otherwise the SID is read from the live row, so a target deleted since it was chosen is
    // not used by its old position.
    const QVariant targetSid =
        target_.DataID.isEmpty() || target_.DataID == kRootDataID
            ? QVariant()
            : Db().ScalarValue(QStringLiteral("Select SID From ContractHT Where IsDel >= 0 And DataID = :d"),
                               {{QStringLiteral("d"), target_.DataID}});
    TTreeClass tree;
    MakeTreeKeyForParent(targetSid.isNull() ? -1 : targetSid.toInt(), QStringLiteral("ContractHT"), tree);
    if (tree.DataID.isEmpty()) throw db::DbError(QStringLiteral("the import target is gone"));
    // The category travels by name, as its key belongs to the project it came from. The first
    // entry of that name by SID is used; with no name in the file the key stays empty.
    QString category = QString();
    const QString categoryName = Attr(element, "FYTaiTypeName");
    if (!categoryName.isEmpty())
      category = Db().ScalarValue(QStringLiteral("Select GUIDA From ContractFYTaiCustom Where Name = :n Order By SID Limit 1"),
                                  {{QStringLiteral("n"), categoryName}})
                     .toString();

    TRow ledger;
    // The file's attributes go in first and the fixed values after them, so keys, code, tree
    // position and child counts from the file are replaced by those of this project.
    ledger.TakeAttributes(element, ledgerColumns_, [](const QString&) { return true; });
    for (const auto& [column, value] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"GUIDA", record},
                                                                 {"GUIDB", QString()},
                                                                 {"Code", code},
                                                                 {"Parent", tree.Parent},
                                                                 {"DataID", tree.DataID},
                                                                 {"Level", tree.Level},
                                                                 {"SonCount", 0},
                                                                 {"SonAll", 0},
                                                                 {"Remark", Attr(element, "JYNR")},
                                                                 {"FYTaiTypeGUID", category},
                                                                 {"TaiType", 2}})
      ledger.Set(QLatin1String(column), value);
    TRowInserter(Db(), QStringLiteral("ContractHT")).Insert(ledger.Columns(), ledger.Values());

    // The second row is built the same way from the same element; each table picks out the
    // attributes it has columns for.
    TRow visa;
    visa.TakeAttributes(element, visaColumns_, [](const QString&) { return true; });
    for (const auto& [column, value] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"GUIDA", record},
                                                                 {"GUIDB", QString()},
                                                                 {"Code", code},
                                                                 {"GLHTID", target_.GUIDA},
                                                                 {"GLHT", target_.Name},
                                                                 {"IsDel", 0},
                                                                 {"IsApply", 0}})
      visa.Set(QLatin1String(column), value);
    TRowInserter(Db(), QStringLiteral("ContractQZA")).Insert(visa.Columns(), visa.Values());
    // The parent is marked as having children; under the root there is no row to mark.
    if (!targetSid.isNull())
      Db().Execute(QStringLiteral("Update ContractHT Set IsSon = 1 Where SID = :s"), {{QStringLiteral("s"), targetSid}});
    // target_ is the working copy held by ImportLedgers, so these changes reach the caller's
    // target only after success.
    target_.SonCount += 1;
    target_.IsSon = true;
    // The number is used up only after both rows are in. The next record created in this run then
    // asks GetNextFormatNo afresh.
    IncFormatNo(4);
    return record;
  }

  // A new fee row of the record from the element; its own key and number.
  QString InsertFee(const pugi::xml_node& element, const QString& record, bool withKeys, bool zeroAmounts) {
    // With withKeys false, columns whose name contains "GUID" are not taken over, as happens for
    // the fee rows of new records. GUIDA and GUIDB are set from the local side in both cases.
    const QString fee = NewGUIDString();
    TRow row;
    // Defaults, not overrides: they are set before the attributes, so a figure the file does carry
    // replaces the zero or the empty text.
    if (zeroAmounts)
      for (const char* column : {"SSMoney", "SDMoney"}) row.Set(QLatin1String(column), 0);
    if (zeroAmounts)
      for (const char* column : {"SSZJFS", "SDZJFS"}) row.Set(QLatin1String(column), QString());
    row.TakeAttributes(element, feeColumns_, [withKeys](const QString& column) {
      return withKeys || !column.contains(QLatin1String("GUID"), Qt::CaseInsensitive);
    });
    const int autoId = nextFeeId_++;
    row.Set(QStringLiteral("GUIDA"), fee);
    row.Set(QStringLiteral("GUIDB"), record);
    row.Set(QStringLiteral("AutoID"), autoId);
    row.Set(QStringLiteral("IsDel"), 0);
    fees_.Insert(row.Columns(), row.Values());
    // Remembered for FeeId, which saves reading the number back when the row's annexes are
    // written.
    feeIds_.insert(fee, autoId);
    return fee;
  }

  // Notes the fee row for the pricing import, with the method of the imported side read back from
  // the stored row. It must therefore be called after the row has been inserted or updated.
  void Taken(const QString& fileRecord, const pugi::xml_node& element, const QString& fee) {
    const QString method = Db()
                               .ScalarValue(QStringLiteral("Select %1 From ContractQZB Where GUIDA = :g")
                                                .arg(in_.kind == 2 ? QStringLiteral("SDZJMethod") : QStringLiteral("SSZJMethod")),
                                            {{QStringLiteral("g"), fee}})
                               .toString();
    result_.fees.append({fee, fileRecord, Attr(element, "GUIDA"), method.toInt()});
    Step();
  }

  void ImportNewLedgerFees(const QString& fileRecord, const QString& record) {
    for (const pugi::xml_node& element : feesByRecord_.value(fileRecord)) {
      // No keys are taken over and no amounts are preset for a new record's fee rows.
      const QString fee = InsertFee(element, record, false, false);
      Taken(fileRecord, element, fee);
      ImportAnnexes(fileRecord, record, fee, Attr(element, "GUIDA"), true);
    }
  }

  // In overwrite mode the record's live fee rows are retired and all rows of the file inserted. In
  // auto-match mode a file row updates the local row with the same FYName, or is inserted when
  // there is none; local rows the file does not name stay as they are.
  void ImportMatchedLedgerFees(const QString& fileRecord, const QString& record) {
    if (mode_ == imOverwrite) {
      db::Query q(&Db());
      q.SetSQL(QStringLiteral("Select GUIDA From ContractQZB Where IsDel >= 0 And GUIDB = :r"));
      q.SetParam(QStringLiteral("r"), record);
      q.Open();
      // The keys are collected before the update, as afterwards the condition IsDel >= 0 would no
      // longer find these rows and their pricing could not be deleted.
      QStringList old;
      for (q.First(); !q.Eof(); q.Next()) old << q.Fields(0).AsString();
      q.Close();
      Db().Execute(QStringLiteral("Update ContractQZB Set IsDel = -1 Where IsDel >= 0 And GUIDB = :r"),
                   {{QStringLiteral("r"), record}});
      for (const QString& fee : old) calc::DeleteFeePricing(fee);
    }
    for (const pugi::xml_node& element : feesByRecord_.value(fileRecord)) {
      // Stays empty in overwrite mode, which sends each row to the insert below.
      QString fee;
      // The name has to be equal, and the lowest SID wins among several. Two file rows with one
      // name thus meet the same local row, where the later figures stand.
      if (mode_ == imAutoMatch)
        fee = Db()
                  .ScalarValue(QStringLiteral("Select GUIDA From ContractQZB Where IsDel = 0 And GUIDB = :r And FYName = :n "
                                              "Order By SID Limit 1"),
                               {{QStringLiteral("r"), record}, {QStringLiteral("n"), Attr(element, "FYName")}})
                  .toString();
      if (fee.isEmpty()) {
        fee = InsertFee(element, record, true, mode_ == imAutoMatch);
      } else {
        // Only the imported side's figures, the file mark and the remark change.
        const QString side = in_.kind == 2 ? QStringLiteral("SD") : QStringLiteral("SS");
        const QString imported = in_.kind == 2 ? QStringLiteral("IsImportSD") : QStringLiteral("IsImportSS");
        // The parameters are named after their columns, so the assignment and its value cannot
        // drift apart. For kind 2 the list is SDMoney, IsImportSD, SDZJFS, SDZJMethod, FjID and
        // Remark; the SS columns are not touched.
        db::Params values{{QStringLiteral("g"), fee}};
        QStringList sets;
        for (const QString& column : {side + QStringLiteral("Money"), imported, side + QStringLiteral("ZJFS"),
                                      side + QStringLiteral("ZJMethod"), QStringLiteral("FjID"), QStringLiteral("Remark")}) {
          sets << QStringLiteral("%1 = :%1").arg(column);
          // An attribute the file lacks counts as empty text, so the old value is replaced by NULL
          // in a number column and by an empty text elsewhere.
          values.push_back({column, feeColumns_.Value(column, Attr(element, column.toUtf8().constData()))});
        }
        Db().Execute(QStringLiteral("Update ContractQZB Set %1 Where GUIDA = :g").arg(sets.join(u',')), values);
      }
      Taken(fileRecord, element, fee);
      ImportAnnexes(fileRecord, record, fee, Attr(element, "GUIDA"), false);
    }
  }

  // Rows inserted in this run are already in the cache; matched local rows are read once and then
  // kept.
  int FeeId(const QString& fee) {
    if (!feeIds_.contains(fee))
      feeIds_.insert(fee, Db().ScalarValue(QStringLiteral("Select AutoID From ContractQZB Where GUIDA = :g"),
                                           {{QStringLiteral("g"), fee}})
                              .toInt());
    return feeIds_.value(fee);
  }

  // Returns the key of the record's system folder row, the parent of the imported annexes. If it
  // is missing, both the system and the user folder are created.
  QString SystemFolder(const QString& record) {
    const QString found =
        Db().ScalarValue(QStringLiteral("Select GUIDA From ContractFjList Where IsDel >= 0 And FJName = :n And "
                                        "IfNull(GUIDB, '') = '' And GUIDD = :r Order By SID Limit 1"),
                         {{QStringLiteral("n"), AnnexSystemFolderName}, {QStringLiteral("r"), record}})
            .toString();
    if (!found.isEmpty()) return found;
    QString system;
    for (const QString& name : {AnnexSystemFolderName, AnnexUserFolderName}) {
      const QString key = NewGUIDString();
      // The system folder comes first in the list, so its key is the one kept and returned.
      if (system.isEmpty()) system = key;
      annexes_.Insert({QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QStringLiteral("GUIDC"), QStringLiteral("GUIDD"),
                       QStringLiteral("IsDel"), QStringLiteral("FJType"), QStringLiteral("AutoID"), QStringLiteral("Source"),
                       QStringLiteral("FjName")},
                      {key, QString(), QString(), record, 0, 0, -1, 4, name});
    }
    return system;
  }

  // A name not yet used by a live annex row with `field` = value among the rows of the column.
  QString Unique(const QString& column, const QString& scopeColumn, const QString& scope, const QString& name) {
    // The column names are put into the statement as text, so pass fixed names only; the values
    // are bound. Retired rows are not counted, which makes their names available again.
    return FirstFreeAnnexName(name, [&](const QString& candidate) {
      return Db().ScalarValue(QStringLiteral("Select Count(*) From ContractFjList Where IsDel >= 0 And %1 = :s And %2 = :n")
                                  .arg(scopeColumn, column),
                              {{QStringLiteral("s"), scope}, {QStringLiteral("n"), candidate}})
                 .toInt() > 0;
    });
  }

  void ImportAnnexes(const QString& fileRecord, const QString& record, const QString& fee, const QString& fileFee,
                     bool newRecord) {
    QList<pugi::xml_node> elements;
    // For a new record the annex must also name the file's record in GUIDD, not just the fee row;
    // for a paired record the fee key is enough.
    for (const pugi::xml_node& e : annexesByFee_.value(fileFee))
      if (!newRecord || Attr(e, "GUIDD") == fileRecord) elements << e;
    // Returning before the retirement below means that a matched fee row keeps its present annexes
    // when the file brings none for it.
    if (elements.isEmpty()) return;
    // Has to happen before the names are chosen, or the rows being replaced would still occupy
    // them and the imported annexes would get altered names.
    if (!newRecord && mode_ == imAutoMatch) RetireFeeAnnexes(fee);
    const QString folder = SystemFolder(record);
    QDir().mkpath(annexFolder_);
    for (const pugi::xml_node& element : elements) {
      // Two names with different scopes: the shown one must be free within the record, the stored
      // one within the whole annex folder, since files of different records lie there side by
      // side.
      const QString shown = Unique(QStringLiteral("FjName"), QStringLiteral("GUIDD"), record, Attr(element, "FjName"));
      const QString storedInFile = Attr(element, "FjNewName");
      // A stored name that is not a single plain name is not taken over; the annex gets one based
      // on "附件" instead.
      const QString stored = Unique(QStringLiteral("FjNewName"), QStringLiteral("Address"), address_,
                                    IsSingleAnnexName(storedInFile) ? storedInFile : QStringLiteral("附件"));
      TRow row;
      row.TakeAttributes(element, annexColumns_, [](const QString&) { return true; });
      for (const auto& [column, value] : std::initializer_list<std::pair<const char*, QVariant>>{
               {"GUIDA", NewGUIDString()}, {"GUIDB", folder}, {"GUIDC", fee}, {"GUIDD", record}, {"GUIDE", QString()},
               {"GUIDF", QString()}, {"FjName", shown}, {"FjNewName", stored}, {"IsDel", 0}, {"Source", 4},
               {"Address", address_}, {"FYID", FeeId(fee)}})
        row.Set(QLatin1String(column), value);
      annexes_.Insert(row.Columns(), row.Values());
      // The source is found under the file's name and the target uses the new one. A copy that
      // fails leaves the annex row in place.
      CopyImportedAnnexFile(storedInFile, stored);
      Step();
    }
  }

  // The side's annexes of a paired fee row step aside, each kept under a backup name.
  void RetireFeeAnnexes(const QString& fee) {
    // Limited to rows whose Method is the imported kind, so the other side's annexes of this fee
    // row remain.
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("Select SID, FYID, FjNewName, Address From ContractFjList Where IsDel >= 0 And Method = :m And "
                            "GUIDC = :f"));
    q.SetParam(QStringLiteral("m"), in_.kind);
    q.SetParam(QStringLiteral("f"), fee);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      // The name is built from the fee number: FYID 12 gives "CutOutFile_FY12". It is stored in
      // DelFileName and used again as the copy's file name.
      const QString backup = QStringLiteral("CutOutFile_FY") + q.FieldByName(QStringLiteral("FYID")).AsString();
      Db().Execute(QStringLiteral("Update ContractFjList Set IsDel = -1, DelFileName = :b Where SID = :s"),
                   {{QStringLiteral("b"), backup}, {QStringLiteral("s"), q.FieldByName(QStringLiteral("SID")).Value()}});
      // The row is already retired at this point; a problem with the path is logged and merely
      // costs the backup, not the import.
      try {
        const QString stored = q.FieldByName(QStringLiteral("FjNewName")).AsString();
        if (!IsSingleAnnexName(stored)) continue;
        files_.Backup(AnnexChildPath(annexFolder_, stored), AnnexChildPath(annexFolder_, backup));
      } catch (const std::exception& e) {
        WriteLog(QStringLiteral("uContractQZIptEpt"), ErrorText(e));
      }
    }
  }

  // The file's annex, a bare name inside the unpacked folder, copied beside its new stored name;
  // it takes that name once the import is committed.
  void CopyImportedAnnexFile(const QString& storedInFile, const QString& stored) {
    try {
      // The name comes from the file, so it has to be a single name before it is joined to the
      // folder; with a path in it, the source could lie outside the unpacked files.
      if (!IsSingleAnnexName(storedInFile) || in_.unpackFolder.isEmpty()) return;
      const QString source = QDir(in_.unpackFolder).filePath(storedInFile);
      // Symbolic links are skipped because copying one would bring in whatever it points to.
      if (!QFileInfo(source).isFile() || QFileInfo(source).isSymLink()) return;
      const QString target = AnnexChildPath(annexFolder_, stored);
      // The waiting copy lies in the annex folder itself, so the final step is a rename within one
      // folder. The GUID keeps it apart from other waiting copies.
      const QString waiting = AnnexChildPath(annexFolder_, QStringLiteral(".import-") + NewGUIDString());
      // Noted only when the copy succeeded; otherwise Finish would remove the target without
      // having anything to put there.
      if (QFile::copy(source, waiting)) files_.Waiting(waiting, target);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("uContractQZIptEpt"), QStringLiteral("保存附件失败！"));
    }
  }

  const TImportInput& in_;
  // Refers to the working copy, not to the caller's target.
  TImportTarget& target_;
  TImportResult& result_;
  const int mode_;
  TAnnexFileMoves& files_;
  TRowInserter fees_;
  TRowInserter annexes_;
  TColumns feeColumns_;
  TColumns annexColumns_;
  TColumns ledgerColumns_;
  TColumns visaColumns_;
  QString annexFolder_;
  QString address_;
  int nextFeeId_ = 1;
  // AutoID by local fee key, filled by InsertFee and FeeId.
  QHash<QString, int> feeIds_;
  QHash<QString, QList<pugi::xml_node>> feesByRecord_;
  QHash<QString, QList<pugi::xml_node>> annexesByFee_;
  QStringList written_;
};

// The applied or audit state of a paired record, read from the project: a refusal text or none.
QString PairedRecordLocked(const TContractInfo& local) {
  // The project is asked again because the candidate list may have been read some time ago; a lock
  // seen in either place refuses the import. A record without live rows counts as 0. An SPState of
  // 1 does not refuse here, although AutoMatchLedgers leaves such records out.
  const int applied = Db().ScalarValue(QStringLiteral("Select IfNull(Max(IsApply), 0) From ContractQZA Where IsDel >= 0 And "
                                                      "GUIDA = :g"),
                                       {{QStringLiteral("g"), local.GUIDA}})
                          .toInt();
  if (applied == 1 || local.IsApply == 1) return QStringLiteral("当前台账已被关联应用，无法导入新数据！");
  const int state = Db().ScalarValue(QStringLiteral("Select IfNull(Max(SPState), 0) From ContractHT Where IsDel >= 0 And "
                                                    "GUIDA = :g"),
                                     {{QStringLiteral("g"), local.GUIDA}})
                        .toInt();
  if (state == 2 || local.SPState == 2) return QStringLiteral("当前台账审核已通过，无法导入新数据！");
  return QString();
}

}  // namespace

namespace {

struct TKeptTarget {
  TImportTarget target;
  QString project;  // the project database it belongs to
};

// One instance for the whole program run, reached through CurSelParentTai and
// ResetCurSelParentTai.
TKeptTarget& Kept() {
  static TKeptTarget kept;
  return kept;
}

}  // namespace

// A target belongs to the project it was chosen in: once that project is closed or another one is
// opened, it is forgotten.
TImportTarget& CurSelParentTai() {
  TKeptTarget& kept = Kept();
  // A closed project counts as an empty path, so closing also differs from the remembered path and
  // clears the target.
  const QString project = dmData().ConJS.Connected() ? dmData().ConJS.Path() : QString();
  if (kept.project != project) {
    kept.target = TImportTarget{};
    kept.project = project;
  }
  // A reference to the kept object, so what a caller assigns is still there on the next call as
  // long as the project stays the same.
  return kept.target;
}

void ResetCurSelParentTai() { Kept() = TKeptTarget{}; }

// Earlier pairings are dropped and set anew. Each candidate goes to one row at most, tracked by
// its index in taken.
void AutoMatchLedgers(QList<TImportRow>& rows, const QList<TContractInfo>& candidates) {
  QSet<int> taken;
  for (TImportRow& row : rows) {
    row.localCode.clear();
    row.localName.clear();
    for (int i = 0; i < candidates.size(); ++i) {
      const TContractInfo& c = candidates[i];
      if (taken.contains(i) || c.IsApply == 1 || c.SPState == 1 || c.SPState == 2) continue;
      // Code or name is enough, and the first candidate in list order wins. A file row with code
      // A2 and name X is paired with a candidate A1/X when that stands before A2/Y, although the
      // second one has the same code.
      if (c.Code.compare(row.file.code, Qt::CaseInsensitive) != 0 && c.Name.compare(row.file.name, Qt::CaseInsensitive) != 0)
        continue;
      row.localCode = c.Code;
      row.localName = c.Name;
      taken.insert(i);
      break;
    }
  }
}

// Pairs one row by hand. A null candidate removes the pairing; a locked one does so too and
// returns the refusal text. An empty result also covers a row number out of range.
QString ApplyManualMatch(QList<TImportRow>& rows, int row, const TContractInfo* candidate) {
  if (row < 0 || row >= rows.size()) return QString();
  QString refusal;
  if (candidate && candidate->IsApply == 1) refusal = QStringLiteral("当前台账已被关联应用，无法导入新数据！");
  if (candidate && refusal.isEmpty() && candidate->SPState == 2) refusal = QStringLiteral("当前台账审核已通过，无法导入新数据！");
  if (!candidate || !refusal.isEmpty()) {
    rows[row].localCode.clear();
    rows[row].localName.clear();
    return refusal;
  }
  // A local record can serve one file row, so the row that held it loses it. The loop ends at the
  // first hit, relying on no more than one other row holding the code.
  for (int i = 0; i < rows.size(); ++i)
    if (i != row && rows[i].localCode == candidate->Code) {
      rows[i].localCode.clear();
      rows[i].localName.clear();
      break;
    }
  rows[row].localCode = candidate->Code;
  rows[row].localName = candidate->Name;
  return QString();
}

// Tells whether auto-match would find a local row for each fee row of the paired records, using
// the same condition as ImportMatchedLedgerFees. It looks one way: local fee rows the file lacks
// do not matter, and unpaired records are left out.
bool AllFeeNamesMatch(const pugi::xml_node& root, const QList<TImportRow>& rows, const QList<TContractInfo>& candidates) {
  try {
    for (const TImportRow& row : rows) {
      if (!row.Paired()) continue;
      const TContractInfo* local = nullptr;
      for (const TContractInfo& c : candidates)
        if (c.Code == row.localCode) {
          local = &c;
          break;
        }
      if (!local) return false;
      for (const pugi::xml_node& fee : root.children(kFee)) {
        if (Attr(fee, "GUIDB") != row.file.guid) continue;
        const int found = Db().ScalarValue(QStringLiteral("Select Count(*) From ContractQZB Where IsDel = 0 And GUIDB = :r "
                                                          "And FYName = :n"),
                                           {{QStringLiteral("r"), local->GUIDA}, {QStringLiteral("n"), Attr(fee, "FYName")}})
                              .toInt();
        if (found == 0) return false;
      }
    }
    return true;
  } catch (const std::exception& e) {
    // A failed query counts as no match, so ImportLedgers asks the user rather than choosing a
    // mode by itself.
    WriteLog(QStringLiteral("AllFeeNamesMatch"), ErrorText(e));
    return false;
  }
}

// Two treatments per fee row. For kind 2 with the method veContractBill the existing rows stay and
// just their approved columns are refilled; otherwise the kind's rows are deleted and inserted
// from the file.
void ImportPricingTable(const TPricingTable& table, const pugi::xml_node& container, int kind,
                        const QList<TCurImportFYInfo>& fees, const std::function<void()>& step) {
  // How a file row finds its existing row (identity) and which columns are then written
  // (approved); element ties the rule to a pricing table.
  struct TRule {
    const char* element;
    std::vector<const char*> identity;
    std::vector<const char*> approved;
  };
  static const TRule kRules[] = {
      {"分部分项清单", {"Code", "Name", "GUIDE"}, {"SDGCL", "SDMoney"}},
      {"措施项目清单", {"Code", "Name", "GUIDE"}, {"SDGCL", "SDMoney"}},
      {"分部分项明细", {"Code", "Name", "Unit"}, {"SDGCL", "SDZHHJ", "SDRGHJ", "SDCLHJ", "SDJXHJ", "SDZHFHJ"}},
      {"措施项目明细", {"Code", "Name", "Unit"}, {"SDGCL", "SDZHHJ", "SDRGHJ", "SDCLHJ", "SDJXHJ", "SDZHFHJ"}},
      {"费用汇总表", {"Code", "Name", "GUIDE"}, {"SDJSGS", "SDFL", "SDMONEY"}},
      {"工料机汇总表", {"Code", "Name", "GUIDE"}, {"SDSL", "SDDJC", "SDFJC", "SDHJ"}},
      {"其他项目清单", {"Name", "Unit", "GUIDE"}, {"SDGCL", "SDPrice", "SDHJ"}},
  };
  // Stays null for a table without a rule; its rows are then left alone in the update treatment.
  const TRule* rule = nullptr;
  for (const TRule& r : kRules)
    if (qstrcmp(r.element, table.element) == 0) rule = &r;

  // The imported fee rows by the file's key, and the two treatments.
  QHash<QString, const TCurImportFYInfo*> byFileFee;
  QStringList replaced, updated;
  for (const TCurImportFYInfo& fee : fees) {
    // The map points into fees, which must stay unchanged during the call. Keys are upper-cased
    // here and at the lookup, so the letter case of the file's GUIDs does not matter.
    byFileFee.insert(fee.fileFee.toUpper(), &fee);
    (kind == 2 && fee.method == veContractBill ? updated : replaced) << fee.localFee;
  }
  const QString name = QLatin1String(table.table);
  const QString key = QLatin1String(table.feeKey);
  if (!replaced.isEmpty()) {
    // In chunks, as the reader binds its keys.
    for (int from = 0; from < replaced.size(); from += 900) {
      const QStringList chunk = replaced.mid(from, 900);
      QStringList marks;
      db::Params params{{QStringLiteral("m"), kind}};
      for (int i = 0; i < chunk.size(); ++i) {
        marks << QStringLiteral(":k%1").arg(i);
        params.push_back({QStringLiteral("k%1").arg(i), chunk[i]});
      }
      // Method restricts the delete to the imported side; the other side's pricing of the same fee
      // rows stays.
      Db().Execute(QStringLiteral("Delete From %1 Where Method = :m And %2 In (%3)").arg(name, key, marks.join(u',')), params);
    }
  }
  // The approved columns of the rows edited on the submitted rows: reset, then refilled by identity.
  QHash<QString, qlonglong> updateRows;
  if (!updated.isEmpty() && rule) {
    for (int from = 0; from < updated.size(); from += 900) {
      const QStringList chunk = updated.mid(from, 900);
      QStringList marks, resets;
      db::Params params;
      for (int i = 0; i < chunk.size(); ++i) {
        marks << QStringLiteral(":k%1").arg(i);
        params.push_back({QStringLiteral("k%1").arg(i), chunk[i]});
      }
      // Rows the file does not mention therefore end with 0 in these columns instead of keeping
      // figures from before.
      for (const char* column : rule->approved) resets << QStringLiteral("%1 = 0").arg(QLatin1String(column));
      Db().Execute(QStringLiteral("Update %1 Set %2 Where %3 In (%4)").arg(name, resets.join(u','), key, marks.join(u',')),
                   params);
    }
    QStringList identity;
    // A NULL has to read as empty text, because a missing attribute does so on the file's side and
    // the two are compared as strings.
    for (const char* column : rule->identity) identity << QStringLiteral("IfNull(%1, '')").arg(QLatin1String(column));
    // arg fills %1 to %3 and leaves %KEYS% alone, as no digit follows the percent sign; it is the
    // reader's place for the keys.
    TRowReader rows(Db(), QStringLiteral("Select SID, %1, %2 From %3 Where %1 In (%KEYS%) Order By SID")
                              .arg(key, identity.join(u','), name),
                    updated);
    while (rows.Next()) {
      // Fee key first, then the identity columns in the rule's order; the lookup further down must
      // build its text in the same order. The separator character keeps "AB","C" apart from
      // "A","BC".
      QStringList values{rows.Text(1)};
      for (int c = 2; c < rows.Columns(); ++c) values << rows.Text(c);
      updateRows.insert(values.join(QChar(1)), rows.Value(0).toLongLong());  // the last of equal rows
    }
  }

  // find_node searches all levels below the container, so the table's element need not be a direct
  // child.
  const pugi::xml_node element = container ? container.find_node([&](const pugi::xml_node& n) {
    return n.type() == pugi::node_element && qstrcmp(n.name(), table.element) == 0;
  }) : pugi::xml_node();
  // Deleting and resetting are done by now: a file without this table leaves the imported fee rows
  // without its old data.
  if (!element) return;
  const TColumns columns(name);
  TAttributeColumns attributes(columns, key);
  const QString keyColumn = columns.Name(key).isEmpty() ? key : columns.Name(key);
  TRowInserter inserter(Db(), name);
  QStringList rowColumns;
  QVariantList rowValues;
  // Where a name stands in the row being built (a repeated attribute's later value wins), by the
  // row's number.
  std::vector<std::pair<qint64, int>> placed;
  // Raised before each inserted row, so the first is 1 and the initial 0 in placed cannot be taken
  // for a current row.
  qint64 rowNumber = 0;
  for (const pugi::xml_node& row : element.children(kRow)) {
    const auto found = byFileFee.constFind(Attr(row, table.feeKey).toUpper());
    // Rows of fee rows that were not imported are skipped, also without a progress step.
    if (found == byFileFee.constEnd()) continue;
    const TCurImportFYInfo& fee = **found;
    if (kind == 2 && fee.method == veContractBill) {
      if (rule) {
        QStringList values{fee.localFee};
        for (const char* column : rule->identity) values << Attr(row, column);
        // No existing row with this identity means nothing is written; this treatment does not add
        // rows.
        const auto target = updateRows.constFind(values.join(QChar(1)));
        if (target != updateRows.constEnd()) {
          QStringList sets;
          // Named sid_ to stay distinct from the column names that become parameters below.
          db::Params params{{QStringLiteral("sid_"), *target}};
          for (const char* column : rule->approved) {
            // Remains empty when the file lacks the column, which stores NULL in a number column.
            // The comparison ignores letter case, and a later attribute wins over an earlier one.
            QString text;
            for (const pugi::xml_attribute& a : row.attributes())
              if (QString::fromUtf8(a.name()).compare(QLatin1String(column), Qt::CaseInsensitive) == 0) text = QString::fromUtf8(a.value());
            sets << QStringLiteral("%1 = :%1").arg(QLatin1String(column));
            params.push_back({QLatin1String(column), columns.Value(QLatin1String(column), text)});
          }
          Db().Execute(QStringLiteral("Update %1 Set %2 Where SID = :sid_").arg(name, sets.join(u',')), params);
        }
      }
    } else {
      bool isInt = false;
      const int method = Attr(row, "Method").toInt(&isInt);
      // A Method that is missing or not a number fails isInt, so it cannot pass for a 0.
      if (isInt && method == kind) {
        rowColumns.clear();
        rowValues.clear();
        ++rowNumber;
        int place = 0;
        for (const pugi::xml_attribute& a : row.attributes()) {
          // place counts every attribute, including those not written, since it stands for the
          // position in the element.
          const TAttributeColumns::TColumn& column = attributes.Of(place++, a.name());
          // An attribute unknown to the table ends the whole import with an error instead of
          // losing data unnoticed.
          if (column.name.isEmpty())
            throw db::DbError(QStringLiteral("%1: no column %2").arg(name, QString::fromUtf8(a.name())));
          if (!column.written) continue;
          const char* text = a.value();
          const QVariant value = *text == 0 && column.numeric ? QVariant() : QVariant(QString::fromUtf8(text));
          if (size_t(column.id) >= placed.size()) placed.resize(size_t(column.id) + 1, {0, 0});
          auto& [seenIn, at] = placed[size_t(column.id)];
          // Replaces the search through the column list for each attribute. With Code="A" and then
          // CODE="B", the second finds seenIn equal to the row number and at = 0, so the value at
          // 0 becomes "B" and the column is not listed twice.
          if (seenIn == rowNumber) {
            rowValues[at] = value;
            continue;
          }
          seenIn = rowNumber;
          at = int(rowColumns.size());
          rowColumns << column.name;
          rowValues << value;
        }
        // Neither can be in the list yet: IsDel is a forbidden column and the key column is not
        // marked as written.
        rowColumns << QStringLiteral("IsDel") << keyColumn;
        rowValues << 0 << fee.localFee;
        inserter.Insert(rowColumns, rowValues);
      }
    }
    // Counts each row of an imported fee row, whether or not it led to a write.
    if (step) step();
  }
}

// Checks and questions come before the transaction, so cancelling changes nothing in the project.
// Returns false for a cancel, a lock or a failure, and on success updates target and result.
bool ImportLedgers(const TImportInput& input, TImportTarget& target, TImportResult& result) {
  result = {};
  const auto reset = [&](int maximum, const QString& label) {
    if (input.progress.reset) input.progress.reset(maximum, label);
  };
  reset(0, QStringLiteral("正在分析数据，请稍后..."));
  int unpaired = 0;
  for (const TImportRow& row : input.rows)
    if (!row.Paired()) ++unpaired;
  if (unpaired > 0 &&
      ShowMessageBox(QStringLiteral("当前导入的台账中有%1条台账未匹配，如果不匹配就会依次递增成新台账！是否继续？").arg(unpaired), 6) != 1)
    return false;

  int total = 0;
  try {
    for (const TImportRow& row : input.rows) {
      // A count that is not a number adds 0, which affects just the length of the progress bar.
      total += row.file.sonCount.toInt();
      if (!row.Paired()) continue;
      const TContractInfo* local = nullptr;
      for (const TContractInfo& c : input.candidates)
        if (c.Code == row.localCode) {
          local = &c;
          break;
        }
      if (!local) continue;
      // A record in use by the modules, or passed, takes no data: whatever the page allowed.
      const QString locked = PairedRecordLocked(*local);
      if (!locked.isEmpty()) {
        ShowMessageBox(locked + QStringLiteral("【") + local->Code + QStringLiteral("】"), 4);
        return false;
      }
    }
  } catch (const std::exception& e) {
    ShowMessageBox(ErrorText(e), 3);
    return false;
  }

  int mode = imAutoMatch;
  // Without a difference in names no question is asked and auto-match is used. Otherwise 3
  // cancels, 1 overwrites, and another answer keeps auto-match.
  if (!AllFeeNamesMatch(input.root, input.rows, input.candidates)) {
    const int choice = AskCopyOrReplace(QStringLiteral("台账中存在不相同的费用"), 1);
    if (choice == 3) return false;
    mode = choice == 1 ? imOverwrite : imAutoMatch;
  }
  // One percent is added, in whole numbers: 250 rows give 252, fewer than 100 add nothing.
  reset(total + total / 100, QStringLiteral("正在导入数据，请稍后..."));

  // The run changes this copy, so after a rollback the caller's target still has its old child
  // count.
  TImportTarget working = target;
  QString error;
  bool owner = false;
  bool committed = false;
  try {
    BeginProjectTransaction(owner);
    // The annex files follow the rows, also when an outer owner decides.
    auto files = std::make_shared<TAnnexFileMoves>();
    // Registered before the first row is written. The lambda shares ownership of files, because
    // with an outer transaction it may run after this function has returned.
    AfterProjectTransaction([files](bool done) { files->Finish(done); });
    int code = 0;
    try {
      TImportRun run(input, working, result, mode, *files);
      run.Run();
      // Their amounts follow the fee rows now held, not what the file or the rows before said.
      StoreVisaTotals(run.Written());
      reset(total + total / 100, QStringLiteral("正在保存数据，请稍后..."));
    } catch (const std::exception& e) {
      // Caught here, inside the outer try, so that EndProjectTransaction is still reached and gets
      // the failure code.
      code = -1;
      error = ErrorText(e);
    }
    committed = EndProjectTransaction(owner, code);
    // Within an outer transaction success means that this part went through; the rows and annex
    // files still wait for the outer outcome.
    if (code == 0 && !owner) committed = true;  // an outer owner decides for all
  } catch (const std::exception& e) {
    error = ErrorText(e);
    committed = false;
  }
  if (!committed) {
    WriteLog(QStringLiteral("ImportLedgers"), error);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("导入台账信息错误！"), error), 3);
    // The run may have filled in keys of rows that were not kept, so nothing of it is handed out.
    result = {};
    return false;
  }
  target = working;
  ShowMessageBox(QStringLiteral("导入成功！"), 4);
  return true;
}

}  // namespace visaexchange
