/*
 * Counts build up in memory and reach the modCount table only when a save method runs. The saves
 * go through InTransaction and write five rows, one per ModType, either with UpsertCount, which
 * reuses a live row, or with InsertCount, which adds a new one. THTTbDataModCount gets its
 * counters from Entry and hands them out through three current pointers. Its own save runs the
 * counters' saves inside its transaction, then writes the contract totals with a blank unit and
 * table.
 */
#include "app/tools/uModCountTools.h"

#include <array>
#include <exception>
#include <functional>
#include <stdexcept>

#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"

namespace {

using Counts = std::array<int, 5>;  // by ModType 0..4

// Runs the work in the project transaction; an error is logged and rolls it back.
bool InTransaction(const QString& routine, const std::function<void()>& work) {
  bool owner = false;
  // True only while a transaction begun here still has to be ended, so a failed begin is not
  // followed by an end call.
  bool begun = false;
  try {
    BeginProjectTransaction(owner);
    begun = true;
    work();
    // Cleared before the end call: if that call throws, the handler logs the error but does not
    // end the same transaction a second time.
    begun = false;
    EndProjectTransaction(owner, 0);
    return true;
  } catch (const std::exception& error) {
    WriteLog(routine, QString::fromUtf8(error.what()));
    if (begun) EndProjectTransaction(owner, -1);
    return false;
  }
}

// Does not look for an existing row, so a repeated call with the same key adds another one.
// Callers pass isDel 0 for a live row and 2 for a staged one.
void InsertCount(int isDel, const QString& contract, const QString& unit, const QString& table, int modType, int count) {
  ExecProjectSQLEx(QStringLiteral("INSERT INTO modCount (IsDel,GUIDA,GUIDB,GUIDE,ModType,ModCount,TableName,Remark,RemarkA,"
                                  "RemarkB,RemarkC) VALUES (:IsDel,:GUIDA,:GUIDB,:GUIDE,:ModType,:ModCount,:TableName,"
                                  ":Remark,:RemarkA,:RemarkB,:RemarkC)"),
                   {{QStringLiteral("IsDel"), isDel},
                    {QStringLiteral("GUIDA"), NewGUIDString()},
                    {QStringLiteral("GUIDB"), unit},
                    {QStringLiteral("GUIDE"), contract},
                    {QStringLiteral("ModType"), modType},
                    {QStringLiteral("ModCount"), count},
                    {QStringLiteral("TableName"), table},
                    {QStringLiteral("Remark"), QString()},
                    {QStringLiteral("RemarkA"), QString()},
                    {QStringLiteral("RemarkB"), QString()},
                    {QStringLiteral("RemarkC"), QString()}});
}

void UpsertCount(const QString& contract, const QString& unit, const QString& table, int modType, int count) {
  const db::Params key{{QStringLiteral("GUIDE"), contract},
                       {QStringLiteral("GUIDB"), unit},
                       {QStringLiteral("TableName"), table},
                       {QStringLiteral("ModType"), modType}};
  // Only rows with IsDel 0 are looked up, so staged rows with the same key are neither found nor
  // changed.
  const QVariant sid = dmData().ConJS.ScalarValue(
      QStringLiteral("Select SID From modCount Where IsDel=0 And GUIDE=:GUIDE And GUIDB=:GUIDB And TableName=:TableName "
                     "And ModType=:ModType"),
      key);
  if (sid.isNull()) {
    InsertCount(0, contract, unit, table, modType, count);
    return;
  }
  // The update needs the same four key values as the lookup, plus the count. It selects by key and
  // not by the SID found, so live rows that share the key would all take the new count.
  db::Params params = key;
  params.emplace_back(QStringLiteral("ModCount"), count);
  ExecProjectSQLEx(QStringLiteral("UPDATE modCount SET IsDel=0,ModCount=:ModCount,Remark='' WHERE IsDel=0 And GUIDE=:GUIDE "
                                  "And GUIDB=:GUIDB And TableName=:TableName And ModType=:ModType"),
                   params);
}

// The position in the array is the ModType that gets stored, so the order matters. With 3 in FB
// and 5 in QD the result is {8, 3, 5, 0, 0}.
Counts CountsOf(const TClassModCount& c) {
  return {c.FModCount_Sum, c.FModCount_FB, c.FModCount_QD, c.FModCount_DE, c.FModCount_CL};
}

}  // namespace

TClassModCount::TClassModCount(const QString& vHTGUID, const QString& vDWGUID, const QString& vTableName)
    : FTableName(vTableName), FHTGUID(vHTGUID), FDWGUID(vDWGUID) {}

// The sum is reset together with the four kinds; otherwise it would no longer equal their total.
void TClassModCount::InitModCount() {
  FModCount_Sum = FModCount_FB = FModCount_QD = FModCount_DE = FModCount_CL = 0;
}

// Like the three methods below, it moves the kind and the sum by the same amount, so a negative
// number lowers both. Code that writes the public fields directly has to keep the sum in step
// itself.
void TClassModCount::ModCount_FBAdd(int vNumber) {
  FModCount_FB += vNumber;
  FModCount_SumAdd(vNumber);
}

void TClassModCount::ModCount_QDAdd(int vNumber) {
  FModCount_QD += vNumber;
  FModCount_SumAdd(vNumber);
}

void TClassModCount::ModCount_DEAdd(int vNumber) {
  FModCount_DE += vNumber;
  FModCount_SumAdd(vNumber);
}

void TClassModCount::ModCount_CLAdd(int vNumber) {
  FModCount_CL += vNumber;
  FModCount_SumAdd(vNumber);
}

// Zero counts are written too, so a count left from an earlier save is overwritten with 0.
bool TClassModCount::SaveModCount_CJZ() {
  return InTransaction(QStringLiteral("SaveModCount_CJZ"), [this] {
    const Counts counts = CountsOf(*this);
    for (int type = 0; type < 5; ++type) UpsertCount(FHTGUID, FDWGUID, FTableName, type, counts[type]);
  });
}

bool TClassModCount::SaveModCount_GCFX() {
  return InTransaction(QStringLiteral("SaveModCount_GCFX"), [this] {
    const Counts counts = CountsOf(*this);
    for (int type = 0; type < 5; ++type) InsertCount(2, FHTGUID, FDWGUID, FTableName, type, counts[type]);
  });
}

THTTbDataModCount::THTTbDataModCount(const QString& vHTGUID, bool /*vIsAdd*/) : FCurHTGUID(vHTGUID) {}

// The index holds plain pointers to objects owned by the list. They stay valid when the vector
// grows, because only the unique_ptrs move and not the counters. Removing an entry from the list
// would require removing it from the index as well.
TClassModCount* THTTbDataModCount::Entry(const QString& table, const QString& dwGuid) {
  const QString key = table + dwGuid;
  if (TClassModCount* entry = FHtModIndex.value(key)) return entry;
  FHtModList.push_back(std::make_unique<TClassModCount>(FCurHTGUID, dwGuid, table));
  FHtModIndex.insert(key, FHtModList.back().get());
  return FHtModList.back().get();
}

// A second call with the same unit project returns the same counters, so counting continues where
// it stopped.
void THTTbDataModCount::ReadDwgcModCount(const QString& vDWGUID) {
  FFBFXModCount = Entry(QStringLiteral("CJZDWFBFX"), vDWGUID);
  FZJCSModCount = Entry(QStringLiteral("CJZDWZJCSXM"), vDWGUID);
  FDJCSModCount = Entry(QStringLiteral("CJZDWDJCSXM"), vDWGUID);
}

bool THTTbDataModCount::SaveModCount(int vSaveType) {
  // The totals are rebuilt from the entries on each call, so saving twice does not double them. A
  // save type other than 1 or 2 leaves them at 0.
  FCurHTModCount_Sum = FCurHTModCount_FB = FCurHTModCount_QD = FCurHTModCount_DE = FCurHTModCount_CL = 0;
  if (vSaveType != 1 && vSaveType != 2) return true;
  return InTransaction(QStringLiteral("SaveModCount"), [this, vSaveType] {
    // The delete has no IsDel condition, so the contract's staged rows go as well as its live
    // ones.
    if (vSaveType == 1)
      ExecProjectSQLEx(QStringLiteral("Delete From modCount Where GUIDE=:GUIDE"), {{QStringLiteral("GUIDE"), FCurHTGUID}});
    for (const auto& entry : FHtModList) {
      FCurHTModCount_Sum += entry->FModCount_Sum;
      FCurHTModCount_FB += entry->FModCount_FB;
      FCurHTModCount_QD += entry->FModCount_QD;
      FCurHTModCount_DE += entry->FModCount_DE;
      FCurHTModCount_CL += entry->FModCount_CL;
      const bool saved = vSaveType == 1 ? entry->SaveModCount_CJZ() : entry->SaveModCount_GCFX();
      // The entry's save has already caught its own error and reports only false. Throwing here
      // carries the failure to the outer InTransaction, which then ends with -1 instead of going
      // on to the totals.
      if (!saved) throw std::runtime_error("the counts of a unit project could not be written");
    }
    // Same order as CountsOf, since the index is again stored as the ModType.
    const Counts totals = {FCurHTModCount_Sum, FCurHTModCount_FB, FCurHTModCount_QD, FCurHTModCount_DE, FCurHTModCount_CL};
    for (int type = 0; type < 5; ++type) {
      if (vSaveType == 1)
        UpsertCount(FCurHTGUID, QString(), QString(), type, totals[type]);
      else
        InsertCount(2, FCurHTGUID, QString(), QString(), type, totals[type]);
    }
  });
}
