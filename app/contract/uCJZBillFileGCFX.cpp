// The pricing-project side of the bill-file entry points, apart from the window base (whose row
// writer shares a name with the import's).
#include "app/contract/uCJZBillFile.h"
#include "app/import/uGCFXProject.h"
#include "app/tools/uAppConfig.h"

bool TCJZBillFiles::ImportGCFX(db::DataSet& tree, db::DataSet& list, const QString& contractKey, const QString& folder) {
  TGCFXProject reader;
  reader.SetContractKey(contractKey);
  reader.SetUnpackFolder(NormalizeFolder(folder));
  return reader.ReadDataB(tree, list);
}
