/*
 * Shows the ProInfo rows in a grid and keeps the global ProjectTitle and ProjectGUID in step with
 * the item "工程名称". Loading, saving and template import all end in ReloadList, which reads the list
 * and then has TakeProjectIdentity fill gaps in that item and publish it. A save passes through
 * CollectDataLists and then AfterSaveData, and saveTried_ links the two, so rows that were refused
 * are not written again at once. The Name field of the title item records whether the user has
 * chosen a title: DataNameEntered fills it and TakeProjectIdentity tests it.
 */
#include "app/shell/uProjectInfo.h"
#include "app/tools/uErrorText.h"

#include "app/shell/uModuleForms.h"
#include "app/shell/uProjectInfoGroup.h"
#include "app/shell/uSetgdField.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableJson.h"
#include "app/tools/uWindowTools.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/Ribbon.h"

#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

namespace {

const QString kProjectNameItem = QStringLiteral("工程名称");
// Rows with a negative IsDel are left out of the list. LoadTemplate looks up the key with the same
// condition and order, so it finds the row that comes first here.
const QString kListSQL = QStringLiteral("Select * from ProInfo Where IsDel >= 0 ORDER BY AutoID,UpdateA");
const QString kTemplateFilter = QStringLiteral("基本信息模板(*.XXMB *.xxmb)");
const QString kTemplateSuffix = QStringLiteral(".XXMB");

}  // namespace

void RegisterProjectInfoForm() {
  RegisterModuleFormClass(QStringLiteral("TfmProjectInfo"), [](QWidget* owner) { return new TfmProjectInfo(owner); });
}

// "12" and "-3" count as built-in; "0", an empty text and a GUID with letters or braces do not. A
// number too large for 64 bits fails to convert and does not count either.
bool TfmProjectInfo::IsBuiltInItem(const QString& guida) {
  bool number = false;
  const qlonglong value = guida.toLongLong(&number, 10);
  return number && value != 0;
}

TfmProjectInfo::TfmProjectInfo(QWidget* parent) : TfmBaseClassC(parent) {
  setWindowTitle(QStringLiteral("工程信息"));
  FTableName = QStringLiteral("ProInfo");
  BuildColumns();
  BuildTemplateBar();
  BuildNavigation();

  // Only the row commands in the grid's menu; the grid settings stay reachable by the module command.
  actSetGrid->setVisible(false);
  for (QAction* action : pmMenu->actions())
    if (action->isSeparator()) action->setVisible(false);
  // Removes the handlers already connected from the action to this window; otherwise one trigger
  // would run the earlier handler as well as the new one below.
  disconnect(actSetGrid, &QAction::triggered, this, nullptr);
  connect(actSetGrid, &QAction::triggered, this,
          [this] { ShowGridSettingsBandedView(*gdListView, QStringLiteral("TfmProjectInfo"), QString()); });

  connect(gdListView, &widgets::ColumnView::EditValueChanged, this,
          [this](const QModelIndex& index, widgets::GridColumn* column) {
            if (column == colDataName) DataNameEntered(index.row());
          });
  // Both signals are needed because CanDeleteSelectedRows uses the selection and falls back on the
  // focused row, and either can change without the other.
  connect(gdListView, &widgets::GridView::FocusedRowChanged, this, [this] { UpdateDeleteCommand(); });
  connect(gdListView, &widgets::GridView::SelectionChanged, this, [this] { UpdateDeleteCommand(); });
  GreyDisabledToolButtons(*this);
}

void TfmProjectInfo::BuildColumns() {
  widgets::GridView& v = *gdListView;
  v.BeginUpdate();
  colCode = v.CreateColumn(QStringLiteral("colCode"), QStringLiteral("名称"), QStringLiteral("Code"), 160, 0);
  colDataName = v.CreateColumn(QStringLiteral("colDataName"), QStringLiteral("数据项内容"), QStringLiteral("DataName"), 360, 0);
  colGUIDG = v.CreateColumn(QStringLiteral("colGUIDG"), QStringLiteral("备注"), QStringLiteral("GUIDG"), 260, 0);
  colName = v.CreateColumn(QStringLiteral("colName"), QStringLiteral("数据项系统名称"), QStringLiteral("Name"), 120, 0);
  colPrintName =
      v.CreateColumn(QStringLiteral("colPrintName"), QStringLiteral("数据项打印名称"), QStringLiteral("PrintName"), 120, 0);
  for (widgets::GridColumn* hidden : {colName, colPrintName}) {
    hidden->SetVisible(false);
    hidden->SetOrigin(QStringLiteral("2"));  // not offered in the grid settings
  }
  v.EndUpdate();
  // The names of the built-in items are fixed.
  colCode->OnGetEditProperties = [this](const QModelIndex& index, widgets::EditorProperties& properties) {
    if (IsBuiltInItem(gdListView->Value(index.row(), QStringLiteral("GUIDA")).toString())) properties.readOnly = true;
  };
}

void TfmProjectInfo::BuildTemplateBar() {
  actLoadMoban->setText(QStringLiteral("打开模板"));
  connect(actSaveMoban, &QAction::triggered, this, [this] { SaveTemplate(); });
  connect(actLoadMoban, &QAction::triggered, this, [this] { LoadTemplate(); });

  rbTemplate = new widgets::Ribbon(PnTopMenu);
  rbTemplate->setObjectName(QStringLiteral("rbTemplate"));
  const int tab = rbTemplate->AddTab(QStringLiteral("模板"), QStringLiteral("tsTemplate"));
  tbTemplate = new QToolBar(QStringLiteral("模板维护"), rbTemplate);
  tbTemplate->setObjectName(QStringLiteral("tbTemplate"));
  tbTemplate->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbTemplate->addAction(actLoadMoban);
  tbTemplate->addAction(actSaveMoban);
  rbTemplate->AddGroup(tab, tbTemplate);
  rbTemplate->SetTabsVisible(false);
  // A widget holds one layout at a time, so PnTopMenu must not have one before this.
  auto* top = new QVBoxLayout(PnTopMenu);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(rbTemplate);
  PnTopMenu->show();
}

void TfmProjectInfo::BuildNavigation() {
  nbProject = new widgets::NavBar(PnlNavbar);
  nbProject->setObjectName(QStringLiteral("nbProject"));
  widgets::NavBarGroup* group = nbProject->AddGroup(QStringLiteral("工程信息"));
  // The order of the two items matters: a click passes the item's place in the group to
  // NavigateTo, where 0 opens the project information and 1 the settings.
  nbProject->AddItem(group, QStringLiteral("基本信息"), QStringLiteral("0"));
  nbProject->AddItem(group, QStringLiteral("工程设置"), QStringLiteral("1"));
  connect(nbProject, &widgets::NavBar::LinkClick, this,
          [this](widgets::NavBarItem* item) { NavigateTo(item->IndexInGroup()); });
  auto* holder = new QVBoxLayout(PnlNavbar);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->addWidget(nbProject);
  plBaseLeft->setFixedWidth(160);
  plBaseLeft->show();
}

// Looks the item up by its caption, which must stay equal to the one given in BuildNavigation;
// when it is not found, the selection is left alone.
void TfmProjectInfo::SelectOwnItem() {
  if (widgets::NavBarItem* item = nbProject->ItemByCaption(QStringLiteral("基本信息"))) nbProject->SelectItem(item);
}

// A click on "工程设置" opens another window but also moves the mark in this bar. Putting it back
// keeps this window's bar on its own item when the window is seen again.
void TfmProjectInfo::NavigateTo(int index) {
  OpenProjectInfoGroupItem(index);
  SelectOwnItem();
}

void TfmProjectInfo::showEvent(QShowEvent* event) {
  TfmBaseClassC::showEvent(event);
  SelectOwnItem();
  UpdateDeleteCommand();
}

// ---- the list ----

void TfmProjectInfo::LoadData() {
  // The base's load would read the list once more in another order, to be replaced at once.
  AfterSaveData();
}

// Part of the base's save. The flag set here tells the AfterSaveData that follows that the marked
// rows have just been tried.
void TfmProjectInfo::CollectDataLists() {
  TfmBaseClassC::CollectDataLists();
  saveTried_ = true;
}

void TfmProjectInfo::AfterSaveData() {
  // Rows a save has just tried and could not write are not tried (and reported) a second time.
  const bool writeFirst = !std::exchange(saveTried_, false);
  // Runs at once when no project transaction is open.
  QPointer<TfmProjectInfo> self(this);
  AfterProjectTransaction([self, writeFirst](bool) {
    if (!self) return;
    // The transaction may end on another thread, while the grid and its data set belong to the
    // window's thread. The reload is then queued there. The callback's bool is not used, so the
    // list is read again whatever it says.
    if (QThread::currentThread() == self->thread())
      self->ReloadList(writeFirst);
    else
      QMetaObject::invokeMethod(
          self.data(), [self, writeFirst] { if (self) self->ReloadList(writeFirst); }, Qt::QueuedConnection);
  });
}

void TfmProjectInfo::ReloadList(bool writeFirst) {
  // Reading the list again writes its marked rows first; rows that cannot be written keep the list
  // as it is, marks and all.
  if (writeFirst || !IsDirtyDataSet(*qryList)) OpenSQLData(qryList, kListSQL, true, FTableName);
  // A failure here costs no more than the new counter value: RowCounter keeps its old one and the
  // reload goes on.
  try {
    RowCounter = GetMaxAutoID(FTableName);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmProjectInfo.AfterSaveData"), ErrorText(e));
  }
  // Checked again because the reload may have left refused rows. Saving the title item now would
  // try those rows too, so its changes then wait in the list for the next save.
  TakeProjectIdentity(!IsDirtyDataSet(*qryList));
  if (qryList->Active()) qryList->First();
  UpdateDeleteCommand();
}

// Relies on LocateFieldText leaving the cursor on the title item, as the fields below read and
// write the current row. With writeNow false, the values are set in the list and in the globals
// but not yet saved.
void TfmProjectInfo::TakeProjectIdentity(bool writeNow) {
  if (!qryList->Active() || !LocateFieldText(*qryList, QStringLiteral("Code"), kProjectNameItem)) {
    // No title or key of another project may outlive it.
    ProjectTitle.clear();
    ProjectGUID.clear();
    return;
  }
  db::Field& content = qryList->FieldByName(QStringLiteral("DataName"));
  db::Field& key = qryList->FieldByName(QStringLiteral("GUIDB"));
  bool filled = false;
  try {
    // Until the user names the project, it is called as its file.
    if (qryList->FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty() && content.AsString() != ProjectName) {
      qryList->Edit();
      content.SetAsString(ProjectName);
      filled = true;
    }
    // Makes a key just when none is stored, so an existing project keeps its identity across
    // reloads.
    if (key.AsString().trimmed().isEmpty()) {
      qryList->Edit();
      key.SetAsString(NewGUIDString());
      filled = true;
    }
    if (qryList->State() != db::DataSetState::Browse) qryList->Post();
  } catch (const std::exception& e) {
    // Cancel puts the stored values back, so the title and key taken below are those of the row
    // and not half-made changes.
    if (qryList->State() != db::DataSetState::Browse) qryList->Cancel();
    WriteLog(QStringLiteral("TfmProjectInfo.AfterSaveData"), ErrorText(e));
    filled = false;
  }
  ProjectTitle = content.AsString();
  ProjectGUID = key.AsString();
  // Without the filled test, every reload would save the table again even with nothing changed.
  if (filled && writeNow) ZCSaveData(qryList, FTableName);
}

// Reacts to the title item alone. An emptied title also empties Name, so the next reload puts the
// file's name back.
void TfmProjectInfo::DataNameEntered(int row) {
  const QString code = gdListView->Value(row, QStringLiteral("Code")).toString();
  if (code.compare(kProjectNameItem, Qt::CaseInsensitive) != 0) return;
  try {
    // Grid rows count from 0 and record numbers from 1: row 3 is record 4. The cursor must be
    // there before the fields are read.
    if (qryList->RecNo() != row + 1) qryList->SetRecNo(row + 1);
    const QString text = qryList->FieldByName(QStringLiteral("DataName")).AsString();
    // The grid's own edit may still be open on the row; Edit is called just when the row is not
    // being changed yet.
    if (qryList->State() == db::DataSetState::Browse) qryList->Edit();
    // The user's title from now on, no longer the file's name.
    qryList->FieldByName(QStringLiteral("Name")).SetAsString(text);
    qryList->Post();
    ProjectTitle = text;
  } catch (const std::exception& e) {
    if (qryList->State() != db::DataSetState::Browse) qryList->Cancel();
    WriteLog(QStringLiteral("TfmProjectInfo.DataNameEntered"), ErrorText(e));
  }
}

void TfmProjectInfo::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassC::DoMsgInfo(event);
  // The class name here is the one the grid settings command passes, so the two must change
  // together for saved settings to be found.
  if (event.MsgType == MSG_PROJECTCHANGED)
    LoadFieldHeaderBandedView(*gdListView, QStringLiteral("TfmProjectInfo"), QString());
}

// ---- deleting ----

bool TfmProjectInfo::CanDeleteSelectedRows() const {
  if (!qryList->Active()) return false;
  QList<int> rows = gdListView->SelectedRows();
  // Without a selection, the focused row stands in for it. A FocusedRow below 0 means there is
  // none, and nothing can be deleted.
  if (rows.isEmpty() && gdListView->FocusedRow() >= 0) rows << gdListView->FocusedRow();
  if (rows.isEmpty()) return false;
  // One built-in item refuses the whole selection: with rows 2 and 5 selected and GUIDA "12" in
  // row 5, row 2 is not deleted either.
  for (int row : rows)
    if (IsBuiltInItem(gdListView->Value(row, QStringLiteral("GUIDA")).toString())) return false;
  return true;
}

void TfmProjectInfo::UpdateDeleteCommand() { actDelRow->setEnabled(CanDeleteSelectedRows()); }

// A refused command returns 0 here and never reaches the base class, which handles all other
// messages.
sys::LResult TfmProjectInfo::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // The module command deletes what the grid's own command may: never a built-in item.
  if (message == WM_CMD_DelRows && !CanDeleteSelectedRows()) return 0;
  return TfmBaseClassC::WndProc(message, wParam, lParam);
}

// ---- templates ----

bool TfmProjectInfo::SaveTemplate() {
  QString file = widgets::Dialogs::GetSaveFileName(this, QStringLiteral("保存模板"), QString(), kTemplateFilter);
  if (file.isEmpty()) return false;
  // "items" becomes "items.XXMB", while "items.v2" already has a suffix and stays as it is. This
  // comes before the existence test, so the question is about the file that will really be
  // written.
  if (QFileInfo(file).suffix().isEmpty()) file += kTemplateSuffix;
  if (QFileInfo::exists(file) && ShowMessageBox(QStringLiteral("当前目录下已存在此文件，是否覆盖？"), 6) != 1) return false;
  // Writes the marked rows and reads the list back, so the template holds what the project has
  // stored.
  ReloadList(true);
  // Edits the project could not take (already shown) are not passed on as a template either.
  if (IsDirtyDataSet(*qryList)) return false;
  if (!qryList->Active() || !ExportDataSetToJson(*qryList, file)) {
    WriteLog(QStringLiteral("TfmProjectInfo.SaveTemplate"), file);
    ShowMessageBox(QStringLiteral("基本信息模板保存失败！"), 3);
    return false;
  }
  ShowMessageBox(QStringLiteral("基本信息模板保存成功！"), 4);
  return true;
}

bool TfmProjectInfo::LoadTemplate() {
  const QString file = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开模板"), QString(), kTemplateFilter);
  if (file.isEmpty()) return false;
  // Shared by the query and the update below, so the key is read from and returned to the same
  // item.
  const db::Params nameItem{{QStringLiteral("c"), kProjectNameItem}};
  QString error;
  // The steps inside stand or fall together: an exception thrown in the function undoes the
  // import, and its text comes back in error.
  const bool loaded = RunInProjectTransaction(
      QStringLiteral("TfmProjectInfo.LoadTemplate"),
      [&] {
        // The project stays itself: its key is not another project's.
        const QString key =
            dmData()
                .ConJS
                .ScalarValue(QStringLiteral("Select GUIDB From ProInfo Where Code = :c And IsDel >= 0 "
                                            "Order By AutoID, UpdateA Limit 1"),
                             nameItem)
                .toString();
        // The key had to be read before this call, which replaces the rows holding it.
        QString importError;
        if (!ImportTableFromJson(FTableName, file, true, QString(), &importError))
          throw std::runtime_error(importError.toStdString());
        // Edit marks are the program's, not the template's: stored rows carry none.
        ExecProjectSQLEx(QStringLiteral("Update ProInfo Set IsDrf = 0"), {});
        // Overwrites the key that came with the template. If the project had none, this stores an
        // empty one, and the reload below makes a new key.
        ExecProjectSQLEx(QStringLiteral("Update ProInfo Set GUIDB = :k Where Code = :c"),
                         {{QStringLiteral("k"), key}, nameItem.front()});
      },
      error);
  // ReloadList(false) does not read a list that still has marked rows, so after a successful
  // import the old rows and their marks must be dropped first.
  if (loaded) {
    // The old rows and their unsaved edits are gone.
    qryList->SetTag(0);
    qryList->Close();
    ProjectModified = 1;
  } else {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("基本信息模板加载失败！"), error), 3);
  }
  // After a failure the list keeps the user's unsaved edits for his next save.
  ReloadList(false);
  return loaded;
}
