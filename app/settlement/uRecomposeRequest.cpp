/*
 * Runs the choice dialog for a contract and, once it is accepted, saves its tree and both item
 * lists to a file and starts the exchange task on it. The dialog object lives until the end of the
 * call because the writer reads straight from its queries.
 */
#include "app/settlement/uRecomposeRequest.h"

#include "app/import/uExchangeTasks.h"
#include "app/import/uGCFXProject.h"
#include "app/settlement/uSelCZJQD.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

#include <QDialog>

namespace settlement {

bool RequestRecomposition(QWidget* owner, const QString& contract, const QString& navNode, const QString& unit) {
  TfmSelCZJQD dialog(owner);
  dialog.ContractGUID = contract;
  dialog.NavNodeGUID = navNode;
  dialog.UnitGUID = unit;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  // The ticks of every unit project go, not only those shown.
  for (db::Query* list : {dialog.qryList, dialog.qryListDJCS}) {
    list->CheckBrowseMode();
    list->SetFiltered(false);
  }
  const QString folder = PrepareExchangeFolder(contract, 5, 0);
  // An empty folder gives an empty file name, which skips the save and ends in the same message as
  // a failed one.
  const QString file = folder.isEmpty() ? QString() : folder + kRecomposeFileName;
  TGCFXProject writer;
  writer.SetFileName(file);
  if (file.isEmpty() || !writer.SaveRecomposeProject(contract, *dialog.qryTree, *dialog.qryListDJCS, *dialog.qryList)) {
    ShowMessageBox(QStringLiteral("重组超量清单失败！"), 4);
    return false;
  }
  StartBudgetExchangeTask(contract, QString(), 0, 5, 0, file);
  return true;
}

}  // namespace settlement
