#include "app/shell/uModuleForms.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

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
  const QString page = gHost->ActiveMenuPage();
  if (page == QLatin1String("tsGCXX")) {
    SendMsg(ModuleWindowHandles.ProjectInfo, WM_SAVEPENDING);
    SendMsg(ModuleWindowHandles.ProjectSet, WM_SAVEPENDING);
  } else if (page == QLatin1String("tsTZGL_New")) {
    SendMsg(ModuleWindowHandles.Contract, WM_SAVEPENDING);
  } else if (page == QLatin1String("tsJDZF")) {
    SendMsg(ModuleWindowHandles.ProgressPayment, WM_SAVEPENDING);
  } else if (page == QLatin1String("tsJGJS")) {
    SendMsg(ModuleWindowHandles.FinishWorkMain, WM_SAVEPENDING);
  } else if (page == QLatin1String("tsZLGL")) {
    SendMsg(ModuleWindowHandles.DataMgMain, WM_SAVEPENDING);
  }
  return 0;
}

void RegisterAnnexForm(const QString& className, const QString& formName, const QString& ownerName, int index,
                       sys::WindowHandle handle, sys::WindowHandle treeHandle) {
  AppendRow(className, formName, ownerName + QStringLiteral("系统文件夹\\"), index, handle, treeHandle, 0, QString());
}
