#include "app/shell/uBillPurge.h"

#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectTransaction.h"

#include <memory>

namespace {

const QString kGuide = QStringLiteral("GUIDE");

void Exec(const QString& sql, const db::Params& params = {}) { dmData().ConJS.Execute(sql, params); }

// Steps the window, which also lets it repaint. Without one no events run: the transaction is open
// and nothing would keep the user from writing into it.
void Step(TfmShowProgress* progress) {
  if (progress) progress->Run(1);
}

QString OwnerColumn(int mode) { return mode == 1 ? QStringLiteral("GUIDD") : QStringLiteral("GUIDC"); }

QString Table(const QString& name) { return db::QuoteIdentifier(name); }

void AcceptOwnerRows(const QString& table, const QString& column, const QString& owner) {
  const db::Params o{{QStringLiteral("Owner"), owner}};
  Exec(QStringLiteral("Delete From %1 Where ((IsDel=2) And (%2<>:Owner)) Or ((IsDel<>2) And (%2=:Owner))")
           .arg(Table(table), column),
       o);
  Exec(QStringLiteral("Update %1 Set IsDel=0 Where (IsDel=2) And (%2=:Owner)").arg(Table(table), column), o);
}

const QStringList kCompanionTables = {QStringLiteral("GCFX_FileData"), QStringLiteral("GCFX_ProjectFile"),
                                      QStringLiteral("modCount")};

}  // namespace

bool PurgeDeletedRows(bool showProgress) {
  std::unique_ptr<TfmShowProgress> progress;
  if (showProgress) {
    progress = std::make_unique<TfmShowProgress>();
    progress->InitShow(int(CJZBillTables.size() + kCompanionTables.size()), QStringLiteral("正在解析数据，请稍后..."));
  }
  return RunInProjectTransaction(QStringLiteral("PurgeDeletedRows"), [&] {
    for (const QString& table : CJZBillTables + kCompanionTables) {
      Exec(QStringLiteral("Delete From %1 Where IsDel=2").arg(Table(table)));
      Step(progress.get());
    }
  });
}

bool PurgeDeletedRowsExcept(const QString& owner, int mode, TfmShowProgress* progress) {
  if (mode != 1 && mode != 2) return false;
  return RunInProjectTransaction(QStringLiteral("PurgeDeletedRowsExcept"), [&] {
    for (const QString& table : CJZBillTables) {
      AcceptOwnerRows(table, OwnerColumn(mode), owner);
      Step(progress);
    }
    for (const QString& table : kCompanionTables) AcceptOwnerRows(table, kGuide, owner);
    Step(progress);
  });
}

bool DeleteContractTableRows(const QString& owner, int mode, TfmShowProgress* progress) {
  if (mode != 1 && mode != 2) return false;
  const db::Params o{{QStringLiteral("Owner"), owner}};
  return RunInProjectTransaction(QStringLiteral("DeleteContractTableRows"), [&] {
    for (const QString& table : CJZBillTables) {
      Exec(QStringLiteral("Delete From %1 Where %2=:Owner").arg(Table(table), OwnerColumn(mode)), o);
      Step(progress);
    }
    Exec(QStringLiteral("Delete From GCFX_FileData Where GUIDE=:Owner"), o);
    Exec(QStringLiteral("Delete From GCFX_ProjectFile Where GUIDE=:Owner"), o);
    Step(progress);
  });
}
