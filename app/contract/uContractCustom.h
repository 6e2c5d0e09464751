#pragma once
// "自定义台账类别": name and kind of a user-defined ledger of the ledger navigation bar.
#include "app/shell/uBaseForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class DataSet;
}

// The names of the built-in ledger entries, which no user-defined one may take.
bool IsReservedLedgerName(const QString& name);
// Characters a ledger name may not hold.
bool IsForbiddenLedgerNameChar(QChar c);
// Empty when the name may be taken; else the warning. `ledgers` holds the rows of ContractTZGNBtn
// (its current row is left alone); currentName is the entry's name before (empty when adding).
QString CheckCustomLedgerName(const QString& name, const QString& currentName, db::DataSet* ledgers);

class TfmContractCustom : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmContractCustom(QWidget* parent = nullptr);

  int FMode = 1;  // 1 add, 2 rename
  QString FCurrentName;
  int FKind = 1;  // 1 fee ledger, 2 correspondence
  db::DataSet* FLedgers = nullptr;

  QLineEdit* EdtName;
  QRadioButton* RadioBtnQZ;
  QRadioButton* RadioBtnWLHJ;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // 1 when "费用台账类别" is checked, else 2.
  int ChosenKind() const;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The main window's custom-ledger dialog service.
bool RunCustomLedgerDialog(int mode, const QString& text, int kind, db::DataSet* query, QString& name, bool& visaKind);

inline const QString kLedgerNameCharsWarning =
    QStringLiteral("台账类别名称不能包含下列任何字符之一：\r\n/ \\ * : ? < > |");
