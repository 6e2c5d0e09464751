#pragma once
// The rules every writer of the ledger keeps: codes unique over all live entries, names unique per
// kind among siblings (a section's over the whole tree), and the naming of fee rows.
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

// A code as it is stored and compared: trimmed, upper case.
QString NormalizeLedgerCode(const QString& code);

// Whether a live ContractHT row of any kind other than exceptGuid has the code (compared trimmed,
// in upper case). An empty code is never taken. Errors propagate.
bool LedgerCodeTaken(const QString& code, const QString& exceptGuid);
// Whether the name is taken for an entry of the kind under the parent: a live row of the same kind
// with the same Parent and Level, or for a section (kind 4) any live row of the tree. Compared
// trimmed, in upper case. Errors propagate.
bool LedgerNameTaken(const QString& name, int taiType, const QString& parent, int level, const QString& exceptGuid);

// What a typed fee name does to its row.
enum class TFeeNameResult {
  Accept,          // the row takes the new name
  Refused,         // the budget-bill fee name: warning, the name stays
  Duplicate,       // another row has it: the old name comes back, warning
  AskDelete,       // emptied: ask whether to delete the row
  Nothing,         // emptied over an empty name
};
// A contract's fee row (visaFee false) or a visa's (true): the visa rule compares trimmed texts
// and refuses no name. otherNames are the names of the other rows of the same owner.
TFeeNameResult CheckFeeName(const QString& text, const QString& oldName, const QStringList& otherNames, bool visaFee);

// Whether the budget-bill fee row (IsHTQDFY 1) is among the fee rows at the positions (visible rows).
bool HoldsBudgetBillFeeRow(const db::DataSet& fees, const QList<int>& rows);

inline const QString kFeeNameRefusedText =
    QStringLiteral("无法添加【预算合同清单关联费用】，导入【预算合同清单】会自动生成此费用项！");
inline const QString kFeeNameEmptyQuestion = QStringLiteral("当前费用名称为空！是否删除此条费用？");
inline const QString kFeeNameDuplicateText = QStringLiteral("当前费用已存在！");
