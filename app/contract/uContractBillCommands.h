#pragma once
// The contract ledger window's commands on budget contract bills and visa fee amounts: the bill
// import, view, deletion and clearance of a contract, the pricing file of a fee row, the budget
// program's returned tasks (message 2089), and the entry of visa fee amounts with the annex
// window's reload request (message 2094). The window creates one holder and passes it the two
// messages.
#include "platform/sys/WindowMessages.h"

#include <QObject>

class QPushButton;
class TfmContract;
class TVisaFeeEntry;

class TContractBillCommands : public QObject {
  Q_OBJECT
 public:
  explicit TContractBillCommands(TfmContract& window);

  TVisaFeeEntry* VisaEntry() const { return visaEntry_; }
  // True when the message was one of these commands'.
  bool HandleMessage(quint32 message, sys::LParam lParam);

 private:
  TfmContract& w_;
  TVisaFeeEntry* visaEntry_;
};
