/*
 * Loads and saves the choice of contracts that take part in a module. LoadModuleContracts reads
 * the module's root rows into a lookup by contract key, then lists the contracts and ticks them
 * from it. ApplyModuleContracts walks the same in-memory list and writes each tick back to the
 * module's tree in one transaction. The list must first get its columns from
 * CreateModuleContractList, since both steps find them by name.
 */
#include "app/contract/uModuleContracts.h"

#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectTransaction.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QHash>

namespace {

// Each statement ties a module's root row to its contract by GUIDE = GUIDA; what marks a root
// differs: ProType -1 for kind 8, IsType 0 for 9, ProType 1 for 7. Kind 8 also wants equal names,
// so a root named differently does not tick its contract. A null result means an unknown kind.
const char* RootsStatement(int moduleKind) {
  switch (moduleKind) {
    case 8:
      return " Select b.IsShow, a.GUIDA,a.Code,a.Name from ContractHT AS A  Inner Join ProgreTree AS B Where "
             "a.IsDel =0 AND a.TaiType=1 And b.IsDel=0 And b.ProType=-1 And b.GUIDE=A.GUIDA And b.Name= a.Name";
    case 9:
      return " Select b.IsShow,a.GUIDA,a.Code,a.Name from ContractHT AS A  Inner Join FinishWork_Tree AS B  Where "
             "a.IsDel =0 AND a.TaiType=1 And b.IsDel=0 And b.IsType=0 And b.GUIDE=A.GUIDA And B.IsType=0";
    case 7:
      return " Select b.IsShow,a.GUIDA,a.Code,a.Name from ContractHT AS A  Inner Join MeterageTree AS B  Where "
             "a.IsDel =0 AND a.TaiType=1 And b.IsDel=0 And b.ProType=1 And b.GUIDE=A.GUIDA And b.ProType = 1";
    default:
      return nullptr;
  }
}

// All three statements use the same parameter names, so one Execute call serves every kind. They
// match on GUIDE alone and so reach the rows below the root too.
const char* ShowStatement(int moduleKind) {
  switch (moduleKind) {
    case 8:
      return "UPDATE ProgreTree  SET  IsShow = :IsShow WHERE  GUIDE = :GUIDA_Old";
    case 9:
      return "UPDATE FinishWork_Tree  SET  IsShow = :IsShow WHERE  GUIDE = :GUIDA_Old";
    case 7:
      return "UPDATE MeterageTree  SET  IsShow = :IsShow WHERE  GUIDE = :GUIDA_Old";
    default:
      return nullptr;
  }
}

}  // namespace

void CreateModuleContractList(db::MemTable& list) {
  list.ClearFieldDefs();
  list.AddFieldDef(QStringLiteral("IsSel"), db::FieldType::Integer);
  list.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text, 100);
  list.AddFieldDef(QStringLiteral("Code"), db::FieldType::Text, 100);
  list.AddFieldDef(QStringLiteral("Name"), db::FieldType::Text, 200);
  list.AddFieldDef(QStringLiteral("IsHTQD"), db::FieldType::Text, 200);
  // The data set is built from the definitions above, so a new column has to be added before this
  // call.
  list.CreateDataSet();
}

void LoadModuleContracts(db::MemTable& list, int moduleKind) {
  db::ControlsDisabled stopped(list);
  list.SetFiltered(false);
  list.EmptyTable();
  QHash<QString, int> shown;
  if (const char* roots = RootsStatement(moduleKind)) {
    db::Query q(&dmData().ConJS);
    q.SetSQL(QString::fromUtf8(roots));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      shown.insert(q.FieldByName(QStringLiteral("GUIDA")).AsString(), q.FieldByName(QStringLiteral("IsShow")).AsInteger());
  }
  db::Query q(&dmData().ConJS);
  // IsHTQD<>'' also leaves out NULL, because that comparison is then not true; a contract appears
  // only once its bill field is filled.
  q.SetSQL(QStringLiteral("Select 0 as IsSel, * from ContractHT Where IsDel =0 And TaiType=1 And IsHTQD<>'' Order By SID"));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    const QString guid = q.FieldByName(QStringLiteral("GUIDA")).AsString();
    list.Append();
    // A contract without a root row gets 0 from the lookup and stays unticked, as does one whose
    // root has IsShow 0.
    list.FieldByName(QStringLiteral("IsSel")).SetAsInteger(shown.value(guid, 0) == 1 ? 1 : 0);
    for (const char* name : {"GUIDA", "Code", "Name", "IsHTQD"})
      list.FieldByName(QLatin1String(name)).SetAsString(q.FieldByName(QLatin1String(name)).AsString());
    list.Post();
  }
  list.First();
}

bool ApplyModuleContracts(db::MemTable& list, int moduleKind, QString& error) {
  // Looked up before the list is touched, so an unknown kind leaves the filter as it was.
  const char* show = ShowStatement(moduleKind);
  if (!show) {
    error = QStringLiteral("unknown module kind %1").arg(moduleKind);
    return false;
  }
  db::ControlsDisabled stopped(list);
  const QString filter = list.Filter();
  const bool filtered = list.Filtered();
  list.SetFiltered(false);  // hidden rows keep their ticks and are written too
  const bool done = RunInProjectTransaction(QStringLiteral("ApplyModuleContracts"), [&] {
    for (int r = 0; r < list.RecordCount(); ++r) {
      const QString guid = list.RowValue(r, list.FieldIndex(QStringLiteral("GUIDA"))).toString();
      const int ticked = list.RowValue(r, list.FieldIndex(QStringLiteral("IsSel"))).toInt() == 1 ? 1 : 0;
      // Default nodes come before the IsShow update so that rows created here under the contract's
      // GUIDE are covered by it. A false result is turned into an exception, which ends the loop
      // and makes the whole transaction fail. Unticking creates and deletes nothing; it only sets
      // IsShow to 0.
      if (ticked && !CreateModuleDefaultNodes(guid, moduleKind))
        throw db::DbError(QStringLiteral("CreateModuleDefaultNodes: ") + guid);
      dmData().ConJS.Execute(QString::fromUtf8(show), {{QStringLiteral("IsShow"), ticked}, {QStringLiteral("GUIDA_Old"), guid}});
    }
  }, error);
  // The filter comes back after a failed transaction too, as the failure arrives here as done ==
  // false.
  list.SetFilter(filter);
  list.SetFiltered(filtered);
  return done;
}
