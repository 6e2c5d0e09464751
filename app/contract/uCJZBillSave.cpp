#include "app/contract/uCJZBillSave.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uBillPurge.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uRowSaving.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uModCountTools.h"

#include <sqlite3.h>
#include <QScopeGuard>
#include <stdexcept>

namespace {

const QString kSaveRoutine = QStringLiteral("uContractCJZ窗体actOKExecute错误");

// Each step runs inside the transaction this save owns; a step that reports failure has already
// marked the transaction for rollback, and the save stops there.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

bool AllRowsNew(db::DataSet& d) {
  for (int row = 0; row < d.RecordCount(); ++row)
    if (d.RowStatus(row) != db::UpdateStatus::Inserted) return false;
  return true;
}

// The rows a package read appends are all new. They are written with the columns and values the
// window's progress writer gives a new row (every stored field but SID, a number left empty as 0,
// IsDrf 1, OrderA its place, a fresh UpdateA), through one INSERT per table prepared once and bound
// by place, which a bill of tens of thousands of rows needs.
void InsertNewRows(db::DataSet& d, const QString& table) {
  // Per column: its field and what is bound when the row leaves it empty (OrderA and IsDrf are
  // always the writer's).
  struct TColumn {
    int field;
    enum { Value, Order, Drf } kind;
    QVariant empty;
  };
  std::vector<TColumn> bound;
  QStringList columns;
  for (int i = 0; i < d.FieldCount(); ++i) {
    const db::Field& f = d.Fields(i);
    const QString name = f.FieldName();
    const QVariant empty = FieldSQLValue(f);
    if (f.Origin() == QLatin1String("1") || !empty.isValid() || name.compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("UpdateA"), Qt::CaseInsensitive) == 0)
      continue;
    TColumn column{i, TColumn::Value, QVariant()};
    if (name.compare(QLatin1String("OrderA"), Qt::CaseInsensitive) == 0) column.kind = TColumn::Order;
    if (name.compare(QLatin1String("IsDrf"), Qt::CaseInsensitive) == 0) column.kind = TColumn::Drf;
    column.empty = f.DataType() == db::FieldType::Text      ? QVariant(QString())
                   : f.DataType() == db::FieldType::Integer ? QVariant(qint64(0))
                                                            : QVariant(0.0);
    bound.push_back(column);
    columns << db::QuoteIdentifier(name);
  }
  if (bound.empty() || d.IsEmpty()) return;
  const QString sql = QStringLiteral("INSERT INTO %1 (%2, \"UpdateA\") VALUES (%3?)")
                          .arg(db::QuoteIdentifier(table), columns.join(QLatin1Char(',')),
                               QStringLiteral("?,").repeated(qsizetype(bound.size())));
  const QVariant stamp = NowStamp();
  const QVariant drf = qint64(1);
  db::Connection& connection = dmData().ConJS;
  auto lock = connection.Lock();
  sqlite3_stmt* stmt = connection.Prepare(sql);
  const auto finalize = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
  for (int row = 0; row < d.RecordCount(); ++row) {
    int index = 0;
    for (const TColumn& column : bound) {
      ++index;
      if (column.kind == TColumn::Order) {
        sqlite3_bind_int64(stmt, index, row + 1);
      } else if (column.kind == TColumn::Drf) {
        db::BindValue(stmt, index, drf);
      } else {
        const QVariant& value = d.RowValue(row, column.field);
        db::BindValue(stmt, index, value.isValid() && !value.isNull() ? value : column.empty);
      }
    }
    db::BindValue(stmt, index + 1, stamp);
    if (sqlite3_step(stmt) != SQLITE_DONE) connection.Raise(sql);
    sqlite3_reset(stmt);
  }
}

}  // namespace

bool SaveImportedBill(TfmBaseForm& form, TCJZBillData& data, const TCJZOwner& owner, int sourceKind,
                      THTTbDataModCount* modCount, TfmShowProgress* progress) {
  if (sourceKind != 1 && sourceKind != 2) return false;
  bool owns = false;
  try {
    BeginProjectTransaction(owns);
  } catch (const std::exception& e) {
    WriteLog(kSaveRoutine, ErrorText(e));
    return false;
  }
  int code = 0;
  data.DisableAllDataSets();
  try {
    if (sourceKind == 1) {
      if (progress) progress->InitShow(64, QStringLiteral("正在保存数据，请稍后..."));
      Require(DeleteContractTableRows(owner.Key(), owner.Kind, progress), "删除原合同清单失败");
      for (const auto& [set, table] : data.SaveOrder()) {
        if (!set->Active()) continue;
        KeepView keep(*set);
        set->SetFiltered(false);
        if (AllRowsNew(*set)) {
          InsertNewRows(*set, table);
          if (progress) progress->Run(1);
        } else {
          Require(form.ZCArrSaveData({set}, progress, {table}), "写入合同清单失败");
        }
      }
      if (modCount) Require(modCount->SaveModCount(1), "写入清单条数失败");
    } else {
      if (progress) progress->InitShow(42, QStringLiteral("正在保存数据，请稍后..."));
      Require(PurgeDeletedRowsExcept(owner.Key(), owner.Kind, progress), "接受导入的合同清单失败");
    }
    if (owner.Kind == 1) Require(EnsureContractModuleRoots(owner.HTGUID), "创建合同的模块根节点失败");
  } catch (const std::exception& e) {
    code = -1;
    WriteLog(kSaveRoutine, ErrorText(e));
  }
  bool committed = false;
  try {
    committed = EndProjectTransaction(owns, code, kSaveRoutine);
  } catch (const std::exception& e) {
    WriteLog(kSaveRoutine, ErrorText(e));
    committed = false;
  }
  // The rows keep their new-row marks: the save replaces the owner's bill as a whole, so saving the
  // same read again writes the same bill again instead of deleting it and writing nothing.
  data.FirstAndEnableAllDataSets();
  // Inside a caller's transaction the caller's end decides; this part went in when nothing failed.
  return owns ? committed : code == 0;
}
