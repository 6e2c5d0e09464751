#include "app/shell/uModuleForms.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <vector>

int ModuleFormCounter = 0;
TModuleWindowHandles ModuleWindowHandles;
TCurrentModuleForm CurrentModuleForm;

namespace {

std::unique_ptr<db::MemTable> gList;
TModuleFormHost* gHost = nullptr;
QHash<QString, TModuleFormFactory>& Factories() {
  static QHash<QString, TModuleFormFactory> factories;
  return factories;
}
QHash<sys::WindowHandle, QPointer<TfmBaseForm>>& Windows() {
  static QHash<sys::WindowHandle, QPointer<TfmBaseForm>> windows;
  return windows;
}

// The handle slot of each fixed module window class: filled whenever the window is opened or
// shown again, so that a window kept from the project before is reached in the one shown now.
sys::WindowHandle TModuleWindowHandles::*HandleSlotOf(const QString& className) {
  static const QHash<QString, sys::WindowHandle TModuleWindowHandles::*> handleSlots = {
      {QStringLiteral("TfmProjectInfo"), &TModuleWindowHandles::ProjectInfo},
      {QStringLiteral("TfmProjectSet"), &TModuleWindowHandles::ProjectSet},
      {QStringLiteral("TfmContractTai"), &TModuleWindowHandles::ContractTai},
      {QStringLiteral("TfmContractQZ"), &TModuleWindowHandles::ContractQZ},
      {QStringLiteral("TfmContractWLHJ"), &TModuleWindowHandles::ContractWLHJ},
      {QStringLiteral("TfmMeterage"), &TModuleWindowHandles::Meterage},
      {QStringLiteral("TfmProgreMain"), &TModuleWindowHandles::ProgreMain},
      {QStringLiteral("TfmWorkMain"), &TModuleWindowHandles::WorkMain},
      {QStringLiteral("TfmReportMain"), &TModuleWindowHandles::ReportMain},
      {QStringLiteral("TfmDataMgMain"), &TModuleWindowHandles::DataMgMain},
      {QStringLiteral("TfmContract"), &TModuleWindowHandles::Contract},
  };
  return handleSlots.value(className, nullptr);
}

void KeepHandle(const QString& className, sys::WindowHandle handle) {
  if (const auto slot = HandleSlotOf(className)) ModuleWindowHandles.*slot = handle;
}

// The kinds of module window (FormType) that live on each main-menu page and keep pending data.
QList<int> FormTypesOfMenuPage(const QString& page) {
  if (page == QLatin1String("tsGCXX")) return {1, 2};
  if (page == QLatin1String("tsTZGL_New")) return {3, 4, 5, 6};
  if (page == QLatin1String("tsJDZF")) return {8};
  if (page == QLatin1String("tsJGJS")) return {9};
  if (page == QLatin1String("tsZLGL")) return {11};
  return {};
}

void AppendRow(const QString& className, const QString& formName, const QString& key, int index,
               sys::WindowHandle handle, sys::WindowHandle treeHandle, int formType, const QString& guid) {
  db::MemTable& list = ModuleFormList();
  const int autoId = list.RecordCount() + 1;
  list.Append();
  list.FieldByName(QStringLiteral("AutoID")).SetAsInteger(autoId);
  list.FieldByName(QStringLiteral("FormClassName")).SetAsString(className);
  list.FieldByName(QStringLiteral("FormName")).SetAsString(formName);
  list.FieldByName(QStringLiteral("FormNameA")).SetAsString(key);
  list.FieldByName(QStringLiteral("Index")).SetAsInteger(index);
  list.FieldByName(QStringLiteral("Handle")).SetAsInteger(qint64(handle));
  list.FieldByName(QStringLiteral("TreeHandle")).SetAsInteger(qint64(treeHandle));
  list.FieldByName(QStringLiteral("MenuHandle")).SetAsInteger(0);
  list.FieldByName(QStringLiteral("FormType")).SetAsInteger(formType);
  list.FieldByName(QStringLiteral("GUIDA")).SetAsString(guid);
  list.Post();
}

}  // namespace

void CreateModuleFormList() {
  gList = std::make_unique<db::MemTable>();
  gList->SetName(QStringLiteral("ModuleFormList"));
  gList->AddFieldDef(QStringLiteral("AutoID"), db::FieldType::Integer);
  gList->AddFieldDef(QStringLiteral("FormClassName"), db::FieldType::Text, 100);
  gList->AddFieldDef(QStringLiteral("FormName"), db::FieldType::Text, 100);
  gList->AddFieldDef(QStringLiteral("FormNameA"), db::FieldType::Text, 100);
  gList->AddFieldDef(QStringLiteral("Index"), db::FieldType::Integer);
  gList->AddFieldDef(QStringLiteral("Handle"), db::FieldType::Integer);
  gList->AddFieldDef(QStringLiteral("TreeHandle"), db::FieldType::Integer);
  gList->AddFieldDef(QStringLiteral("MenuHandle"), db::FieldType::Integer);
  gList->AddFieldDef(QStringLiteral("FormType"), db::FieldType::Integer);
  gList->AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text, 200);
  gList->CreateDataSet();
}

db::MemTable& ModuleFormList() {
  if (!gList) CreateModuleFormList();
  return *gList;
}

void SetModuleFormHost(TModuleFormHost* host) { gHost = host; }
TModuleFormHost* ModuleFormHost() { return gHost; }

void RegisterModuleFormClass(const QString& className, TModuleFormFactory factory) {
  Factories().insert(className, std::move(factory));
}

bool IsModuleFormClassRegistered(const QString& className) { return Factories().contains(className); }

TfmBaseForm* ModuleFormOf(sys::WindowHandle handle) { return Windows().value(handle).data(); }

TfmBaseForm* OpenModuleForm(const QString& caption, const QString& className, const QString& pageGroup, int formType,
                            int number, int tag, int valueA, int valueB, const QString& recordGUID) {
  db::MemTable& list = ModuleFormList();
  const QString key = className + QString::number(number) + caption + recordGUID;
  if (list.Locate(QStringLiteral("FormNameA"), key)) {
    const auto handle = sys::WindowHandle(list.FieldByName(QStringLiteral("Handle")).AsInteger());
    TMsgInfoEvent event;
    ClearMsgInfoEvent(event);
    event.MsgHandle = quint32(handle);
    event.MsgFormType = formType;
    event.MsgType = MSG_SHOWNAGAIN;
    KeepHandle(className, handle);
    SendMsgInfo(handle, WM_MSGINFO, event);
    if (className == QLatin1String("TfmReportMain")) SendMsg(handle, WM_REPORTREFRESH);
    if (gHost) gHost->ShowModulePage(int(list.FieldByName(QStringLiteral("Index")).AsInteger()));
    return ModuleFormOf(handle);
  }

  const TModuleFormFactory factory = Factories().value(className);
  if (!factory || !gHost) return nullptr;
  TfmBaseForm* form = factory(gHost->Owner());
  if (!form) return nullptr;
  ++ModuleFormCounter;
  form->setObjectName(QStringLiteral("Fm_") + QString::number(ModuleFormCounter));

  int pageIndex = 0;
  QWidget* page = gHost->AddModulePage(caption, pageIndex);
  form->setParent(page, Qt::Widget);
  form->setGeometry(0, 0, page->width(), page->height());
  if (!page->layout()) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  page->layout()->addWidget(form);

  form->PageIndex = pageIndex;
  form->OperType = number;
  form->FormTag = tag;
  form->IEditID = valueA;
  form->BillType = valueB;
  form->RecordGUID = recordGUID;
  form->ModuleName = pageGroup;
  form->ModuleCaption = caption;
  form->CloseOnEsc = false;  // Esc must not close a window living on a tab page
  form->ShownOnce = false;
  const sys::WindowHandle handle = form->Handle();
  Windows().insert(handle, form);

  AppendRow(className, form->objectName(), key, pageIndex, handle, 0, formType, recordGUID);
  KeepHandle(className, handle);

  form->show();
  form->ModuleShown();
  if (form->isVisibleTo(page)) {
    NotifyActiveModuleWindow();
    gHost->ShowModulePage(pageIndex);
    CurrentModuleForm.MenuPageIndex = gHost->MainMenuPageIndex();
    CurrentModuleForm.MenuHandle = 0;
    CurrentModuleForm.Handle = handle;
  }
  form->ModuleOpened();
  form->ShownOnce = true;
  return form;
}

void KeepModuleWindowHandles() {
  db::MemTable& list = ModuleFormList();
  const int fClass = list.FieldIndex(QStringLiteral("FormClassName"));
  const int fHandle = list.FieldIndex(QStringLiteral("Handle"));
  for (int row = 0; row < list.RecordCount(); ++row)
    KeepHandle(list.RowValue(row, fClass).toString(), sys::WindowHandle(list.RowValue(row, fHandle).toLongLong()));
}

bool SendMsgToModuleForms(int kind, int mode, const QString& text) {
  db::MemTable& list = ModuleFormList();
  std::unique_ptr<TfmShowProgress> progress = std::make_unique<TfmShowProgress>();
  progress->InitShow(qMax(0, list.RecordCount() - 1), QStringLiteral("正在解析数据，请稍后..."));
  QCoreApplication::processEvents();

  const QString remembered = list.IsEmpty() ? QString() : list.FieldByName(QStringLiteral("FormNameA")).AsString();
  struct Restore {
    db::MemTable& list;
    QString key;
    db::ControlsDisabled controlsOff{list};
    ~Restore() {
      list.First();
      if (!key.isEmpty()) list.Locate(QStringLiteral("FormNameA"), key);
    }
  } restore{list, remembered};

  list.First();
  while (!list.Eof()) {
    const auto handle = sys::WindowHandle(list.FieldByName(QStringLiteral("Handle")).AsInteger());
    const int formType = int(list.FieldByName(QStringLiteral("FormType")).AsInteger());
    TMsgInfoEvent event;
    ClearMsgInfoEvent(event);
    if (mode == 0) {
      event.MsgType = kind;
      SendMsgInfo(handle, WM_MSGINFO, event);
    } else if (mode == 1) {
      if (formType == 7 || formType == 8 || formType == 9) {
        event.MsgType = kind;
        if (kind == MSG_MEASURERECALCULATED) event.MsgValue = text;
        SendMsgInfo(handle, WM_MSGINFO, event);
      } else if (formType == 4 || formType == 6) {
        event.MsgType = MSG_PROJECTCHANGED;
        SendMsgInfo(handle, WM_MSGINFO, event);
      }
    }
    progress->Run(1);
    QCoreApplication::processEvents();
    list.Next();
  }
  return false;
}

int NotifyActiveModuleWindow() {
  if (!gHost) return 0;
  const QList<int> kinds = FormTypesOfMenuPage(gHost->ActiveMenuPage());
  if (kinds.isEmpty()) return 0;
  // Every window of the page, however many ledgers it shows; a window may move the registry's
  // cursor while it saves, so the handles are taken first.
  db::MemTable& list = ModuleFormList();
  const int fType = list.FieldIndex(QStringLiteral("FormType"));
  const int fHandle = list.FieldIndex(QStringLiteral("Handle"));
  std::vector<sys::WindowHandle> handles;
  for (int row = 0; row < list.RecordCount(); ++row)
    if (kinds.contains(list.RowValue(row, fType).toInt()))
      handles.push_back(sys::WindowHandle(list.RowValue(row, fHandle).toLongLong()));
  for (const sys::WindowHandle handle : handles) SendMsg(handle, WM_SAVEPENDING);
  return 0;
}

void RegisterAnnexForm(const QString& className, const QString& formName, const QString& ownerName, int index,
                       sys::WindowHandle handle, sys::WindowHandle treeHandle) {
  AppendRow(className, formName, ownerName + QStringLiteral("系统文件夹\\"), index, handle, treeHandle, 0, QString());
}
