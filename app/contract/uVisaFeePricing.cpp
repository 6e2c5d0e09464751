/*
 * Runs a pricing window modally for one fee row: the input is copied into the window's fields, the
 * window is shown, and its result fields are copied out after OK. Both functions clear the result
 * first, so a caller that gets false finds default values. The windows are local objects, so all
 * that is needed from them must be taken before the return.
 */
#include "app/contract/uVisaFeePricing.h"

#include "app/contract/uContractQZ_Method.h"
#include "app/contract/uContractQZ_Method_SWL.h"
#include "platform/widgets/Dialogs.h"

bool RunVisaBillPricing(QWidget* parent, const TVisaBillPricingInput& input, TVisaBillPricingResult& result) {
  result = {};
  TfmContractQZ_Method window(parent);
  window.ModuleName = input.moduleName;
  window.FModuleKey = input.ledgerCaption + QStringLiteral("HTQDZJ");
  window.FLinkedContract = input.linkedContract;
  window.FFeeID = input.feeId;
  window.FFeeGUID = input.feeGuid;
  window.FSource = input.source;
  window.FSide = input.side;
  window.FFillBoth = input.fillBoth;
  window.FAnnex = input.annex;
  window.SetColumnsEditable(input.readOnly);
  if (widgets::Dialogs::ShowModal(window) != QDialog::Accepted) return false;
  result.ssTotal = window.FSSTotal;
  result.sdTotal = window.FSDTotal;
  result.annexChanged = window.FAnnexChanged;
  result.name = window.FResultName;
  result.storedName = window.FResultStoredName;
  result.ext = window.FResultExt;
  result.size = window.FResultSize;
  result.date = window.FResultDate;
  result.json = window.FResultJson;
  result.file = window.FResultFile;
  return true;
}

bool RunVisaQuantityPricing(QWidget* parent, const TVisaQuantityPricingInput& input, TVisaQuantityPricingResult& result) {
  result = {};
  TfmContractQZ_Method_SWL window(parent);
  window.ModuleName = input.moduleName;
  window.FSide = input.side;
  // The row's data is loaded and the mode set before a workbook is imported, and all of it happens
  // before the window shows. In view mode a given workbook is ignored.
  window.LoadData(input.feeGuid, 0);
  window.SetReadOnlyMode(input.readOnly ? 1 : 0);
  if (!input.workbook.isEmpty() && !input.readOnly) {
    window.FWorkbook = input.workbook;
    window.actImportExecute();
  }
  // In view mode even OK ends here, after the window was shown, so the result stays empty.
  if (widgets::Dialogs::ShowModal(window) != QDialog::Accepted || input.readOnly) return false;
  result.total = input.side == 2 ? window.FSDTotal : window.FSSTotal;
  result.imported = window.FImported;
  result.source = window.FImportSource;
  result.name = window.FImportName;
  result.size = window.FImportSize;
  result.date = window.FImportDate;
  result.ext = window.FImportExt;
  result.folder = window.FImportFolder;
  return true;
}
