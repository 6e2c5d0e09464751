#pragma once
// One side of a visa fee row priced in a detail window, as the visa ledger and the contract ledger
// run it: the contract-bill pricing window or the quantity pricing window opened on the fee row,
// modally, and what it hands back after OK. Writing the fee row is the caller's: the two ledgers
// keep their amounts, annexes and totals in their own ways.
#include "app/shell/uBaseForm.h"

#include <QString>

class QWidget;

struct TVisaBillPricingInput {
  QString moduleName;      // the caller's annex sub-folder
  QString ledgerCaption;   // the caller's caption; the window's module key is it + "HTQDZJ"
  QString linkedContract;  // the visa's GLHTID
  int feeId = 0;           // AutoID of the fee row
  QString feeGuid;
  int source = 1;          // Method of the pricing rows
  int side = 1;            // 1 the submitted columns, 2 the approved ones
  bool fillBoth = false;   // the approved side is edited on these rows
  bool readOnly = false;   // the visa is applied (or passed)
  TAnnexInfo annex;        // the fee side's annex as stored
};

struct TVisaBillPricingResult {
  double ssTotal = 0;
  double sdTotal = 0;
  // A contract's bill was chosen: its file, to be kept as the fee side's annex.
  bool annexChanged = false;
  QString name, storedName, ext, size, date, json, file;
};

// False when the window was cancelled (or could not run); nothing is written then.
bool RunVisaBillPricing(QWidget* parent, const TVisaBillPricingInput& input, TVisaBillPricingResult& result);

struct TVisaQuantityPricingInput {
  QString moduleName;
  int side = 1;
  QString feeGuid;
  bool readOnly = false;
  // A workbook imported before the window shows (the annex window's reload).
  QString workbook;
};

struct TVisaQuantityPricingResult {
  double total = 0;  // the side's total; 0 in view mode
  // A workbook was imported: where it came from and how it is to be kept.
  bool imported = false;
  QString source, name, size, date, ext, folder;
};

// False when the window was cancelled; in view mode nothing is taken over and the result is false.
bool RunVisaQuantityPricing(QWidget* parent, const TVisaQuantityPricingInput& input, TVisaQuantityPricingResult& result);
