/*
 * Unpacks a returned pricing file, flattens its grids into plain rows, and writes the rows that
 * match one contract's settlement into its beyond-risk columns and detail table. ReadReturnedFile
 * fills the map that WriteBeyondRiskData then takes. A bill row reaches its settlement row in two
 * steps: unit key and code lead to the contract's bill item, and that item's key leads to the
 * settlement row. Quota and resource rows are attached through the rows written before them, so
 * row order matters throughout. Standard exceptions caught on the way come back as a result and an
 * error text.
 */
#include "app/settlement/uBeyondRiskReadBack.h"

#include "app/import/uBillGridLoader.h"
#include "app/import/uGCFXProject.h"
#include "app/import/uMeasureGridLoader.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTreeKey.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>

namespace settlement {

namespace {

using progress::TPreparedStatement;

// Flattens a loader's records in ascending row number. The sorting is needed because the writer
// can attach a row only to a parent it has already met.
template <typename Loader>
QList<TReturnedRow> RowsOf(const Loader& loader) {
  QList<int> numbers = loader.Records().keys();
  std::sort(numbers.begin(), numbers.end());
  QList<TReturnedRow> rows;
  for (int number : numbers) {
    const auto& r = loader.Records()[number];
    TReturnedRow row;
    row.kind = r.Base.ProID;
    row.rowNo = number;
    row.parentRow = r.Base.ParentRow;
    row.level = r.Base.Level;
    row.sonCount = r.Base.SonCount;
    row.sonAll = r.Base.SonAll;
    row.code = r.Text("Code");
    row.name = r.Text("Name");
    row.unit = r.Text("Unit");
    row.features = r.Text("XMTZ");
    row.model = r.Text("GGXH");
    row.remarks = r.Text("Remarks");
    row.quantity = r.Number("GCL");
    // This text is what the list of unpaired items shows. The stored GCL text stands in when the
    // loader kept no quantity text of its own.
    row.quantityText = r.QuantityText.isEmpty() ? r.Text("GCL") : r.QuantityText;
    row.price = r.Number("ZHDJ");
    row.amount = r.Number("ZHHJ");
    row.labourPrice = r.Number("DERGF");
    row.labourAmount = r.Number("DERGFHJ");
    rows << row;
  }
  return rows;
}

// The contract's side of a match: the texts a file row is compared with, and the key that
// settlement rows refer to in GUIDC.
struct TBillItem {
  QString key, name, unit, features;
};
// The settlement row to update: sid addresses it in the Update, key ties its detail rows to it,
// unit is copied into their GUIDB, and beyondQuantity must agree with the file's quantity.
struct TSettledItem {
  int sid = 0;
  QString key, unit;
  double beyondQuantity = 0;
};

db::Connection& Db() { return dmData().ConJS; }

}  // namespace

bool ReadReturnedFile(const QString& file, TReturnedFile& rows, QString& error) {
  rows.clear();
  // A fresh private folder for every run: nothing of an earlier file is ever read, and the folder
  // goes however the run ends.
  QTemporaryDir folder;
  if (!folder.isValid() || !UnpackArchiveFile(file, folder.path()) ||
      QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
    error = QStringLiteral("文件格式错误。请导入正确的计价文件！");
    return false;
  }
  try {
    TGCFXProject reader;
    reader.SetUnpackFolder(folder.path() + QLatin1Char('/'));
    TUnitBillGrids bills;
    TUnitMeasureGrids measures;
    // The loads run from left to right and stop at the first false, so the unit grids are read
    // only after the audit, tree and system data have loaded.
    if (!reader.LoadAudit() || !reader.LoadGcTree(true) || !reader.LoadSysData(true) ||
        !reader.LoadUnitGrids(bills, measures)) {
      error = QStringLiteral("计价文件读取失败！");
      return false;
    }
    // rows[id] creates the unit on first use, so a unit found in only one of the two maps still
    // gets an entry, with its other list empty.
    for (const auto& [id, grid] : bills) rows[id].items = RowsOf(*grid);
    for (const auto& [id, grid] : measures) rows[id].measures = RowsOf(*grid);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ProcessBeyondRiskData"), ErrorText(e));
    error = QStringLiteral("计价文件读取失败！");
    return false;
  }
  return true;
}

TReadBackResult WriteBeyondRiskData(const TReadBackRun& run, const TReturnedFile& file, QString& error) {
  error.clear();
  const db::Params c{{QStringLiteral("c"), run.contract}};
  // owner records whether this call opened the transaction. code is the verdict passed on at the
  // end: 0 to keep the writes, -1 to give them up.
  bool owner = false;
  BeginProjectTransaction(owner);
  int code = 0;
  TReadBackResult result = TReadBackResult::Done;
  try {
    struct TUnit {
      QString key, path;
      int number;
    };
    QList<TUnit> units;
    for (const QVariantList& r : TPreparedStatement(QStringLiteral("Select GUIDA, AutoID, JDPath From CJZTree Where "
                                                                   "Leve = 3 And GUIDD = :c Order By SID"))
                                     .Rows(c))
      units.push_back({r.value(0).toString(), r.value(2).toString(), r.value(1).toInt()});
    // Contract bill items by unit and code, and the settlement items by their bill item.
    const auto bill = [&c](const char* table) {
      QHash<QString, TBillItem> items;
      for (const QVariantList& r : TPreparedStatement(QStringLiteral("Select GUIDA, GUIDE, Code, Name, Unit, XMTZ From %1 "
                                                                     "Where ProID = 1 And GUIDD = :c Order By SID")
                                                          .arg(QLatin1String(table)))
                                       .Rows(c)) {
        // QChar(1) keeps the two parts apart. Without it, unit "A1" with code "2" and unit "A"
        // with code "12" would share one key. When a unit repeats a code, the row with the lowest
        // SID is kept.
        const QString key = r.value(1).toString() + QChar(1) + r.value(2).toString();
        if (!items.contains(key))
          items.insert(key, {r.value(0).toString(), r.value(3).toString(), r.value(4).toString(), r.value(5).toString()});
      }
      return items;
    };
    // Indexes the live settlement rows by GUIDC, the key of their contract bill item. If several
    // rows point to the same bill item, the one with the lowest SID is used.
    const auto settled = [&c](const char* table, const char* extra) {
      QHash<QString, TSettledItem> items;
      for (const QVariantList& r :
           TPreparedStatement(QStringLiteral("Select SID, GUIDA, GUIDB, GUIDC, FXWGCL From %1 Where IsDel = 0 And ProID = 1 "
                                             "And GUIDE = :c%2 Order By SID")
                                  .arg(QLatin1String(table), QLatin1String(extra)))
               .Rows(c))
        if (!items.contains(r.value(3).toString()))
          items.insert(r.value(3).toString(),
                       {r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(4).toDouble()});
      return items;
    };
    const QHash<QString, TBillItem> billItems = bill("CJZDWFBFX"), measureItems = bill("CJZDWDJCSXM");
    const QHash<QString, TSettledItem> settledItems = settled("FinishWork_JSFBFX", ""),
                                       settledMeasures = settled("FinishWork_JSCSXM", " And IsType = 1");
    // GUIDD of a detail row holds the GUIDA of its settlement item, so this removes the item's
    // earlier quotas and resources together. Reading a file back again therefore replaces the
    // detail instead of adding to it.
    TPreparedStatement clear(QStringLiteral("Delete From FinishWork_JSFBFX_FXW Where GUIDD = ?"));
    // Values are bound by position: a column added or moved here needs the same change in the
    // detail.Run call below.
    TPreparedStatement detail(QStringLiteral(
        "Insert Into FinishWork_JSFBFX_FXW (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, SonCount, SonAll, "
        "Code, Name, Unit, YSGCL, YSHTDJ, YSHTHJ, DERGF, DERGFHJ, ColorID, ProID, IsType, QBGCL, IsExpanded, ProTag, IsDrf, "
        "FXWZHDJ, FXWGCL, FXWHJ, FXWDERGFHJ, UpdateA, Remarks, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
        "0, 0, 0, ?, ?, ?, 0, 0, 1, 0, ?, ?, ?, ?, ?, ?, 0)"));
    const auto itemUpdate = [](const char* table, const char* extra) {
      return QStringLiteral("Update %1 Set FXWZHDJ = ?, FXWGCL = ?, FXWHJ = ?, FXWDERGFDJ = ?, FXWDERGFHJ = ?, "
                            "FXWPriceTag = 2, SonCount = ?, UpdateA = ? Where SID = ?%2")
          .arg(QLatin1String(table), QLatin1String(extra));
    };
    TPreparedStatement writeItem(itemUpdate("FinishWork_JSFBFX", ""));
    TPreparedStatement writeMeasure(itemUpdate("FinishWork_JSCSXM", " And IsType = 1"));
    QList<TUnpairedItem> unpaired;
    // Stands for the settlement item as the root of its detail keys. Its first quota gets
    // "000000000000000100000001", and that quota's first resource gets the same text followed by
    // another "00000001".
    const QString itemKey = QStringLiteral("0000000000000001");
    for (const TUnit& unit : units) {
      const auto found = file.constFind(unit.number);
      // A unit the file does not contain is passed over, and its settlement rows keep their
      // values.
      if (found == file.cend()) continue;
      for (const bool measures : {false, true}) {
        const QList<TReturnedRow>& rows = measures ? found->measures : found->items;
        const QHash<QString, TBillItem>& contractItems = measures ? measureItems : billItems;
        const QHash<QString, TSettledItem>& settlementItems = measures ? settledMeasures : settledItems;
        // Rows written in this grid: their keys, the settlement item, and their children so far.
        struct TWritten {
          QString guida, dataID;
          int children = 0;
          int kind = 0;
        };
        // Created anew for each grid, because parentRow refers to row numbers of the same grid,
        // and the other grid may use the same number for a different row.
        QHash<int, TWritten> written;
        QString item, itemUnit;  // the settlement item being filled
        for (const TReturnedRow& row : rows) {
          if (row.kind == 1) {
            const auto billItem = contractItems.constFind(unit.key + QChar(1) + row.code);
            // A code unknown to the contract and a bill item without a live settlement row both
            // end at cend(), so both count as unpaired.
            const auto settledItem =
                billItem == contractItems.cend() ? settlementItems.cend() : settlementItems.constFind(billItem->key);
            // The flags follow the seven listed texts. Without a partner, flags 1 to 6 stay true.
            // With one, 1 and 2 are cleared and 3 to 6 mark the real differences: if only the unit
            // differs, flag 4 alone is set, and the item is still unpaired.
            QList<bool> flags(7, true);
            flags[0] = false;
            bool paired = settledItem != settlementItems.cend();
            if (paired) {
              flags[1] = flags[2] = false;
              // Name, unit and features are compared exactly, so a difference in case or a
              // trailing space is enough to unpair an item.
              flags[3] = billItem->name != row.name;
              flags[4] = billItem->unit != row.unit;
              // Compared as the quantity format shows them: the file's text went through a round trip.
              flags[5] = RoundByFormat1(settledItem->beyondQuantity) != RoundByFormat1(row.quantity);
              flags[6] = billItem->features != row.features;
              paired = !flags[3] && !flags[4] && !flags[5] && !flags[6];
            }
            if (!paired) {
              unpaired.push_back({{measures ? QStringLiteral("单价措施") : QStringLiteral("分部分项"), unit.path, row.code,
                                   row.name, row.unit, row.quantityText, row.features},
                                  flags});
              // The item is not entered in written, so its quotas find no parent below and are
              // skipped, and their resources after them. Its earlier detail rows also stay, since
              // the deletion comes later.
              continue;
            }
            clear.Run({settledItem->key});
            (measures ? writeMeasure : writeItem)
                .Run({row.price, row.quantity, row.amount, row.labourPrice, row.labourAmount, row.sonCount, run.stamp,
                      settledItem->sid});
            written.insert(row.rowNo, {settledItem->key, itemKey, 0, 1});
            item = settledItem->key;
            itemUnit = settledItem->unit;
            if (run.step) run.step();
            continue;
          }
          if (run.step) run.step();
          if (row.kind != 2 && row.kind != 3) continue;
          const auto parent = written.find(row.parentRow);
          // Only a quota directly under an item, or a resource directly under a quota, is written.
          // A resource placed straight under an item fails the test (1 is not 3 - 1) and is left
          // out.
          if (parent == written.end() || parent->kind != row.kind - 1) continue;
          const QString key = NewGUIDString();
          // The counter is raised in the parent's stored entry, so siblings are numbered 1, 2, 3
          // in file order, without gaps for skipped rows.
          const QString dataID = parent->dataID + DataIDNumber(++parent->children);
          const bool quota = row.kind == 2;
          // A resource carries its model in its name: "水泥" with model "42.5" becomes "水泥 42.5". A
          // quota keeps its name as it is.
          const QString name = !quota && !row.model.trimmed().isEmpty()
                                   ? row.name + QLatin1Char(' ') + row.model
                                   : row.name;
          // item and itemUnit belong to the last paired item, so the rows below an item must come
          // before the next item. GUIDC names the direct parent, the item for a quota and the
          // quota for a resource, while GUIDD names the item for both.
          detail.Run({key, itemUnit, quota ? item : parent->guida, item, run.contract, parent->dataID, dataID,
                      DataIDLevel(dataID), quota ? row.sonCount : 0, quota ? row.sonAll : 0, row.code, name, row.unit,
                      quota ? 2 : 3, quota ? 2 : 3, measures ? 1 : 0, row.price, row.quantity, row.amount,
                      quota ? row.labourAmount : 0.0, run.stamp, row.remarks});
          // Must stay after the last use of parent, because inserting can rehash the table and
          // invalidate that iterator. Resources are not entered, as nothing is attached below
          // them.
          if (quota) written.insert(row.rowNo, {key, dataID, 0, 2});
        }
      }
    }
    // The question comes while the transaction is still open, with the matched rows already
    // written. A missing callback counts as a refusal. The recalculation runs only when the rows
    // are kept, and an exception from it fails the whole run.
    if (!unpaired.isEmpty() && (!run.keepMatched || !run.keepMatched(unpaired))) {
      result = TReadBackResult::Discarded;
      code = -1;
    } else if (run.recalculate) {
      run.recalculate();
    }
  } catch (const std::exception& e) {
    code = -1;
    result = TReadBackResult::Failed;
    error = ErrorText(e);
    WriteLog(QStringLiteral("ProcessBeyondRiskData"), error);
  }
  try {
    const bool committed = EndProjectTransaction(owner, code);
    // A missing commit is a failure only for the call that opened the transaction. Inside an outer
    // transaction the commit belongs to the outer caller, and the result stands.
    if (code == 0 && owner && !committed) {
      result = TReadBackResult::Failed;
      if (error.isEmpty()) error = QStringLiteral("风险外数据保存失败！");
    }
  } catch (const std::exception& e) {
    result = TReadBackResult::Failed;
    error = ErrorText(e);
  }
  return result;
}

}  // namespace settlement
