#pragma once
// Accepting a reviewed bill import: the owner's previous bill is replaced in one project
// transaction, so that a failure anywhere leaves the previous bill as it was.
#include "app/contract/uCJZBillData.h"

class TfmBaseForm;
class TfmShowProgress;
class THTTbDataModCount;

// Source kind 1 (a cost-data package read into the datasets): the owner's rows go from every bill
// table, the 30 datasets are written row by row by GUIDA with bound values (ZCArrSaveDataProgress
// of the form), the modification counters of the read are stored. Source kind 2 (a pricing
// project staged in the database): the owner's staged rows are accepted (PurgeDeletedRowsExcept).
// Then, for a contract, its module roots are made. All of it commits together or not at all; an
// error is logged as "uContractCJZ窗体actOKExecute错误" and gives false. Another source kind writes
// nothing and gives false. The progress window, when given, steps along.
bool SaveImportedBill(TfmBaseForm& form, TCJZBillData& data, const TCJZOwner& owner, int sourceKind,
                      THTTbDataModCount* modCount, TfmShowProgress* progress = nullptr);
