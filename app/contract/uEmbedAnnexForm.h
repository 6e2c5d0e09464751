#pragma once
// Docking the annex window into a panel of a module window.
#include "platform/sys/WindowMessages.h"

#include <QString>

class QWidget;
class TfmContractFJ;
namespace db {
class DataSet;
class Query;
}
namespace widgets {
class GridView;
class TreeList;
}

// An annex window for the owner's rows of the annex query, docked client-aligned in the panel
// and entered in the module-window registry (FormNameA owner name + "系统文件夹\", with its tree's
// handle). Its folder roots are the annex folder + module folder + "\用户文件夹\" and the same
// without the annex folder. The panel widens by 5 pixels. Named "Fm_" + the window counter.
TfmContractFJ* EmbedAnnexForm(db::DataSet* annexQuery, QWidget* hostPanel, const QString& ownerName,
                              const QString& ownerGuid, const QString& moduleFolder, const QString& kindCode);
// The same for an annex pane whose folder lists in a grid: the root is the annex folder + module
// folder, no relative root, no tree handle in the registry, the panel keeps its width; the tree and
// the window's handle are handed back.
TfmContractFJ* EmbedAnnexFormForGrid(db::DataSet* annexQuery, db::Query* ownerQuery, QWidget* hostPanel,
                                     const QString& ownerName, const QString& ownerGuid, const QString& moduleFolder,
                                     const QString& kindCode, widgets::TreeList*& folderTree,
                                     widgets::GridView* gridView, sys::WindowHandle& handle);
