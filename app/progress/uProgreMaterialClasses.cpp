#include "app/progress/uProgreMaterialClasses.h"

#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

#include <QHash>
#include <QLineEdit>

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

int Int(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : 0;
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

const QString kTreeSql = QStringLiteral("Select * From ProgreChildTree Where IsDel >= 0 And GUIDC = :g Order By SID");

int SIDOf(const QString& key) {
  return Db().ScalarValue(QStringLiteral("Select SID From ProgreChildTree Where GUIDA = :g"), {{QStringLiteral("g"), key}})
      .toInt();
}

// The work of a command: an error is shown once, after its transaction rolled back.
bool Guarded(const QString& routine, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(ErrorMessage(routine, e), 3);
    return false;
  }
}

}  // namespace

TClassKey ClassKeyUnder(int parentSID) {
  TClassKey key;
  if (parentSID <= 0) {
    const int count = Db().ScalarValue(QStringLiteral("Select Count(*) From ProgreChildTree Where Level = 1")).toInt();
    key.Parent = kRootDataID;
    key.DataID = kRootDataID + DataIDNumber(count);
  } else {
    TTreeClass tree;
    MakeTreeKeyForParent(parentSID, QStringLiteral("ProgreChildTree"), tree);
    key.Parent = tree.Parent;
    key.DataID = tree.DataID;
  }
  key.Level = DataIDLevel(key.DataID);
  return key;
}

QString InsertMaterialClass(const TNewClass& cls) {
  const QString guid = NewGUIDString();
  const TClassKey key = ClassKeyUnder(cls.ParentSID);
  const QVariantList values{guid,       cls.GUIDB, cls.GUIDC, cls.GUIDD, cls.Contract, key.Parent,
                            key.DataID, key.Level, cls.Period};
  TPreparedStatement(QStringLiteral("Insert Into ProgreChildTree (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, "
                                    "Level, Period, SonCount, SonAll, Name, IsType, IsDel, CJZLeve) Values (?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, 0, 0, ?, 5, ?, ?)"))
      .Run(values + QVariantList{cls.Name, cls.IsDel, cls.CJZLeve});
  TPreparedStatement(QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, Period, "
                                    "SonCount, SonAll, IsType, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 5, 0)"))
      .Run(values);
  return guid;
}

TMaterialClasses::TMaterialClasses(TProgreSheets& sheets) : sheets_(&sheets) {
  TProgreSheets* s = &sheets;
  site_.form = &sheets.Form();
  site_.tree = sheets.qryCLTCTree;
  site_.page = [s] { return s->NavRow().GUIDA; };
  site_.contract = [s] { return s->ContractGUID; };
  site_.period = [s] { return s->Period; };
  site_.closed = [s] { return s->Closed(); };
  site_.saveMaterials = [s] { return !s->qryCLTC->Active() || s->Form().ZCSaveData(s->qryCLTC, QStringLiteral("ProgreCLTC")); };
  sheets.Hooks.LoadMaterialClassTree = [this] { LoadMaterialClassTree(); };
}

TMaterialClasses::TMaterialClasses(TClassTreeSite site) : site_(std::move(site)) {}

TMaterialClasses::~TMaterialClasses() {
  if (sheets_) sheets_->Hooks.LoadMaterialClassTree = nullptr;
}

bool TMaterialClasses::Closed() const { return site_.closed(); }

void TMaterialClasses::LoadMaterialClassTree() {
  const QString page = site_.page();
  db::Query& tree = *site_.tree;
  const db::Params byNode{{QStringLiteral("g"), page}};
  Form().OpenSQLData(&tree, kTreeSql, byNode, true, QStringLiteral("ProgreChildTree"));
  if (!tree.Active() || !tree.IsEmpty() || Closed() || page.isEmpty() || Period() <= 0) return;
  const bool made = Guarded(QStringLiteral("TfmProgressPayment.LoadMaterialClassTree"), [&] {
    InProjectTransaction([&] {
      const QString root =
          InsertMaterialClass({kMaterialRootClass, page, page, QString(), Contract(), Period(), 7, 1, 0});
      CopyMaterialClasses(root, page, Period(), Contract());
    });
  });
  if (made) Form().RefreshQuery(&tree);
}

void TMaterialClasses::CopyMaterialClasses(const QString& root, const QString& node, int period,
                                           const QString& contract) {
  const int previous = GetPreviousPeriod(contract, period);
  if (previous <= 0) return;
  const std::vector<QVariantList> classes =
      TPreparedStatement(QStringLiteral("Select Name, Parent, DataID From ProgreChildTree Where IsType = 5 And IsDel = 0 "
                                        "And GUIDE = :c And Period = :p Order By SID"))
          .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("p"), previous}});
  QHash<QString, QString> nameOfKey;
  for (const QVariantList& c : classes) nameOfKey.insert(c.value(2).toString(), c.value(0).toString());
  struct TCopy {
    QString key;
    int sid;
  };
  QHash<QString, TCopy> copied;  // by name, the latest
  const TCopy top{root, SIDOf(root)};
  for (const QVariantList& c : classes) {
    TCopy parent = top;
    const auto parentName = nameOfKey.constFind(c.value(1).toString());
    if (parentName != nameOfKey.cend()) parent = copied.value(*parentName, top);
    const QString key =
        InsertMaterialClass({c.value(0).toString(), parent.key, node, root, contract, period, 0, 3, parent.sid});
    copied.insert(c.value(0).toString(), {key, SIDOf(key)});
  }
}

QString TMaterialClasses::AddMaterialClass(const QString& name, const QString& parent, const QString& guidd,
                                           const QString& guidc) {
  QString key;
  Guarded(QStringLiteral("TfmProgressPayment.AddMaterialClass"), [&] {
    InProjectTransaction([&] {
      key = InsertMaterialClass({name, parent, guidc, guidd, Contract(), Period(), 0, 3, SIDOf(parent)});
    });
  });
  if (key.isEmpty()) return key;
  db::Query& tree = *site_.tree;
  const QString current = Text(tree, "GUIDA");
  Form().RefreshQuery(&tree);
  if (!current.isEmpty()) tree.Locate(QStringLiteral("GUIDA"), current);
  if (qryCLFTCSumMoney) RegisterDataSetName(*qryCLFTCSumMoney);
  if (ShowClass) ShowClass();
  return key;
}

bool TMaterialClasses::SaveMaterialRows() { return !site_.saveMaterials || site_.saveMaterials(); }

bool TMaterialClasses::actCLTCAddExecute() {
  db::Query& tree = *site_.tree;
  if (Closed() || !HasRows(tree) || !SaveMaterialRows()) return false;
  const QString cls = Text(tree, "GUIDA");
  if (!Db().ScalarValue(QStringLiteral("Select 1 From ProgreCLTC Where IsDel >= 0 And GUIDB = :g Limit 1"),
                        {{QStringLiteral("g"), cls}})
           .isNull()) {
    ShowMessageBox(QStringLiteral("分类[") + Text(tree, "Name") + QStringLiteral("]已经导入材料数据，不允许分类！"), 3);
    return false;
  }
  TfmCLClassEdit dialog(&Form());
  dialog.OwnerKind = TfmCLClassEdit::OwnerProgress;
  dialog.Action = TfmCLClassEdit::ActionAdd;
  dialog.Period = Period();
  dialog.ContractGUID = Contract();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  return !AddMaterialClass(dialog.edtName->text().trimmed(), cls, cls, Text(tree, "GUIDC")).isEmpty();
}

bool TMaterialClasses::actCLTCEditExecute() {
  db::Query& tree = *site_.tree;
  if (Closed() || !HasRows(tree)) return false;
  if (Int(tree, "IsDel") == 7) {
    ShowMessageBox(QStringLiteral("系统数据，不能编辑。"), 3);
    return false;
  }
  const QString cls = Text(tree, "GUIDA");
  TfmCLClassEdit dialog(&Form());
  dialog.OwnerKind = TfmCLClassEdit::OwnerProgress;
  dialog.Action = TfmCLClassEdit::ActionEdit;
  dialog.Period = Period();
  dialog.ContractGUID = Contract();
  dialog.ClassGUID = cls;
  dialog.edtName->setText(Text(tree, "Name"));
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  const bool renamed = Guarded(QStringLiteral("TfmProgressPayment.actCLTCEditExecute"), [&] {
    Db().Execute(QStringLiteral("Update ProgreChildTree Set Name = :n Where GUIDA = :g"),
                 {{QStringLiteral("n"), dialog.edtName->text()}, {QStringLiteral("g"), cls}});
  });
  Form().RefreshQuery(&tree);
  tree.Locate(QStringLiteral("GUIDA"), cls);
  if (qryCLFTCSumMoney) RegisterDataSetName(*qryCLFTCSumMoney);
  if (ShowClass) ShowClass();
  return renamed;
}

bool TMaterialClasses::actCLTCDelExecute() {
  db::Query& tree = *site_.tree;
  if (Closed() || !HasRows(tree)) return false;
  if (Int(tree, "IsDel") == 7) {
    ShowMessageBox(QStringLiteral("系统数据，不能删除。"), 3);
    return false;
  }
  const QString cls = Text(tree, "GUIDA");
  const QString node = Text(tree, "GUIDC");
  // Keys are told apart within one node only.
  if (!Db().ScalarValue(QStringLiteral("Select 1 From ProgreChildTree Where IsDel >= 0 And IsType = 5 And GUIDC = :n "
                                       "And Parent = :d Limit 1"),
                        {{QStringLiteral("n"), node}, {QStringLiteral("d"), Text(tree, "DataID")}})
           .isNull()) {
    ShowMessageBox(QStringLiteral("材料分类存在子级，不能删除。"), 3);
    return false;
  }
  if (!SaveMaterialRows()) return false;
  if (!Db().ScalarValue(QStringLiteral("Select 1 From ProgreCLTC Where IsDel >= 0 And GUIDB = :g Limit 1"),
                        {{QStringLiteral("g"), cls}})
           .isNull()) {
    ShowMessageBox(QStringLiteral("材料分类存在调差材料明细，不能删除。"), 3);
    return false;
  }
  const QString parent = Text(tree, "GUIDB");
  const bool deleted = Guarded(QStringLiteral("TfmProgressPayment.actCLTCDelExecute"), [&] {
    InProjectTransaction([&] {
      const db::Params key{{QStringLiteral("g"), cls}};
      for (const char* table : {"ProgreChildTree", "FYHZ"}) {
        const QString kind = QLatin1String(table) == QLatin1String("FYHZ") ? QStringLiteral(" And IsType = 5") : QString();
        Db().Execute(QStringLiteral("Update %1 Set IsDel = -1 Where GUIDA = :g%2").arg(QLatin1String(table), kind), key);
        Db().Execute(QStringLiteral("Update %1 Set IsDel = -1 Where GUIDA In (Select GUIDA From ProgreChildTree Where "
                                    "GUIDB = :g)%2")
                         .arg(QLatin1String(table), kind),
                     key);
      }
      Db().Execute(QStringLiteral("Update ProgreChildTree Set IsDel = -1 Where GUIDB = :g"), key);
    });
  });
  Form().RefreshQuery(&tree);
  if (!tree.Locate(QStringLiteral("GUIDA"), deleted ? parent : cls)) tree.First();
  if (qryCLFTCSumMoney) RegisterDataSetName(*qryCLFTCSumMoney);
  if (ShowClass) ShowClass();
  return deleted;
}

bool TMaterialClasses::actCLTCTreeAddClassExecute() {
  db::Query& tree = *site_.tree;
  if (Closed() || !HasRows(tree)) return false;
  TfmCLClass dialog(&Form());
  dialog.OwnerKind = 1;
  dialog.LoadList();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  tree.First();
  const QString root = Text(tree, "GUIDA");
  const QString node = site_.page();
  bool added = false;
  for (const auto& [key, name] : dialog.TickedClasses()) {
    if (!Db().ScalarValue(QStringLiteral("Select 1 From ProgreChildTree Where IsType = 5 And IsDel >= 0 And GUIDE = :c "
                                         "And Period = :p And Name = :n Limit 1"),
                          {{QStringLiteral("c"), Contract()}, {QStringLiteral("p"), Period()},
                           {QStringLiteral("n"), name}})
             .isNull())
      continue;
    tree.Locate(QStringLiteral("GUIDA"), root);
    added = !AddMaterialClass(name, root, root, node).isEmpty() || added;
  }
  return added;
}

}  // namespace progress
