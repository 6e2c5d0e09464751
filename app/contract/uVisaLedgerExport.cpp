/*
 * Exports chosen visa records with their fee rows, pricing rows and annexes into one archive.
 * ExportLedgers builds the document in four stages that depend on their order: the records found
 * give the keys for the fee rows, and the fee rows written give the keys for pricing and annexes.
 * WriteRows turns each database row into an element, leaving out excluded columns and those the
 * caller's filter refuses. Annex files are only listed on the way; the archive is written at the
 * end, after all stages have succeeded.
 */
#include "app/contract/uVisaLedgerExport.h"

#include "app/contract/uExchangeStatements.h"
#include "app/contract/uVisaExchangeFile.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/zip/Pack.h"
#include "platform/zip/ZipError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sstream>

namespace visaexchange {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// A stage of the export that failed, with the text it is reported under.
struct TStageError : std::runtime_error {
  TStageError(const QString& stage, const QString& detail)
      : std::runtime_error(detail.toStdString()), stage(stage), detail(detail) {}
  QString stage;
  QString detail;
};

template <class Work>
void Stage(const QString& stage, Work work) {
  // Turns any standard exception into a TStageError carrying this stage's text, so the export
  // needs a single handler. An error that already has a stage passes unchanged and keeps its first
  // label.
  try {
    work();
  } catch (const TStageError&) {
    throw;
  } catch (const std::exception& e) {
    throw TStageError(stage, ErrorText(e));
  }
}

// The columns of a row reader that travel, by position.
template <class Keep>
std::vector<int> Travelling(const TRowReader& rows, Keep keep) {
  std::vector<int> columns;
  for (int c = 0; c < rows.Columns(); ++c)
    if (!IsExcludedColumn(rows.Name(c)) && keep(rows.Name(c))) columns.push_back(c);
  return columns;
}

// One element per row of the reader under `parent`, named `element`, with the travelling columns.
template <class Keep, class Each>
void WriteRows(TRowReader& rows, pugi::xml_node parent, const char* element, Keep keep, Each each) {
  std::vector<int> columns;
  std::vector<QByteArray> names;
  bool prepared = false;
  while (rows.Next()) {
    // The column choice is made once, on the first row, and reused; columns and names run in
    // parallel by index. Without rows nothing is chosen and nothing is written.
    if (!prepared) {
      columns = Travelling(rows, keep);
      for (int c : columns) names.push_back(rows.Name(c).toUtf8());
      prepared = true;
    }
    pugi::xml_node node = parent.append_child(element);
    for (size_t i = 0; i < columns.size(); ++i)
      node.append_attribute(names[i].constData()).set_value(rows.Text(columns[i]).toUtf8().constData());
    // Called after the attributes are set, because the callers' functions read keys and file names
    // back from the node.
    each(node, rows);
  }
}

// The query must give the key in its first column and the count in the second. Counts are added to
// what the map already holds, so a key returned by several queries sums up; the return value
// covers this query alone.
int Count(const QString& sql, const QStringList& keys, QHash<QString, int>& into) {
  TRowReader rows(Db(), sql, keys);
  int total = 0;
  while (rows.Next()) {
    const int n = rows.Value(1).toInt();
    into[rows.Text(0)] += n;
    total += n;
  }
  return total;
}

// Appends without looking for an attribute of the same name, so it must be used only for names the
// element does not have yet.
void Attribute(pugi::xml_node node, const char* name, const QString& value) {
  node.append_attribute(name).set_value(value.toUtf8().constData());
}

}  // namespace

namespace {

// The table's element below the group with one "ListInfo" per live row of the fee rows that the
// condition keeps ("?1" is the kind), with the columns `keep` lets through.
template <class Keep>
void WritePricingTable(const QStringList& fees, pugi::xml_node group, const TPricingTable& table, const char* condition,
                       int kind, Keep keep, const std::function<void(int)>& step) {
  // Without fee rows the element is missing altogether; with fee rows but no matching pricing rows
  // it is there and empty.
  if (fees.isEmpty()) return;
  pugi::xml_node element = group.append_child(table.element);
  TRowReader rows(Db(),
                  QStringLiteral("Select * From %1 Where IsDel >= 0%2 And %3 In (%KEYS%) Order By SID")
                      .arg(QLatin1String(table.table), QLatin1String(condition), QLatin1String(table.feeKey)),
                  fees, *condition ? QVariantList{QVariant(kind)} : QVariantList{});
  WriteRows(rows, element, kRow, keep, [&](pugi::xml_node, const TRowReader&) {
    if (step) step(1);
  });
}

}  // namespace

// Bill pricing keeps both sides' figures in one row, so the side is chosen by column: kind 1
// leaves out SDMoney and keeps SSMoney. Rows are not filtered by Method, and the empty condition
// means no parameter is bound.
void WriteBillPricingNode(const QStringList& fees, pugi::xml_node group, const TPricingTable& table, int kind,
                          const std::function<void(int)>& step) {
  WritePricingTable(fees, group, table, "", kind,
                    [kind](const QString& column) { return !IsOtherSidePricingColumn(column, kind); }, step);
}

// Here the side is chosen by row: only rows whose Method equals the kind are read, and no side
// columns are removed.
void WriteQuantityPricingNode(const QStringList& fees, pugi::xml_node group, const TPricingTable& table, int kind,
                              const std::function<void(int)>& step) {
  WritePricingTable(fees, group, table, " And Method = ?1", kind, [](const QString&) { return true; }, step);
}

// Writes annex rows of the kind and those with Method 0, and adds their files to the list for
// packing. A row is written even when its file is not. CopyState tells the outcome: "1" when the
// file is packed, "-1" when it exists but cannot be opened, and no attribute when no file was
// found.
void WriteAnnexNode(const QStringList& fees, pugi::xml_node root, int kind, QList<zip::PackEntry>& files,
                    const std::function<void(int)>& step) {
  if (fees.isEmpty()) return;
  pugi::xml_node annexes = root.append_child(kAnnexes);
  TRowReader rows(Db(),
                  QStringLiteral("Select * From ContractFjList Where IsDel >= 0 And (Method = 0 Or Method = ?1) And "
                                 "GUIDC In (%KEYS%) Order By SID"),
                  fees, {kind});
  WriteRows(rows, annexes, kRow, [](const QString&) { return true; }, [&](pugi::xml_node node, const TRowReader&) {
    const QString stored = QString::fromUtf8(node.attribute("FjNewName").value());
    const QString address = QString::fromUtf8(node.attribute("Address").value());
    QString file;
    try {
      // A stored name must be a single file name before a path is built from it, since it also
      // becomes the entry name in the archive.
      if (IsSingleAnnexName(stored)) file = AnnexChildPath(AnnexSubPath(address), stored);
    } catch (const std::exception&) {
      file.clear();  // an address outside the annex folder names no file of the project
    }
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
      // Opened as a trial so that an unreadable file is marked in its row and left out of the
      // packing list.
      QFile probe(file);
      const bool readable = probe.open(QIODevice::ReadOnly);
      Attribute(node, "CopyState", readable ? QStringLiteral("1") : QStringLiteral("-1"));
      if (readable) files.append(zip::PackEntry{stored, zip::EntryKind::File, file, {}});
    }
    if (step) step(1);
  });
}

// Adds up, per record, the live fee rows, the annexes of the kind and the live pricing rows. A
// record with 2 fee rows, 1 annex and 5 pricing rows gets 8.
QHash<QString, int> CountExchangeRows(const QStringList& records, int kind) {
  QHash<QString, int> counts;
  try {
    Count(QStringLiteral("Select GUIDB, Count(*) From ContractQZB Where IsDel >= 0 And GUIDB In (%KEYS%) Group By GUIDB"),
          records, counts);
    TRowReader annexes(Db(),
                       QStringLiteral("Select GUIDB, Count(*) From ContractFjList Where IsDel >= 0 And Method = ?1 And "
                                      "GUIDB In (%KEYS%) Group By GUIDB"),
                       records, {kind});
    while (annexes.Next()) counts[annexes.Text(0)] += annexes.Value(1).toInt();
    // Pricing rows are tied to a fee row, so the join leads from there to the record in GUIDB. The
    // Method filter applies to the quantity tables only, as in the export.
    for (const TPricingTable& t : kPricingTables) {
      const QString method = t.bill ? QString() : QStringLiteral(" And p.Method = ?1");
      TRowReader rows(Db(),
                      QStringLiteral("Select f.GUIDB, Count(*) From %1 p Join ContractQZB f On p.%2 = f.GUIDA Where "
                                     "p.IsDel >= 0%3 And f.GUIDB In (%KEYS%) Group By f.GUIDB")
                          .arg(QLatin1String(t.table), QLatin1String(t.feeKey), method),
                      records, t.bill ? QVariantList{} : QVariantList{QVariant(kind)});
      while (rows.Next()) counts[rows.Text(0)] += rows.Value(1).toInt();
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("CountExchangeRows"), ErrorText(e));
    // Drops the partial counts. The error is not passed on, so the export continues and writes a
    // SonCount of 0 for the records.
    return {};
  }
  return counts;
}

bool ExportLedgers(const QString& target, int kind, const TExportHeader& header, const QList<TExportRecord>& records,
                   const TProgress& progress) {
  // These wrappers let a caller leave either progress function unset.
  const auto reset = [&](int maximum, const QString& label) {
    if (progress.reset) progress.reset(maximum, label);
  };
  const auto step = [&](int n) {
    if (progress.step) progress.step(n);
  };
  pugi::xml_document document;
  // pugixml adds a declaration of its own only when the document has none, so this one is what
  // gets written, with the encoding named.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child(kRoot);
  Attribute(root, "ver", QStringLiteral("0.0.0.001"));
  Attribute(root, "ContractDLJD", header.section);
  // Left out when no section was chosen; ReadHeader then gets an empty text for it, as for any
  // missing attribute. The ledger key below works the same way.
  if (header.sectionChosen) Attribute(root, "ContractDLJDGUIDA", header.sectionGuid);
  Attribute(root, "ContractHTTai", header.ledger);
  if (header.ledgerChosen) Attribute(root, "ContractHTTaiGUIDA", header.ledgerGuid);
  Attribute(root, "DataType", DataType(kind));
  // One step per listed record in the first stage and one per record written in the second: 3
  // records give a maximum of 6.
  reset(2 * int(records.size()), QStringLiteral("正在导出数据，请稍后..."));

  // Filled by the first two stages and read by the later ones, so the stages cannot change places.
  QStringList recordKeys;
  QStringList feeKeys;
  QList<zip::PackEntry> annexFiles;
  try {
    // The records, in the order of the list. One made in a visa ledger has no ledger row: it goes
    // with an empty ledger label and category, as does one whose category is gone.
    Stage(QStringLiteral("导出台账信息失败！"), [&] {
      QStringList wanted;
      QHash<QString, QString> remarks;
      for (const TExportRecord& r : records) {
        wanted << r.guid;
        // A record listed twice keeps the remark of its last entry, while its position comes from
        // the first.
        remarks.insert(r.guid, r.remark);
      }
      TRowReader rows(Db(),
                      QStringLiteral("Select a.*, h.ProLabel As ProLabel, h.TaiTypeLabel As TaiTypeLabel, h.TaiType As "
                                     "TaiType, c.Name As FYTaiTypeName From ContractQZA a Left Join ContractHT h On h.GUIDA = "
                                     "a.GUIDA And h.IsDel >= 0 Left Join ContractFYTaiCustom c On c.GUIDA = h.FYTaiTypeGUID "
                                     "Where a.IsDel >= 0 And a.GUIDA In (%KEYS%)"),
                      wanted);
      // Written in list order once all are read.
      QHash<QString, pugi::xml_node> written;
      // The handles in the map point into this holding document, so it must live until the copies
      // below are made.
      pugi::xml_document holder;
      pugi::xml_node staging = holder.append_child("staging");
      WriteRows(rows, staging, kRecord, [](const QString& column) { return column.compare(QLatin1String("IsApply"), Qt::CaseInsensitive) != 0; },
                [&](pugi::xml_node node, const TRowReader&) {
                  const QString guid = QString::fromUtf8(node.attribute("GUIDA").value());
                  // The joins can return a record more than once; the first row wins.
                  if (!written.contains(guid)) written.insert(guid, node);
                });
      QStringList found;
      for (const TExportRecord& r : records)
        if (written.contains(r.guid) && !found.contains(r.guid)) found << r.guid;
      const QHash<QString, int> counts = CountExchangeRows(found, kind);
      for (const TExportRecord& r : records) {
        // Counted before the test below, so records that are skipped still move the progress on.
        step(1);
        const pugi::xml_node node = written.value(r.guid);
        // The handle is empty for a record that is deleted or not found; such a record, or a
        // repeated one, is passed over and its fee rows are not exported.
        if (!node || recordKeys.contains(r.guid)) continue;
        pugi::xml_node copy = root.append_copy(node);
        // SonCount is an excluded column, so the stored value was not copied and the fresh count
        // is its only occurrence.
        Attribute(copy, "SonCount", QString::number(counts.value(r.guid)));
        Attribute(copy, "Remarks_Sys", remarks.value(r.guid));
        recordKeys << r.guid;
      }
    });

    // The fee rows, grouped by record in the records' order.
    Stage(QStringLiteral("导出台账费用失败！"), [&] {
      TRowReader rows(Db(), QStringLiteral("Select * From ContractQZB Where IsDel >= 0 And GUIDB In (%KEYS%) Order By SID"),
                      recordKeys);
      pugi::xml_document holder;
      pugi::xml_node staging = holder.append_child("staging");
      QHash<QString, QList<pugi::xml_node>> byRecord;
      WriteRows(rows, staging, kFee,
                [kind](const QString& column) {
                  // CEMoney stays out for both kinds, the other side's fee columns according to
                  // the kind.
                  return column.compare(QLatin1String("CEMoney"), Qt::CaseInsensitive) != 0 &&
                         !IsOtherSideFeeColumn(column, kind);
                },
                [&](pugi::xml_node node, const TRowReader&) {
                  byRecord[QString::fromUtf8(node.attribute("GUIDB").value())] << node;
                });
      for (const QString& record : recordKeys) {
        // Rows read in SID order as b1, a1, a2 come out as a1, a2, b1 when record a is listed
        // before b. The fee keys are collected in the same order.
        for (const pugi::xml_node& node : byRecord.value(record)) {
          root.append_copy(node);
          feeKeys << QString::fromUtf8(node.attribute("GUIDA").value());
        }
        step(1);
      }
      QCoreApplication::processEvents();
    });

    // The pricing rows behind the fee rows.
    Stage(QStringLiteral("导出组价信息失败"), [&] {
      pugi::xml_node pricing = root.append_child(kPricing);
      // Leaves this stage only; the file then has an empty pricing element without the two groups.
      if (feeKeys.isEmpty()) return;
      QHash<QString, int> ignored;
      int total = 0;
      for (const TPricingTable& t : kPricingTables)
        total += Count(QStringLiteral("Select '', Count(*) From %1 Where IsDel >= 0%2 And %3 In (%KEYS%)")
                           .arg(QLatin1String(t.table), t.bill ? QString() : QStringLiteral(" And Method = ") + QString::number(kind),
                                QLatin1String(t.feeKey)),
                       feeKeys, ignored);
      // The total uses the same conditions as the writers below, which step once per row. The
      // extra 1 keeps the maximum above 0 when there are no pricing rows.
      reset(total + 1, QStringLiteral("正在导出数据，请稍后..."));
      // Both groups are created before the loop, so the bill group comes first and either may stay
      // empty; within each, the tables follow the order of the array.
      pugi::xml_node bill = pricing.append_child(kBillGroup);
      pugi::xml_node quantities = pricing.append_child(kQuantityGroup);
      for (const TPricingTable& t : kPricingTables) {
        if (t.bill)
          WriteBillPricingNode(feeKeys, bill, t, kind, step);
        else
          WriteQuantityPricingNode(feeKeys, quantities, t, kind, step);
      }
    });

    // The annexes of the fee rows with their files.
    Stage(QStringLiteral("导出附件失败！"), [&] { WriteAnnexNode(feeKeys, root, kind, annexFiles, step); });
  } catch (const TStageError& e) {
    // Nothing has been written to the target at this point, so there is nothing to undo.
    WriteLog(QStringLiteral("ExportLedgers"), e.stage + e.detail);
    ShowMessageBox(e.stage + QStringLiteral("【") + e.detail + QStringLiteral("】"), 3);
    return false;
  }

  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  QList<zip::PackEntry> entries;
  // The document travels as bytes in memory, with no source path, while the annex entries name
  // files on disk that must still be there when packing starts.
  entries.append(zip::PackEntry{kProjectEntry, zip::EntryKind::File, QString(), QByteArray::fromStdString(text.str())});
  entries.append(annexFiles);
  try {
    // Written beside the target and put in its place only when complete.
    zip::Pack(target, entries);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ExportLedgers"), target + QStringLiteral(" : ") + ErrorText(e));
    // The message depends on whether the target exists, not on the kind of error; the log line
    // above keeps the actual cause.
    if (QFileInfo::exists(target))
      ShowMessageBox(QStringLiteral("文件被占用，保存失败！请手动删除此文件，再进行导出。"), 3);
    else
      ShowMessageBox(ErrorMessage(QStringLiteral("文件压缩失败！"), e), 3);
    return false;
  }
  ShowMessageBox(QStringLiteral("导出成功！"), 4);
  return true;
}

}  // namespace visaexchange
