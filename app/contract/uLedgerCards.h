#pragma once
// The read-only cards of the ledger window: what the contract, visa or correspondence card holds
// for the selected entry, each caption beside a text that cannot be edited. Dates are shown in the
// program's date format (empty when the stored text is no date).
#include <QHash>
#include <QString>
#include <QWidget>
#include <initializer_list>

class QLineEdit;

namespace db {
class DataSet;
}

struct TCardField {
  const char* caption;
  const char* field;  // column of the companion row, or a key the window fills itself
  bool date = false;
  bool tall = false;  // long texts take a whole line of the card, three rows high
  bool wide = false;  // a whole line of the card, one row high
};

class TLedgerCard : public QWidget {
  Q_OBJECT
 public:
  // Captions and texts in `columns` pairs a line, in the order given.
  TLedgerCard(const QString& name, std::initializer_list<TCardField> fields, int columns, QWidget* parent = nullptr);

  // Every text from the row of `rows` whose GUIDA is the key; false, with the texts left as they
  // were, when there is none.
  bool Fill(const db::DataSet& rows, const QString& guid);
  void SetText(const QString& field, const QString& text);
  QString Text(const QString& field) const;
  QWidget* Editor(const QString& field) const;

 private:
  QHash<QString, QWidget*> editors_;
  QHash<QString, bool> dates_;
};

// The contract card (ContractHTA), the visa card (ContractQZA; "ProjectName" and "TaiTypeName"
// filled by the window) and the correspondence card (ContractHJA; "TaiTypeName").
TLedgerCard* MakeContractCard(QWidget* parent);
TLedgerCard* MakeVisaCard(QWidget* parent);
TLedgerCard* MakeLetterCard(QWidget* parent);

// Name of the custom ledger type with that GUIDA; empty when there is none.
QString LedgerTypeName(const QString& typeGuid);
