/*
 * Decides whether a ledger code or name is already in use and what a typed fee name does to its
 * row. The code and name tests select the candidate rows by SQL and leave the text comparison to
 * AnyRowHas, which folds both sides in Qt. The fee rules work only on the values and the data set
 * handed in.
 */
#include "app/contract/uLedgerRules.h"

#include "app/contract/uLedgerAmounts.h"
#include "app/tools/uDataModule.h"
#include "platform/db/Query.h"

namespace {

// Whether a row the statement reads has, in its first column, the text compared trimmed and in
// upper case (in Qt: SQLite's upper() would fold ASCII letters only).
bool AnyRowHas(const QString& sql, const db::Params& params, const QString& normalized) {
  // The caller passes normalized already trimmed and in upper case; only the stored side is folded
  // here, row by row until the first match.
  db::Query q(&dmData().ConJS);
  q.SetSQL(sql);
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    if (q.Fields(0).AsString().trimmed().toUpper() == normalized) return true;
  return false;
}

}  // namespace

QString NormalizeLedgerCode(const QString& code) { return code.trimmed().toUpper(); }

bool LedgerCodeTaken(const QString& code, const QString& exceptGuid) {
  const QString normalized = NormalizeLedgerCode(code);
  if (normalized.isEmpty()) return false;
  // IfNull keeps rows without a key in the test: NULL <> :G would be NULL and drop them.
  return AnyRowHas(QStringLiteral("Select Code From ContractHT Where IsDel >= 0 And IfNull(GUIDA,'') <> :G"),
                   {{QStringLiteral("G"), exceptGuid}}, normalized);
}

bool LedgerNameTaken(const QString& name, int taiType, const QString& parent, int level, const QString& exceptGuid) {
  const QString normalized = name.trimmed().toUpper();
  if (taiType == 4)
    return AnyRowHas(QStringLiteral("Select Name From ContractHT Where IsDel >= 0 And IfNull(GUIDA,'') <> :G"),
                     {{QStringLiteral("G"), exceptGuid}}, normalized);
  return AnyRowHas(QStringLiteral("Select Name From ContractHT Where IsDel >= 0 And TaiType = :T And "
                                  "IfNull(Parent,'') = :P And IfNull(Level,0) = :L And IfNull(GUIDA,'') <> :G"),
                   {{QStringLiteral("T"), taiType}, {QStringLiteral("P"), parent}, {QStringLiteral("L"), level},
                    {QStringLiteral("G"), exceptGuid}},
                   normalized);
}

// The own row must not be in otherNames, or an unchanged name would come back as Duplicate. With
// old name "Freight", clearing the box gives AskDelete; with an empty old name it gives Nothing. A
// contract fee name of blanks only is not trimmed and so does not count as empty.
TFeeNameResult CheckFeeName(const QString& text, const QString& oldName, const QStringList& otherNames, bool visaFee) {
  const QString typed = visaFee ? text.trimmed() : text;
  const QString old = visaFee ? oldName.trimmed() : oldName;
  if (!visaFee && typed == kBudgetBillFeeName) return TFeeNameResult::Refused;
  if (typed.isEmpty()) return old.isEmpty() ? TFeeNameResult::Nothing : TFeeNameResult::AskDelete;
  for (const QString& other : otherNames)
    if (other.toUpper() == typed.toUpper()) return TFeeNameResult::Duplicate;
  return TFeeNameResult::Accept;
}

bool HoldsBudgetBillFeeRow(const db::DataSet& fees, const QList<int>& rows) {
  const int linked = fees.FieldIndex(QStringLiteral("IsHTQDFY"));
  // Without the IsHTQDFY column no row can be the linked one; positions outside the data set are
  // skipped below.
  if (linked < 0) return false;
  for (int row : rows)
    if (row >= 0 && row < fees.RecordCount() && fees.RowValue(row, linked).toInt() == 1) return true;
  return false;
}
