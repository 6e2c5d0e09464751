/*
 * Docks a new annex window in a panel, binds it to the owner's rows and enters it in the window
 * registry. Both entry points dock first, because registration reads the object name and counter
 * value that docking sets. They differ in the folder roots given to Bind, and only the grid
 * variant also calls BindGrid.
 */
#include "app/contract/uEmbedAnnexForm.h"

#include "app/contract/uContractFJ.h"
#include "app/shell/uModuleForms.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFolders.h"

#include <QLayout>
#include <QVBoxLayout>

namespace {

TfmContractFJ* CreateDocked(QWidget* hostPanel) {
  auto* form = new TfmContractFJ(hostPanel);
  // The counter is raised before use: at 6 the form becomes Fm_7, and the callers then register
  // that same 7.
  form->setObjectName(QStringLiteral("Fm_") + QString::number(++ModuleFormCounter));
  QLayout* layout = hostPanel->layout();
  if (!layout) {
    layout = new QVBoxLayout(hostPanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(form);
  return form;
}

}  // namespace

TfmContractFJ* EmbedAnnexForm(db::DataSet* annexQuery, QWidget* hostPanel, const QString& ownerName,
                              const QString& ownerGuid, const QString& moduleFolder, const QString& kindCode) {
  TfmContractFJ* form = CreateDocked(hostPanel);
  const QString user = AnnexUserFolderName + QLatin1Char('\\');
  form->Bind(annexQuery, moduleFolder, NormalizeFolder(ProjectAnnexDir) + moduleFolder + QLatin1Char('\\') + user,
             moduleFolder + QLatin1Char('\\') + user, ownerGuid, kindCode);
  RegisterAnnexForm(QStringLiteral("TfmContractFJ"), form->objectName(), ownerName, ModuleFormCounter, form->Handle(),
                    form->TreeHandle());
  form->show();
  // A panel whose minimum and maximum width are equal would clamp a plain resize, so the limits
  // have to move too: fixed at 200, it becomes fixed at 205.
  if (hostPanel->minimumWidth() > 0 && hostPanel->minimumWidth() == hostPanel->maximumWidth())
    hostPanel->setFixedWidth(hostPanel->width() + 5);
  else
    hostPanel->resize(hostPanel->width() + 5, hostPanel->height());
  return form;
}

TfmContractFJ* EmbedAnnexFormForGrid(db::DataSet* annexQuery, db::Query* ownerQuery, QWidget* hostPanel,
                                     const QString& ownerName, const QString& ownerGuid, const QString& moduleFolder,
                                     const QString& kindCode, widgets::TreeList*& folderTree,
                                     widgets::GridView* gridView, sys::WindowHandle& handle) {
  TfmContractFJ* form = CreateDocked(hostPanel);
  form->Bind(annexQuery, moduleFolder, NormalizeFolder(ProjectAnnexDir) + moduleFolder + QLatin1Char('\\'), QString(),
             ownerGuid, kindCode);
  form->BindGrid(ownerQuery, gridView);
  RegisterAnnexForm(QStringLiteral("TfmContractFJ"), form->objectName(), ownerName, ModuleFormCounter, form->Handle(), 0);
  form->show();
  // Both out parameters are written last and keep the caller's values until then.
  folderTree = form->TreeView;
  handle = form->Handle();
  return form;
}
